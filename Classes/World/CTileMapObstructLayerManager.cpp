#include "Classes/World/CTileMapObstructLayerManager.h"

#include <box2d/box2d.h>

#include <cstdint>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

using engine::tilemap::TMXLayer;
using engine::tilemap::TMXTiledMap;

const char* const kObstructLayerFormat = "obstruct%d";
const int kObstructLayers = 9;

// Lines of the tile scan fire once: a step this long never comes round again.
const int kNeverAgain = 1000000;
const int kMarkerEndTime = 10;

// Every ground fixture collides with group 1 and with the categories that accept 0x0001.
const float kGroundDensity = 10.0f;
const uint16_t kGroundCategory = 0x0001;
const uint16_t kGroundMask = 0x000C;
const int16_t kGroundGroup = 1;

// English names of the templates the marker tiles stand for.
const char* const kHeroTemplate = "Kip Ruun";
const char* const kExitTemplate = "PassTransfer";
const char* const kCoinBrickTemplate = "Mystery";
const char* const kBrickTemplate = "Brick";
const char* const kCoinTemplate = "StaticCoin";
const char* const kEnemyTemplates[] = {"Ememy0", "Ememy1", "Ememy2"};
const char* const kBossTemplates[] = {"BOSS.Amola", "BOSS.Bingo"};

// The enemies and bosses of the scan have no names of their own: 70 + n and 80 + n.
const int kJobFirstEnemy = 70;
const int kJobFirstBoss = 80;

CTemplate* TemplateByEnglishName(const char* name) {
  return CDataStatic::sOgreGather.findByNameEn(gm::TStringBase<char>(name));
}

b2Fixture* AddFixture(b2Body* body, const b2PolygonShape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = kGroundDensity;
  def.friction = 0.0f;
  def.restitution = 0.0f;
  def.filter.categoryBits = kGroundCategory;
  def.filter.maskBits = kGroundMask;
  def.filter.groupIndex = kGroundGroup;
  def.userData.pointer = reinterpret_cast<uintptr_t>(body);
  return CFactory::CreateFixture(body, def);
}

b2Body* NewStaticBody() {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(0.0f, 0.0f);
  return CFactory::CreateBody(def);
}

// Whether the world still holds the body (a world made anew since has freed it).
bool WorldHolds(const b2World* world, const b2Body* body) {
  for (const b2Body* b = world ? world->GetBodyList() : nullptr; b; b = b->GetNext()) {
    if (b == body) return true;
  }
  return false;
}

// Visits every tile of the layer, column by column and within a column row by row, with its cell
// (column, row, picture cell) and the cell's top-left corner in map pixels, y up.
template <class Fn>
void ForEachTile(TMXTiledMap* map, TMXLayer* layer, Fn fn) {
  const int width = int(map->getMapSize().width), height = int(map->getMapSize().height);
  const engine::Size size = map->getTileSize();
  for (int column = 0; column < width; ++column) {
    for (int row = 0; row < height; ++row) {
      engine::Sprite* tile = layer->tileAt(engine::Vec2(float(column), float(row)));
      int tc = 0, tr = 0;
      if (CTileMapObstructLayerManager::TileSetCell(tile, tc, tr))
        fn(tile, tc, tr, column * size.width, (height - row) * size.height);
    }
  }
}

}  // namespace

const char* const CTileMapObstructLayerManager::kSolidLayerName = "Tile Layer 1";

CTileMapObstructLayerManager::CTileMapObstructLayerManager() {
  clear();
}

CTileMapObstructLayerManager::~CTileMapObstructLayerManager() {
  // At exit the physics world and the map nodes may be gone already; only our own memory goes.
}

int CTileMapObstructLayerManager::getMaskCode(int n) {
  return n >= 1 && n <= kObstructLayers ? 1 << (n - 1) : 0;
}

