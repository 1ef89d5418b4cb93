// The stage manager through the headless game: the ten-frame load, frame by frame; a map that does
// not load; the finish of a stage and what it leaves in the world settings; new, retried and next
// stages.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/ProServices.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/Stage/MyStageArrivalTerminal.h"
#include "Classes/Stage/StageTestSupport.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmGameEvent.h"
#include "core/gmGameEventHandler.h"
#include "core/gmGameWorld.h"
#include "core/gmSetting.h"
#include "support/GameHarness.h"

namespace {

typedef gm::TStringBase<char> S;

class StageRun : public ::testing::Test {
 protected:
  StageRun() : game(stagetest::StagePack()) {}
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    battle = game.MakeBattleScene();
    game.Frame();  // the battle scene runs
  }

  static GStageMgr* Mgr() { return TSingleton<GStageMgr>::Instance(); }
  static gm::Setting& Setting() { return testsupport::GameHarness::WorldSetting(); }
  static int Int(const char* key, int def = -99) { return Setting().GetValueInt(S(key), def); }
  static void SetInt(const char* key, int value) { Setting().SetValueInt(S(key), value); }
  // The settings file on the writable storage, as the last save left it.
  std::string SavedSettings() const {
    return testsupport::ReadFile(game.writableRoot() + "/pack0/config.xml");
  }
  static bool SavedHas(const std::string& file, const std::string& key, int value) {
    return file.find("<" + key + ">" + std::to_string(value) + "</" + key + ">") != std::string::npos;
  }

  // A started stage through its load, ready to play.
  void StartAndLoad(int id) {
    ASSERT_EQ(Mgr()->newStage(id), 1);
    game.Frames(GStageMgr::kLoadFrames);
    ASSERT_TRUE(Mgr()->isStageLoadSuccess());
  }

  testsupport::GameHarness game;
  BattleLayer* battle = nullptr;
};

TEST_F(StageRun, NewStagePreparesTheStageTheHeroAndTheGame) {
  SetInt("StageStepsCurStage", 5);
  SetInt("StageBulletsCurStage", 9);
  ASSERT_EQ(Mgr()->newStage(2), 1);
  EXPECT_EQ(Mgr()->m_nCurStageId, 2);
  ASSERT_NE(Mgr()->m_pCurStage, nullptr);
  EXPECT_NE(dynamic_cast<MyStageArrivalTerminal*>(Mgr()->m_pCurStage), nullptr);
  EXPECT_EQ(Mgr()->m_pCurStage->m_pStageTemplate, Mgr()->getStageData(2));
  EXPECT_EQ(CSpriteEngineCenter::m_psme, Mgr()->m_pCurStage->m_pSpriteEngineCenter);
  EXPECT_EQ(Int("StageStepsCurStage"), 0);
  EXPECT_EQ(Int("StageBulletsCurStage"), 0);
  EXPECT_EQ(Int("StageProcess"), 2);
  EXPECT_TRUE(SavedHas(SavedSettings(), "StageProcess", 2));
  // Three lives, one spent by the start's new life, then two.
  EXPECT_EQ(TSingleton<CSPCEngine>::Instance()->m_nLives, 2);
  EXPECT_FALSE(TSingleton<CSPCEngine>::Instance()->m_bFailed);
  EXPECT_EQ(TSingleton<G>::Instance()->getGameState(), GAME_STATE_RUNNING);
  EXPECT_FALSE(TSingleton<G>::Instance()->isPaused());
  EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, 10);
  EXPECT_FALSE(Mgr()->isStageLoadSuccess());
}

