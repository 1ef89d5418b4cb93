/*
 * Checks the containers and small helpers that other code builds on: arrays, block lists,
 * delegates and singletons. Each test drives one template through its public calls and reads
 * counters such as capacity, block count and string share count, so that a change in allocation or
 * ownership shows up and not only a wrong value. Strings serve as elements because their share
 * count tells how many extra holders are alive. The singleton tests depend on process-wide state:
 * the first needs a type that nothing has asked for yet, and the death test lets a child process
 * exit to watch the teardown.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/gmArray.h"
#include "core/gmDelegate.h"
#include "core/gmFastList.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

using gm::String;

typedef gm::TArray<int, true, true, 8> IntArray;
typedef gm::TArray<String, true, true, 8> StringArray;

// A full array of capacity n grows to 2n + 3n/8 + 32, with the eighths rounded down. From 0 that
// gives 32, then 64 + 12 + 32 = 108, then 216 + 40 + 32 = 288, then 576 + 108 + 32 = 716.
TEST(Array, GrowsByTwiceAndThreeEighthsPlus32) {
  IntArray a;
  EXPECT_EQ(a.capacity(), 0);
  EXPECT_EQ(a.data(), nullptr);
  std::vector<int> seen;
  // The 717th push is the first that does not fit in 716, so it forces the fifth and last growth
  // checked here.
  for (int i = 0; i < 717; ++i) {
    a.push_back(i);
    if (seen.empty() || seen.back() != a.capacity()) seen.push_back(a.capacity());
  }
  EXPECT_EQ(seen, (std::vector<int>{32, 108, 288, 716, 2 * 716 + 268 + 32}));
  for (int i = 0; i < 717; ++i) ASSERT_EQ(a[i], i);

  IntArray b;
  for (int i = 0; i < 33; ++i) b.push_back(i);
  EXPECT_EQ(b.capacity(), 108);
}

// The value pushed may be an element of the array itself, also when the block moves.
TEST(Array, PushingOwnElementWhileGrowing) {
  StringArray a;
  for (int i = 0; i < 32; ++i) a.push_back(String::Format("item%d", i));
  // The array must be exactly full here, or the next push would not move the block and the test
  // would prove nothing.
  ASSERT_EQ(a.count(), a.capacity());
  a.push_back(a[5]);
  EXPECT_EQ(a.capacity(), 108);
  EXPECT_EQ(a[32], "item5");
  EXPECT_EQ(a[5], "item5");
  // The count leaves out the first holder: a[5] and a[32] share one text, which reads as 1.
  EXPECT_EQ(a[5].shareCount(), 1);

  IntArray n;
  for (int i = 0; i < 32; ++i) n.push_back(i * 10);
  n.push_back(n[31]);
  EXPECT_EQ(n[32], 310);
  // There is room for this insert, so the block stays, but the elements shift up by one and the
  // source moves with them. The value has to be taken before the shift to arrive as 310.
  n.insert(0, n[32]);
  EXPECT_EQ(n[0], 310);
  EXPECT_EQ(n[1], 0);
  EXPECT_EQ(n.count(), 34);
}

TEST(Array, EraseFirstEqualAndKeepOrder) {
  StringArray a;
  for (const char* s : {"a", "b", "c", "b"}) a.push_back(s);
  EXPECT_FALSE(a.erase(String("z")));
  EXPECT_EQ(a.count(), 4);
  // Just the first "b" goes. The later one moves from index 3 to 2, and the order of the rest is
  // kept.
  EXPECT_TRUE(a.erase(String("b")));
  ASSERT_EQ(a.count(), 3);
  EXPECT_EQ(a[0], "a");
  EXPECT_EQ(a[1], "c");
  EXPECT_EQ(a[2], "b");
  // Erasing by a reference to an element of the array itself.
  EXPECT_TRUE(a.erase(a[0]));
  EXPECT_EQ(a.count(), 2);
  EXPECT_EQ(a[0], "c");
  // Index 5 is past the two elements left, and the call changes nothing.
  a.eraseAt(5);
  EXPECT_EQ(a.count(), 2);
}

TEST(Array, CopiesShareStringsAndClearReleasesThem) {
  String keep("kept");
  StringArray a;
  a.push_back(keep);
  {
    StringArray b(a);
    StringArray c;
    c = b;
    // Four holders are alive: keep and one element in each of the three arrays. A share count
    // without the first holder is 3.
    EXPECT_EQ(keep.shareCount(), 3);
  }
  EXPECT_EQ(keep.shareCount(), 1);
  // Clearing gives the block back as well as the elements, so the next push starts again from the
  // first capacity of 32.
  a.clear();
  EXPECT_EQ(keep.shareCount(), 0);
  EXPECT_EQ(a.count(), 0);
  EXPECT_EQ(a.capacity(), 0);
  EXPECT_EQ(a.data(), nullptr);
  a.push_back("again");
  EXPECT_EQ(a.count(), 1);
  EXPECT_EQ(a.capacity(), 32);
}

// Elements that are pointers are dropped without a delete. The objects live on the stack here, so
// deleting them would be invalid.
TEST(Array, ArrayOfPointersLeavesObjectsAlive) {
  struct Obj {
    int v = 7;
  };
  Obj o1, o2;
  {
    gm::TArray<Obj*, true, true, 8> a;
    a.push_back(&o1);
    a.push_back(&o2);
    EXPECT_EQ(a.indexOf(&o2), 1);
  }
  EXPECT_EQ(o1.v + o2.v, 14);
}

typedef gm::TFastList<String, 20> StringList;

// An empty list already holds one block, and the head uses one of its 20 nodes. That leaves room
// for 19 values in the first block and 39 in two, so the 20th and the 40th value each bring a new
// block.
TEST(FastList, NodesComeInBlocksOfTwenty) {
  gm::TFastList<int, 20> list;
  EXPECT_EQ(list.blockCount(), 1);
  for (int i = 0; i < 19; ++i) list.push_back(i);
  EXPECT_EQ(list.blockCount(), 1);
  list.push_back(19);
  EXPECT_EQ(list.blockCount(), 2);
  for (int i = 20; i < 39; ++i) list.push_back(i);
  EXPECT_EQ(list.blockCount(), 2);
  list.push_back(39);
  EXPECT_EQ(list.blockCount(), 3);
  int expected = 0;
  for (int v : list) EXPECT_EQ(v, expected++);
  EXPECT_EQ(list.count(), 40);
}

TEST(FastList, ErasedNodesAreReusedLastFreedFirst) {
  gm::TFastList<int, 20> list;
  std::vector<const void*> nodes;
  for (int i = 0; i < 25; ++i) list.push_back(i);
  for (auto it = list.begin(); it != list.end(); ++it) nodes.push_back(it.node());
  EXPECT_EQ(std::set<const void*>(nodes.begin(), nodes.end()).size(), 25u);
  while (!list.empty()) list.erase(list.begin());
  EXPECT_EQ(list.begin(), list.end());
  // The last node freed is handed out first.
  for (int i = 0; i < 25; ++i) list.push_back(i);
  std::vector<const void*> again;
  for (auto it = list.begin(); it != list.end(); ++it) again.push_back(it.node());
  // Erasing from the front frees the nodes in list order, so the refill takes them in exactly the
  // reverse order.
  EXPECT_EQ(again, std::vector<const void*>(nodes.rbegin(), nodes.rend()));
  EXPECT_EQ(list.blockCount(), 2);
}

TEST(FastList, InsertEraseAndIteration) {
  StringList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.erase(list.end()), list.end());  // the head is never unlinked
  list.push_back("b");
  list.push_back("d");
  // The insert goes before the given position, here "d", and returns the new node. That iterator
  // stays usable after the push_front below and is erased through later.
  auto c = list.insert(++list.begin(), "c");
  EXPECT_EQ(*c, "c");
  list.push_front("a");
  std::string all;
  for (const String& s : list) all += s.c_str();
  EXPECT_EQ(all, "abcd");
  EXPECT_EQ(list.front(), "a");
  EXPECT_EQ(list.back(), "d");

  auto next = list.erase(c);
  EXPECT_EQ(*next, "d");
  list.pop_front();
  list.pop_back();
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.front(), "b");

  String held("held");
  list.push_back(held);
  EXPECT_EQ(held.shareCount(), 1);
  StringList copy(list);
  EXPECT_EQ(held.shareCount(), 2);
  list.clear();
  EXPECT_EQ(held.shareCount(), 1);
  EXPECT_EQ(copy.count(), 2);
}

namespace {

struct Receiver {
  int total = 0;
  void Add(int& v) { total += v; }
  // Returns a value, unlike Add, yet binds to the same delegate type.
  int Twice(int& v) { return total += 2 * v; }
};

struct Handler {
  virtual ~Handler() = default;
  virtual void ProcessEvent(String& name) = 0;
};
struct NamedHandler : Handler {
  String last;
  void ProcessEvent(String& name) override { last = name; }
};

}  // namespace

TEST(Delegate, CallsTheBoundMemberAndComparesBothWords) {
  typedef gm::TDelegate<int&> D;
  Receiver r1, r2;
  D d1 = D::FromMethod<Receiver, &Receiver::Add>(&r1);
  int five = 5;
  d1(five);
  EXPECT_EQ(r1.total, 5);

  EXPECT_TRUE(d1 == (D::FromMethod<Receiver, &Receiver::Add>(&r1)));
  EXPECT_TRUE(d1 != (D::FromMethod<Receiver, &Receiver::Add>(&r2)));
  EXPECT_TRUE(d1 != (D::FromMethod<Receiver, &Receiver::Twice>(&r1)));
  // Building the delegate by hand from object and stub gives one equal to d1, which shows that
  // these two words are its whole identity.
  D raw(&r1, &D::MethodStub<Receiver, &Receiver::Add>);
  EXPECT_TRUE(raw == d1);

  D none;
  EXPECT_FALSE(none.hasStub());
  none(five);  // skipped, not a crash

  // Bound through the base: the call goes through the virtual slot.
  typedef gm::TDelegate<String&> E;
  NamedHandler h;
  E e = E::FromMethod<Handler, &Handler::ProcessEvent>(&h);
  String name("event_x");
  e(name);
  EXPECT_EQ(h.last, "event_x");
}

namespace {

int g_built = 0;
// Deriving from the template lets callers write Counter::Instance(). Plain, below, does not derive
// and is still reachable through TSingleton<Plain>, and both spellings lead to the same kind of
// single object.
struct Counter : TSingleton<Counter> {
  Counter() { ++g_built; }
  int value = 0;
};
struct Plain {
  int value = 3;
};
struct First {
  ~First() { std::fputs("~First\n", stderr); }
};
struct Second {
  ~Second() { std::fputs("~Second\n", stderr); }
};

}  // namespace

TEST(Singleton, BuiltOnFirstUseOnly) {
  // Holds only while nothing in this process has asked for Counter before.
  EXPECT_EQ(g_built, 0);
  Counter* c = Counter::Instance();
  EXPECT_EQ(g_built, 1);
  c->value = 9;
  EXPECT_EQ(TSingleton<Counter>::Instance(), c);
  EXPECT_EQ(Counter::Instance()->value, 9);
  EXPECT_EQ(g_built, 1);
  EXPECT_EQ(TSingleton<Plain>::Instance()->value, 3);
}

TEST(SingletonDeathTest, DestroyedAtExitInReverseOrder) {
  // The body runs in a child process, so its exit does not end the test run. std::exit destroys
  // static objects in reverse order of construction, and the destructors print to stderr because
  // that is the stream the pattern is matched against.
  EXPECT_EXIT(
      {
        TSingleton<First>::Instance();
        TSingleton<Second>::Instance();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "~Second\n~First");
}
