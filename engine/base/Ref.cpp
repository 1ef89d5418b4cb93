#include "engine/base/Ref.h"

#include <cstdlib>
#include <new>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The block of the latest new, claimed by the Ref constructor that runs inside it. A Ref member
// of a heap object is constructed after its owner claimed the block, so it is never marked.
thread_local const char* t_newBlock = nullptr;
thread_local std::size_t t_newSize = 0;
}  // namespace

void* Ref::operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  t_newBlock = static_cast<const char*>(p);
  t_newSize = size;
  return p;
}

void Ref::operator delete(void* p) {
  std::free(p);
}

Ref::Ref() {
  const char* self = reinterpret_cast<const char*>(this);
  if (t_newBlock && self >= t_newBlock && self < t_newBlock + t_newSize) {
    m_heap = true;
    t_newBlock = nullptr;
    t_newSize = 0;
  }
}

Ref::~Ref() {}

void Ref::retain() {
  ++m_referenceCount;
}

void Ref::release() {
  GM_ASSERT_RETURN(m_referenceCount > 0, "reference count should be greater than 0");
  --m_referenceCount;
  if (m_referenceCount == 0 && m_heap) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

}  // namespace engine
