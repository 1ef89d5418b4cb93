#pragma once
// The small-object allocator: objects of one size come from a pool of fixed-size blocks with an
// intrusive free list, so that many small objects of a few sizes cost no heap call once the blocks
// exist, and usage can be reported per size. Arrays go to the heap with their length in front so
// that the same figures cover them. Objects and arrays are aligned to 8 bytes. Not thread-safe.

#include <cstdint>

#include "core/gmArray.h"

namespace gm {

class MemoryPoolAllocator {
 public:
  // The 32-bit header right before every pooled object.
  struct Ref {
    uint32_t bits;  // bit 0 live, bits 1-9 pool index, 10-20 block index, 21-31 next free slot

    bool IsLive() const { return (bits & 1u) != 0; }
    int PoolIndex() const { return static_cast<int>((bits >> 1) & 0x1ffu); }
    int BlockIndex() const { return static_cast<int>((bits >> 10) & 0x7ffu); }
    int NextFree() const { return static_cast<int>(bits >> 21); }
  };

  class ObjectPool;
  class PoolBlock;

  // What the header fields can number.
  static const int kMaxPools = 512;
  static const int kMaxBlocksPerPool = 2048;
  // A block holds 1 to this many objects; other requests get kDefaultObjectsPerBlock.
  static const int kMaxObjectsPerBlock = 1024;
  static const int kDefaultObjectsPerBlock = 32;

  explicit MemoryPoolAllocator(int objectsPerBlock);
  virtual ~MemoryPoolAllocator();

  // An object of size bytes; null when the size or the pool is beyond what a header can describe,
  // a block would pass 2 GB, or memory runs out.
  void* Alloc(unsigned int size);
  // Null is ignored; a pointer whose header is not a live slot of this allocator is refused with a
  // log line (for example a second free of the same object).
  void Free(void* object);
  // n bytes straight from the heap; null for a negative n or when memory runs out.
  void* AllocArray(int n);
  // Null is ignored.
  void FreeArray(void* array);

  int GetObjectCount() const { return m_objectCount; }
  int GetObjectMemoryUsage() const { return m_objectBytes; }
  int GetArrayCount() const { return m_arrayCount; }
  int GetArrayMemoryUsage() const { return m_arrayBytes; }
  // The number of pools, one per distinct object size.
  int GetDiffSizeCount() const { return m_pools.count(); }

  // Pool index of that size, or -1.
  int GetSizeObjectIndex(unsigned int size) const;
  // Slots the pool holds (blocks x objects per block) and their object bytes; 0 outside the pools.
  int GetSizeObjectAllocatedCountByIndex(int index) const;
  long long GetSizeObjectAllocatedMemoryByIndex(int index) const;
  int GetObjectAllocatedCount() const;
  long long GetObjectAllocatedMemory() const;
  int GetSizeObjectAllocatedCount(unsigned int size) const;
  long long GetSizeObjectAllocatedMemory(unsigned int size) const;
  // Objects in use in that size's pool, 0 for an unknown size.
  int GetSizeObjectCount(unsigned int size) const;
  long long GetSizeObjectMemoryUsage(unsigned int size) const;

 private:
  MemoryPoolAllocator(const MemoryPoolAllocator&) = delete;
  MemoryPoolAllocator& operator=(const MemoryPoolAllocator&) = delete;

  // Where a pool of that size is or would go in the sorted array.
  int LowerBound(unsigned int size) const;

  int m_objectsPerBlock;
  int m_arrayCount;
  int m_arrayBytes;
  int m_objectCount;
  int m_objectBytes;
  TArray<ObjectPool*, true, true, 8> m_pools;
};

}  // namespace gm
