/*
 * Checks the order in which scheduled callbacks run and how changes made during an update take
 * effect. Each callback appends its name to a shared list, which is compared after stepping the
 * singleton scheduler by hand. The scheduler is cleared before and after each test because it
 * outlives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Scheduler.h"

namespace {

using engine::Scheduler;

class SchedulerTest : public ::testing::Test {
 protected:
  Scheduler* s = Scheduler::getInstance();
  std::vector<std::string> calls;
  void SetUp() override { s->clear(); }
  void TearDown() override { s->clear(); }
  Scheduler::Callback record(const std::string& name) {
    return [this, name](float) { calls.push_back(name); };
  }
};

TEST_F(SchedulerTest, RunsByPriorityThenArrivalAndReplacesByKey) {
  s->schedule("b", record("b"));
  // Lower priorities run first, so -5 goes ahead of the entries with the default.
  s->schedule("a", record("a"), nullptr, -5);
  s->schedule("c", record("c"));
  s->schedule("b", record("b2"));  // replacing queues it again at the end of its priority
  s->update(1.0f / 60);
  EXPECT_EQ((std::vector<std::string>{"a", "c", "b2"}), calls);
}

TEST_F(SchedulerTest, ChangesMadeWhileUpdatingApplySafely) {
  s->schedule("self", [this](float) {
    calls.push_back("self");
    s->unschedule("self");
    s->schedule("late", record("late"));
  });
  s->schedule("victim", record("victim"));
  // Priority -1 puts this ahead of the victim, which is removed before its turn in the same
  // update.
  s->schedule(
      "killer", [this](float) { s->unschedule("victim"); }, nullptr, -1);
  s->update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"self"}), calls);  // late waits a frame, victim is gone
  s->update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"self", "late"}), calls);
}

TEST_F(SchedulerTest, OwnersPauseResumeAndUnscheduleTogether) {
  int owner = 0;
  s->schedule("x1", record("x1"), &owner);
  s->schedule("x2", record("x2"), &owner);
  s->schedule("y", record("y"));
  // The owner's address merely groups entries; y was scheduled without one and keeps running.
  s->pauseOwner(&owner);
  s->update(0.1f);
  EXPECT_EQ((std::vector<std::string>{"y"}), calls);
  s->resumeOwner(&owner);
  s->unscheduleAllForOwner(&owner);
  EXPECT_FALSE(s->isScheduled("x1"));
  EXPECT_TRUE(s->isScheduled("y"));
  s->setPaused(true);
  s->update(0.1f);
  EXPECT_EQ(1u, calls.size());
}

}  // namespace
