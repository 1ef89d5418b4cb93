/*
 * Checks reference counting and the autorelease pool by counting destructor runs. An object starts
 * with one reference, and autorelease leaves the count alone until the pool is cleared, which
 * takes one reference for each entry. Only objects that were themselves allocated on the heap are
 * deleted at zero.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/log/Log.h"

namespace {

using engine::AutoreleasePool;
using engine::Ref;

// Adds one to the caller's counter when destroyed, so a test can see a deletion without touching
// the dead object.
struct Tracked : Ref {
  explicit Tracked(int* deaths = nullptr) : deaths(deaths) {}
  ~Tracked() override {
    if (deaths) ++*deaths;
  }
  int* deaths;
};

// A heap object that owns a Ref by value, as layers hold members.
struct Holder : Ref {
  Tracked member;
};

TEST(RefTest, PoolDrainFreesUnclaimedObjectsAndKeepsRetainedOnes) {
  // Empties the shared pool first, so entries from elsewhere can't affect the counts.
  AutoreleasePool::getInstance()->clear();
  int deaths = 0;
  Tracked* dropped = new Tracked(&deaths);
  Tracked* kept = new Tracked(&deaths);
  dropped->autorelease();
  kept->autorelease();
  kept->retain();
  EXPECT_EQ(1u, dropped->getReferenceCount());
  EXPECT_TRUE(AutoreleasePool::getInstance()->contains(kept));

  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(1, deaths);
  EXPECT_EQ(1u, kept->getReferenceCount());
  EXPECT_EQ(0u, AutoreleasePool::getInstance()->size());
  kept->release();
  EXPECT_EQ(2, deaths);
}

TEST(RefTest, ObjectAutoreleasedTwiceLosesTwoReferences) {
  int deaths = 0;
  Tracked* t = new Tracked(&deaths);
  // Two references against two pool entries: one drain takes both and destroys the object once.
  t->retain();
  t->autorelease();
  t->autorelease();
  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(1, deaths);
}

TEST(RefTest, AutoreleaseDuringDrainWaitsForTheNextDrain) {
  int deaths = 0;
  // Its destructor runs during the drain and adds a new entry to the pool being drained.
  struct Relay : Ref {
    Tracked* next;
    explicit Relay(Tracked* n) : next(n) {}
    ~Relay() override { next->autorelease(); }
  };
  Tracked* later = new Tracked(&deaths);
  (new Relay(later))->autorelease();
  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(0, deaths);
  EXPECT_TRUE(AutoreleasePool::getInstance()->contains(later));
  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(1, deaths);
}

TEST(RefTest, MembersAndStaticsAreNeverFreedByRelease) {
  static Tracked s_static;
  int deaths = 0;
  {
    Tracked local(&deaths);
    EXPECT_FALSE(local.isHeapObject());
    local.release();  // reaches zero, must not delete a stack object
    EXPECT_EQ(0u, local.getReferenceCount());
    EXPECT_EQ(0, deaths);
  }
  EXPECT_EQ(1, deaths);  // its own destructor, once

  s_static.release();
  EXPECT_EQ(0u, s_static.getReferenceCount());

  Holder* h = new Holder();
  EXPECT_TRUE(h->isHeapObject());
  // The member lies inside a heap block but has no allocation of its own, so its release must not
  // delete it; it goes with the holder.
  EXPECT_FALSE(h->member.isHeapObject());
  h->member.release();
  h->release();
}

TEST(RefTest, ReleaseBelowZeroIsLoggedNotCrashed) {
  Tracked local;
  // This takes the count from 1 to 0; only the next release, made under the capture, is one too
  // many.
  local.release();
  engine::log::Capture cap;
  local.release();
  EXPECT_TRUE(cap.Has("Assert failed: reference count should be greater than 0"));
  EXPECT_EQ(0u, local.getReferenceCount());
}

}  // namespace
