#include "core/gmMemoryPoolAllocator.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/log/Log.h"

namespace gm {

namespace {

typedef MemoryPoolAllocator::Ref Ref;

const uint32_t kLiveBit = 1u;
const int kPoolShift = 1;
const int kBlockShift = 10;
const int kNextShift = 21;
const uint32_t kPoolMask = 0x1ffu;
const uint32_t kBlockMask = 0x7ffu;
const uint32_t kNextMask = 0x7ffu;

// A slot is 4 spare bytes, the header, then the object padded to 8, so that objects stay 8-aligned
// in a block from the heap and the header still sits right before the object.
const uint64_t kAlign = 8;
const uint64_t kSlotPrefix = 8;
// Arrays keep their length in the 4 bytes before the data, in a prefix of 8.
const int kArrayPrefix = 8;

uint64_t SlotStride(unsigned int size) {
  return ((static_cast<uint64_t>(size) + kAlign - 1) & ~(kAlign - 1)) + kSlotPrefix;
}

// Bytes of a block of slots objects of size, or 0 when it would pass what an int counts.
size_t BlockBytes(unsigned int size, int slots) {
  uint64_t bytes = SlotStride(size) * static_cast<uint64_t>(slots);
  return bytes > static_cast<uint64_t>(INT_MAX) ? 0 : static_cast<size_t>(bytes);
}

uint32_t MakeHeader(int poolIndex, int blockIndex, int nextFree) {
  return ((static_cast<uint32_t>(poolIndex) & kPoolMask) << kPoolShift) |
         ((static_cast<uint32_t>(blockIndex) & kBlockMask) << kBlockShift) |
         ((static_cast<uint32_t>(nextFree) & kNextMask) << kNextShift);
}

Ref* HeaderOf(void* object) {
  return reinterpret_cast<Ref*>(static_cast<char*>(object) - sizeof(Ref));
}

void* ObjectOf(Ref* header) {
  return reinterpret_cast<char*>(header) + sizeof(Ref);
}

// The counters are 32-bit: an allocation that would carry one past INT_MAX is refused.
bool FitsCounter(int counter, unsigned int add) {
  return static_cast<uint64_t>(counter) + add <= static_cast<uint64_t>(INT_MAX);
}

}  // namespace

class MemoryPoolAllocator::PoolBlock {
 public:
  // Null when the memory cannot be had.
  static PoolBlock* Create(unsigned int objectSize, int requested, int blockIndex, int poolIndex) {
    int slots = (requested < 1 || requested > kMaxObjectsPerBlock) ? kDefaultObjectsPerBlock : requested;
    size_t bytes = BlockBytes(objectSize, slots);
    char* memory = bytes ? static_cast<char*>(std::malloc(bytes)) : nullptr;
    if (!memory) return nullptr;
    PoolBlock* block = new PoolBlock(objectSize, slots, memory);
    for (int i = 0; i < slots; ++i) block->Header(i)->bits = MakeHeader(poolIndex, blockIndex, i + 1);
    return block;
  }

  ~PoolBlock() { std::free(m_pSlots); }

  Ref* Header(int slot) {
    return reinterpret_cast<Ref*>(m_pSlots + slot * m_stride + (kSlotPrefix - sizeof(Ref)));
  }

  // The slot number of header, or -1 when it is not the header of one of this block's slots.
  int SlotOf(const Ref* header) const {
    // As numbers: the pointer may belong to no block at all.
    uintptr_t slot = reinterpret_cast<uintptr_t>(header) - (kSlotPrefix - sizeof(Ref));
    uintptr_t start = reinterpret_cast<uintptr_t>(m_pSlots);
    if (slot < start || slot - start >= m_slotCount * m_stride) return -1;
    uintptr_t offset = slot - start;
    return offset % m_stride == 0 ? static_cast<int>(offset / m_stride) : -1;
  }

  void SetPoolIndex(int index) {
    for (int i = 0; i < m_slotCount; ++i) {
      Ref* h = Header(i);
      h->bits =
          (h->bits & ~(kPoolMask << kPoolShift)) | ((static_cast<uint32_t>(index) & kPoolMask) << kPoolShift);
    }
  }

  unsigned int m_objectSize;
  uint16_t m_slotCount;
  char* m_pSlots;
  int16_t m_freeSlots;
  uint16_t m_nextFree;

