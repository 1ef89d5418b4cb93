#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "core/gmMemoryPoolAllocator.h"
#include "engine/log/Log.h"

namespace {

using gm::MemoryPoolAllocator;

const char* const kRefused = "MemoryPoolAllocator::Free: not a live object of this allocator";

bool Aligned(const void* p) {
  return reinterpret_cast<uintptr_t>(p) % 8 == 0;
}

TEST(MemoryPoolTest, ObjectsPerBlockOutsideTheRangeTakeThirtyTwo) {
  const int requests[] = {0, -1, 1025, 2048, 5000};
  for (int n : requests) {
    SCOPED_TRACE(n);
    MemoryPoolAllocator pool(n);
    void* p = pool.Alloc(12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pool.GetSizeObjectAllocatedCount(12), 32);
    pool.Free(p);
  }
  MemoryPoolAllocator pool(3);
  pool.Alloc(12);
  EXPECT_EQ(pool.GetSizeObjectAllocatedCount(12), 3);
  EXPECT_EQ(pool.GetSizeObjectAllocatedMemory(12), 36);
}

TEST(MemoryPoolTest, SmallerSizeInsertedWhileObjectsLive) {
  MemoryPoolAllocator pool(4);
  std::vector<void*> big;
  for (int i = 0; i < 6; ++i) big.push_back(pool.Alloc(24));  // two blocks
  EXPECT_EQ(pool.GetSizeObjectIndex(24), 0);

  // Both go in front of the 24-byte pool, which is renumbered twice.
  void* small = pool.Alloc(8);
  void* middle = pool.Alloc(16);
  EXPECT_EQ(pool.GetSizeObjectIndex(8), 0);
  EXPECT_EQ(pool.GetSizeObjectIndex(16), 1);
  EXPECT_EQ(pool.GetSizeObjectIndex(24), 2);
  EXPECT_EQ(pool.GetSizeObjectIndex(20), -1);
  EXPECT_EQ(pool.GetDiffSizeCount(), 3);
  EXPECT_EQ(pool.GetObjectCount(), 8);
  EXPECT_EQ(pool.GetObjectMemoryUsage(), 6 * 24 + 8 + 16);

  engine::log::Capture cap;
  for (void* p : big) pool.Free(p);
  EXPECT_FALSE(cap.Has(kRefused));
  EXPECT_EQ(pool.GetSizeObjectCount(24), 0);
  EXPECT_EQ(pool.GetSizeObjectCount(8), 1);
  EXPECT_EQ(pool.GetSizeObjectMemoryUsage(16), 16);
  pool.Free(small);
  pool.Free(middle);
  EXPECT_EQ(pool.GetObjectCount(), 0);
  EXPECT_EQ(pool.GetObjectMemoryUsage(), 0);
  EXPECT_EQ(pool.GetObjectAllocatedCount(), 8 + 4 + 4);
  EXPECT_EQ(pool.GetObjectAllocatedMemory(), 8 * 24 + 4 * 8 + 4 * 16);
  EXPECT_EQ(pool.GetSizeObjectAllocatedCountByIndex(3), 0);
  EXPECT_EQ(pool.GetSizeObjectAllocatedCountByIndex(-1), 0);
}

// Frees in any order keep every live object apart, reuse freed slots before making blocks, and
// keep the figures true.
TEST(MemoryPoolTest, FreesInAnyOrder) {
  MemoryPoolAllocator pool(5);
  std::mt19937 random(7);
  std::map<char*, int> live;  // object -> the byte it was filled with
  const unsigned kSizes[] = {3, 17, 40};
  for (int step = 0; step < 3000; ++step) {
    bool alloc = live.size() < 20 || (live.size() < 60 && random() % 2 == 0);
    if (alloc) {
      unsigned size = kSizes[random() % 3];
      char* p = static_cast<char*>(pool.Alloc(size));
      ASSERT_NE(p, nullptr);
      ASSERT_TRUE(Aligned(p));
      ASSERT_EQ(live.count(p), 0u);
      int fill = step & 0xff;
      std::memset(p, fill, size);
      live[p] = fill | static_cast<int>(size) << 8;
    } else {
      auto it = live.begin();
      std::advance(it, random() % live.size());
      unsigned size = static_cast<unsigned>(it->second >> 8);
      for (unsigned i = 0; i < size; ++i) ASSERT_EQ(static_cast<uint8_t>(it->first[i]), it->second & 0xff);
      pool.Free(it->first);
      live.erase(it);
    }
  }
  int inUse = 0;
  for (unsigned size : kSizes) inUse += pool.GetSizeObjectCount(size);
  EXPECT_EQ(inUse, static_cast<int>(live.size()));
  EXPECT_EQ(pool.GetObjectCount(), static_cast<int>(live.size()));
  // Never more than the most that were live at once, rounded up to whole blocks.
  for (unsigned size : kSizes) EXPECT_LE(pool.GetSizeObjectAllocatedCount(size), 60 + 5);

  // The pool fills up while an earlier block is current; a slot freed later on in a later block is
  // the one handed out next.
  MemoryPoolAllocator full(2);
  void* o[4];
  for (void*& p : o) p = full.Alloc(16);
  full.Free(o[0]);
  EXPECT_EQ(full.Alloc(16), o[0]);
  full.Free(o[3]);
  EXPECT_EQ(full.Alloc(16), o[3]);
  EXPECT_EQ(full.GetSizeObjectAllocatedCount(16), 4);

  // Freed from last to first, then taken again: no new block.
  MemoryPoolAllocator reuse(4);
  std::vector<void*> objects;
  for (int i = 0; i < 12; ++i) objects.push_back(reuse.Alloc(32));
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) reuse.Free(*it);
  std::vector<void*> again;
  for (int i = 0; i < 12; ++i) again.push_back(reuse.Alloc(32));
  EXPECT_EQ(reuse.GetSizeObjectAllocatedCount(32), 12);
  std::sort(objects.begin(), objects.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(objects, again);
}

TEST(MemoryPoolTest, BadFreesAreRefused) {
  MemoryPoolAllocator pool(4);
  void* p = pool.Alloc(16);
  void* q = pool.Alloc(16);
  engine::log::Capture cap;
  pool.Free(nullptr);
  EXPECT_TRUE(cap.Lines().empty());

  pool.Free(p);
  pool.Free(p);  // a double free
  EXPECT_EQ(cap.Count(kRefused), 1);
  EXPECT_EQ(pool.GetObjectCount(), 1);
  // The slot went onto the free list once: the next two objects are two different slots.
  void* a = pool.Alloc(16);
  void* b = pool.Alloc(16);
  EXPECT_NE(a, b);
  EXPECT_NE(b, q);

  // Headers that claim a pool, a block or a slot that is not there.
  alignas(8) uint32_t fake[4] = {};
  const uint32_t headers[] = {
      1u | 7u << 1,   // pool 7
      1u | 5u << 10,  // block 5 of pool 0
      1u,             // pool 0, block 0, but not one of its slots
  };
  for (uint32_t h : headers) {
    fake[1] = h;
    cap.Clear();
    pool.Free(&fake[2]);
    EXPECT_EQ(cap.Count(kRefused), 1) << h;
  }
  // A live object's header, off by four bytes from any slot.
  cap.Clear();
  pool.Free(static_cast<char*>(q) + 4);
  EXPECT_EQ(cap.Count(kRefused), 1);
  EXPECT_EQ(pool.GetObjectCount(), 3);
}

TEST(MemoryPoolTest, SizesBeyondTheHeaderAreRefused) {
  MemoryPoolAllocator sizes(1);
  for (unsigned size = 0; size < 512; ++size) ASSERT_NE(sizes.Alloc(size), nullptr) << size;
  EXPECT_EQ(sizes.Alloc(512), nullptr);  // a 513th size
  EXPECT_EQ(sizes.GetDiffSizeCount(), 512);
  EXPECT_NE(sizes.Alloc(511), nullptr);  // a known size still works

  MemoryPoolAllocator blocks(1);
  std::vector<void*> objects;
  for (int i = 0; i < 2048; ++i) objects.push_back(blocks.Alloc(8));
  EXPECT_EQ(std::count(objects.begin(), objects.end(), nullptr), 0);
  EXPECT_EQ(blocks.Alloc(8), nullptr);  // a 2049th block
  EXPECT_EQ(blocks.GetObjectCount(), 2048);
  blocks.Free(objects[1000]);
  EXPECT_EQ(blocks.Alloc(8), objects[1000]);

  // A block of these would wrap 32-bit arithmetic or pass 2 GB.
  MemoryPoolAllocator huge(32);
  const unsigned kHuge[] = {0xffffffffu, 0xfffffffcu, 0x80000000u, 1u << 26};
  for (unsigned size : kHuge) EXPECT_EQ(huge.Alloc(size), nullptr) << size;
  EXPECT_EQ(huge.GetDiffSizeCount(), 0);
  EXPECT_EQ(huge.GetObjectCount(), 0);
}

TEST(MemoryPoolTest, ArraysCarryTheirLength) {
  MemoryPoolAllocator pool(8);
  char* a = static_cast<char*>(pool.AllocArray(10));
  char* b = static_cast<char*>(pool.AllocArray(0));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Aligned(a));
  EXPECT_TRUE(Aligned(b));
  std::memset(a, 1, 10);
  EXPECT_EQ(pool.GetArrayCount(), 2);
  EXPECT_EQ(pool.GetArrayMemoryUsage(), 10);
  EXPECT_EQ(pool.AllocArray(-1), nullptr);
  pool.FreeArray(a);
  pool.FreeArray(nullptr);
  EXPECT_EQ(pool.GetArrayCount(), 1);
  EXPECT_EQ(pool.GetArrayMemoryUsage(), 0);
  pool.FreeArray(b);
  EXPECT_EQ(pool.GetArrayCount(), 0);
  EXPECT_EQ(pool.GetObjectCount(), 0);
}

}  // namespace
