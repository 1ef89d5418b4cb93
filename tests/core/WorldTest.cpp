#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/TestApp.h"
#include "core/TestClock.h"
#include "core/gmGameEvent.h"
#include "core/gmGameEventHandler.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"
#include "core/gmInbox.h"
#include "core/gmTimer.h"
#include "engine/log/Log.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace {

using gm::GameEvent;
using gm::GameState;
using S = gm::TStringBase<char>;
typedef std::vector<std::string> Lines;

gm::Timer* Timers() {
  return TSingleton<gm::Timer>::Instance();
}
gm::GameEventSystem* Events() {
  return TSingleton<gm::GameEventSystem>::Instance();
}

enum { kPing = 15, kSlow = 16, kBack = 17, kTableSize = 20 };

// Logs each agreement, hook and tick; can hold either phase of a switch for some frames.
class WorldState : public GameState {
 public:
  WorldState(int id, const char* name) : m_id(id), m_name(name) {}
  int GetID() override { return m_id; }
  const char* GetName() override { return m_name; }
  bool TryEnterState(GameState* from) override {
    LOGI("state %s try enter", m_name);
    return holdEnter-- <= 0;
  }
  bool TryLeaveState(GameState* to) override {
    LOGI("state %s try leave", m_name);
    return holdLeave-- <= 0;
  }
  void OnEnterState(GameState* from) override {
    LOGI("state %s enter from %s", m_name, from ? from->GetName() : "none");
    if (from) Events()->PostEvent(kPing);  // handled in this frame, under the new state
  }
  void OnLeaveState(GameState* to) override { LOGI("state %s leave to %s", m_name, to->GetName()); }
  void Tick() override {
    LOGI("state %s tick", m_name);
    if (++ticks == switchAtTick) GameState::SetCurrentState(switchTo);
  }

  int holdEnter = 0;
  int holdLeave = 0;
  int ticks = 0;
  int switchAtTick = -1;
  int switchTo = -1;

 private:
  int m_id;
  const char* m_name;
};

// Logs every event with the state that is current while it is handled.
class WorldHandler : public gm::GameEventHandler {
 public:
  void ProcessEvent(GameEvent& event) override {
    GameState* current = GameState::GetCurrentState();
    LOGI("event %s in %s", event.define->name.c_str(), current ? current->GetName() : "none");
  }
};

// The base world with its hooks logged.
class TestWorld : public gm::GameWorld {
 public:
  bool Initialize(int argc, char** argv) override {
    gm::GameWorld::Initialize(argc, argv);
    _SetupEventSystem(kTableSize);
    Events()->DefineEvent(kPing, "GAME_PING", false);
    Events()->DefineEvent(kSlow, "GAME_SLOW", true);
    Events()->DefineEvent(kBack, "GAME_BACK", false);
    splash = new WorldState(0, "Splash");
    main = new WorldState(3, "Main");
    GameState::SetCurrentState(0);
    return true;
  }
  void OnTimer(gm::Timer::sTimerInfo& info) {
    LOGI("timer %d fire %d", info.id, info.fireCount);
    Events()->PostEvent(kPing);
  }
  using gm::GameWorld::_CalcFps;

  WorldState* splash = nullptr;
  WorldState* main = nullptr;

 protected:
  void _StartupNewGO() override { LOGI("world startup"); }
  void _Update() override { LOGI("world update"); }
  void _FixedUpdate() override { LOGI("world fixed update"); }
  void _LateUpdate() override { LOGI("world late update"); }
  void _CleanupDestoryGO() override { LOGI("world cleanup"); }
};

class WorldTest : public ::testing::Test {
 protected:
  ~WorldTest() override {
    world.Destory();
    gm::Inbox::Instance().Clear();
  }
  TestClock clock;
  TestApp app{960, 640};
  TestWorld world;
};

// Splits the captured lines into the frames that "frame N" markers open.
std::vector<Lines> Frames(const engine::log::Capture& cap) {
  std::vector<Lines> frames;
  for (const std::string& line : cap.Texts()) {
    if (line.rfind("frame ", 0) == 0) {
      frames.emplace_back();
    } else if (!frames.empty()) {
      frames.back().push_back(line);
    }
  }
  return frames;
}

Lines Starting(const Lines& lines, const std::string& prefix) {
  Lines out;
  for (const std::string& l : lines) {
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  }
  return out;
}

