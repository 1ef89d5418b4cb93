// The game world: its events, its once-only start, its hooks and the game singleton's step.

#include <gtest/gtest.h>

#include <string>

#include "Classes/App/AppDelegate.h"
#include "Classes/App/G.h"
#include "Classes/App/QZGameState_Splash.h"
#include "Classes/App/QZGameWorld.h"
#include "core/gmApplication.h"
#include "core/gmGameEvent.h"
#include "core/gmGameEventHandler.h"
#include "core/gmSetting.h"
#include "support/GameHarness.h"

namespace {

// Keeps what the last delivered event looked like, plus a count of deliveries. Both source and
// state stay at -1 until something arrives, and state is also -1 if an event is handled while no
// game state is current.
struct Receiver : gm::GameEventHandler {
  int count = 0;
  int source = -1;
  int state = -1;
  void ProcessEvent(gm::GameEvent& event) override {
    ++count;
    source = event.source;
    // The state is read during delivery and not afterwards, so a test can tell whether a pending
    // state switch was finished before the event went out.
    gm::GameState* current = gm::GameState::GetCurrentState();
    state = current ? current->GetID() : -1;
  }
};

class GameWorld : public ::testing::Test {
 protected:
  typedef gm::TStringBase<char> S;

  // The test framework builds a new fixture for each test, so every test gets its own harness and
  // must call Boot itself.
  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};

  static gm::GameEventSystem* Events() { return TSingleton<gm::GameEventSystem>::Instance(); }
};

TEST_F(GameWorld, TheEventTableHasTheCoreAndTheGameEvents) {
  game.Boot();
  // The size counts id slots, not defined events: the highest id below is 41, which gives 42
  // slots, and some of them are gaps.
  ASSERT_EQ(Events()->GetTableSize(), 42);
  struct Row {
    int id;
    const char* name;
  } rows[] = {{15, "QZ_GAMESTATE_IDLE"},
              {16, "QZ_SPLASH_ENTER"},
              {17, "QZ_SPLASH_LEAVE"},
              {19, "QZ_LOGIN"},
              {20, "QZ_PHONE_INFO"},
              {21, "QZ_3RD_LOGIN_FAIL"},
              {22, "QZ_LOGIN_CREATE_PLAYER"},
              {24, "QZ_LOGIN_ERROR_USER"},
              {26, "QZ_LOGIN_SERVER_INFO_RECEIVED"},
              {27, "QZ_LOGIN_SERVER_REFRESH_ROLE_INFO"},
              {28, "QZ_ENTER_MAINLAYER"},
              {29, "QZ_LEAVE_MAINLAYER"},
              {30, "QZ_MAIN_MENU_START"},
              {31, "QZ_MAIN_MENU_OPTION"},
              {32, "QZ_BATTLE_MENU_BACK"},
              {33, "QZ_LEAVE_BATTLELAYER"},
              {34, "QZ_OPRA_XXXXXXXXXX"},
              {35, "QZ_OPRA_PLAYER_MOVE"},
              {36, "QZ_OPRA_TOUCHDOWN"},
              {37, "QZ_OPRA_XX"},
              {38, "QZ_OPRA_XXX"},
              {39, "QZ_OPRA_ATTACK"},
              {40, "QZ_OPRA_SKILL"},
              {41, "QZ_CHANGE_MAP"},
              {0, "GE_GAME_INITED"},
              {14, "GE_GUI_WINDOW_HIDDEN"}};
  // Each row is checked in both directions, id to name and name to id, so a shifted id or a
  // misspelt name fails even if the other lookup still agrees.
  for (const Row& r : rows) {
    EXPECT_EQ(std::string(Events()->GetEventName(r.id).c_str()), r.name) << r.id;
    EXPECT_EQ(Events()->GetEventID(S(r.name)), r.id);
    // The assertion ends the test on a null define, because the next line dereferences it.
    ASSERT_NE(Events()->GetEventDefine(r.id), nullptr);
    EXPECT_FALSE(Events()->GetEventDefine(r.id)->delayed) << r.id;
  }
  // Gaps in the numbering lie inside the table, yet they answer with an empty name and a null
  // define. Callers must expect null even for an id below the table size.
  for (int id : {5, 18, 23, 25}) {
    EXPECT_TRUE(Events()->GetEventName(id).empty()) << id;
    EXPECT_EQ(Events()->GetEventDefine(id), nullptr) << id;
  }
}

