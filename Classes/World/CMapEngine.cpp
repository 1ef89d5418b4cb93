/*
 * Swaps the battle layer's tiled map and answers pixel-to-cell questions about it. A map change
 * loads the new map first, carries the hero's nodes over, replaces the node on the host layer and
 * copies the map's dimensions. Background placement, layer ordering, spawn lines, obstruction data
 * and finally physics stepping follow, since they read the held map or its sizes. Point queries
 * convert a map position to a column and row, reject cells outside the grid, then look at one tile
 * layer. They share the retained map pointer and the cached sizes, so they answer for the map
 * loaded last.
 */
#include "Classes/World/CMapEngine.h"

#include <climits>
#include <cmath>

#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

using engine::tilemap::TMXLayer;
using engine::tilemap::TMXTiledMap;

const char* const kMapFolder = "data/titlemap/";
const char* const kBackgroundLayer = "bottonlayer";
// Object groups read into spawn lines, in this order.
const char* const kObjectGroups[] = {"objectnpc", "object", "objectOgreNormal", "objectOgreHard"};
const int kObstructLayers = 9;

// Truncation toward zero that stays defined for points far off the map (and NaN, which is off it).
int TruncToInt(double v) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also ends
  // here. Casting NaN or an out-of-range double to int is undefined, and INT_MIN is a negative
  // cell that cellOf rejects.
  if (!(v > double(INT_MIN))) return INT_MIN;
  if (v >= double(INT_MAX)) return INT_MAX;
  return int(v);
}

// Moves a node under a new parent keeping its z and tag, without cleaning it up or freeing it.
void MoveNode(engine::Node* node, engine::Node* parent) {
  if (!node || !parent || node->getParent() == parent) return;
  if (node->getParent()) {
    node->removeFromParentAndCleanup(false, false);  // its parent's reference is now ours
    parent->addChild(node, node->getZOrder(), node->getTag());
    node->release();
  } else {
    parent->addChild(node, node->getZOrder(), node->getTag());
  }
}

}  // namespace

CMapEngine::~CMapEngine() {
  // At exit the engine's objects may be gone already; the process frees the rest.
}

int CMapEngine::on_change_map(const String& name) {
  clear();
  m_strMapFileName = String::Format("%s.tmx", name.c_str());
  BattleLayer* host = BattleLayer::sme;
  if (!host) return 0;

  const String path = String::Format("%s%s", kMapFolder, m_strMapFileName.c_str());
  // The held pointer is replaced before the check, so a failed load leaves it null and the point
  // queries then take their no-map answers.
  setMap(TMXTiledMap::create(path.c_str()));
  if (!m_pTiledMap) return 0;  // the engine has said why; the old map stays on the layer
  engine::log::EngineLog("Load Map %s Success!", path.c_str());
  TMXTiledMap* map = m_pTiledMap;

  // The hero is kept across maps: its model and the nets' two models move onto the new map node.
  CSPCEngine* heroEngine = CSPCEngine::Instance();
  CSprite* hero = heroEngine->createSPC();
  if (hero && hero->m_pModel) {
    // The moves must come before the old map node is removed with cleanup below; nodes still under
    // it would be cleaned up along with it.
    MoveNode(hero->m_pModel, map);
    if (heroEngine->m_nets.m_pNetModel) MoveNode(heroEngine->m_nets.m_pNetModel, map);
    if (heroEngine->m_nets.m_pEditModel) MoveNode(heroEngine->m_nets.m_pEditModel, map);
  }

  // Old and new map share one tag, so the old one has to go before the new one is added.
  host->removeChildByTag(BattleLayer::kMapTag, true);
  host->addChild(map, BattleLayer::kMapZOrder, BattleLayer::kMapTag);

  // Cached before the placement calls, which scale the background by the map's pixel height and
  // count layers up to its height in tiles.
  m_nMapWidth = int(map->getMapSize().width);
  m_nMapHeight = int(map->getMapSize().height);
  m_TileSize = map->getTileSize();

  placeBackground();
  placeImageLayers();

  CSpriteObjectLines* lines = CSpriteObjectLines::Instance();
  // Emptied before the loop so that the new map's groups don't join the lines of the previous one.
  lines->destroyLines();
  for (const char* group : kObjectGroups) {
    if (engine::tilemap::TMXObjectGroup* g = map->objectGroupNamed(group))
      lines->LoadMonsterMap_TileObjects(g);
  }
  CTileMapObstructLayerManager::Instance()->resetObstructData(map);

  // The spawn lines later put the hero on its start line.
  if (hero) hero->set_coord(m_TileSize.width / 2 * m_nMapWidth, m_TileSize.height / 2 * m_nMapHeight);
  updateBoxGroundBody();
  setAllTileVisiable("layer1", false);
  setAllTileVisiable("layer3", true);
  return 1;
}

