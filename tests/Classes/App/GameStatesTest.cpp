// The game states and the scenes they hand the director, driven headless frame by frame.

#include <gtest/gtest.h>

#include "Classes/App/BattleScene.h"
#include "Classes/App/G.h"
#include "Classes/App/LoadScene.h"
#include "Classes/App/MainScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameState_Battle.h"
#include "Classes/App/QZGameState_Loading.h"
#include "Classes/App/QZGameState_Main.h"
#include "Classes/App/QZGameState_Repair.h"
#include "Classes/App/QZGameState_Splash.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/HRocker.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "core/gmTimer.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "support/GameHarness.h"

namespace {

const char* const kConfig =
    "<Language>0</Language>\n"
    "<Group Name=\"BGMusic\">\n"
    "\t<MainCityMusic>music/main.wav</MainCityMusic>\n"
    "\t<BattleMusic>music/battle.wav</BattleMusic>\n"
    "</Group>\n";

// Counts how often the states hide and show it.
template <class Base>
struct Probe : Base {
  int shows = 0;
  int hides = 0;
  void show() override {
    ++shows;
    Base::show();
  }
  void hide() override {
    ++hides;
    Base::hide();
  }
};

class GameStates : public ::testing::Test {
 protected:
  typedef gm::TStringBase<char> S;

  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};

  void SetUp() override { game.WritePackage("pack0/config.xml", kConfig); }

  // Boots and runs the three frames that lead into the main state.
  void BootToMain() {
    game.Boot();
    game.Frames(3);
    ASSERT_EQ(game.CurrentStateId(), EGS_Main);
  }

  // Requests the state and runs the frame in which the switch completes.
  void SwitchTo(int id) {
    ASSERT_TRUE(gm::GameState::SetCurrentState(id)) << id;
    game.Frame();
    ASSERT_EQ(game.CurrentStateId(), id);
  }

  static engine::Scene* StackAt(size_t i) { return engine::Director::getInstance()->getSceneStackAt(i); }
  static size_t StackSize() { return engine::Director::getInstance()->getSceneStackSize(); }
  // The scene a transition slides in, or the scene itself.
  static engine::Scene* Shown(engine::Scene* scene) {
    if (scene && scene->isTransition()) return static_cast<engine::TransitionScene*>(scene)->getInScene();
    return scene;
  }
};

TEST_F(GameStates, ScenesAlongSplashMainLoadingBattleAndBack) {
  engine::log::Capture cap;
  BootToMain();
  MainScene* firstMain = MainScene::GetLatest();
  EXPECT_EQ(game.RunningScene(), firstMain);

  // First stage: the loading scene replaces the main scene; on its second tick the battle scene
  // goes under a new loading scene.
  SwitchTo(EGS_Loading);
  LoadScene* firstLoading = LoadScene::GetLatest();
  EXPECT_EQ(game.RunningScene(), firstLoading);
  EXPECT_EQ(StackSize(), 1u);
  game.Frame();
  EXPECT_EQ(BattleScene::GetLatest(), nullptr);
  EXPECT_EQ(BattleLayer::sme, nullptr);
  game.Frame();
  ASSERT_NE(BattleScene::GetLatest(), nullptr);
  EXPECT_NE(BattleLayer::sme, nullptr);
  ASSERT_EQ(StackSize(), 2u);
  EXPECT_EQ(StackAt(0), BattleScene::GetLatest());
  EXPECT_EQ(game.RunningScene(), LoadScene::GetLatest());
  EXPECT_NE(LoadScene::GetLatest(), firstLoading);

  // The battle state uncovers the battle scene and plays the battle music, forced.
  SwitchTo(EGS_Battle);
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_EQ(game.RunningScene(), BattleScene::GetLatest());
  EXPECT_EQ(TSingleton<MusicManager>::Instance()->GetCurBgMusic(), "music/battle.wav");
  EXPECT_EQ(game.MusicStarts("music/battle.wav"), 1);

  // Back to the menu: the battle music stops and a new main scene slides in over the battle scene.
  game.audio()->clear();
  SwitchTo(EGS_Main);
  EXPECT_FALSE(MusicManager::IsPlaying());
  ASSERT_EQ(StackSize(), 2u);
  EXPECT_EQ(StackAt(0), BattleScene::GetLatest());
  EXPECT_TRUE(game.RunningScene()->isTransition());
  EXPECT_EQ(Shown(game.RunningScene()), MainScene::GetLatest());
  EXPECT_NE(MainScene::GetLatest(), firstMain);
  game.Frame();
  EXPECT_EQ(game.MusicStarts("music/main.wav"), 1);
  game.Frames(40);
  EXPECT_EQ(game.RunningScene(), MainScene::GetLatest());

  // Next stage from the menu: the main scene goes, a loading scene slides in, and on the second tick
  // the battle scene is uncovered again under a new loading scene, standing once on the stack.
  SwitchTo(EGS_Loading);
  EXPECT_EQ(StackSize(), 2u);
  EXPECT_EQ(Shown(game.RunningScene()), LoadScene::GetLatest());
  game.Frames(2);
  ASSERT_EQ(StackSize(), 2u);
  EXPECT_EQ(StackAt(0), BattleScene::GetLatest());
  EXPECT_EQ(game.RunningScene(), LoadScene::GetLatest());
  SwitchTo(EGS_Battle);
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_EQ(game.RunningScene(), BattleScene::GetLatest());

  // Retry from the battle: the loading scene over the battle scene at once, the tick-2 rebuild skipped.
  SwitchTo(EGS_Loading);
  EXPECT_EQ(QZGameState_Loading::Get()->GetTickCount(), QZGameState_Loading::kBattleSceneTick);
  ASSERT_EQ(StackSize(), 2u);
  EXPECT_EQ(StackAt(0), BattleScene::GetLatest());
  game.Frames(3);
  EXPECT_EQ(StackSize(), 2u);
  EXPECT_EQ(cap.Count("BattleScene create"), 1);
}