TEST_F(GameWorld, AnEventByNameFromTheJavaSideReachesTheSameHandlers) {
  game.Boot();
  game.Frames(2);
  Receiver receiver;
  receiver.Register(QZ_BATTLE_MENU_BACK);
  // One post goes by name and one by id. Both wait for the next frame, and the count of 2 below
  // shows that two posts of the same event are not merged.
  ASSERT_TRUE(Events()->PostEventByName(S("QZ_BATTLE_MENU_BACK"), S("from java")));
  Events()->PostEvent(QZ_BATTLE_MENU_BACK);
  // Frame 3 completes the switch to the main state before the events go out.
  game.Frame();
  EXPECT_EQ(receiver.count, 2);
  EXPECT_EQ(receiver.state, EGS_Main);
  // An empty name matches no event, so the post is refused with false.
  EXPECT_FALSE(Events()->PostEventByName(S(""), S("x")));
}

TEST_F(GameWorld, ASecondInitializeDoesNothing) {
  engine::log::Capture cap;
  game.Boot();
  Receiver receiver;
  receiver.Register(QZ_CHANGE_MAP);
  QZGameState_Splash* splash = QZGameState_Splash::Get();
  // A repeated call still reports success. The log counts below cover the boot as well, since the
  // capture was opened before it, so 1 means that the repeats added nothing.
  EXPECT_TRUE(gm::GameWorld::Instance()->Initialize(0, nullptr));
  gm::GameWorld::Instance()->applicationDidFinishLaunching();
  EXPECT_EQ(cap.Count("Game Initialize Success"), 1);
  EXPECT_EQ(cap.Count("///////////////////// GAME START ////////////////////////"), 1);
  EXPECT_EQ(QZGameState_Splash::Get(), splash);
  EXPECT_EQ(gm::GameState::GetState(EGS_Splash), splash);
  // The same table, with its handlers.
  Events()->PostEvent(QZ_CHANGE_MAP);
  game.Frame();
  // The receiver registered before the second Initialize. A rebuilt table would have lost it and
  // left the count at 0; a doubled registration would give 2.
  EXPECT_EQ(receiver.count, 1);
}

TEST_F(GameWorld, VersionsLanguageAndTheSplashEnd) {
  engine::log::Capture cap;
  game.Boot();
  gm::GameWorld* world = gm::GameWorld::Instance();
  EXPECT_EQ(world->GetGameVersion(), 3);
  EXPECT_EQ(world->GetResourceVersion(), 0);
  EXPECT_TRUE(world->IsLanguageEnglish());
  EXPECT_FALSE(QZGameWorld::IsSplashEnded());
  // Called twice on purpose: the start line is logged on both calls, but the success line once, so
  // the check for an earlier end comes between the two.
  QZGameWorld::OnSplashEnd();
  QZGameWorld::OnSplashEnd();
  EXPECT_TRUE(QZGameWorld::IsSplashEnded());
  EXPECT_EQ(cap.Count("GameInitialize OnSplashEnd Start"), 2);
  EXPECT_EQ(cap.Count("GameInitialize OnSplashEnd Success"), 1);
}

TEST_F(GameWorld, EveryTickEndsWithTheGameSingletonsStep) {
  game.Boot();
  G* singleton = TSingleton<G>::Instance();
  EXPECT_EQ(singleton->getGameState(), GAME_STATE_INIT);
  // The counter is compared with its value after Boot, so the test does not depend on how many
  // ticks starting up takes.
  int ticks = singleton->getTicks();
  game.Frames(3);
  EXPECT_EQ(singleton->getTicks(), ticks + 3);
}

TEST_F(GameWorld, TheBackgroundHookPausesAndSavesAndTheForegroundResumes) {
  game.Boot();
  game.Frames(3);
  // The value is changed in memory here; the hook on the next line is what has to bring it to the
  // writable copy of the file.
  game.WorldSetting().SetValueInt(S("StageSteps"), 42);
  game.delegate()->applicationDidEnterBackground();
  EXPECT_NE(testsupport::ReadFile(game.writableFile("pack0/config.xml")).find("<StageSteps>42</StageSteps>"),
            std::string::npos);
  G* singleton = TSingleton<G>::Instance();
  EXPECT_EQ(singleton->getGameState(), GAME_STATE_IDLE);
  EXPECT_TRUE(singleton->isPaused());
  // Coming back leads from idle to running, not to the init state that the singleton had straight
  // after Boot.
  game.delegate()->applicationWillEnterForeground();
  EXPECT_EQ(singleton->getGameState(), GAME_STATE_RUNNING);

  // The done call's teardown runs the background hook first: the last change reaches the file.
  game.WorldSetting().SetValueInt(S("StageSteps"), 43);
  game.app()->Destory();
  EXPECT_NE(testsupport::ReadFile(game.writableFile("pack0/config.xml")).find("<StageSteps>43</StageSteps>"),
            std::string::npos);
  // The teardown also removes the world, so nothing may ask for its instance after this point
  // without checking HasInstance.
  EXPECT_FALSE(gm::GameWorld::HasInstance());
}

}  // namespace