void CMapEngine::placeBackground() {
  if (m_pBackground) {
    // The reference held here keeps the sprite alive while its parent lets go, so the release has
    // to come second.
    m_pBackground->removeFromParent();
    m_pBackground->release();
    m_pBackground = nullptr;
  }
  const engine::tilemap::TMXImageLayerInfo* layer = m_pTiledMap->imageLayerNamed(kBackgroundLayer);
  if (!layer || !BattleLayer::sme) return;
  engine::Sprite* background = engine::Sprite::create(layer->imagePath);
  if (!background) return;  // the texture cache has logged the file
  const float h = background->getContentSize().height;
  if (h <= 0) {
    engine::log::EngineLog("Map %s: background %s has no height; skipped", m_strMapFileName.c_str(),
                           layer->imagePath.c_str());
    return;
  }
  background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  const float mapHeight = m_nMapHeight * m_TileSize.height;
  // One factor scales both axes, so the picture keeps its proportions: 20 rows of 32 pixels make
  // 640, and a 320 pixel high image gets scale 2.
  if (h != mapHeight) background->setScale(mapHeight / h);
  BattleLayer::sme->addChild(background, BattleLayer::kBackgroundZOrder);
  background->retain();
  m_pBackground = background;
}

void CMapEngine::placeImageLayers() {
  // Only numbers below the map's height in tiles are looked at.
  for (int i = 0; i < m_nMapHeight; ++i) {
    const String image = String::Format("imagelayer%d", i);
    if (const engine::tilemap::TMXImageLayerInfo* info = m_pTiledMap->imageLayerNamed(image.c_str())) {
      if (engine::Sprite* picture = engine::Sprite::create(info->imagePath)) {
        picture->setAnchorPoint(engine::Vec2(0, 0));
        picture->setPosition(engine::Vec2(0, 0));
        // A picture and the tile layer with the same number share one z: imagelayer2 and layer2
        // both end up at 2.
        m_pTiledMap->addChild(picture, i);
      }
    }
    if (TMXLayer* layer = layerNamed(String::Format("layer%d", i))) m_pTiledMap->reorderChild(layer, i);
  }
}

void CMapEngine::setMap(TMXTiledMap* map) {
  // Retaining before releasing keeps the map alive when the one already held is passed in again.
  if (map) map->retain();
  if (m_pTiledMap) m_pTiledMap->release();
  m_pTiledMap = map;
}

void CMapEngine::reset() {
  // Gives up only this engine's reference; a map node still on the host layer stays there.
  setMap(nullptr);
  if (m_pBackground) {
    m_pBackground->removeFromParent();
    m_pBackground->release();
    m_pBackground = nullptr;
  }
  m_strMapFileName.clear();
  m_nMapWidth = m_nMapHeight = 0;
  m_TileSize = engine::Size();
}

void CMapEngine::updateBoxGroundBody() {
  if (m_pTiledMap) CFactory::Instance()->setB2awake(true);
}

TMXLayer* CMapEngine::layerNamed(const String& name) const {
  return m_pTiledMap ? m_pTiledMap->layerNamed(name.c_str()) : nullptr;
}

