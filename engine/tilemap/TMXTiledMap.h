#pragma once
// An orthogonal TMX map as a node: its tile layers are children, drawn at their z; object groups and
// image layers are handed out as data (the game places image layers itself).

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace engine {
namespace tilemap {

class TMXTiledMap : public Node {
 public:
  // Loads the map file (resolved through the file utilities) and its tile sets. Autoreleased;
  // null and one log line when the map is missing, malformed or truncated.
  static TMXTiledMap* create(const std::string& path);
  // The same from map text; path names the file that images and tile sets resolve against.
  static TMXTiledMap* createWithText(const std::string& text, const std::string& path);
  ~TMXTiledMap() override;

  // Columns and rows.
  const Size& getMapSize() const { return m_mapSize; }
  // Pixels.
  const Size& getTileSize() const { return m_tileSize; }

  // The tile layer of that name; null when there is none.
  TMXLayer* layerNamed(const std::string& name) const;
  const std::vector<TMXLayer*>& getLayers() const { return m_layers; }
  TMXObjectGroup* objectGroupNamed(const std::string& name) const;
  const std::vector<TMXObjectGroup*>& getObjectGroups() const { return m_objectGroups; }
  const TMXImageLayerInfo* imageLayerNamed(const std::string& name) const;
  const std::vector<TMXImageLayerInfo>& getImageLayers() const { return m_imageLayers; }
  const PropertyMap& getProperties() const { return m_properties; }
  std::string propertyNamed(const std::string& name) const;

 private:
  TMXTiledMap() = default;
  bool initWithInfo(std::unique_ptr<TMXMapInfo> info);
  static TMXTiledMap* finish(std::unique_ptr<TMXMapInfo> info);

  Size m_mapSize;
  Size m_tileSize;
  std::vector<TMXLayer*> m_layers;  // children, not retained twice
  std::vector<TMXObjectGroup*> m_objectGroups;
  std::vector<TMXImageLayerInfo> m_imageLayers;
  PropertyMap m_properties;
};

}  // namespace tilemap
}  // namespace engine