TEST_F(WorldTest, ThreeHundredFramesInTheFixedOrder) {
  world.Initialize(0, nullptr);
  WorldHandler handler;
  handler.Register(kPing);
  handler.Register("GAME_SLOW");
  handler.Register(kBack);
  const int timer = Timers()->CreateTimer(0.5f, -1);
  Timers()->RegisterListener(timer, gm::Timer::Listener::FromMethod<TestWorld, &TestWorld::OnTimer>(&world));
  // The splash asks for the main state on its 100th tick; main holds entering 2 frames, splash leaving 3.
  world.splash->switchAtTick = 100;
  world.splash->switchTo = 3;
  world.main->holdEnter = 2;
  world.main->holdLeave = 0;
  world.splash->holdLeave = 3;

  engine::log::Capture cap;
  std::vector<int> frameMs, clockMs;
  int totalMs = 0;
  for (int frame = 1; frame <= 300; ++frame) {
    int ms = frame == 150 ? 1003 : 17;  // one long frame at 150
    frameMs.push_back(ms);
    totalMs += ms;
    clockMs.push_back(totalMs);
    clock.AdvanceMs(ms);
    LOGI("frame %d", frame);
    if (frame == 10) {
      for (int i = 0; i < 3; ++i) Events()->PostEvent(kSlow);
    }
    if (frame == 20) {
      std::thread java([] { gm::GameEventSystem::PostEventByNameFromAnyThread("GAME_BACK", "x"); });
      java.join();
    }
    world.Tick();
  }
  const std::vector<Lines> frames = Frames(cap);
  ASSERT_EQ(300u, frames.size());

  // Frame 1: the first switch has only the state to enter, and completes at once.
  EXPECT_EQ((Lines{"state Splash try enter", "state Splash enter from none", "world startup", "world update",
                   "world fixed update", "world late update", "world cleanup"}),
            frames[0]);

  // A frame where the timer fires: timer, state, update hooks, events, clean-up.
  const Lines& firing = frames[29];  // 30 x 17 ms = 510 ms
  EXPECT_EQ((Lines{"timer 1279 fire 1", "state Splash tick", "world startup", "world update",
                   "world fixed update", "world late update", "event GAME_PING in Splash", "world cleanup"}),
            firing);

  // Timer: fires once per 500 ms of summed frames; the long frame catches up two in one tick.
  int fires = 0;
  for (int f = 0; f < 300; ++f) {
    fires += static_cast<int>(Starting(frames[f], "timer ").size());
    EXPECT_EQ(clockMs[f] / 500, fires) << "frame " << f + 1;
  }
  EXPECT_EQ((Lines{"timer 1279 fire 6", "timer 1279 fire 7"}), Starting(frames[149], "timer "));
  EXPECT_EQ(1, cap.Count("Event GAME_PING multipushed \n"));

  // Switch: requested in splash tick 100 (frame 101), held for 3 frames by splash, 2 by main.
  EXPECT_EQ(Lines{"state Splash tick"}, Starting(frames[100], "state "));
  EXPECT_EQ((Lines{"state Main try enter", "state Splash try leave"}), Starting(frames[101], "state "));
  EXPECT_EQ((Lines{"state Main try enter", "state Splash try leave"}), Starting(frames[102], "state "));
  EXPECT_EQ((Lines{"state Main try enter", "state Splash try leave"}), Starting(frames[103], "state "));
  EXPECT_EQ((Lines{"state Splash try leave", "state Splash leave to Main", "state Main enter from Splash"}),
            Starting(frames[104], "state "));
  EXPECT_EQ(Lines{"event GAME_PING in Main"}, Starting(frames[104], "event "));
  EXPECT_EQ(Lines{"state Main tick"}, Starting(frames[105], "state "));
  EXPECT_EQ(world.main, GameState::GetCurrentState());

  // The Java side's post joins the frame it was drained in.
  EXPECT_EQ(Lines{"event GAME_BACK in Splash"}, Starting(frames[19], "event "));

  // Delayed events: in posting order, each at the first frame 2 s after the one before (the first
  // counted from the first event tick).
  std::vector<int> slowFrames;
  for (int f = 0; f < 300; ++f) {
    if (!Starting(frames[f], "event GAME_SLOW").empty()) slowFrames.push_back(f);
  }
  ASSERT_EQ(3u, slowFrames.size());
  int previous = clockMs[0];
  for (int f : slowFrames) {
    EXPECT_GE(clockMs[f] - previous, 2000) << "frame " << f + 1;
    EXPECT_LT(clockMs[f - 1] - previous, 2000) << "frame " << f + 1;
    previous = clockMs[f];
  }

  EXPECT_NEAR(1000.0f / 17, world.GetFps(), 0.01f);
}