TMXLayer* CTileMapObstructLayerManager::getLayer(int n) const {
  auto it = m_mapLayers.find(getMaskCode(n));
  return n >= 1 && n <= kObstructLayers && it != m_mapLayers.end() ? it->second.pLayer : nullptr;
}

int CTileMapObstructLayerManager::isLayerEnable(int n) const {
  auto it = m_mapLayers.find(getMaskCode(n));
  return it != m_mapLayers.end() && it->second.bEnable ? 1 : 0;
}

void CTileMapObstructLayerManager::setLayerEnable(int n, bool enable) {
  auto it = m_mapLayers.find(getMaskCode(n));
  if (it != m_mapLayers.end()) it->second.bEnable = enable;
}

bool CTileMapObstructLayerManager::TileSetCell(engine::Sprite* tile, int& column, int& row) {
  if (!tile) return false;
  const engine::Rect& rect = tile->getTextureRect();
  column = int(rect.origin.x / kCellPixels);
  row = int(rect.origin.y / kCellPixels);
  return true;
}

CTileMapObstructLayerManager::TileCellKind CTileMapObstructLayerManager::KindOfCell(int column, int row) {
  // The solid cells of the tile set; the breakable brick is a wall without a ground box, since its
  // stage object makes a body of its own.
  static const struct {
    int column, row;
    bool groundBox;
  } kWalls[] = {{0, 0, true}, {3, 0, true}, {4, 0, false}, {4, 3, true}, {5, 3, true}, {6, 3, true},
                {4, 4, true}, {5, 4, true}, {6, 4, true},  {0, 5, true}, {1, 5, true}, {2, 5, true},
                {4, 5, true}, {5, 5, true}, {6, 5, true},  {0, 6, true}, {1, 6, true}, {2, 6, true},
                {0, 7, true}, {1, 7, true}, {2, 7, true},  {4, 7, true}, {6, 7, true}};
  TileCellKind kind;
  for (const auto& w : kWalls) {
    if (w.column == column && w.row == row) {
      kind.wall = true;
      kind.groundBox = w.groundBox;
    }
  }
  return kind;
}

void CTileMapObstructLayerManager::resetObstructData(TMXTiledMap* map) {
  if (!map) return;
  clear();
  for (int n = 1; n <= kObstructLayers; ++n) {
    TMXLayer* layer = map->layerNamed(String::Format(kObstructLayerFormat, n).c_str());
    if (!layer) continue;
    layer->retain();  // a failed map change leaves the old map without an owner of ours
    layer->setVisible(false);
    CTileObstructLayer& entry = m_mapLayers[getMaskCode(n)];
    entry.nMaskCode = getMaskCode(n);
    entry.pLayer = layer;
    entry.bEnable = true;
  }
  TMXLayer* solid = map->layerNamed(kSolidLayerName);
  m_pWorld = CFactory::b2world;
  if (!m_pWorld) engine::log::EngineLog("Map ground not built: there is no physics world");
  if (solid && m_pWorld) buildTileGround(map, solid);
  if (m_pWorld) buildBorders(map);
  CFactory::Instance()->setB2awake(true);
  if (solid) scanSolidLayer(map, solid);
}

void CTileMapObstructLayerManager::buildTileGround(TMXTiledMap* map, TMXLayer* solid) {
  b2Body* ground = NewStaticBody();
  if (!ground) return;
  m_arrBodies.push_back(ground);
  solid->retain();
  m_pSolidLayer = solid;
  ForEachTile(map, solid, [&](engine::Sprite* tile, int tc, int tr, float x, float y) {
    if (!tile->isVisible() || !KindOfCell(tc, tr).groundBox) return;
    // The box fills the 64-pixel cell below the top-left corner.
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f, b2Vec2((x + 32) / kCellPixels, (y - kCellPixels + 32) / kCellPixels), 0.0f);
    if (b2Fixture* fixture = AddFixture(ground, box)) {
      tile->setUserData(fixture);
      m_arrBoxedTiles.push_back(tile);
    }
  });
}

