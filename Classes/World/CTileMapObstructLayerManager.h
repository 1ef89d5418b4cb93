#pragma once
// What actors move against on the current map: the obstruction masks ("obstruct1".."obstruct9"), the
// physics ground of the solid layer "Tile Layer 1" with the map's borders, the spawn lines of the
// marker tiles painted into the solid layer, and the wall test.
//
// The solid layer's tiles are told apart by their picture's cell in the tile set (64-pixel cells,
// row 0 at the top of the picture); see TileCellKind below and docs/maps.md.

#include <map>

#include "core/gmArray.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

class b2Body;
class b2World;
class CTemplate;

namespace engine {
class Sprite;
namespace tilemap {
class TMXLayer;
class TMXTiledMap;
}  // namespace tilemap
}  // namespace engine

// One obstruction layer of the map.
struct CTileObstructLayer {
  int nMaskCode = 0;  // 1 << (n - 1) for layer n
  engine::tilemap::TMXLayer* pLayer = nullptr;
  bool bEnable = true;  // kept for the actors; the obstruction tests do not read it
};

class CTileMapObstructLayerManager : public TSingleton<CTileMapObstructLayerManager> {
 public:
  typedef gm::TStringBase<char> String;

  // Name of the solid layer.
  static const char* const kSolidLayerName;
  // Cells of the tile-set picture are 64 pixels, one physics metre, one map cell.
  static const int kCellPixels = 64;

  CTileMapObstructLayerManager();
  ~CTileMapObstructLayerManager();
  CTileMapObstructLayerManager(const CTileMapObstructLayerManager&) = delete;
  CTileMapObstructLayerManager& operator=(const CTileMapObstructLayerManager&) = delete;

  // Rebuilds masks, ground and the marker lines for a freshly loaded map; nothing for null.
  void resetObstructData(engine::tilemap::TMXTiledMap* map);
  // Obstruction layer n (1 .. 9) of the current map; null otherwise.
  engine::tilemap::TMXLayer* getLayer(int n) const;
  // 1 << (n - 1) for n = 1 .. 9, else 0.
  static int getMaskCode(int n);
  int isLayerEnable(int n) const;
  void setLayerEnable(int n, bool enable);
  // 1 when the visible solid tile under the point is a wall.
  int isnext_intitlewall(float x, float y);
  // Queues the single spawn of a coin a brick releases; 0 when no template has that English name.
  int addLineData_barrierbrick_soncoins(float x, float y, const String& templateNameEn);
  int addLineData_barrierbrick_soncoins(float x, float y, CTemplate* coin);
  // Destroys the ground bodies and forgets the layers.
  void clear();

  // The line makers of the tile scan; (x, y) is the cell's bottom-left corner in map pixels.
  // Each answers 0 (nothing added) without a template, else 1; the shot pickup needs none.
  int addLineData_spc(float x, float y, CTemplate* hero);
  int addLineData_passtransfer(float x, float y, CTemplate* exit);
  int addLineData_coins(float x, float y, CTemplate* coin);
  int addLineData_barrier(float x, float y, CTemplate* none, int subkind, engine::Sprite* tile);
  int addLineData_barrierbrick(float x, float y, CTemplate* brick, int subkind, engine::Sprite* tile);
  int addLineData_enemy(float x, float y, CTemplate* enemy, int subkind, engine::Sprite* tile);

  // What a solid tile is, by its picture's cell in the tile set.
  struct TileCellKind {
    bool wall = false;
    bool groundBox = false;
  };
  // Column and row of a tile's picture in 64-pixel cells; false for no tile.
  static bool TileSetCell(engine::Sprite* tile, int& column, int& row);
  static TileCellKind KindOfCell(int column, int row);

  const std::map<int, CTileObstructLayer>& getLayers() const { return m_mapLayers; }
  // The ground bodies of the current map: the tile ground (when the map has a solid layer), then
  // the borders.
  const gm::TArray<b2Body*>& getGroundBodies() const { return m_arrBodies; }

 private:
  void buildTileGround(engine::tilemap::TMXTiledMap* map, engine::tilemap::TMXLayer* solid);
  void buildBorders(engine::tilemap::TMXTiledMap* map);
  void scanSolidLayer(engine::tilemap::TMXTiledMap* map, engine::tilemap::TMXLayer* solid);
  // Lists a fresh line of the tile scan: one spawn, no route; "#" for no template. Answers 1.
  int queueLine(float x, float y, int kind, int subkind, int endTime, int timeStep, CTemplate* tpl,
                engine::Sprite* tile) const;

  std::map<int, CTileObstructLayer> m_mapLayers;       // by mask code; the layers retained
  gm::TArray<b2Body*> m_arrBodies;                     // in creation order
  b2World* m_pWorld = nullptr;                         // the world the bodies were made in
  engine::tilemap::TMXLayer* m_pSolidLayer = nullptr;  // retained while its tiles point at fixtures
  gm::TArray<engine::Sprite*> m_arrBoxedTiles;         // tiles whose user data is a ground fixture
};
