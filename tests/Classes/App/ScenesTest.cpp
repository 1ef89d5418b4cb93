// The four scenes: their layers with z orders and tags, the registry, and the overlays that move
// between the main and battle scenes.

#include <gtest/gtest.h>

#include "Classes/App/BattleScene.h"
#include "Classes/App/GScene.h"
#include "Classes/App/LoadScene.h"
#include "Classes/App/MainScene.h"
#include "Classes/App/SplashScene.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/GTouchManager.h"
#include "Classes/Screens/LoadLayer.h"
#include "Classes/Screens/MainLayer.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Classes/Screens/SplashLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "support/GameHarness.h"

namespace {

// One expected child. The node comes from a layer's static pointer, read when the row is built, so
// the scene must have been created before the list is written.
struct Child {
  engine::Node* node;
  int z;
  int tag;
  bool visible;
};

class Scenes : public ::testing::Test {
 protected:
  typedef gm::TStringBase<char> S;

  // The tests below create scenes directly and do not boot the game.
  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};

  // The listed children; count is how many the parent has in all.
  static void ExpectChildren(engine::Node* parent, size_t count, std::initializer_list<Child> children) {
    // The total is checked apart from the rows, so an extra layer is noticed even when no row
    // describes it.
    EXPECT_EQ(parent->getChildrenCount(), count);
    for (const Child& c : children) {
      // A null pointer ends this helper before the dereferences below, but the calling test
      // carries on.
      ASSERT_NE(c.node, nullptr);
      EXPECT_EQ(c.node->getParent(), parent);
      EXPECT_EQ(c.node->getZOrder(), c.z);
      EXPECT_EQ(c.node->getTag(), c.tag);
      EXPECT_EQ(c.node->isVisible(), c.visible);
    }
  }
  // Keeps the scene alive as the director would.
  template <class T>
  static T* Hold(T* scene) {
    // Each held scene needs a matching release at the end of its test. A null scene passes
    // through, so the caller can assert on it.
    if (scene) scene->retain();
    return scene;
  }
};

TEST_F(Scenes, EachSceneHoldsItsLayers) {
  // Opened before the first scene, so the counts at the end include every creation in this test.
  engine::log::Capture cap;
  MainScene* main = Hold(MainScene::scene());
  ASSERT_NE(main, nullptr);
  ExpectChildren(
      main, 3,
      {{MainLayer::sme, 0, 1, true}, {StageLayer::sme, 100, 2, false}, {MessageBoxLayer::sme, 50, 2, false}});
  EXPECT_EQ(GScene::GetScene(GScene::EGST_Main), main);
  EXPECT_EQ(main->GetSceneType(), GScene::EGST_Main);

  LoadScene* load = Hold(LoadScene::scene());
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->getChildrenCount(), 1u);
  EXPECT_EQ(LoadLayer::sme->getParent(), load);
  EXPECT_EQ(GScene::GetScene(GScene::EGST_Load), load);

  engine::Scene* splash = Hold(SplashScene::scene());
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(SplashLayer::sme->getParent(), splash);

  // Not held like the others: the battle scene is kept by its own class, which hands out the same
  // object again and lets it go in _Release.
  BattleScene* battle = BattleScene::scene();
  ASSERT_NE(battle, nullptr);
  // Six children but five rows, because the touch layer has no static pointer to list. It is
  // searched for by type below, at z order 1 between the battle layer at 0 and its controls at 2.
  ExpectChildren(battle, 6,
                 {{BattleLayer::sme, 0, 0, true},
                  {BattleUILayer::sme, 2, 0, true},
                  {BattleStageResultLayer::sme, 3, 0, false},
                  {MessageBoxLayer::sme, 50, 2, false},
                  {NPCDialogLayer::sme, 50, 2, false}});
  // The touch layer is there, though its static pointer stays null.
  EXPECT_EQ(GTouchManager::sme, nullptr);
  int touchLayers = 0;
  for (engine::Node* child : battle->getChildren())
    if (dynamic_cast<GTouchManager*>(child) && child->getZOrder() == 1) ++touchLayers;
  EXPECT_EQ(touchLayers, 1);
  // The message box moved over from the main scene.
  EXPECT_EQ(main->getChildrenCount(), 2u);

  // A second request returns the existing scene, and the creation line is still logged just once.
  EXPECT_EQ(BattleScene::scene(), battle);
  EXPECT_EQ(cap.Count("BattleScene create"), 1);
  for (const char* line : {"MainScene create", "LoadScene create", "SplashScene create"})
    EXPECT_EQ(cap.Count(line), 1);
  main->release();
  load->release();
  splash->release();
}