void CTileMapObstructLayerManager::buildBorders(TMXTiledMap* map) {
  b2Body* borders = NewStaticBody();
  if (!borders) return;
  m_arrBodies.push_back(borders);
  const float wp = map->getMapSize().width * map->getTileSize().width;
  const float hp = map->getMapSize().height * map->getTileSize().height;
  // Zero-thick boxes four map lengths to each side of their centre, so each covers its whole edge.
  const struct {
    float hx, hy, cx, cy;
  } kEdges[] = {{wp / 16, 0, 0, 0},
                {wp / 16, 0, 0, hp / kCellPixels},
                {0, hp / 16, 0, 0},
                {0, hp / 16, wp / kCellPixels, 0}};
  for (const auto& e : kEdges) {
    b2PolygonShape box;
    box.SetAsBox(e.hx, e.hy, b2Vec2(e.cx, e.cy), 0.0f);
    AddFixture(borders, box);
  }
}

void CTileMapObstructLayerManager::scanSolidLayer(TMXTiledMap* map, TMXLayer* solid) {
  CTemplate* hero = TemplateByEnglishName(kHeroTemplate);
  CTemplate* exit = TemplateByEnglishName(kExitTemplate);
  CTemplate* coinBrick = TemplateByEnglishName(kCoinBrickTemplate);
  CTemplate* brick = TemplateByEnglishName(kBrickTemplate);
  CTemplate* coin = TemplateByEnglishName(kCoinTemplate);
  CTemplate *enemies[3], *bosses[2];
  for (int i = 0; i < 3; ++i) enemies[i] = TemplateByEnglishName(kEnemyTemplates[i]);
  for (int i = 0; i < 2; ++i) bosses[i] = TemplateByEnglishName(kBossTemplates[i]);

  ForEachTile(map, solid, [&](engine::Sprite* tile, int tc, int tr, float x, float top) {
    // The cell's bottom-left corner; the sprite is born 32 pixels right of and above it.
    const float y = top - kCellPixels;
    if (tc == 1 && tr == 0) {
      tile->setVisible(false);
      addLineData_spc(x, y, hero);
    } else if (tc == 8 && tr == 4) {
      addLineData_passtransfer(x, y, exit);
    } else if (tc == 2 && tr == 0) {
      tile->setVisible(false);
      addLineData_coins(x, y, coin);
    } else if (tc == 3 && tr == 0) {
      addLineData_barrierbrick(x, y, coinBrick, JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, tile);
    } else if (tc == 4 && tr == 0) {
      addLineData_barrierbrick(x, y, brick, JOB_NPC_POMBLE_STATE_BARRIER_BRICK, tile);
    } else if (tc == 5 && tr == 0) {
      addLineData_barrier(x, y, nullptr, JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK, tile);
    } else if (tr == 1 && tc >= 0 && tc <= 2) {
      tile->setVisible(false);
      addLineData_enemy(x, y, enemies[tc], kJobFirstEnemy + tc, tile);
    } else if (tr == 2 && tc >= 0 && tc <= 1) {
      tile->setVisible(false);
      addLineData_enemy(x, y, bosses[tc], kJobFirstBoss + tc, tile);
    }
  });
}

int CTileMapObstructLayerManager::queueLine(float x, float y, int kind, int subkind, int endTime,
                                            int timeStep, CTemplate* tpl, engine::Sprite* tile) const {
  CLineData* line = new CLineData();
  line->x = int(x);
  line->y = int(y);
  line->width = 0;
  line->height = 0;
  line->nBornType = CLineData::BORN_TYPE_REPEAT;
  line->A_nType = kind;
  line->A_nJob = subkind;
  // The engine centre finds a line's template by its record name, so that is what the line keeps.
  line->A_TemplateName = tpl ? tpl->m_szName : String("#");
  line->B_nStartTime = 0;
  line->B_nEndTime = endTime;
  line->B_nNum = 1;
  line->B_nTimeStep = timeStep;
  line->Route = "#";
  line->bornCondition = 0;
  line->HideCondition = 0;
  line->FinishHide = 0;
  line->pTileSprite = tile;
  CSpriteObjectLines::Instance()->addLineData(line);
  return 1;
}

