#pragma once
// The tiled map of the current stage: loads it on a map change, puts the map node and the background
// onto the battle host layer, orders the picture and tile layers, hands the object groups to the spawn
// lines and the map to the obstruction manager, then answers cell queries.
//
// Map positions are pixels of the map node, origin at the bottom-left corner, y up. Grid cells are
// (column, row) of the map file, row 0 at the top.

#include "core/gmSingleton.h"
#include "core/gmString.h"
#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
namespace tilemap {
class TMXLayer;
class TMXTiledMap;
}  // namespace tilemap
}  // namespace engine

class CMapEngine : public TSingleton<CMapEngine> {
 public:
  typedef gm::TStringBase<char> String;

  CMapEngine() = default;
  ~CMapEngine();
  CMapEngine(const CMapEngine&) = delete;
  CMapEngine& operator=(const CMapEngine&) = delete;

  // Nothing to prepare; the game singleton calls it once at game start.
  void init() {}
  // First step of every map change; holds nothing to release.
  void clear() {}
  // Loads "data/titlemap/<name>.tmx" and builds everything that depends on it. 1 on success, 0
  // without a battle host layer or when the map cannot be loaded.
  int on_change_map(const String& name);
  // Physics stepping on, once a map is held.
  void updateBoxGroundBody();

  // 0 when obstruction layer n (1 .. 9) is absent, -1 outside the map, 1 when the layer has a tile
  // in the point's cell, else 0.
  int isPointInObstructTile(float x, float y, int n);
  // -1 outside the map; else the first non-zero answer of the layers whose bits 0 .. 8 are set.
  int isPointInObstructTile_Mask(float x, float y, int mask);
  // Always 0: our stages have no obstruction pictures.
  int isPointInObstructImage(int x, int y);
  // The tile sprite of that layer in the point's cell; null for no layer, outside or an empty cell.
  engine::Sprite* getTileSpriteOfPointInTitleLayer(float x, float y, const String& layerName);
  void setTileVisiableOfPointIn(float x, float y, const String& layerName, bool visible);
  void setAllTileVisiable(const String& layerName, bool visible);
  // Tiles of the layer whose visibility equals the flag; 0 for a missing layer.
  int getAllTileNumVisiable(const String& layerName, bool visible);
  // Map pixels to (column, row), truncated toward zero, no range check.
  void getTileMapGridPos_FromMapPos(float x, float y, int& column, int& row) const;
  // (column, row) to the cell's top-left corner in map pixels.
  void getTileMapMapPos_FromGridPos(int column, int row, float& x, float& y) const;

  // Drops the map node and the background this engine holds (game end and test teardown).
  void reset();

  String m_strMapFileName;                              // map name + ".tmx"
  engine::tilemap::TMXTiledMap* m_pTiledMap = nullptr;  // retained while held; null after a failed load
  engine::Sprite* m_pBackground = nullptr;              // on the battle host layer; retained while held
  int m_nMapWidth = 0;                                  // tiles
  int m_nMapHeight = 0;
  engine::Size m_TileSize;  // pixels, as the map file gives them

 private:
  engine::tilemap::TMXLayer* layerNamed(const String& name) const;
  // The point's cell; false outside the map.
  bool cellOf(float x, float y, int& column, int& row) const;
  void placeBackground();
  void placeImageLayers();
  void setMap(engine::tilemap::TMXTiledMap* map);
};
