// The game singleton: its states, pause and resume, the tick count, what each state steps, and which
// progress the hero's load reads.

#include <gtest/gtest.h>

#include "Classes/App/G.h"
#include "Classes/App/HelloAdmob.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CWizard.h"
#include "engine/log/Log.h"
#include "support/StorageFixture.h"

namespace {

// Drives the game singleton directly, with no director or main loop, so a state changes only when
// a test calls for it. Each test starts from a fresh init() and then pauses, starts, updates or
// loads. Results are read from the getters, from captured log lines and from countdowns held by
// other singletons. Those singletons are shared by the whole process, so what a test leaves in
// them has to be cleared before the next one runs.
class GameSingleton : public testsupport::StorageFixture {
 protected:
  GameSingleton() : testsupport::StorageFixture(false) {}
  void SetUp() override {
    StorageFixture::SetUp();
    game = TSingleton<G>::Instance();
    game->init();
  }
  void TearDown() override {
    // WhatEachStateSteps leaves a stage and a running countdown in the shared manager; without
    // this the next test's running frames would step them.
    GStageMgr* stages = TSingleton<GStageMgr>::Instance();
    stages->clearCurStage();
    stages->m_frameLoad.stop();
    game->destroy();
    StorageFixture::TearDown();
  }
  G* game = nullptr;
};

TEST_F(GameSingleton, InitIsIdleAndGameInitRunsOnce) {
  EXPECT_EQ(game->getGameState(), GAME_STATE_IDLE);
  EXPECT_EQ(game->getGamePlayingMode(), PLAYING_MODE_NORMAL);
  EXPECT_EQ(game->getGameMode(), GAME_MODE_NORMAL);
  EXPECT_FALSE(game->isInitialised());
  engine::log::Capture log;
  game->on_game_init();
  EXPECT_EQ(game->getGameState(), GAME_STATE_INIT);
  EXPECT_TRUE(game->isInitialised());
  EXPECT_EQ(log.Count("*****G on_game_init"), 1);
  EXPECT_EQ(log.Count("GameState Change:2"), 1);
  // The capture still holds the first call's line, so a count of 1 instead of 2 shows that the
  // repeat did nothing.
  game->on_game_init();
  EXPECT_EQ(log.Count("*****G on_game_init"), 1);
}

TEST_F(GameSingleton, ResumeBeforeGameInitOnlyClearsPaused) {
  game->on_game_pause();
  ASSERT_TRUE(game->isPaused());
  // Made after the pause, so the pause's own lines are not in it and an empty log means that the
  // resume wrote nothing, not even a state change.
  engine::log::Capture log;
  game->on_game_resume();
  EXPECT_FALSE(game->isPaused());
  EXPECT_EQ(game->getGameState(), GAME_STATE_IDLE);
  EXPECT_TRUE(log.Lines().empty());
  game->applicationWillEnterForeground();
  EXPECT_EQ(game->getGameState(), GAME_STATE_IDLE);

  // Once initialised, the same call does resume: the pause drops INIT to IDLE and the return to
  // the foreground takes it to RUNNING.
  game->on_game_init();
  game->on_game_pause();
  game->applicationWillEnterForeground();
  EXPECT_EQ(game->getGameState(), GAME_STATE_RUNNING);
  EXPECT_FALSE(game->isPaused());
}

TEST_F(GameSingleton, EveryStateChangeLogsAndRestartsTheTickCount) {
  game->update(0.0f);
  game->update(0.0f);
  EXPECT_EQ(game->getTicks(), 2);
  engine::log::Capture log;
  game->on_game_pause();
  EXPECT_EQ(game->getTicks(), 0);
  // Lifts the count from 0 to 1, so the 0 after the second pause proves a restart even though IDLE
  // was set over IDLE.
  game->update(0.0f);
  game->on_game_pause();
  EXPECT_EQ(game->getGameState(), GAME_STATE_IDLE);
  EXPECT_EQ(game->getTicks(), 0);
  EXPECT_EQ(log.Count("*****G on_game_pause"), 2);
  EXPECT_EQ(log.Count("GameState Change:1"), 2);
  game->on_game_start();
  EXPECT_EQ(log.Count("*****G on_game_start"), 1);
  EXPECT_EQ(log.Count("GameState Change:3"), 1);
  EXPECT_FALSE(game->isPaused());
  game->on_game_end();
  EXPECT_EQ(game->getGameState(), GAME_STATE_IDLE);
  EXPECT_TRUE(log.Has("*****G on_game_end"));
}

TEST_F(GameSingleton, WhatEachStateSteps) {
  // A stage in its load countdown shows whether the stage manager was stepped.
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  stages->m_pCurStage = stages->_createStage(1);
  stages->m_frameLoad.start();
  HelloAdmob::Get();
  struct Case {
    emGameState state;
    bool stagesStepped;
  };
  for (const Case& c : {Case{GAME_STATE_NEW, false}, Case{GAME_STATE_IDLE, false},
                        Case{GAME_STATE_INIT, false}, Case{GAME_STATE_RUNNING, true}}) {
    // Also zeroes the tick count, which is why one update gives exactly 1 in each case.
    game->SetGameState(c.state);
    HelloAdmob::m_frameChangeAdCD.start();
    // The load countdown is not restarted per case, so its value is read afresh just before the
    // update; only the last case, RUNNING, takes one off.
    int remaining = stages->m_frameLoad.m_iRemaining;
    int adRemaining = HelloAdmob::m_frameChangeAdCD.m_iRemaining;
    TSingleton<CWizard>::Instance()->setKeyDown(7);
    game->update(0.0f);
    EXPECT_EQ(stages->m_frameLoad.m_iRemaining, c.stagesStepped ? remaining - 1 : remaining) << c.state;
    // The advertising countdown and the script commands (which let the pressed key go) run in
    // every state.
    EXPECT_EQ(HelloAdmob::m_frameChangeAdCD.m_iRemaining, adRemaining - 1) << c.state;
    EXPECT_EQ(TSingleton<CWizard>::Instance()->getKeyDown(), CWizard::kNoKey) << c.state;
    EXPECT_EQ(game->getTicks(), 1);
  }
}

TEST_F(GameSingleton, TheNewStateLoadsTheNewPlayerDefaults) {
  engine::log::Capture log;
  game->SetGameState(GAME_STATE_NEW);
  game->loadData();
  EXPECT_TRUE(log.Has("pack0/config/pro_new.dat"));
  // Drops the first load's path, so that the final check speaks for the idle load alone.
  log.Clear();
  game->SetGameState(GAME_STATE_IDLE);
  game->loadData();
  EXPECT_TRUE(log.Has("pack0/pro_1.dat"));
  EXPECT_FALSE(log.Has("pack0/config/pro_new.dat"));
}

TEST_F(GameSingleton, PlayingModeAndMode) {
  game->SetGamePlayingMode(PLAYING_MODE_DIALOG);
  EXPECT_EQ(game->getGamePlayingMode(), PLAYING_MODE_DIALOG);
  game->SetGamePlayingMode(PLAYING_MODE_NORMAL);
  EXPECT_EQ(game->getGamePlayingMode(), PLAYING_MODE_NORMAL);
  // NORMAL is already the value after init, so this shows only that setting it again keeps it.
  game->SetGameMode(GAME_MODE_NORMAL);
  EXPECT_EQ(game->getGameMode(), GAME_MODE_NORMAL);
}

}  // namespace
