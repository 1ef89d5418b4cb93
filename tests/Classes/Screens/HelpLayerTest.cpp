// The help panel in the headless game: hidden after creation, sliding in from the right edge and
// pausing the game, its back button (sound on the press, hide and resume on the release), the
// panel's place on screens of several shapes, and a missing layout.

#include <gtest/gtest.h>

#include <string>

#include "Classes/App/G.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/HelpLayer.h"
#include "core/gmGameEvent.h"
#include "core/gmSingleton.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "support/GameHarness.h"

namespace {

const char* const kPress = "data/res/sound/sample/menu_press.mp3";

class HelpLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_TRUE(game.SettleScenes());
  }
  HelpLayer* MakeInScene() {
    HelpLayer* help = HelpLayer::create();
    if (help) testsupport::GameHarness::RunningScene()->addChild(help, 60);
    return help;
  }
  int Presses() const {
    int n = 0;
    for (const std::string& call : game.audio()->calls()) n += call.find(kPress) != std::string::npos;
    return n;
  }
  static G* Game() { return TSingleton<G>::Instance(); }
  static void ExpectHidden(HelpLayer* help) {
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(help->m_pHelpGroup->isVisible());
    EXPECT_FALSE(help->m_pHelpGroup->isTouchEnabled());
  }

  testsupport::GameHarness game;
};

TEST_F(HelpLayerTest, ItStartsHiddenWithItsLayoutAndTakesNoTouchOfItsOwn) {
  HelpLayer* help = MakeInScene();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(HelpLayer::sme, help);
  EXPECT_TRUE(game.log().Has("HelpLayer create"));
  EXPECT_FALSE(help->isTouchEnabled());
  ASSERT_NE(help->m_pHelpGroup, nullptr);
  EXPECT_EQ(help->m_pLayoutGroup, help->m_pHelpGroup);
  EXPECT_EQ(help->getChildByTag(100), help->m_pHelpGroup);
  EXPECT_EQ(help->m_pHelpGroup->getZOrder(), 1);
  EXPECT_EQ(help->m_pExtraGroup, nullptr);
  ASSERT_NE(help->m_pPanel, nullptr);
  EXPECT_TRUE(help->m_pHelpGroup->getWidgetByName("backButton")->hasTouchEventListener());
  EXPECT_EQ(help->m_VisibleSize, engine::Director::getInstance()->getVisibleSize());
  ExpectHidden(help);
  // Event 32 is taken and changes nothing.
  TSingleton<gm::GameEventSystem>::Instance()->PostEvent(QZ_BATTLE_MENU_BACK);
  game.Frame();
  ExpectHidden(help);
}

TEST_F(HelpLayerTest, ShowingSlidesInAndPausesTheBackButtonHidesAndResumes) {
  HelpLayer* help = MakeInScene();
  ASSERT_NE(help, nullptr);
  ASSERT_FALSE(Game()->isPaused());
  const float width = help->m_VisibleSize.width;  // 1080 on the launcher's 960 x 640 view

  help->ShowUI();
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->m_pHelpGroup->isVisible());
  EXPECT_TRUE(help->m_pHelpGroup->isTouchEnabled());
  EXPECT_EQ(help->getPosition(), engine::Vec2(width, 0));
  EXPECT_TRUE(Game()->isPaused());
  EXPECT_EQ(Game()->getGameState(), GAME_STATE_IDLE);
  // Linear over 0.5 s: half way after 15 frames of 1/60 s, in place after 30, and it stays.
  game.Frames(15);
  EXPECT_NEAR(help->getPositionX(), width / 2, 1.0f);
  game.Frames(15);
  EXPECT_NEAR(help->getPositionX(), 0, 0.01f);
  game.Frames(120);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->getPosition(), engine::Vec2(0, 0));
  EXPECT_TRUE(Game()->isPaused());

  const int pressesBefore = Presses();
  const engine::Vec2 at =
      testsupport::GameHarness::CentreOf(help->m_pHelpGroup->getWidgetByName("backButton"));
  game.TouchDown(0, at);
  EXPECT_EQ(Presses(), pressesBefore + 1);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(Game()->isPaused());
  game.TouchUp(0, at);
  ExpectHidden(help);
  EXPECT_FALSE(Game()->isPaused());
  EXPECT_EQ(Game()->getGameState(), GAME_STATE_RUNNING);
}

TEST_F(HelpLayerTest, HidingAloneNeverResumesTheGame) {
  HelpLayer* help = MakeInScene();
  ASSERT_NE(help, nullptr);
  help->ShowUI();
  help->hide();
  ExpectHidden(help);
  EXPECT_TRUE(Game()->isPaused());
  help->HideUI();
  EXPECT_FALSE(Game()->isPaused());
}

TEST_F(HelpLayerTest, ThePanelIsPlacedByTheScreensShape) {
  // The design is 720 high with a fixed height: a frame of w x h shows 720 w / h by 720.
  struct Case {
    float frameWidth, frameHeight;
    float y;
  } cases[] = {
      {2340, 1080, 88},   // 2.17
      {1280, 720, 88},    // 1.78
      {1152, 720, -120},  // 1.6: (720 - 960) / 2
      {960, 640, 0},      // 1.5: left where the layout put it (at 0, 0)
      {1024, 768, 0},     // 1.33
  };
  for (const Case& c : cases) {
    engine::Director::getInstance()->setFrameSize(c.frameWidth, c.frameHeight);
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    HelpLayer* help = HelpLayer::create();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->m_pPanel, nullptr);
    EXPECT_NEAR(help->m_pPanel->getPositionX(), origin.x, 0.01f) << c.frameWidth << "x" << c.frameHeight;
    EXPECT_NEAR(help->m_pPanel->getPositionY(), origin.y + c.y, 0.01f)
        << c.frameWidth << "x" << c.frameHeight;
  }
}

// Without its layout there is no back button to resume from, so the panel never shows or pauses.
TEST(HelpLayerWithoutLayout, NeverShowsOrPauses) {
  testsupport::GameHarness scratch{testsupport::GameHarness::ScratchPackage()};
  HelpLayer* help = HelpLayer::create();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(scratch.log().Has("Layout data/Export/HelpLayer.json not loaded: cannot read the file"));
  EXPECT_EQ(help->m_pLayoutGroup, nullptr);
  EXPECT_EQ(help->m_pPanel, nullptr);
  help->ShowUI();
  EXPECT_FALSE(help->isVisible());
  EXPECT_FALSE(scratch.log().Has("*****G on_game_pause"));
}

}  // namespace