 private:
  PoolBlock(unsigned int objectSize, int slots, char* memory)
      : m_objectSize(objectSize),
        m_slotCount(static_cast<uint16_t>(slots)),
        m_pSlots(memory),
        m_freeSlots(static_cast<int16_t>(slots)),
        m_nextFree(0),
        m_stride(static_cast<size_t>(SlotStride(objectSize))) {}
  PoolBlock(const PoolBlock&) = delete;
  PoolBlock& operator=(const PoolBlock&) = delete;

  size_t m_stride;
};

class MemoryPoolAllocator::ObjectPool {
 public:
  ObjectPool(unsigned int objectSize, int objectsPerBlock, int poolIndex)
      : m_objectSize(objectSize),
        m_freeObjects(0),
        m_currentBlock(0),
        m_objectsPerBlock(objectsPerBlock),
        m_poolIndex(poolIndex) {}

  virtual ~ObjectPool() {
    for (PoolBlock* block : m_blocks) delete block;
  }

  // Null when the pool is at its block limit or memory runs out.
  void* Alloc() {
    if (m_freeObjects == 0) {
      if (m_blocks.count() >= kMaxBlocksPerPool) return nullptr;
      PoolBlock* block = PoolBlock::Create(m_objectSize, m_objectsPerBlock, m_blocks.count(), m_poolIndex);
      if (!block) return nullptr;
      m_blocks.push_back(block);
      m_freeObjects += block->m_slotCount;
      m_currentBlock = m_blocks.count() - 1;
    } else if (m_blocks[m_currentBlock]->m_freeSlots == 0) {
      // Looked for here rather than when the block fills: it may have filled the pool, and the
      // slots freed since can lie in later blocks. Blocks before the current one are full.
      for (int i = m_currentBlock + 1; i < m_blocks.count(); ++i) {
        if (m_blocks[i]->m_freeSlots > 0) {
          m_currentBlock = i;
          break;
        }
      }
    }

    PoolBlock* block = m_blocks[m_currentBlock];
    Ref* header = block->Header(block->m_nextFree);
    header->bits |= kLiveBit;
    block->m_nextFree = static_cast<uint16_t>(header->NextFree());
    --block->m_freeSlots;
    --m_freeObjects;
    return ObjectOf(header);
  }

  // False, changing nothing, when header is not a live slot of this pool.
  bool Free(Ref* header) {
    int blockIndex = header->BlockIndex();
    if (blockIndex >= m_blocks.count()) return false;
    PoolBlock* block = m_blocks[blockIndex];
    int slot = block->SlotOf(header);
    if (slot < 0) return false;

    ++m_freeObjects;
    if (blockIndex < m_currentBlock) m_currentBlock = blockIndex;

    header->bits &= ~kLiveBit;

    header->bits = (header->bits & ~(kNextMask << kNextShift)) |
                   (static_cast<uint32_t>(block->m_nextFree) << kNextShift);
    block->m_nextFree = static_cast<uint16_t>(slot);
    ++block->m_freeSlots;
    return true;
  }

  // Rewrites the pool index in every slot header, after the pool moved in the allocator's array.
  void ChangePoolIndex(int index) {
    m_poolIndex = index;
    for (PoolBlock* block : m_blocks) block->SetPoolIndex(index);
  }

  int AllocatedCount() const { return m_blocks.count() * m_objectsPerBlock; }
  int InUse() const { return AllocatedCount() - m_freeObjects; }

  unsigned int m_objectSize;
  int m_freeObjects;
  int m_currentBlock;
  int m_objectsPerBlock;
  int m_poolIndex;
  TArray<PoolBlock*, true, true, 8> m_blocks;