TEST_F(GameStates, TheBattleStateStartsOrResumesTheGameAndRestartsTheJoystick) {
  BootToMain();
  SwitchTo(EGS_Loading);
  game.Frames(2);
  ASSERT_NE(BattleLayer::sme, nullptr);
  HRocker* rocker = GScene::MakeLayer<HRocker>();
  rocker->retain();
  rocker->stopRocker();
  G* singleton = TSingleton<G>::Instance();
  struct Case {
    emGameState before;
    emGameState after;
  } cases[] = {{GAME_STATE_NEW, GAME_STATE_RUNNING},
               {GAME_STATE_IDLE, GAME_STATE_RUNNING},
               {GAME_STATE_INIT, GAME_STATE_INIT}};
  for (const Case& c : cases) {
    singleton->SetGameState(c.before);
    SwitchTo(EGS_Battle);
    EXPECT_EQ(singleton->getGameState(), c.after) << c.before;
    EXPECT_FALSE(singleton->isPaused());
    EXPECT_TRUE(rocker->IsStarted());
    EXPECT_FALSE(rocker->isSwallowsTouches());
    EXPECT_EQ(rocker->getTouchPriority(), HRocker::kTouchPriority);
    rocker->stopRocker();
    SwitchTo(EGS_Loading);
  }
  rocker->release();
}

TEST_F(GameStates, AfterItsHundredAndTwentiethTickTheLoadingStateChecksTheGameItself) {
  BootToMain();
  SwitchTo(EGS_Loading);
  G* singleton = TSingleton<G>::Instance();
  // The game as the splash left it: nothing to start, the loading state waits.
  game.Frames(125);
  EXPECT_EQ(game.CurrentStateId(), EGS_Loading);
  EXPECT_EQ(singleton->getGameState(), GAME_STATE_INIT);
  // An idle game is resumed through the battle host layer, a new one is started; a running one
  // whose load is done goes to the battle.
  singleton->on_game_pause();
  game.Frame();
  EXPECT_EQ(singleton->getGameState(), GAME_STATE_RUNNING);
  EXPECT_FALSE(singleton->isPaused());
  EXPECT_FALSE(gm::GameState::IsStateChanging());
  singleton->SetGameState(GAME_STATE_NEW);
  game.Frame();
  EXPECT_EQ(singleton->getGameState(), GAME_STATE_RUNNING);
  EXPECT_FALSE(gm::GameState::IsStateChanging());
  game.Frame();
  EXPECT_TRUE(gm::GameState::IsStateChanging());
  game.Frame();
  EXPECT_EQ(game.CurrentStateId(), EGS_Battle);
}

TEST_F(GameStates, SwitchesCompleteOnTheNextTickAndTheNewStateTicksOneLater) {
  BootToMain();
  int ticks = QZGameState_Main::Get()->GetTickCount();
  ASSERT_TRUE(gm::GameState::SetCurrentState(EGS_Loading));
  EXPECT_EQ(game.CurrentStateId(), EGS_Main);
  game.Frame();
  EXPECT_EQ(game.CurrentStateId(), EGS_Loading);
  // Neither state ticked in the switch's frame.
  EXPECT_EQ(QZGameState_Main::Get()->GetTickCount(), ticks);
  EXPECT_EQ(QZGameState_Loading::Get()->GetTickCount(), 0);
  game.Frame();
  EXPECT_EQ(QZGameState_Loading::Get()->GetTickCount(), 1);
  EXPECT_EQ(QZGameState_Loading::Get()->GetEnterCount(), 1);
}