TEST_F(StageRun, TheTenFrameLoadFrameByFrame) {
  // The settings data file, saved with the hero's progress by call 6 and not before.
  const std::string dataFile = game.writableFile("pack0/setting.cfg");
  std::remove(dataFile.c_str());
  ASSERT_EQ(Mgr()->newStage(1), 1);
  GStage* stage = Mgr()->m_pCurStage;
  const std::string loaded = "Load Map data/titlemap/stage.tmx Success!";

  // After each call n of the stage manager's update (one per frame): the countdown, the world state
  // (a switch asked for in frame n completes at the start of frame n + 1), the spawn frame counter
  // (cleared by the map load in call 6, whose frame already runs spawn frame 0), and whether the map
  // is there.
  struct Row {
    int remaining;
    int state;
    int spawnFrame;  // -1: not checked (the previous map's counter runs on)
    bool mapLoaded;
  };
  const Row rows[] = {
      {9, EGS_Main, -1, false},     // call 1
      {8, EGS_Main, -1, false},     // call 2 asks for the loading state
      {7, EGS_Loading, -1, false},  // call 3
      {6, EGS_Loading, -1, false},  // call 4
      {5, EGS_Loading, -1, false},  // call 5
      {4, EGS_Loading, 1, true},    // call 6: saved, cleared, map loaded, spawn frame 0 ran
      {3, EGS_Loading, 2, true},    // call 7
      {2, EGS_Loading, 3, true},    // call 8
      {1, EGS_Loading, 4, true},    // call 9
      {0, EGS_Loading, 5, true},    // call 10: battle asked for, on_start; spawn frame 4 ran
  };
  int call = 0;
  for (const Row& row : rows) {
    ++call;
    game.log().Clear();
    game.Frame();
    SCOPED_TRACE("call " + std::to_string(call));
    EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, row.remaining);
    EXPECT_EQ(testsupport::GameHarness::CurrentStateId(), row.state);
    if (row.spawnFrame >= 0) {
      EXPECT_EQ(CSpriteEngineCenter::iFrame, row.spawnFrame);
    }
    EXPECT_EQ(Mgr()->m_bMapLoaded, row.mapLoaded);
    EXPECT_EQ(TSingleton<CMapEngine>::Instance()->m_pTiledMap != nullptr, row.mapLoaded);
    EXPECT_EQ(game.log().Has(loaded), call == 6);
    EXPECT_EQ(testsupport::FileExists(dataFile), call >= 6);
    EXPECT_EQ(Mgr()->isStageLoadSuccess(), call == 10);
    // The stage counts only its own updates, which start after on_start.
    EXPECT_EQ(stage->m_llUpdateCount, 0);
    EXPECT_EQ(stage->m_nScoreStarTotal, call == 10 ? 3 : 1);
  }
  EXPECT_EQ(game.StateEnters(EGS_Loading), 1);

  game.Frame();  // call 11: the battle state, and the stage's first update
  EXPECT_EQ(testsupport::GameHarness::CurrentStateId(), EGS_Battle);
  EXPECT_EQ(stage->m_llUpdateCount, 1);
  EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, 0);
  game.Frames(4);
  EXPECT_EQ(stage->m_llUpdateCount, 5);
  EXPECT_EQ(game.StateEnters(EGS_Battle), 1);
}

TEST_F(StageRun, OnStartPlacesTheCameraAtHalfTheVisibleWidth) {
  StartAndLoad(1);
  // The battle frame after the start follows the hero, so look at the start itself.
  Mgr()->m_pCurStage->on_start();
  // A 20 x 12 map of 64-pixel tiles is 1280 x 768 pixels; the visible area of a 960 x 640 view at
  // 720 design pixels high is 1080 x 720. Half the width, 540, lies beyond 1280 - 1080 = 200.
  EXPECT_FLOAT_EQ(battle->m_vCameraPos.x, 200.0f);
  EXPECT_FLOAT_EQ(battle->m_vCameraPos.y, 0.0f);
}

TEST_F(StageRun, AMapThatDoesNotLoadHoldsTheCountdownAndIsTriedEveryFrame) {
  ASSERT_EQ(Mgr()->newStage(6), 1);
  game.Frames(5);
  for (int frame = 6; frame <= 12; ++frame) {
    game.log().Clear();
    game.Frame();
    EXPECT_EQ(game.log().Count("ERROR: LOAD MAP ERROR."), 1) << frame;
    EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, 5) << frame;
  }
  EXPECT_FALSE(Mgr()->isStageLoadSuccess());
  EXPECT_FALSE(Mgr()->m_bMapLoaded);
  EXPECT_EQ(Mgr()->m_pCurStage->m_llUpdateCount, 0);
}

TEST_F(StageRun, StageIdsOfZeroOrBelowStartStageOne) {
  for (int id : {0, -3}) {
    ASSERT_EQ(Mgr()->newStage(id), 1) << id;
    EXPECT_EQ(Mgr()->m_nCurStageId, 1);
    EXPECT_EQ(Mgr()->m_pCurStage->getStageId(), 1);
  }
}

// Counts the posts of one event.
class EventCounter : public gm::GameEventHandler {
 public:
  explicit EventCounter(int id) { Register(id); }
  void ProcessEvent(gm::GameEvent&) override { ++count; }
  int count = 0;
};