void CMapEngine::getTileMapGridPos_FromMapPos(float x, float y, int& column, int& row) const {
  if (m_TileSize.width <= 0 || m_TileSize.height <= 0) {
    column = row = 0;
    return;
  }
  column = TruncToInt(double(x) / m_TileSize.width);
  // Rows count down from the top while y grows upward. With 10 rows of 32 pixels, y 40 gives 10 -
  // 1.25 = 8.75, so row 8, which spans y 32 to 64.
  row = TruncToInt(double(m_nMapHeight) - double(y) / m_TileSize.height);
}

void CMapEngine::getTileMapMapPos_FromGridPos(int column, int row, float& x, float& y) const {
  x = column * m_TileSize.width;
  // Gives the upper edge of the row: in a map of 10 rows of 32 pixels, row 8 yields y 64.
  y = (m_nMapHeight - row) * m_TileSize.height;
}

bool CMapEngine::cellOf(float x, float y, int& column, int& row) const {
  if (!m_pTiledMap) return false;
  getTileMapGridPos_FromMapPos(x, y, column, row);
  return column >= 0 && row >= 0 && column < m_nMapWidth && row < m_nMapHeight;
}

int CMapEngine::isPointInObstructTile(float x, float y, int n) {
  if (!m_pTiledMap) return 0;  // no map: as for a missing layer
  TMXLayer* layer = CTileMapObstructLayerManager::Instance()->getLayer(n);
  // Tested before the cell, so an absent layer answers 0 even for a point outside the map.
  if (!layer) return 0;
  int column = 0, row = 0;
  if (!cellOf(x, y, column, row)) return -1;
  // Reads the tile id, not the sprite, so hiding a tile does not change the answer.
  return layer->getTileGIDAt(engine::Vec2(float(column), float(row))) != 0 ? 1 : 0;
}

int CMapEngine::isPointInObstructTile_Mask(float x, float y, int mask) {
  if (!m_pTiledMap) return 0;
  int column = 0, row = 0;
  // Tested before the mask, so a point outside answers -1 even with mask 0.
  if (!cellOf(x, y, column, row)) return -1;
  for (int n = 1; n <= kObstructLayers; ++n) {
    // Layer n sits at bit n - 1: mask 5 has bits 0 and 2 set and asks layers 1 and 3, stopping at
    // the first that has a tile.
    if (!(mask & (1 << (n - 1)))) continue;
    if (int answer = isPointInObstructTile(x, y, n)) return answer;
  }
  return 0;
}

int CMapEngine::isPointInObstructImage(int, int) {
  return 0;
}

engine::Sprite* CMapEngine::getTileSpriteOfPointInTitleLayer(float x, float y, const String& layerName) {
  TMXLayer* layer = layerNamed(layerName);
  int column = 0, row = 0;
  if (!layer || !cellOf(x, y, column, row)) return nullptr;
  return layer->tileAt(engine::Vec2(float(column), float(row)));
}

void CMapEngine::setTileVisiableOfPointIn(float x, float y, const String& layerName, bool visible) {
  if (engine::Sprite* tile = getTileSpriteOfPointInTitleLayer(x, y, layerName)) tile->setVisible(visible);
}

void CMapEngine::setAllTileVisiable(const String& layerName, bool visible) {
  TMXLayer* layer = layerNamed(layerName);
  if (!layer) return;
  for (int column = 0; column < m_nMapWidth; ++column) {
    for (int row = 0; row < m_nMapHeight; ++row) {
      if (engine::Sprite* tile = layer->tileAt(engine::Vec2(float(column), float(row))))
        tile->setVisible(visible);
    }
  }
}

int CMapEngine::getAllTileNumVisiable(const String& layerName, bool visible) {
  TMXLayer* layer = layerNamed(layerName);
  if (!layer) return 0;
  int count = 0;
  for (int column = 0; column < m_nMapWidth; ++column) {
    for (int row = 0; row < m_nMapHeight; ++row) {
      engine::Sprite* tile = layer->tileAt(engine::Vec2(float(column), float(row)));
      // Empty cells count for neither flag, so both counts add up to the layer's tiles, not its
      // cells: 30 tiles with 12 hidden give 18 for true and 12 for false.
      if (tile && tile->isVisible() == visible) ++count;
    }
  }
  return count;
}
