// The headless game's own promises to the screen tests: the battle buttons found and pressed by
// their tags through the touch dispatcher, and a boot after a shutdown that starts from nothing.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/App/BattleScene.h"
#include "Classes/App/QZGameState.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmSingleton.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"

namespace {

using engine::ui::TouchEventType;
using testsupport::GameHarness;

// The game's own assets, in the battle of stage 1.
class Harness : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(1), 1);
    ASSERT_TRUE(game.FramesUntil([] { return GameHarness::CurrentStateId() == EGS_Battle; }, 20));
    ASSERT_TRUE(game.SettleScenes());
  }
  GameHarness game;
};

TEST_F(Harness, ABattleButtonIsPressedByItsTagAndHeldForTheFramesAsked) {
  const int tags[] = {BattleUILayer::kTagLeft, BattleUILayer::kTagRight, BattleUILayer::kTagJump,
                      BattleUILayer::kTagAttack};
  for (int tag : tags) {
    SCOPED_TRACE(tag);
    auto* button = dynamic_cast<engine::ui::Widget*>(GameHarness::BattleButton(tag));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getKind(), engine::ui::WidgetKind::kButton);
    // What the button hears, and when.
    std::vector<TouchEventType> heard;
    std::vector<int> frames;
    button->addTouchEventListener([&](engine::ui::Widget*, TouchEventType type) {
      heard.push_back(type);
      frames.push_back(game.frame());
    });
    const int start = game.frame();
    ASSERT_TRUE(game.PressBattleButton(tag, 3));
    EXPECT_EQ(heard, (std::vector<TouchEventType>{TouchEventType::kBegan, TouchEventType::kEnded}));
    EXPECT_EQ(frames, (std::vector<int>{start, start + 3}));
  }
  const int start = game.frame();
  EXPECT_EQ(GameHarness::BattleButton(99), nullptr);
  EXPECT_FALSE(game.PressBattleButton(99, 3));
  EXPECT_EQ(game.frame(), start);
}

TEST_F(Harness, ABootAfterAShutdownStartsFromNothing) {
  game.Shutdown();
  EXPECT_EQ(BattleScene::GetLatest(), nullptr);
  EXPECT_EQ(GameHarness::CurrentStateId(), -1);
  EXPECT_EQ(game.frame(), 0);
  // The splash again, then the main menu; no stage runs.
  game.Boot();
  EXPECT_EQ(GameHarness::StateEnters(EGS_Main), 0);
  ASSERT_TRUE(game.FramesUntil([] { return GameHarness::CurrentStateId() == EGS_Main; }, 10));
  EXPECT_EQ(GameHarness::StateEnters(EGS_Splash), 1);
  EXPECT_EQ(GameHarness::StateEnters(EGS_Main), 1);
  EXPECT_EQ(GameHarness::StateEnters(EGS_Battle), 0);
  EXPECT_EQ(TSingleton<GStageMgr>::Instance()->m_pCurStage, nullptr);
  EXPECT_EQ(BattleScene::GetLatest(), nullptr);
}

}  // namespace
