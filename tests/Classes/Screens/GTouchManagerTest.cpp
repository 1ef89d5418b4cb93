// The battle touch layer in the headless game with injected touches: it sees every touch first,
// hands each touch start to the click recogniser and lets it go on to the controls; while the
// pause panel or a message box shows, no touch reaches the recogniser.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/GTouchManager.h"
#include "Classes/Screens/GTouchStack.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "engine/nodes/Scene.h"
#include "support/GameHarness.h"

namespace {

class TouchLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_NE(game.MakeBattleScene(), nullptr);
    ASSERT_TRUE(game.SettleScenes());
    for (engine::Node* child : testsupport::GameHarness::RunningScene()->getChildren()) {
      if (auto* layer = dynamic_cast<GTouchManager*>(child)) touch = layer;
    }
    ASSERT_NE(touch, nullptr);
    ui = BattleUILayer::sme;
    ASSERT_NE(ui, nullptr);
  }

  // Where the recogniser saw the newest touch start, on the screen.
  static engine::Vec2 NewestTouch() {
    const vq::Vector3& at = GTouchStack::Instance()->m_aTouchData[0].m_vScreenPos;
    return engine::Vec2(at.x, at.y);
  }
  engine::Vec2 LeftButton() const {
    return testsupport::GameHarness::CentreOf(ui->GetButton(BattleUILayer::kTagLeft));
  }

  testsupport::GameHarness game;
  GTouchManager* touch = nullptr;
  BattleUILayer* ui = nullptr;
};

TEST_F(TouchLayer, SeesEveryTouchFirstAndLetsItGoOn) {
  EXPECT_TRUE(game.log().Has("GTouchManager create"));
  EXPECT_TRUE(touch->isTouchEnabled());
  EXPECT_EQ(touch->getTouchPriority(), GTouchManager::kTouchPriority);
  EXPECT_FALSE(touch->isSwallowsTouches());
  EXPECT_EQ(GTouchManager::sme, nullptr);

  // Empty ground: a single click at once.
  game.log().Clear();
  game.Tap(engine::Vec2(540, 400));
  EXPECT_EQ(NewestTouch(), engine::Vec2(540, 400));
  EXPECT_EQ(game.log().Count("SINGLE CLICK " + std::to_string(GTouchStack::Instance()->m_nSingleTick)), 1);

  // A touch on a control reaches the recogniser and the button both.
  const engine::Vec2 left = LeftButton();
  game.TouchDown(0, left);
  EXPECT_EQ(NewestTouch(), left);
  EXPECT_TRUE(ui->m_bLeftHeld);
  game.TouchUp(0, left);
  EXPECT_FALSE(ui->m_bLeftHeld);
}

TEST_F(TouchLayer, NoClicksWhileAPanelOrAMessageBoxShows) {
  game.Tap(engine::Vec2(540, 400));
  ASSERT_TRUE(GTouchManager::IsTouchValid());

  BattleStageResultLayer::sme->ShowPauseUI();
  game.Frame();
  EXPECT_FALSE(GTouchManager::IsTouchValid());
  game.log().Clear();
  game.Tap(engine::Vec2(300, 500));
  EXPECT_EQ(NewestTouch(), engine::Vec2(540, 400));
  EXPECT_EQ(game.log().Count("SINGLE CLICK " + std::to_string(GTouchStack::Instance()->m_nSingleTick)), 0);
  BattleStageResultLayer::sme->hide();

  ASSERT_NE(MessageBoxLayer::sme, nullptr);
  MessageBoxLayer::sme->setVisible(true);
  EXPECT_FALSE(GTouchManager::IsTouchValid());
  game.Tap(engine::Vec2(300, 500));
  EXPECT_EQ(NewestTouch(), engine::Vec2(540, 400));
  MessageBoxLayer::sme->setVisible(false);

  EXPECT_TRUE(GTouchManager::IsTouchValid());
  game.Tap(engine::Vec2(300, 500));
  EXPECT_EQ(NewestTouch(), engine::Vec2(300, 500));
}

}  // namespace