int CTileMapObstructLayerManager::addLineData_spc(float x, float y, CTemplate* hero) {
  return hero ? queueLine(x, y, TYPE_SPC, JOB_NONE, kMarkerEndTime, kNeverAgain, hero, nullptr) : 0;
}

int CTileMapObstructLayerManager::addLineData_passtransfer(float x, float y, CTemplate* exit) {
  return exit ? queueLine(x, y, TYPE_TRANS, JOB_TRANSFER_PASS, kMarkerEndTime, kNeverAgain, exit, nullptr)
              : 0;
}

int CTileMapObstructLayerManager::addLineData_coins(float x, float y, CTemplate* coin) {
  const int job = JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC;
  return coin ? queueLine(x, y, TYPE_NPC, job, kNeverAgain, 1, coin, nullptr) : 0;
}

int CTileMapObstructLayerManager::addLineData_barrier(float x, float y, CTemplate*, int subkind,
                                                      engine::Sprite* tile) {
  // The shot pickup has no template.
  return queueLine(x, y, TYPE_NPC, subkind, kMarkerEndTime, kNeverAgain, nullptr, tile);
}

int CTileMapObstructLayerManager::addLineData_barrierbrick(float x, float y, CTemplate* brick, int subkind,
                                                           engine::Sprite* tile) {
  return brick ? queueLine(x, y, TYPE_NPC, subkind, kMarkerEndTime, kNeverAgain, brick, tile) : 0;
}

int CTileMapObstructLayerManager::addLineData_enemy(float x, float y, CTemplate* enemy, int subkind,
                                                    engine::Sprite* tile) {
  return enemy ? queueLine(x, y, TYPE_OGRE, subkind, kMarkerEndTime, kNeverAgain, enemy, tile) : 0;
}

int CTileMapObstructLayerManager::addLineData_barrierbrick_soncoins(float x, float y, CTemplate* coin) {
  // Step 1: born on the next spawn update.
  const int job = JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN;
  return coin ? queueLine(x, y, TYPE_NPC, job, kNeverAgain, 1, coin, nullptr) : 0;
}

int CTileMapObstructLayerManager::addLineData_barrierbrick_soncoins(float x, float y,
                                                                    const String& templateNameEn) {
  return addLineData_barrierbrick_soncoins(x, y, CDataStatic::sOgreGather.findByNameEn(templateNameEn));
}

int CTileMapObstructLayerManager::isnext_intitlewall(float x, float y) {
  engine::Sprite* tile = CMapEngine::Instance()->getTileSpriteOfPointInTitleLayer(x, y, kSolidLayerName);
  int column = 0, row = 0;
  if (!tile || !tile->isVisible() || !TileSetCell(tile, column, row)) return 0;
  return KindOfCell(column, row).wall ? 1 : 0;
}

void CTileMapObstructLayerManager::clear() {
  const bool worldAlive = m_pWorld && m_pWorld == CFactory::b2world;
  for (int i = 0; i < m_arrBodies.count(); ++i) {
    if (worldAlive && WorldHolds(m_pWorld, m_arrBodies[i])) CFactory::DestroyBody(m_arrBodies[i]);
  }
  // The boxed tiles pointed at fixtures that are gone now.
  for (int i = 0; i < m_arrBoxedTiles.count(); ++i) m_arrBoxedTiles[i]->setUserData(nullptr);
  m_arrBoxedTiles.resize(0);
  if (m_pSolidLayer) m_pSolidLayer->release();
  m_pSolidLayer = nullptr;
  for (auto& entry : m_mapLayers) {
    if (entry.second.pLayer) entry.second.pLayer->release();
  }
  m_mapLayers.clear();
  m_arrBodies.resize(0);
  m_pWorld = nullptr;
}