TEST_F(Scenes, TheRegistryKeepsTheLatestSceneOfEachTypeUpToFour) {
  EXPECT_EQ(GScene::GetScene(GScene::EGST_Main), nullptr);
  MainScene* first = Hold(MainScene::scene());
  MainScene* second = Hold(MainScene::scene());
  EXPECT_EQ(GScene::GetScene(GScene::EGST_Main), second);
  EXPECT_EQ(MainScene::GetLatest(), second);
  // The registry has room for four types, so storing under 7 is ignored, and reading 7 or 5 gives
  // null instead of reaching past the end.
  GScene::setScene(static_cast<GScene::EGSceneType>(7), first);
  EXPECT_EQ(GScene::GetScene(static_cast<GScene::EGSceneType>(7)), nullptr);
  EXPECT_EQ(GScene::GetScene(static_cast<GScene::EGSceneType>(5)), nullptr);
  // A scene that goes forgets itself.
  engine::AutoreleasePool::getInstance()->clear();
  // The pool was cleared first, so this release drops the last reference and the scene is
  // destroyed here, not at some later clearing.
  second->release();
  // The slot becomes empty; it does not fall back to the first scene, although that one is still
  // alive.
  EXPECT_EQ(GScene::GetScene(GScene::EGST_Main), nullptr);
  first->release();
}

TEST_F(Scenes, TheStageSelectionKeepsItsVisibilityAcrossARebuild) {
  MainScene* main = Hold(MainScene::scene());
  StageLayer::sme->show();
  main->ReloadScene();
  // A rebuild may replace the layer, so the static pointer is read again after each ReloadScene
  // and not kept in a local variable.
  ASSERT_NE(StageLayer::sme, nullptr);
  EXPECT_TRUE(StageLayer::sme->isVisible());
  // A hide from the scene or the states keeps the flag; the back button clears it.
  StageLayer::sme->hide();
  // The layer was hidden just before, yet it comes back visible: the rebuild follows the
  // remembered flag and not the layer's visibility at that moment.
  main->ReloadScene();
  EXPECT_TRUE(StageLayer::sme->isVisible());
  // A finished touch is what counts as a press of the back button, and the callback can do without
  // a sender.
  StageLayer::sme->menuBackCallback(nullptr, engine::ui::TouchEventType::kEnded);
  main->ReloadScene();
  EXPECT_FALSE(StageLayer::sme->isVisible());
  main->release();
}

TEST_F(Scenes, TheOneMessageBoxMovesBetweenTheMainAndBattleScenes) {
  MainScene* main = Hold(MainScene::scene());
  MessageBoxLayer* box = MessageBoxLayer::sme;
  // This extra reference keeps the box valid for the comparisons after both scenes have gone; the
  // last line of the test gives it back.
  box->retain();
  BattleScene* battle = BattleScene::scene();
  EXPECT_EQ(MessageBoxLayer::sme, box);
  EXPECT_EQ(box->getParent(), battle);
  // A node has one parent at a time, so whichever scene was built or rebuilt last holds the box
  // and the other one has lost it.
  main->ReloadScene();
  EXPECT_EQ(MessageBoxLayer::sme, box);
  EXPECT_EQ(box->getParent(), main);
  battle->ReloadScene();
  EXPECT_EQ(box->getParent(), battle);
  // The box belongs to the battle scene at this point, so letting the main scene go does not touch
  // it.
  main->release();

  // The battle scene going takes the box out first: the box outlives it.
  engine::Director::getInstance()->reset();
  BattleScene::_Release();
  EXPECT_EQ(BattleScene::GetLatest(), nullptr);
  EXPECT_EQ(MessageBoxLayer::sme, box);
  // A null parent shows that the box was detached and does not keep a pointer to the destroyed
  // scene, so another scene can add it later.
  EXPECT_EQ(box->getParent(), nullptr);
  box->release();
}

}  // namespace
