#pragma once
// Reference counting shared by every engine object. A new object holds one reference; whoever
// keeps it retains it, autorelease hands the creator's reference to the release pool.

#include <cstddef>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; the last one frees the object when it came from new. Members and
  // statics only reach zero: they are never deleted here.
  void release();
  // Hands one reference to the release pool, which drops it when it is next drained.
  Ref* autorelease();

  unsigned int getReferenceCount() const { return m_referenceCount; }
  // True for objects made with new (only those are ever freed by release).
  bool isHeapObject() const { return m_heap; }

  // Marks blocks made by new so that release knows what it may delete.
  static void* operator new(std::size_t size);
  static void operator delete(void* p);
  static void* operator new(std::size_t size, void* where) { return where; }
  static void operator delete(void*, void*) {}

 protected:
  Ref();

 private:
  unsigned int m_referenceCount = 1;
  bool m_heap = false;
};

// Retains the new value before releasing the old one, so self-assignment is safe.
template <class T>
void RefAssign(T*& slot, T* value) {
  if (value) value->retain();
  if (slot) slot->release();
  slot = value;
}

template <class T>
void RefClear(T*& slot) {
  if (slot) slot->release();
  slot = nullptr;
}

}  // namespace engine
