/*
 * Registers observers by name, posts notifications and compares who was called and in what order.
 * An observer is identified by the address of an entry in targets, and watch() gives it a callback
 * that appends to seen. The center is a singleton, so registrations outlast a test unless they are
 * removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notify/NotificationCenter.h"

namespace {

using engine::NotificationCenter;

class NotificationCenterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The callbacks capture the fixture, so they must be gone before it is destroyed.
    for (int& t : targets) nc()->removeAllObservers(&t);
  }
  NotificationCenter* nc() { return NotificationCenter::getInstance(); }
  // Observer that writes "<who>:<name>" to the log.
  void watch(int who, const std::string& name, void* sender = nullptr) {
    nc()->addObserver(
        &targets[who], name, [this, who, name](void*) { seen.push_back(std::to_string(who) + ":" + name); },
        sender);
  }

  // Only the addresses matter. The values are never read.
  int targets[4] = {};
  std::vector<std::string> seen;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfTheNameInOrder) {
  watch(2, "event_come_to_foreground");
  watch(0, "event_come_to_foreground");
  watch(1, "other");
  watch(2, "event_come_to_foreground");  // already there: kept once
  // Starts as something other than null, so that null afterwards proves the callback ran and was
  // given no sender.
  void* got = &seen;
  nc()->addObserver(&targets[3], "event_come_to_foreground", [&](void* o) { got = o; });

  nc()->postNotification("event_come_to_foreground");
  EXPECT_EQ(seen, (std::vector<std::string>{"2:event_come_to_foreground", "0:event_come_to_foreground"}));
  EXPECT_EQ(got, nullptr);
  nc()->postNotification("nobody listens");
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(NotificationCenterTest, SenderFiltersAndRemoval) {
  int a = 0, b = 0;
  watch(0, "n", &a);
  watch(1, "n");
  nc()->postNotification("n", &b);
  nc()->postNotification("n", &a);
  // Posting with b reaches only observer 1, which has no sender filter. Posting with a reaches
  // both, in the order they registered.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:n", "0:n", "1:n"}));

  seen.clear();
  nc()->removeObserver(&targets[1], "n");
  EXPECT_FALSE(nc()->hasObserver(&targets[1], "n"));
  watch(0, "m");
  // Observer 0 is registered for both "n" and "m", and the result counts both.
  EXPECT_EQ(nc()->removeAllObservers(&targets[0]), 2);
  nc()->postNotification("n", &a);
  nc()->postNotification("m");
  EXPECT_TRUE(seen.empty());
}

TEST_F(NotificationCenterTest, ObserversChangingTheListDuringAPost) {
  // 0 removes 1 (not called any more) and adds 3 (called from the next post on); 2 removes itself.
  nc()->addObserver(&targets[0], "n", [this](void*) {
    seen.push_back("0");
    nc()->removeObserver(&targets[1], "n");
    watch(3, "n");
  });
  watch(1, "n");
  nc()->addObserver(&targets[2], "n", [this](void*) {
    seen.push_back("2");
    nc()->removeObserver(&targets[2], "n");
  });
  nc()->postNotification("n");
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "2"}));
  seen.clear();
  nc()->postNotification("n");
  // On the second post observer 0 asks again to remove 1 and to add 3. Neither has an effect: 1 is
  // already gone, and 3 is kept once.
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "3:n"}));
}

}  // namespace
