/*
 * Turns parsed TMX data into a map node. Both ways of creating a map end in finish, which stops on
 * a null info or passes it to initWithInfo. There the tile-set pictures are loaded and bad gids
 * reported while the layers are still whole; then each tile layer is moved into a child node,
 * while object groups and image layers are kept as data. The lookups by name walk these lists and
 * return the first match.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <set>

#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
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
  // Each group was made with new, so the map holds that reference and drops it here; the tile
  // layers are children and are not released.
  for (TMXObjectGroup* g : m_objectGroups) g->release();
}

namespace {

// The pictures of the sets some layer draws from, each loaded once for the whole map. A missing
// picture makes one line for the map, not one per layer.
std::vector<Texture2D*> LoadSetTextures(const TMXMapInfo& info) {
  // Gid 0 and gids beyond every set give -1 and mark nothing, so a set that no cell uses does not
  // get its picture loaded.
  std::vector<bool> used(info.tilesets.size(), false);
  for (const TMXLayerInfo& layer : info.layers) {
    for (uint32_t gid : layer.gids) {
      const int set = TilesetIndexForGid(info.tilesets, gid);
      if (set >= 0) used[size_t(set)] = true;
    }
  }
  // Runs parallel to info.tilesets, with null for an unused set or a missing picture, so one set
  // index serves both vectors.
  std::vector<Texture2D*> textures(info.tilesets.size(), nullptr);
  std::string missing;
  for (size_t i = 0; i < info.tilesets.size(); ++i) {
    if (!used[i]) continue;
    const std::string& path = info.tilesets[i].imagePath;
    TextureCache* cache = TextureCache::getInstance();
    // The cache is asked first, so a texture already held under this path is used even if no such
    // file exists.
    Texture2D* texture = cache->textureForKey(path);
    if (!texture && FileUtils::getInstance()->isFileExist(path)) texture = cache->addImage(path);
    if (!texture) {
      if (missing.find(path) == std::string::npos) missing += (missing.empty() ? "" : ", ") + path;
      continue;
    }
    texture->setAntiAliased(false);  // tiles are pixel art laid edge to edge
    textures[i] = texture;
  }
  if (!missing.empty())
    log::EngineLog("TMX map %s: tile-set image not loaded: %s; its tiles are not drawn", info.path.c_str(),
                   missing.c_str());
  return textures;
}

// One line per map for cells no tile set holds, and one for cells whose picture lies outside their
// set's image; those cells are drawn as empty.
void ReportBadGids(const TMXMapInfo& info, const std::vector<Texture2D*>& textures) {
  // Sets, so a gid counts once however many cells hold it: 500 in thirty cells adds 1 to the
  // number logged, and begin() gives the smallest gid.
  std::set<uint32_t> unknown, outside;
  for (const TMXLayerInfo& layer : info.layers) {
    for (uint32_t gid : layer.gids) {
      if (gid == 0) continue;
      const int set = TilesetIndexForGid(info.tilesets, gid);
      if (set < 0) {
        unknown.insert(gid);
      } else if (textures[size_t(set)] &&
                 !TileRectInside(info.tilesets[size_t(set)].rectForGid(gid), textures[size_t(set)])) {
        // Reached only with a loaded picture; for a null texture LoadSetTextures has already
        // logged the cause.
        outside.insert(gid);
      }
    }
  }
  auto report = [&](const std::set<uint32_t>& gids, const char* what) {
    if (gids.empty()) return;
    log::EngineLog("TMX map %s: gid %u %s (%d gid(s) in all); those cells are skipped", info.path.c_str(),
                   *gids.begin(), what, int(gids.size()));
  };
  report(unknown, "is in no tile set");
  report(outside, "lies outside its tile-set image");
}

}  // namespace

bool TMXTiledMap::initWithInfo(std::unique_ptr<TMXMapInfo> info) {
  m_mapSize = Size(float(info->width), float(info->height));
  m_tileSize = Size(float(info->tileWidth), float(info->tileHeight));
  m_properties = info->properties;
  setContentSize(Size(m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height));
  const std::vector<Texture2D*> textures = LoadSetTextures(*info);
  ReportBadGids(*info, textures);
  for (TMXLayerInfo& layerInfo : info->layers) {
    // The order counts all kinds of layers, so z can have gaps: tile layers at 0 and 2 leave 1 for
    // an image layer between them.
    const int z = layerInfo.order;
    TMXLayer* layer = TMXLayer::create(std::move(layerInfo), info->tilesets, textures, m_tileSize);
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

// An absent property and one with empty text look the same here; getProperties tells them apart.
std::string TMXTiledMap::propertyNamed(const std::string& name) const {
  auto it = m_properties.find(name);
  return it == m_properties.end() ? std::string() : it->second;
}

}  // namespace tilemap
}  // namespace engine