TEST_F(GameStates, AStateWithADelayAgreesOnceItsTimeHasPassed) {
  // A clock that moves 1/60 s per frame.
  int64_t now = 0;
  gm::Timer::SetTimeSource([&now] { return now; });
  game.Boot();
  QZGameState_Main::Get()->SetChangeStateTime(0.04f, 0.0f);
  float enter = 0, leave = 0;
  QZGameState_Main::Get()->GetChangeStateTime(enter, leave);
  EXPECT_FLOAT_EQ(enter, 0.04f);
  int frames = 0;
  while (game.CurrentStateId() != EGS_Main && frames < 20) {
    now += 1000000000LL / 60;
    game.Frame();
    ++frames;
  }
  gm::Timer::SetTimeSource(nullptr);
  // Frame 1 enters the splash, frame 2 requests the main state; the main state then refuses in
  // frames 3 to 5 (0, 1/60 and 2/60 s waited) and agrees in frame 6 (3/60 s is past 0.04 s).
  EXPECT_EQ(frames, 6);
}

TEST_F(GameStates, OverlaysAreHiddenAndShownAgainOnceOnTheNamedTicks) {
  game.Boot();
  // Probes stand in for the overlay singletons, so the scenes move them in.
  auto* box = GScene::MakeLayer<Probe<MessageBoxLayer>>();
  auto* stages = GScene::MakeLayer<Probe<StageLayer>>();
  box->retain();
  stages->retain();
  game.Frames(3);
  ASSERT_EQ(box->getParent(), MainScene::GetLatest());
  ASSERT_EQ(stages->getParent(), MainScene::GetLatest());
  box->show();
  box->shows = box->hides = stages->shows = stages->hides = 0;

  // The main state's fifth tick is frame 8.
  game.Frames(4);
  EXPECT_EQ(box->hides + box->shows + stages->hides + stages->shows, 0);
  game.Frame();
  EXPECT_EQ(box->hides, 1);
  EXPECT_EQ(box->shows, 1);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(stages->hides, 1);
  EXPECT_EQ(stages->shows, 0);
  EXPECT_FALSE(stages->isVisible());
  game.Frames(5);
  EXPECT_EQ(box->hides, 1);

  // The battle state's second tick: only the battle's overlays, the stage selection is left alone.
  SwitchTo(EGS_Battle);
  box->shows = box->hides = stages->hides = 0;
  game.Frame();
  EXPECT_EQ(box->hides, 0);
  game.Frame();
  EXPECT_EQ(box->hides, 1);
  EXPECT_EQ(box->shows, 1);
  EXPECT_EQ(stages->hides, 0);
  box->release();
  stages->release();
}

TEST_F(GameStates, TheSplashIsEnteredOnlyFromNoStateOrTheRepairState) {
  engine::log::Capture cap;
  BootToMain();
  EXPECT_TRUE(gm::GameState::SetCurrentState(EGS_Splash));
  game.Frames(2);
  EXPECT_EQ(game.CurrentStateId(), EGS_Main);
  EXPECT_EQ(cap.Count("QZGameState_Splash::TryEnterState(!NULL)"), 2);
}

TEST_F(GameStates, TheRepairStateGoesBackToTheSplashOnceTheRepairIsComplete) {
  engine::log::Capture cap;
  game.Boot();
  auto* repair = new QZGameState_Repair();  // deleted with the other states
  game.Frames(3);
  // Not the current state: nothing is requested.
  repair->NotifyRepairComplete();
  EXPECT_FALSE(gm::GameState::IsStateChanging());
  SwitchTo(EGS_Repair);
  EXPECT_TRUE(cap.Has("QZGameState_Repair::EnterState"));
  repair->NotifyRepairComplete();
  EXPECT_TRUE(cap.Has("QZGameState_Repair::NotifyRepairComplete"));
  game.Frame();
  EXPECT_EQ(game.CurrentStateId(), EGS_Splash);
  EXPECT_TRUE(cap.Has("QZGameState_Repair::OnLeaveState"));
  EXPECT_EQ(QZGameState_Splash::Get()->GetEnterCount(), 2);
  EXPECT_EQ(game.RunningScene()->getChildrenCount(), 1u);

  // With a waiting time: at 1/60 s a tick, 0.09 s has passed on the sixth tick (5/60 s is short of
  // it), which asks for the splash; the switch completes on the next frame.
  game.Frames(2);
  ASSERT_EQ(game.CurrentStateId(), EGS_Main);
  repair->SetWattingTime(0.09f);
  SwitchTo(EGS_Repair);
  game.Frames(5);
  EXPECT_FALSE(gm::GameState::IsStateChanging());
  game.Frame();
  EXPECT_TRUE(gm::GameState::IsStateChanging());
  game.Frame();
  EXPECT_EQ(game.CurrentStateId(), EGS_Splash);
}

}  // namespace
