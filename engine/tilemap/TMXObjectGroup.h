#pragma once
// An object group of a map: its name, its properties and its objects, each a dictionary of texts.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace engine {
namespace tilemap {

class TMXObjectGroup : public Ref {
 public:
  explicit TMXObjectGroup(TMXObjectGroupInfo info) : m_info(std::move(info)) {}

  const std::string& getGroupName() const { return m_info.name; }
  const PropertyMap& getProperties() const { return m_info.properties; }
  // The group property's text; empty when absent.
  std::string propertyNamed(const std::string& name) const;
  // In file order. "x" and "y" are the lower-left corner in map pixels, y up. A polyline's or
  // polygon's "points" stay as Tiled writes them: relative to the object, y down.
  const std::vector<PropertyMap>& getObjects() const { return m_info.objects; }
  // The first object whose "name" is the text; null when none.
  const PropertyMap* objectNamed(const std::string& name) const;
  bool isVisible() const { return m_info.visible; }

 private:
  TMXObjectGroupInfo m_info;
};

}  // namespace tilemap
}  // namespace engine
