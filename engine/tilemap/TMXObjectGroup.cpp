/*
 * Looks up a group's property by key and its first object by name; the returned object pointer
 * points into the group's own list and dies with it.
 */
#include "engine/tilemap/TMXObjectGroup.h"

namespace engine {
namespace tilemap {

std::string TMXObjectGroup::propertyNamed(const std::string& name) const {
  auto it = m_info.properties.find(name);
  return it == m_info.properties.end() ? std::string() : it->second;
}

const PropertyMap* TMXObjectGroup::objectNamed(const std::string& name) const {
  for (const PropertyMap& object : m_info.objects) {
    auto it = object.find("name");
    if (it != object.end() && it->second == name) return &object;
  }
  return nullptr;
}

}  // namespace tilemap
}  // namespace engine
