/*
 * Drives the timer service with a hand-set clock, so expected firings can be worked out exactly. A
 * typical test creates timers, registers a Recorder on them, moves time on with Frame and compares
 * the firings that were written down. Recorder actions run inside the tick, which is how the tests
 * change timers and listeners while the service is still working through them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/TestClock.h"
#include "core/gmTimer.h"

namespace {

using gm::Timer;

// Writes down every firing as {timer id, fire count} and can run an extra action on each.
struct Recorder {
  struct Fire {
    int id;
    int count;
    bool operator==(const Fire& o) const { return id == o.id && count == o.count; }
  };
  std::vector<Fire> fires;
  std::function<void(Timer::sTimerInfo&)> action;

  // The firing is recorded before the action runs, so it counts even when the action destroys the
  // timer.
  void OnTimer(Timer::sTimerInfo& info) {
    fires.push_back({info.id, info.fireCount});
    if (action) action(info);
  }
  // Each call builds a new Listener, so refusing duplicates and unregistering depend on listeners
  // of the same object and method comparing equal.
  Timer::Listener listener() { return Timer::Listener::FromMethod<Recorder, &Recorder::OnTimer>(this); }
};

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() { timer.Initialize(); }
  // Advances the clock and ticks once.
  void Frame(int ms) {
    clock.AdvanceMs(ms);
    timer.Tick();
  }
  // Declared before the timer so that the fake time source is in place when the timer is built and
  // initialized.
  TestClock clock;
  Timer timer;
};

TEST_F(TimerTest, IdsStartAt1279AndBadArgumentsAreRefused) {
  // An interval must be above zero, and a repeat count must be positive or -1, which repeats
  // without end.
  struct {
    float interval;
    int repeat;
  } bad[] = {{0.0f, 1}, {-1.0f, 1}, {1.0f, 0}, {1.0f, -2}};
  for (const auto& c : bad)
    EXPECT_EQ(-1, timer.CreateTimer(c.interval, c.repeat)) << c.interval << " " << c.repeat;

  EXPECT_EQ(1279, timer.CreateTimer(1.0f, 1));
  EXPECT_EQ(1280, timer.CreateTimer(1.0f, -1));
  EXPECT_TRUE(timer.CreateTimer(1281, 1.0f, 3));
  EXPECT_FALSE(timer.CreateTimer(1281, 1.0f, 3));
  EXPECT_FALSE(timer.CreateTimer(5, 1.0f, 0));
  // Taken ids are skipped.
  EXPECT_EQ(1282, timer.CreateTimer(1.0f, -1));

  EXPECT_FALSE(timer.DestoryTimer(7));
  EXPECT_EQ(nullptr, timer.GetTimerInfo(7));
  Recorder r;
  EXPECT_FALSE(timer.RegisterListener(7, r.listener()));
  EXPECT_FALSE(timer.UnregisterListener(1279, r.listener()));
  EXPECT_TRUE(timer.RegisterListener(1279, r.listener()));
  EXPECT_FALSE(timer.RegisterListener(1279, r.listener()));
  EXPECT_EQ(1, timer.GetTimerInfo(1279)->listenerCount);
}

TEST_F(TimerTest, MeasuresFramesAndFiresOncePerIntervalReached) {
  Recorder r;
  int id = timer.CreateTimer(0.25f, -1);
  timer.RegisterListener(id, r.listener());

  std::vector<size_t> firesAfterTick;
  for (int i = 0; i < 6; ++i) {
    Frame(125);
    firesAfterTick.push_back(r.fires.size());
  }
  // The sums are 125, 250, 375, 500, 625 and 750 ms, and reaching the interval exactly is enough
  // to fire. Both 0.125 and 0.25 are exact in a float, so no rounding blurs the equality.
  EXPECT_EQ((std::vector<size_t>{0, 1, 1, 2, 2, 3}), firesAfterTick);
  EXPECT_FLOAT_EQ(0.125f, timer.GetDeltaTime());
  EXPECT_FLOAT_EQ(0.75f, timer.GetElapsedTime());
}

TEST_F(TimerTest, LongFrameCatchesUpEveryMissedInterval) {
  Recorder r;
  int id = timer.CreateTimer(0.25f, -1);
  timer.RegisterListener(id, r.listener());

  // 1100 ms hold four intervals of 250 and leave 100, which must carry over for the next check.
  Frame(1100);
  EXPECT_EQ((std::vector<Recorder::Fire>{{id, 1}, {id, 2}, {id, 3}, {id, 4}}), r.fires);
  Frame(150);  // 1.25 s in all: one more
  EXPECT_EQ(5u, r.fires.size());
}

TEST_F(TimerTest, FiniteTimerEndsInTheTickItReachesItsCount) {
  Recorder once, twice;
  int a = timer.CreateTimer(0.25f, 1);
  int b = timer.CreateTimer(0.25f, 2);
  timer.RegisterListener(a, once.listener());
  timer.RegisterListener(b, twice.listener());

  Frame(300);
  EXPECT_EQ(1u, once.fires.size());
  EXPECT_EQ(nullptr, timer.GetTimerInfo(a));
  EXPECT_FALSE(timer.RegisterListener(a, once.listener()));
  ASSERT_NE(nullptr, timer.GetTimerInfo(b));

  // The limit is checked after the catch-up, so this tick fires it three more times.
  Frame(900);
  // 300 + 900 = 1200 ms hold four whole intervals, one of which fired in the first tick.
  EXPECT_EQ(4u, twice.fires.size());
  EXPECT_EQ(nullptr, timer.GetTimerInfo(b));
  Frame(1000);
  EXPECT_EQ(4u, twice.fires.size());
}

TEST_F(TimerTest, SelfUnregisterTakesEffectAtTheNextTick) {
  Recorder r;
  int id = timer.CreateTimer(0.25f, -1);
  r.action = [&](Timer::sTimerInfo& info) { timer.UnregisterListener(info.id, r.listener()); };
  timer.RegisterListener(id, r.listener());

  // Three intervals fall into this tick; the listener removes itself on the first and still
  // receives the other two.
  Frame(750);
  EXPECT_EQ(3u, r.fires.size());
  Frame(750);
  EXPECT_EQ(3u, r.fires.size());
  EXPECT_EQ(0, timer.GetTimerInfo(id)->listenerCount);
}

TEST_F(TimerTest, DestroyedTimersStop) {
  Recorder first, second;
  int a = timer.CreateTimer(0.25f, -1);
  int b = timer.CreateTimer(0.25f, -1);
  // a's listener destroys itself and b, which has not had its turn yet.
  first.action = [&](Timer::sTimerInfo& info) {
    timer.DestoryTimer(a);
    timer.DestoryTimer(b);
  };
  timer.RegisterListener(a, first.listener());
  timer.RegisterListener(b, second.listener());

  Frame(500);
  EXPECT_EQ(2u, first.fires.size());  // the catch-up of that tick still runs
  EXPECT_TRUE(second.fires.empty());
  EXPECT_EQ(nullptr, timer.GetTimerInfo(a));
  EXPECT_EQ(nullptr, timer.GetTimerInfo(b));
}

TEST_F(TimerTest, TimerCreatedByListenerRunsLaterInTheSameTick) {
  Recorder maker, made;
  int a = timer.CreateTimer(0.25f, 1);
  maker.action = [&](Timer::sTimerInfo&) {
    int id = timer.CreateTimer(0.25f, 1);
    timer.RegisterListener(id, made.listener());
  };
  timer.RegisterListener(a, maker.listener());

  // The new timer is given the full 250 ms of this frame, though it was created during the tick.
  Frame(250);
  EXPECT_EQ(1u, made.fires.size());
}

TEST_F(TimerTest, PauseStopsTheClockAndContinueCatchesUp) {
  Recorder r;
  int id = timer.CreateTimer(0.25f, -1);
  timer.RegisterListener(id, r.listener());
  Frame(100);
  timer.Pause();
  EXPECT_EQ(0.0f, timer.GetDeltaTime());
  Frame(1000);
  EXPECT_TRUE(r.fires.empty());
  EXPECT_EQ(0.0f, timer.GetDeltaTime());

  timer.Continue();
  Frame(0);  // measured from the last tick before the pause
  EXPECT_FLOAT_EQ(1.0f, timer.GetDeltaTime());
  // 100 ms before the pause and 1000 after it make 1100 ms, or four intervals.
  EXPECT_EQ(4u, r.fires.size());
}

TEST_F(TimerTest, MillisecondWrapDoesNotDisturbDelta) {
  // This is 256 ms short of 2^32 ms, so a 512 ms frame crosses the point where a 32-bit
  // millisecond count wraps. The clock has jumped, so Initialize runs again to take a new starting
  // time.
  clock.SetNs(static_cast<int64_t>(0xFFFFFF00u) * 1000000);
  timer.Initialize();
  Frame(512);
  EXPECT_FLOAT_EQ(0.512f, timer.GetDeltaTime());
  EXPECT_FLOAT_EQ(0.512f, timer.GetElapsedTime());
}

TEST_F(TimerTest, DestoryEmptiesButKeepsTheNextId) {
  Recorder r;
  timer.SetRate(2.0f);
  int id = timer.CreateTimer(0.25f, -1);
  r.action = [&](Timer::sTimerInfo&) { timer.Destory(); };  // also safe from inside a tick
  timer.RegisterListener(id, r.listener());
  Frame(500);
  EXPECT_EQ(2u, r.fires.size());
  EXPECT_EQ(nullptr, timer.GetTimerInfo(id));
  EXPECT_EQ(1.0f, timer.GetRate());
  EXPECT_EQ(0.0f, timer.GetDeltaTime());
  EXPECT_EQ(1280, timer.CreateTimer(1.0f, 1));
}

TEST(TimerClockTest, CurrentTimeIsSecondsSinceStartWithoutPrecisionLoss) {
  // Well within the first hour of the test run.
  double real = Timer::CurrentSeconds();
  EXPECT_GE(real, 0.0);
  EXPECT_LT(real, 3600.0);

  // Ten days of uptime still resolve a single millisecond.
  TestClock clock(0);
  // Ten days are 864000 s, where neighbouring floats lie 0.0625 s apart, so the millisecond needs
  // a double.
  const int64_t tenDaysNs = 10LL * 24 * 3600 * 1000000000;
  clock.SetNs(tenDaysNs);
  double before = Timer::CurrentSeconds();
  clock.AdvanceMs(1);
  EXPECT_NEAR(0.001, Timer::CurrentSeconds() - before, 1e-9);
}

}  // namespace
