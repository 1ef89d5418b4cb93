#pragma once
// A tile layer. Cells are drawn straight from the layer's data; a cell gets its own sprite only when
// someone asks for it (tileAt), and from then on the sprite's visibility, colour, opacity and place
// decide how the cell is drawn. The layer still draws every cell in one list per texture; a cell whose
// picture lies outside its tile set's image (a tile count that runs past the picture) is skipped, so
// it cannot spoil the rest of the list.

#include <map>
#include <utility>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace engine {

class Sprite;
class Texture2D;

namespace tilemap {

// True when the picture rect lies wholly inside the texture; the renderer refuses a texel outside.
bool TileRectInside(const TMXIntRect& r, const Texture2D* texture);

class TMXLayer : public Node {
 public:
  // Autoreleased. The sets are the map's; each cell draws from the set its gid falls in. textures
  // holds one picture per set (null where it did not load); the map loads them once for all its
  // layers.
  static TMXLayer* create(TMXLayerInfo info, const std::vector<TMXTilesetInfo>& tilesets,
                          const std::vector<Texture2D*>& textures, const Size& mapTileSize);
  ~TMXLayer() override;

  const std::string& getLayerName() const { return m_info.name; }
  // Columns and rows.
  Size getLayerSize() const { return Size(float(m_info.width), float(m_info.height)); }
  const Size& getMapTileSize() const { return m_mapTileSize; }
  const PropertyMap& getProperties() const { return m_info.properties; }
  std::string propertyNamed(const std::string& name) const;
  // The set of the layer's first tile; null for an empty layer.
  const TMXTilesetInfo* getTileSet() const;

  // The gid of cell (column, row), row 0 at the top, flip flags masked; 0 for empty or outside.
  uint32_t getTileGIDAt(const Vec2& cell) const;
  // The flip flags of the cell.
  uint32_t getTileFlagsAt(const Vec2& cell) const;
  // The sprite of cell (column, row), made on first request; null for an empty cell or outside.
  // Its texture rect is the tile's place in the tile-set image (a mirrored tile draws from a
  // mirrored copy of the set, at the same rect).
  Sprite* tileAt(const Vec2& cell);
  // Cells that have their own sprite by now.
  size_t materializedTileCount() const;

  void draw(Canvas* canvas, const AffineTransform& transform) override;

 private:
  TMXLayer(TMXLayerInfo info, const std::vector<TMXTilesetInfo>& tilesets,
           const std::vector<Texture2D*>& textures, const Size& mapTileSize);
  int cellIndex(const Vec2& cell) const;
  // Index into m_tilesets of the set that draws gid; -1 when none.
  int tilesetIndex(uint32_t gid) const;
  // The set's texture, or its copy with every tile mirrored by the flags; null without a picture.
  Texture2D* textureFor(int set, uint32_t flags);
  // Bottom-left corner of a cell's picture in layer space (y up).
  Vec2 cellOrigin(int col, int row, const TMXTilesetInfo& set) const;

  TMXLayerInfo m_info;
  std::vector<TMXTilesetInfo> m_tilesets;
  std::vector<Texture2D*> m_textures;  // one per set, retained; null when its image did not load
  std::map<std::pair<int, uint32_t>, Texture2D*> m_flipped;  // mirrored copies, retained
  Size m_mapTileSize;
  std::vector<Sprite*> m_tiles;  // by cell; null until made (the layer holds them as children)
};

}  // namespace tilemap
}  // namespace engine