TEST_F(StageRun, AStageWithoutARecordGoesBackToTheMenu) {
  StartAndLoad(3);
  game.Frames(2);
  ASSERT_EQ(testsupport::GameHarness::CurrentStateId(), EGS_Battle);
  EventCounter back(QZ_BATTLE_MENU_BACK);
  GStage* running = Mgr()->m_pCurStage;
  EXPECT_EQ(Mgr()->newStage(9), 0);
  EXPECT_EQ(Mgr()->m_pCurStage, running);  // nothing else changes
  EXPECT_EQ(Mgr()->m_nCurStageId, 3);
  game.Frame();
  EXPECT_EQ(testsupport::GameHarness::CurrentStateId(), EGS_Main);
  EXPECT_EQ(back.count, 1);
}

TEST_F(StageRun, StageProcessOnlyRises) {
  SetInt("StageProcess", 4);
  Setting().SaveChanged();
  ASSERT_EQ(Mgr()->newStage(2), 1);
  EXPECT_EQ(Int("StageProcess"), 4);
  ASSERT_EQ(Mgr()->newStage(6), 1);
  EXPECT_EQ(Int("StageProcess"), 6);
  EXPECT_TRUE(SavedHas(SavedSettings(), "StageProcess", 6));
}

TEST_F(StageRun, FinishRecordsTheResultInTheSettings) {
  struct Case {
    const char* name;
    int stage;
    int processBefore;
    int result;
    int processAfter;
    int stepsAfter;  // "StageSteps" 10 before, "StageStepsCurStage" 7
  };
  const Case cases[] = {
      {"success at the unlock front", 4, 4, GAME_STAGE_FINISH_SUCCESS, 5, 17},
      {"success behind it", 2, 5, GAME_STAGE_FINISH_SUCCESS, 5, 17},
      {"failure", 4, 4, GAME_STAGE_FINISH_FAILED, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetInt("StageProcess", c.processBefore);
    SetInt("StageSteps", 10);
    Setting().SaveChanged();
    StartAndLoad(c.stage);
    SetInt("StageStepsCurStage", 7);
    std::string before = SavedSettings();

    EXPECT_EQ(Mgr()->finishStage(static_cast<emGameStageFinishResult>(c.result)), 1);
    BattleStageResultLayer* panel = BattleStageResultLayer::sme;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->m_nShownResult, c.result);
    EXPECT_EQ(panel->m_nShownSteps, 10);  // the panel shows the total before the stage's score
    EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), c.result);
    EXPECT_TRUE(TSingleton<G>::Instance()->isPaused());
    EXPECT_EQ(Int("StageProcess"), c.processAfter);
    EXPECT_EQ(Int("StageSteps"), c.stepsAfter);
    if (c.result == GAME_STAGE_FINISH_SUCCESS) {
      std::string saved = SavedSettings();
      EXPECT_TRUE(SavedHas(saved, "StageProcess", c.processAfter));
      EXPECT_TRUE(SavedHas(saved, "StageSteps", c.stepsAfter));
    } else {
      EXPECT_EQ(SavedSettings(), before);
    }
    // A second finish while the panel shows is refused and adds nothing.
    EXPECT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_SUCCESS), 0);
    EXPECT_EQ(Int("StageSteps"), c.stepsAfter);
    EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), c.result);
    // The finished stage stays until the panel's buttons decide.
    EXPECT_NE(Mgr()->m_pCurStage, nullptr);
  }
}

// The games service as the stage manager sees it: signed in or not, and what reached the leaderboard.
struct LeaderboardServices : ProServices {
  bool IsGameCenterAuthenticationComplete() override { return signedIn; }
  String getAppleLeaderboardID() override { return String("board"); }
  void InsertCurrentScroeIntoLeaderboard(const String& id, int score) override {
    submitted.push_back(std::string(id.c_str()) + "=" + std::to_string(score));
  }
  bool signedIn = false;
  std::vector<std::string> submitted;
};

TEST_F(StageRun, ASuccessPostsTheNewTotalToTheLeaderboardWhenSignedIn) {
  SetInt("StageSteps", 10);
  ProServices* installed = ProServices::Get();
  LeaderboardServices services;
  StartAndLoad(2);
  SetInt("StageStepsCurStage", 7);
  ProServices::Set(&services);
  EXPECT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_SUCCESS), 1);
  ProServices::Set(installed);
  EXPECT_TRUE(services.submitted.empty());  // not signed in

  services.signedIn = true;
  ASSERT_EQ(Mgr()->retryStage(), 1);
  game.Frames(GStageMgr::kLoadFrames);
  SetInt("StageStepsCurStage", 5);
  ProServices::Set(&services);
  EXPECT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_FAILED), 1);
  EXPECT_TRUE(services.submitted.empty());  // a failure scores nothing
  ASSERT_EQ(Mgr()->retryStage(), 1);
  game.Frames(GStageMgr::kLoadFrames);
  SetInt("StageStepsCurStage", 5);
  EXPECT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_SUCCESS), 1);
  ProServices::Set(installed);
  EXPECT_EQ(services.submitted, (std::vector<std::string>{"board=22"}));  // 10 + 7, then + 5
}

