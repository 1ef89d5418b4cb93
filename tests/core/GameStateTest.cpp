/*
 * Steps the game state machine one frame at a time and compares the order of hook calls with the
 * expected lines. A switch is requested by id, then each frame asks the new state whether it may
 * be entered and the old one whether it may be left, and once both agree it runs the leave and
 * enter hooks. The states write to a shared log, which the fixture clears before each step. States
 * are created with new and belong to the machine's registry, which deletes them at teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TestApp.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"

namespace {

using gm::GameState;

// The first switch has no state to come from, so null gets a printable name.
std::string Name(GameState* s) {
  return s ? s->GetName() : "null";
}

// Writes every hook call into a shared log; can refuse to be entered or left a number of times.
class LogState : public GameState {
 public:
  LogState(int id, const char* name, std::vector<std::string>& log) : m_id(id), m_name(name), m_log(log) {}
  ~LogState() override { m_log.push_back(m_name + " deleted"); }
  int GetID() override { return m_id; }
  const char* GetName() override { return m_name.c_str(); }
  bool TryEnterState(GameState* from) override {
    m_log.push_back(m_name + " try enter from " + Name(from));
    // Refuses as many times as the counter says: 2 gives two refusals and then true. Starting from
    // 0 it accepts at once and goes on accepting as the counter turns negative.
    return refuseEnter-- <= 0;
  }
  bool TryLeaveState(GameState* to) override {
    m_log.push_back(m_name + " try leave to " + Name(to));
    return refuseLeave-- <= 0;
  }
  void OnEnterState(GameState* from) override {
    m_log.push_back(m_name + " enter from " + Name(from));
    // Makes a request from inside the hook. The default of -1 means no request.
    if (requestOnEnter >= 0) GameState::SetCurrentState(requestOnEnter);
  }
  void OnLeaveState(GameState* to) override { m_log.push_back(m_name + " leave to " + Name(to)); }
  void Tick() override { m_log.push_back(m_name + " tick"); }

  int refuseEnter = 0;
  int refuseLeave = 0;
  int requestOnEnter = -1;

 private:
  int m_id;
  std::string m_name;
  std::vector<std::string>& m_log;
};

class GameStateTest : public ::testing::Test {
 protected:
  // Deletes the states that are left. The destructor body runs before the members are destroyed,
  // so the log is still there when the states write their last line.
  ~GameStateTest() override { GameState::Destory(); }
  // Runs one step of the machine and returns what it logged.
  std::vector<std::string> Step() {
    log.clear();
    GameState::_TickFrame();
    return log;
  }
  typedef std::vector<std::string> Lines;

  TestApp app;
  gm::GameWorld world;
  std::vector<std::string> log;
  LogState* a = new LogState(1, "A", log);
  LogState* b = new LogState(2, "B", log);
};

TEST_F(GameStateTest, FirstSwitchHasNoStateToLeave) {
  EXPECT_EQ(nullptr, GameState::GetCurrentState());
  EXPECT_FALSE(GameState::SetCurrentState(9));
  EXPECT_EQ(Lines{}, Step());  // nothing current, nothing ticked

  // The captured input must be released by the switch, which is checked after the step.
  world.LogicCaptureInput();
  ASSERT_TRUE(GameState::SetCurrentState(1));
  EXPECT_TRUE(GameState::IsStateChanging());
  EXPECT_TRUE(a->IsEnteringState());
  // With nothing to leave, the whole switch fits in one step. The new state gets its first tick
  // only in the next one.
  EXPECT_EQ((Lines{"A try enter from null", "A enter from null"}), Step());
  EXPECT_EQ(a, GameState::GetCurrentState());
  EXPECT_FALSE(world.IsLogicCaptureInput());
  EXPECT_EQ(Lines{"A tick"}, Step());
  EXPECT_FALSE(GameState::SetCurrentState(1));
}

TEST_F(GameStateTest, RefusingToLeaveHoldsTheSwitchAndTicksNoOne) {
  GameState::SetCurrentState(1);
  Step();
  a->refuseLeave = 30;
  ASSERT_TRUE(GameState::SetCurrentState(2));
  EXPECT_FALSE(GameState::SetCurrentState(1));  // one switch at a time

  EXPECT_EQ((Lines{"B try enter from A", "A try leave to B"}), Step());
  EXPECT_TRUE(a->IsLeavingState());
  EXPECT_FALSE(b->IsEnteringState());
  // The first step used up one of the 30 refusals, so frames 2 to 30 cover the other 29. B has
  // already agreed and is not asked again, and A is not ticked while it holds the switch.
  for (int frame = 2; frame <= 30; ++frame) EXPECT_EQ(Lines{"A try leave to B"}, Step()) << frame;
  EXPECT_EQ(a, GameState::GetCurrentState());

  EXPECT_EQ((Lines{"A try leave to B", "A leave to B", "B enter from A"}), Step());
  EXPECT_EQ(b, GameState::GetCurrentState());
  EXPECT_EQ(Lines{"B tick"}, Step());
}

TEST_F(GameStateTest, ExitingLetsARequestReplaceAPendingOne) {
  LogState* c = new LogState(3, "C", log);
  GameState::SetCurrentState(1);
  Step();
  // B refuses to be entered, which keeps the switch pending and blocks a second request until the
  // app is exiting.
  b->refuseEnter = 5;
  GameState::SetCurrentState(2);
  Step();
  EXPECT_FALSE(GameState::SetCurrentState(3));
  app.SetExiting(true);
  EXPECT_TRUE(GameState::SetCurrentState(3));
  EXPECT_EQ((Lines{"C try enter from A", "A try leave to C", "A leave to C", "C enter from A"}), Step());
  EXPECT_EQ(c, GameState::GetCurrentState());
}

TEST_F(GameStateTest, RequestFromAnEnterHookStartsFromTheNewState) {
  GameState::SetCurrentState(1);
  Step();
  // By the time B's enter hook runs, B is already the current state. Its request for A is accepted
  // there, and the next step leaves B and not A.
  b->requestOnEnter = 1;
  GameState::SetCurrentState(2);
  EXPECT_EQ((Lines{"B try enter from A", "A try leave to B", "A leave to B", "B enter from A"}), Step());
  EXPECT_TRUE(GameState::IsStateChanging());
  EXPECT_EQ((Lines{"A try enter from B", "B try leave to A", "B leave to A", "A enter from B"}), Step());

  // Asking for the state that is just being entered changes nothing.
  a->requestOnEnter = 2;
  // Replaces B's earlier request for A, which would otherwise send the machine straight back.
  b->requestOnEnter = 2;
  GameState::SetCurrentState(2);
  Step();
  EXPECT_EQ(b, GameState::GetCurrentState());
  EXPECT_FALSE(GameState::IsStateChanging());
  EXPECT_EQ(Lines{"B tick"}, Step());
}

TEST_F(GameStateTest, RegistryLookupAndTeardown) {
  LogState* twin = new LogState(1, "A2", log);
  // Two states share id 1, and the lookup finds the one created first.
  EXPECT_EQ(a, GameState::GetState(1));
  EXPECT_EQ(nullptr, GameState::GetState(7));

  // A current state deleted on its own leaves the machine empty rather than dangling.
  GameState::SetCurrentState(2);
  Step();
  delete b;
  EXPECT_EQ(nullptr, GameState::GetCurrentState());
  EXPECT_EQ(Lines{}, Step());

  log.clear();
  GameState::Destory();
  // The newest state is deleted first. B is absent because it was deleted on its own above, so the
  // registry must have dropped it then. The fixture calls Destory once more afterwards, on an
  // empty registry.
  EXPECT_EQ((Lines{"A2 deleted", "A deleted"}), log);
  EXPECT_EQ(nullptr, GameState::GetState(1));
  (void)twin;
}

}  // namespace
