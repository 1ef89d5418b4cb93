#include "engine/tilemap/TMXTiledMap.h"

#include "engine/storage/FileUtils.h"

namespace engine {
namespace tilemap {

TMXTiledMap* TMXTiledMap::create(const std::string& path) {
  return finish(LoadTMXFile(path));
}

TMXTiledMap* TMXTiledMap::createWithText(const std::string& text, const std::string& path) {
  return finish(ParseTMX(text, path));
}

TMXTiledMap* TMXTiledMap::finish(std::unique_ptr<TMXMapInfo> info) {
  if (!info) return nullptr;  // the reader has logged why
  TMXTiledMap* map = new TMXTiledMap();
  map->initWithInfo(std::move(info));
  map->autorelease();
  return map;
}

TMXTiledMap::~TMXTiledMap() {
  for (TMXObjectGroup* g : m_objectGroups) g->release();
}

bool TMXTiledMap::initWithInfo(std::unique_ptr<TMXMapInfo> info) {
  m_mapSize = Size(float(info->width), float(info->height));
  m_tileSize = Size(float(info->tileWidth), float(info->tileHeight));
  m_properties = info->properties;
  setContentSize(Size(m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height));
  for (TMXLayerInfo& layerInfo : info->layers) {
    const int z = layerInfo.order;
    TMXLayer* layer = TMXLayer::create(std::move(layerInfo), info->tilesets, m_tileSize);
    addChild(layer, z);
    m_layers.push_back(layer);
  }
  for (TMXObjectGroupInfo& groupInfo : info->objectGroups) {
    m_objectGroups.push_back(new TMXObjectGroup(std::move(groupInfo)));
  }
  m_imageLayers = std::move(info->imageLayers);
  return true;
}

TMXLayer* TMXTiledMap::layerNamed(const std::string& name) const {
  for (TMXLayer* layer : m_layers) {
    if (layer->getLayerName() == name) return layer;
  }
  return nullptr;
}

TMXObjectGroup* TMXTiledMap::objectGroupNamed(const std::string& name) const {
  for (TMXObjectGroup* group : m_objectGroups) {
    if (group->getGroupName() == name) return group;
  }
  return nullptr;
}

const TMXImageLayerInfo* TMXTiledMap::imageLayerNamed(const std::string& name) const {
  for (const TMXImageLayerInfo& layer : m_imageLayers) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

std::string TMXTiledMap::propertyNamed(const std::string& name) const {
  auto it = m_properties.find(name);
  return it == m_properties.end() ? std::string() : it->second;
}

}  // namespace tilemap
}  // namespace engine
