#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <vector>

#include "core/gmMutex.h"
#include "core/gmThread.h"

#if defined(__SANITIZE_THREAD__)
#define TOLVANE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOLVANE_TSAN 1
#endif
#endif

namespace {

using gm::Mutex;
using gm::Thread;

// Lets a thread go on only once the test opens it.
struct Gate {
  std::atomic<bool> open{false};
  void Wait() const {
    while (!open.load()) gm::ThreadSleep(1);
  }
};

// Counts its runs; the first run waits at the gate.
class Worker : public Thread {
 public:
  ~Worker() override { Join(); }
  void Run() override {
    if (runs.load() == 0) gate.Wait();
    ++runs;
  }
  Gate gate;
  std::atomic<int> runs{0};
};

void* SetLater(void* flag) {
  gm::ThreadSleep(20);
  static_cast<std::atomic<bool>*>(flag)->store(true);
  return nullptr;
}

TEST(ThreadTest, JoinWaitsForEveryStartedThread) {
  std::atomic<bool> byHand{false};
  Thread manual(SetLater, &byHand, false);
  manual.Join();  // nothing started yet: returns at once
  ASSERT_TRUE(manual.Start());
  manual.Join();
  EXPECT_TRUE(byHand.load());

  std::atomic<bool> autoStarted{false};
  Thread automatic(SetLater, &autoStarted, true);
  automatic.Join();
  EXPECT_TRUE(autoStarted.load());
  automatic.Join();  // a second join has nothing left to wait for

  Worker worker;
  worker.gate.open = true;
  ASSERT_TRUE(worker.Start());
  worker.Join();
  EXPECT_EQ(worker.runs.load(), 1);
}

TEST(ThreadTest, DestructorJoins) {
  std::atomic<bool> done{false};
  { Thread t(SetLater, &done, true); }
  EXPECT_TRUE(done.load());
  { Thread never(SetLater, &done, false); }  // never started: nothing to wait for
}

TEST(ThreadTest, JoinFromTheThreadItselfReturns) {
  struct SelfJoin : Thread {
    ~SelfJoin() override { Join(); }
    void Run() override {
      Join();
      reached = true;
    }
    std::atomic<bool> reached{false};
  } t;
  ASSERT_TRUE(t.Start());
  t.Join();
  EXPECT_TRUE(t.reached.load());
}

TEST(ThreadTest, StartIsRefusedWhileTheThreadRuns) {
  Worker worker;
  ASSERT_TRUE(worker.Start());
  EXPECT_FALSE(worker.Start());
  worker.gate.open = true;
  worker.Join();
  EXPECT_EQ(worker.runs.load(), 1);
  // Finished: it starts again.
  ASSERT_TRUE(worker.Start());
  worker.Join();
  EXPECT_EQ(worker.runs.load(), 2);
  // Ended but not joined yet: Start joins it and starts it again.
  ASSERT_TRUE(worker.Start());
  while (!worker.Start()) gm::ThreadSleep(1);
  worker.Join();
  EXPECT_EQ(worker.runs.load(), 4);

  // A plain function's end is not seen: it must be joined before it starts again.
  Gate gate;
  Thread plain(
      [](void* g) -> void* {
        static_cast<Gate*>(g)->Wait();
        return nullptr;
      },
      &gate, true);
  EXPECT_FALSE(plain.Start());
  gate.open = true;
  plain.Join();
  EXPECT_TRUE(plain.Start());
}

TEST(ThreadTest, NullArgumentIsTheThreadObject) {
  static std::atomic<void*> seen{nullptr};
  Thread t([](void* argument) -> void* { return seen = argument; }, nullptr, true);
  t.Join();
  EXPECT_EQ(seen.load(), &t);
}

TEST(ThreadTest, ThreadExitEndsTheThread) {
  static std::atomic<int> stage{0};
  Thread t(
      [](void*) -> void* {
        stage = 1;
        gm::ThreadExit(nullptr);
        stage = 2;
        return nullptr;
      },
      nullptr, true);
  t.Join();
  EXPECT_EQ(stage.load(), 1);
}

TEST(ThreadTest, ThreadSleepSleeps) {
  auto start = std::chrono::steady_clock::now();
  gm::ThreadSleep(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(MutexTest, ErrorCheckingOnTheOwningThread) {
  Mutex m;
  EXPECT_EQ(m.Lock(), 0);
  EXPECT_EQ(m.Lock(), EDEADLK);
  EXPECT_EQ(m.TryLock(), EBUSY);
  EXPECT_EQ(m.UnLock(), 0);
#ifndef TOLVANE_TSAN  // the thread sanitizer reports the unlock of an unlocked mutex itself
  EXPECT_EQ(m.UnLock(), EPERM);
#endif
  EXPECT_EQ(m.TryLock(), 0);
  EXPECT_EQ(m.UnLock(), 0);
}

TEST(MutexTest, ScopedLockKeepsOutOtherThreads) {
  Mutex m;
  int counter = 0;
  struct Shared {
    Mutex* m;
    int* counter;
  } shared{&m, &counter};
  std::vector<Thread*> threads;
  for (int i = 0; i < 4; ++i) {
    threads.push_back(new Thread(
        [](void* p) -> void* {
          Shared* s = static_cast<Shared*>(p);
          for (int n = 0; n < 10000; ++n) {
            Mutex::scoped_lock guard(*s->m);
            ++*s->counter;
          }
          return nullptr;
        },
        &shared, true));
  }
  for (Thread* t : threads) delete t;
  EXPECT_EQ(counter, 40000);
}

TEST(MutexTest, ScopedLockDoesNotReleaseALockItDidNotTake) {
  Mutex m;
  ASSERT_EQ(m.Lock(), 0);
  { Mutex::scoped_lock again(m); }  // EDEADLK: not taken
  // Still ours: had the guard unlocked it, this would be EPERM.
  EXPECT_EQ(m.UnLock(), 0);
}

TEST(MutexTest, AnotherThreadCanNeitherTakeNorReleaseIt) {
#ifdef TOLVANE_TSAN
  GTEST_SKIP() << "unlocking from the wrong thread is what the thread sanitizer reports";
#else
  Mutex m;
  ASSERT_EQ(m.Lock(), 0);
  struct Result {
    Mutex* m;
    int tryLock = -1;
    int unLock = -1;
  } result{&m};
  Thread t(
      [](void* p) -> void* {
        Result* r = static_cast<Result*>(p);
        r->tryLock = r->m->TryLock();
        r->unLock = r->m->UnLock();
        return nullptr;
      },
      &result, true);
  t.Join();
  EXPECT_EQ(result.tryLock, EBUSY);
  EXPECT_EQ(result.unLock, EPERM);
  EXPECT_EQ(m.UnLock(), 0);
#endif
}

}  // namespace