 private:
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
};

MemoryPoolAllocator::MemoryPoolAllocator(int objectsPerBlock)
    : m_objectsPerBlock(objectsPerBlock),
      m_arrayCount(0),
      m_arrayBytes(0),
      m_objectCount(0),
      m_objectBytes(0) {
  // A block must hold at least one object, and the block's slot count never goes above the limit,
  // so the figures per pool stay true.
  if (objectsPerBlock < 1 || objectsPerBlock > kMaxObjectsPerBlock)
    m_objectsPerBlock = kDefaultObjectsPerBlock;
}

MemoryPoolAllocator::~MemoryPoolAllocator() {
  for (ObjectPool* pool : m_pools) delete pool;
}

int MemoryPoolAllocator::LowerBound(unsigned int size) const {
  int low = 0;
  int high = m_pools.count();
  while (low < high) {
    int mid = low + (high - low) / 2;
    if (m_pools[mid]->m_objectSize < size) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

void* MemoryPoolAllocator::Alloc(unsigned int size) {
  if (!FitsCounter(m_objectBytes, size) || !FitsCounter(m_objectCount, 1)) return nullptr;
  int index = LowerBound(size);
  if (index == m_pools.count() || m_pools[index]->m_objectSize != size) {
    if (m_pools.count() >= kMaxPools || !BlockBytes(size, m_objectsPerBlock)) return nullptr;
    m_pools.insert(index, new ObjectPool(size, m_objectsPerBlock, index));
    for (int i = index + 1; i < m_pools.count(); ++i) m_pools[i]->ChangePoolIndex(i);
  }
  void* object = m_pools[index]->Alloc();
  if (!object) return nullptr;
  ++m_objectCount;
  m_objectBytes += static_cast<int>(size);
  return object;
}

void MemoryPoolAllocator::Free(void* object) {
  if (!object) return;
  Ref* header = HeaderOf(object);
  int poolIndex = header->PoolIndex();
  if (!header->IsLive() || poolIndex >= m_pools.count() || !m_pools[poolIndex]->Free(header)) {
    LOGI("MemoryPoolAllocator::Free: not a live object of this allocator");
    return;
  }
  --m_objectCount;
  m_objectBytes -= static_cast<int>(m_pools[poolIndex]->m_objectSize);
}

void* MemoryPoolAllocator::AllocArray(int n) {
  if (n < 0 || n > INT_MAX - kArrayPrefix || !FitsCounter(m_arrayBytes, static_cast<unsigned int>(n)) ||
      !FitsCounter(m_arrayCount, 1)) {
    return nullptr;
  }
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(n) + kArrayPrefix));
  if (!block) return nullptr;
  int32_t length = n;
  std::memcpy(block + kArrayPrefix - sizeof(length), &length, sizeof(length));
  ++m_arrayCount;
  m_arrayBytes += n;
  return block + kArrayPrefix;
}

void MemoryPoolAllocator::FreeArray(void* array) {
  if (!array) return;
  char* block = static_cast<char*>(array) - kArrayPrefix;
  int32_t length;
  std::memcpy(&length, block + kArrayPrefix - sizeof(length), sizeof(length));
  --m_arrayCount;
  m_arrayBytes -= length;
  std::free(block);
}

int MemoryPoolAllocator::GetSizeObjectIndex(unsigned int size) const {
  int index = LowerBound(size);
  return index < m_pools.count() && m_pools[index]->m_objectSize == size ? index : -1;
}

int MemoryPoolAllocator::GetSizeObjectAllocatedCountByIndex(int index) const {
  return index >= 0 && index < m_pools.count() ? m_pools[index]->AllocatedCount() : 0;
}

long long MemoryPoolAllocator::GetSizeObjectAllocatedMemoryByIndex(int index) const {
  if (index < 0 || index >= m_pools.count()) return 0;
  return static_cast<long long>(m_pools[index]->AllocatedCount()) * m_pools[index]->m_objectSize;
}

int MemoryPoolAllocator::GetObjectAllocatedCount() const {
  int count = 0;
  for (int i = 0; i < m_pools.count(); ++i) count += GetSizeObjectAllocatedCountByIndex(i);
  return count;
}

long long MemoryPoolAllocator::GetObjectAllocatedMemory() const {
  long long bytes = 0;
  for (int i = 0; i < m_pools.count(); ++i) bytes += GetSizeObjectAllocatedMemoryByIndex(i);
  return bytes;
}

int MemoryPoolAllocator::GetSizeObjectAllocatedCount(unsigned int size) const {
  return GetSizeObjectAllocatedCountByIndex(GetSizeObjectIndex(size));
}

long long MemoryPoolAllocator::GetSizeObjectAllocatedMemory(unsigned int size) const {
  return GetSizeObjectAllocatedMemoryByIndex(GetSizeObjectIndex(size));
}

int MemoryPoolAllocator::GetSizeObjectCount(unsigned int size) const {
  int index = GetSizeObjectIndex(size);
  return index < 0 ? 0 : m_pools[index]->InUse();
}

long long MemoryPoolAllocator::GetSizeObjectMemoryUsage(unsigned int size) const {
  return static_cast<long long>(size) * GetSizeObjectCount(size);
}

}  // namespace gm
