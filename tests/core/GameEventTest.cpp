/*
 * Drives the event system from definition to delivery. A test defines events in a table, registers
 * listeners by id or name, posts events and calls Tick, which hands them to the listeners.
 * Immediate events all leave in one tick, delayed ones leave one at a time as the test clock
 * advances, and posts from other threads wait in an inbox until it is drained. The system is a
 * process-wide singleton, so the fixture sets up the table before each test and tears it down
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/TestClock.h"
#include "core/gmGameEvent.h"
#include "core/gmGameEventHandler.h"
#include "core/gmInbox.h"
#include "engine/log/Log.h"

namespace {

using gm::GameEvent;
using gm::GameEventSystem;

GameEventSystem* Events() {
  return TSingleton<GameEventSystem>::Instance();
}

// The table has slots 0 to 5. kUndefined lies inside it but is never defined, and kTableSize is
// the first id past the end, so the two reach different refusals.
enum { kPing = 1, kPong = 2, kSlow = 3, kUndefined = 4, kTableSize = 6 };

// Writes "<name>:<event name>" into a shared log for every event it gets.
class Listener : public gm::GameEventHandler {
 public:
  // The log is held by reference and must outlive the listener.
  Listener(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {}
  void ProcessEvent(GameEvent& event) override {
    m_log.push_back(m_name + ":" + event.define->name.c_str());
    // The line is logged before the hook runs, so a hook that looks at the log already sees its
    // own event in it.
    if (onEvent) onEvent(event);
  }
  std::function<void(GameEvent&)> onEvent;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

class GameEventTest : public ::testing::Test {
 protected:
  GameEventTest() {
    // The last argument of DefineEvent picks the queue: false for immediate, true for delayed.
    Events()->Initialize(kTableSize);
    Events()->DefineEvent(kPing, "PING", false);
    Events()->DefineEvent(kPong, "PONG", false);
    Events()->DefineEvent(kSlow, "SLOW", true);
  }
  // Listeners are locals of the tests and are gone before this runs, so the table is still there
  // when they are destroyed. Clearing the inbox keeps undrained posts out of the next test.
  ~GameEventTest() override {
    Events()->Destory();
    gm::Inbox::Instance().Clear();
  }
  TestClock clock;
  std::vector<std::string> log;
};

TEST_F(GameEventTest, TableLookupsAndRefusals) {
  Listener a("a", log);
  EXPECT_FALSE(Events()->DefineEvent(kTableSize, "OUT", false));
  EXPECT_FALSE(Events()->DefineEvent(-1, "OUT", false));
  for (int id : {int(kUndefined), int(kTableSize), -1}) {
    EXPECT_FALSE(Events()->RegisterHandler(id, a.GetDelegate())) << id;
    EXPECT_FALSE(Events()->UnregisterHandler(id, a.GetDelegate())) << id;
    EXPECT_TRUE(Events()->GetEventName(id).empty()) << id;
    EXPECT_FALSE(a.Register(id)) << id;
    EXPECT_FALSE(Events()->PostEvent(id)) << id;
  }
  EXPECT_FALSE(a.Register("NOPE"));
  EXPECT_EQ(-1, Events()->GetEventID("NOPE"));
  // Refused registrations leave no id behind in the listener.
  EXPECT_EQ(0, a.GetRegisteredIDs().count());

  EXPECT_EQ(kPong, Events()->GetEventID("PONG"));
  EXPECT_STREQ("PING", Events()->GetEventName(kPing).c_str());
  // A name defined again points to the new entry.
  Events()->DefineEvent(5, "PING", false);
  EXPECT_EQ(5, Events()->GetEventID("PING"));
  EXPECT_TRUE(a.Register("PONG"));
  EXPECT_TRUE(Events()->IsRegistered(kPong, a.GetDelegate()));
}

// Only entries of the live table can be posted: a definition made elsewhere (or kept from a table
// that is gone) or a slot never defined is refused, and nothing reaches the queues.
TEST_F(GameEventTest, PostingADefinitionOutsideTheLiveTableIsRefused) {
  gm::GameEventDefine foreign;
  // Id and name match the live PING entry, so a refusal here shows that the entry itself is
  // checked and not what it contains.
  foreign.id = kPing;
  foreign.name = "PING";
  // The entries lie side by side in one array, so stepping 3 on from kPing reaches the slot of id
  // 4, which is inside the table but undefined.
  gm::GameEventDefine* undefinedSlot = Events()->GetEventDefine(kPing) + (kUndefined - kPing);

  GameEvent e;
  for (gm::GameEventDefine* define : {&foreign, undefinedSlot}) {
    e.define = define;
    EXPECT_FALSE(Events()->PostEvent(e));
  }
  EXPECT_EQ(0, Events()->GetImmediateCount());

  e.define = Events()->GetEventDefine(kPing);
  EXPECT_TRUE(Events()->PostEvent(e));
  EXPECT_EQ(1, Events()->GetImmediateCount());
}

TEST_F(GameEventTest, ImmediateQueueRunsWholeInPostingOrderAndLogsRepeats) {
  engine::log::Capture cap;
  Listener a("a", log);
  a.Register(kPing);
  a.Register(kPong);
  // Posting from a handler lands in this very tick, after what was queued before.
  a.onEvent = [&](GameEvent& e) {
    // When PONG arrives the log holds two lines, so the condition is true and a third PING joins
    // the end of the running queue.
    if (e.define->id == kPong && log.size() < 3) Events()->PostEvent(kPing);
  };

  Events()->PostEvent(kPing);
  Events()->PostEvent(kPong);
  Events()->PostEvent(kPing);
  Events()->Tick();

  EXPECT_EQ((std::vector<std::string>{"a:PING", "a:PONG", "a:PING", "a:PING"}), log);
  // Three PINGs went through this tick, and each one after the first logs a repeat. PONG came once
  // and logs none.
  EXPECT_EQ(2, cap.Count("Event PING multipushed \n"));
  EXPECT_EQ(0, cap.Count("Event PONG multipushed \n"));
  EXPECT_EQ(0, Events()->GetImmediateCount());

  // A new tick starts a fresh count.
  Events()->PostEvent(kPing);
  Events()->Tick();
  EXPECT_EQ(2, cap.Count("Event PING multipushed \n"));
}

TEST_F(GameEventTest, DelayedQueueLetsOneEventOutEveryTwoSeconds) {
  Listener a("a", log);
  a.Register(kSlow);
  std::vector<std::string> params;
  a.onEvent = [&](GameEvent& e) { params.push_back(e.parameters[0].c_str()); };
  for (const char* p : {"1", "2", "3"}) {
    GameEvent e;
    e.define = Events()->GetEventDefine(kSlow);
    e.parameters.push_back(p);
    Events()->PostEvent(e);
  }
  EXPECT_EQ(3, Events()->GetDelayedCount());

  // Ticks every 500 ms; the first one starts the 2 s count.
  std::vector<int> dispatchTicks;
  for (int tick = 0; tick < 16; ++tick) {
    size_t before = params.size();
    Events()->Tick();
    if (params.size() != before) dispatchTicks.push_back(tick);
    clock.AdvanceMs(500);
  }
  EXPECT_EQ((std::vector<int>{4, 8, 12}), dispatchTicks);
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), params);
}

TEST_F(GameEventTest, UnregisteringTakesEffectAtTheNextTick) {
  Listener self("self", log), twice("twice", log);
  self.Register(kPing);
  self.Register(kPong);
  self.onEvent = [&](GameEvent& e) {
    // The listener drops out while PING is being delivered, and both entries of twice behind it
    // must still be called.
    if (e.define->id == kPing) self.Unregister(kPing);
  };
  twice.Register(kPing);
  twice.Register(kPing);
  twice.Register(kPong);

  Events()->PostEvent(kPing);
  Events()->PostEvent(kPong);
  Events()->Tick();
  EXPECT_EQ((std::vector<std::string>{"self:PING", "twice:PING", "twice:PING", "self:PONG", "twice:PONG"}),
            log);

  // One Unregister removes both delegates but only one of the two ids.
  EXPECT_TRUE(twice.Unregister(kPing));
  // Three ids were recorded, PING, PING and PONG, and one Unregister takes away a single PING.
  EXPECT_EQ(2, twice.GetRegisteredIDs().count());
  log.clear();
  Events()->PostEvent(kPing);
  Events()->Tick();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(0, Events()->GetEventDefine(kPing)->handlerCount);
}

TEST_F(GameEventTest, HandlerDestroyedDuringDispatchIsNotCalled) {
  Listener killer("killer", log);
  Listener* victim = new Listener("victim", log);
  // The killer registers first and so is called first, which lets it delete the victim before the
  // victim's turn.
  killer.Register(kPing);
  victim->Register(kPing);
  victim->Register(kPong);
  killer.onEvent = [&](GameEvent&) {
    // The victim still has a turn due for this PING and another for the PONG already queued. Both
    // must be skipped within this same tick, as calling either would use a deleted object.
    delete victim;
    victim = nullptr;
  };

  Events()->PostEvent(kPing);
  Events()->PostEvent(kPong);
  Events()->Tick();
  EXPECT_EQ((std::vector<std::string>{"killer:PING"}), log);

  // The blanks are swept at the next tick.
  Events()->Tick();
  EXPECT_EQ(1, Events()->GetEventDefine(kPing)->handlerCount);
  EXPECT_EQ(0, Events()->GetEventDefine(kPong)->handlerCount);
}

TEST_F(GameEventTest, PlatformPostsByNameReachTheQueueOnlyWhenTheInboxDrains) {
  Listener a("a", log);
  a.Register(kPong);
  int source = -1;
  std::string parameter;
  a.onEvent = [&](GameEvent& e) {
    source = e.source;
    parameter = e.parameters[0].c_str();
  };

  std::thread java([] {
    GameEventSystem::PostEventByNameFromAnyThread("PONG", "from java");
    GameEventSystem::PostEventByNameFromAnyThread("UNKNOWN", "lost");
  });
  // After the join both posts have been made, so an empty queue below means they are waiting and
  // not merely late.
  java.join();
  EXPECT_EQ(0, Events()->GetImmediateCount());

  // Both posts are drained, but the unknown name yields no event, so only one reaches the queue.
  EXPECT_EQ(2, gm::Inbox::Instance().Drain());
  EXPECT_EQ(1, Events()->GetImmediateCount());
  Events()->Tick();
  EXPECT_EQ((std::vector<std::string>{"a:PONG"}), log);
  EXPECT_EQ(gm::eGameEventFromPlatform, source);
  EXPECT_EQ("from java", parameter);
}

}  // namespace