TEST_F(StageRun, ATimeOutFailsTheTimedStage) {
  SetInt("StageProcess", 5);
  SetInt("StageSteps", 3);
  Setting().SaveChanged();
  StartAndLoad(5);
  std::string before = SavedSettings();
  GStage* stage = Mgr()->m_pCurStage;
  // The clock starts at the stage's update 300 and runs 5400 frames.
  ASSERT_TRUE(game.FramesUntil([&] { return stage->m_llUpdateCount == 5699; }, 6000));
  EXPECT_FALSE(BattleStageResultLayer::sme->isVisible());
  game.Frame();
  EXPECT_EQ(stage->m_llUpdateCount, 5700);
  EXPECT_TRUE(BattleStageResultLayer::sme->isVisible());
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_FAILED);
  EXPECT_EQ(Int("StageProcess"), 5);
  EXPECT_EQ(Int("StageSteps"), 3);
  EXPECT_EQ(SavedSettings(), before);
  // The panel paused the game: the stage stands still.
  game.Frames(3);
  EXPECT_EQ(stage->m_llUpdateCount, 5700);
}

TEST_F(StageRun, RetryAndNextStage) {
  StartAndLoad(3);
  SetInt("StageStepsCurStage", 4);
  ASSERT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_SUCCESS), 1);
  ASSERT_EQ(Mgr()->retryStage(), 1);
  EXPECT_EQ(Mgr()->m_nCurStageId, 3);
  EXPECT_EQ(Int("StageStepsCurStage"), 0);
  EXPECT_FALSE(BattleStageResultLayer::sme->isVisible());
  EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, 10);
  // Each start loads its map again: call 6 clears the map data and loads.
  game.log().Clear();
  game.Frames(GStageMgr::kLoadFrames);
  EXPECT_EQ(game.log().Count("Load Map data/titlemap/stage.tmx Success!"), 1);
  EXPECT_TRUE(Mgr()->isStageLoadSuccess());

  ASSERT_EQ(Mgr()->startNextStage(), 1);
  EXPECT_EQ(Mgr()->m_nCurStageId, 4);
  ASSERT_EQ(Mgr()->newStage(6), 1);
  EXPECT_EQ(Mgr()->startNextStage(), 0);  // no stage 7: back to the menu
  EXPECT_EQ(Mgr()->m_nCurStageId, 6);
}

// Sees what the manager holds while it is being deleted, and hears of sprites going then.
class ProbeStage : public MyStageArrivalTerminal {
 public:
  explicit ProbeStage(int id) : MyStageArrivalTerminal(id) {}
  ~ProbeStage() override {
    heldWhileDeleted = TSingleton<GStageMgr>::Instance()->m_pCurStage;
    // A sprite torn down with the stage reports to the manager, which must not reach this stage.
    stagetest::BareSprite star(TYPE_OGRE, JOB_SCENE_SCORESTAR);
    star.destroy();
  }
  void OnSpriteDestroy(CSprite* sprite) override {
    ++heardDestroys;
    MyStageArrivalTerminal::OnSpriteDestroy(sprite);
  }
  static GStage* heldWhileDeleted;
  static int heardDestroys;
};
GStage* ProbeStage::heldWhileDeleted = nullptr;
int ProbeStage::heardDestroys = 0;

TEST_F(StageRun, TheStageIsForgottenBeforeItIsDeleted) {
  ProbeStage* probe = new ProbeStage(2);
  probe->on_init();
  Mgr()->m_pCurStage = probe;
  ProbeStage::heldWhileDeleted = probe;
  ProbeStage::heardDestroys = 0;
  Mgr()->clearCurStage();
  EXPECT_EQ(Mgr()->m_pCurStage, nullptr);
  EXPECT_EQ(ProbeStage::heldWhileDeleted, nullptr);
  EXPECT_EQ(ProbeStage::heardDestroys, 0);
  EXPECT_EQ(CSpriteEngineCenter::m_psme, nullptr);
}

}  // namespace