TEST_F(WorldTest, DestoryTearsDownStatesEventsAndTimers) {
  world.Initialize(0, nullptr);
  world.Tick();
  Timers()->CreateTimer(1.0f, -1);
  Timers()->SetRate(3.0f);
  ASSERT_EQ(kTableSize, Events()->GetTableSize());
  EXPECT_STREQ("GE_GUI_WINDOW_HIDDEN", Events()->GetEventName(gm::GE_GUI_WINDOW_HIDDEN).c_str());
  EXPECT_TRUE(Events()->GetEventName(5).empty());

  world.Destory();
  EXPECT_EQ(nullptr, GameState::GetCurrentState());
  EXPECT_EQ(nullptr, GameState::GetState(0));
  EXPECT_EQ(0, Events()->GetTableSize());
  EXPECT_EQ(nullptr, Timers()->GetTimerInfo(1279));
  EXPECT_EQ(1.0f, Timers()->GetRate());
}

TEST_F(WorldTest, FrameRateAveragesTheLastSixtyFrames) {
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(60.0f, world._CalcFps(1.0f / 60), 0.001f) << i;
  world._CalcFps(0.5f);
  EXPECT_NEAR(60.0f / (59.0f / 60 + 0.5f), world.GetFps(), 0.01f);
  for (int i = 0; i < 59; ++i) world._CalcFps(1.0f / 60);
  EXPECT_NEAR(60.0f / (59.0f / 60 + 0.5f), world.GetFps(), 0.01f);
  world._CalcFps(1.0f / 60);
  EXPECT_NEAR(60.0f, world.GetFps(), 0.001f);
  // Paused frames measure nothing: no figure rather than a division by zero.
  TestWorld paused;
  EXPECT_EQ(0.0f, paused._CalcFps(0.0f));
}

class WorldSettingsTest : public testsupport::StorageFixture {
 protected:
  WorldSettingsTest() : StorageFixture(false) {}
};

TEST_F(WorldSettingsTest, LanguageAndSaveOnDestruction) {
  struct {
    const char* file;
    bool english;
  } cases[] = {{"<Other>1</Other>\n", true},
               {"<Language>0</Language>\n", true},
               {"<Language>1</Language>\n", false},
               {"<Language>2</Language>\n", false}};
  for (const auto& c : cases) {
    testsupport::WriteFile(sd.file("pack0/config.xml"), c.file);
    gm::GameWorld world;
    world.GetSetting().LoadSetting(S("pack0/config.xml"));
    EXPECT_EQ(c.english, world.IsLanguageEnglish()) << c.file;
  }

  // Pending changes reach the disk when the world goes.
  {
    gm::GameWorld world;
    EXPECT_EQ(&world, gm::GameWorld::Instance());
    world.GetSetting().LoadSetting(S("pack0/config.xml"));
    world.GetSetting().SetValueInt(S("Language"), 7);
  }
  EXPECT_FALSE(gm::GameWorld::HasInstance());
  EXPECT_NE(std::string::npos,
            testsupport::ReadFile(sd.file("pack0/config.xml")).find("<Language>7</Language>"));
}

}  // namespace

namespace {

TEST(InboxTest, RunsInPostingOrderAndLeavesLatePostsForTheNextDrain) {
  gm::Inbox& inbox = gm::Inbox::Instance();
  std::vector<int> ran;
  inbox.Post([&] { ran.push_back(1); });
  inbox.Post([&] {
    ran.push_back(2);
    inbox.Post([&] { ran.push_back(3); });  // posting while draining must not deadlock
  });
  EXPECT_EQ(2, inbox.Drain());
  EXPECT_EQ((std::vector<int>{1, 2}), ran);
  EXPECT_EQ(1, inbox.Count());
  EXPECT_EQ(1, inbox.Drain());
  EXPECT_EQ((std::vector<int>{1, 2, 3}), ran);
  EXPECT_EQ(0, inbox.Drain());
}

}  // namespace
