#pragma once
// The release pool: autoreleased objects lose one reference when the pool is drained, which the
// director does once at the end of every frame.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();

  void addObject(Ref* object);
  // Releases every object added before the call; objects autoreleased while draining wait for the
  // next drain.
  void clear();
  bool contains(const Ref* object) const;
  std::size_t size() const { return m_objects.size(); }

 private:
  AutoreleasePool() = default;
  std::vector<Ref*> m_objects;
};

}  // namespace engine
