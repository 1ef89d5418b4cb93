// The game's own package played from the start through a stage button into the battle and back,
// frame by frame. A program of its own: the stage templates are read once per process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/App/BattleScene.h"
#include "Classes/App/G.h"
#include "Classes/App/LoadScene.h"
#include "Classes/App/MainScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameState.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmGameState.h"
#include "core/gmSetting.h"
#include "engine/director/Director.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"

namespace {

class GameRoad : public ::testing::Test {
 protected:
  typedef gm::TStringBase<char> S;

  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};

  struct Seen {
    int state;
    bool battleLayer;
    bool loaded;
  };
  // Lifts the finger from the stage's button on the first page, then runs frames and notes each.
  std::vector<Seen> StartStageAndRun(int stage, int frames) {
    std::vector<Seen> seen;
    engine::ui::Widget* button =
        StageLayer::sme->m_pLayoutGroup->getWidgetByName("stageButton_" + std::to_string(stage));
    EXPECT_NE(button, nullptr);
    StageLayer::sme->menuStageCallback(button, engine::ui::TouchEventType::kEnded);
    EXPECT_EQ(TSingleton<GStageMgr>::Instance()->m_frameLoad.m_iRemaining, GStageMgr::kLoadFrames);
    for (int i = 0; i < frames; ++i) {
      game.Frame();
      seen.push_back({game.CurrentStateId(), BattleLayer::sme != nullptr,
                      TSingleton<GStageMgr>::Instance()->isStageLoadSuccess()});
    }
    return seen;
  }
};

TEST_F(GameRoad, FromTheMenuIntoTheFirstStageAndAgainFromTheMenu) {
  engine::log::Capture cap;
  game.UseGameAssets();
  game.Boot();
  game.Frames(5);
  ASSERT_EQ(game.CurrentStateId(), EGS_Main);
  ASSERT_NE(StageLayer::sme, nullptr);
  EXPECT_EQ(game.MusicStarts("data/res/sound/music/main_city.wav"), 1);

  // The ten-frame load: the loading state from the third frame (requested in the second), the
  // battle host layer from the loading state's second tick, the load done in the tenth frame and
  // the battle state in the eleventh.
  std::vector<Seen> seen = StartStageAndRun(1, 12);
  const int kLoading = EGS_Loading, kMain = EGS_Main, kBattle = EGS_Battle;
  const int states[] = {kMain,    kMain,    kLoading, kLoading, kLoading, kLoading,
                        kLoading, kLoading, kLoading, kLoading, kBattle,  kBattle};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(seen[i].state, states[i]) << "frame " << i + 1;
    EXPECT_EQ(seen[i].battleLayer, i + 1 >= 5) << "frame " << i + 1;
    EXPECT_EQ(seen[i].loaded, i + 1 >= 10) << "frame " << i + 1;
  }
  EXPECT_FALSE(cap.Has("ERROR: LOAD MAP ERROR."));
  EXPECT_EQ(game.RunningScene(), BattleScene::GetLatest());
  EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
  EXPECT_EQ(game.MusicStarts("data/res/sound/music/battle.wav"), 1);
  EXPECT_EQ(TSingleton<G>::Instance()->getGameState(), GAME_STATE_RUNNING);
  EXPECT_EQ(game.WorldSetting().GetValueInt(S("StageProcess"), 0), 1);

  // The close button: the main menu slides in over the battle scene.
  ASSERT_TRUE(gm::GameState::SetCurrentState(EGS_Main));
  game.Frames(40);
  EXPECT_EQ(game.CurrentStateId(), EGS_Main);
  EXPECT_EQ(game.RunningScene(), MainScene::GetLatest());
  EXPECT_EQ(engine::Director::getInstance()->getSceneStackAt(0), BattleScene::GetLatest());
  EXPECT_EQ(game.MusicStarts("data/res/sound/music/main_city.wav"), 2);

  // The stage again from the menu: the same road, the battle scene standing once on the stack.
  seen = StartStageAndRun(1, 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(seen[i].state, states[i]) << "again, frame " << i + 1;
  EXPECT_EQ(game.RunningScene(), BattleScene::GetLatest());
  EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
  EXPECT_EQ(cap.Count("BattleScene create"), 1);
  EXPECT_EQ(game.MusicStarts("data/res/sound/music/battle.wav"), 2);
}

}  // namespace
