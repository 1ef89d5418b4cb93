#pragma once
// What a TMX map file holds, read into plain data. Only orthogonal maps with fixed size, the way the
// Tiled editor saves them: tile sets (embedded or external .tsx), tile layers (csv, base64 raw / zlib /
// gzip, or the old per-tile XML), image layers and object groups. The nodes are built from this.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace tilemap {

// Tiled keeps the flip flags in the top bits of every gid.
constexpr uint32_t kFlippedHorizontally = 0x80000000u;
constexpr uint32_t kFlippedVertically = 0x40000000u;
constexpr uint32_t kFlippedDiagonally = 0x20000000u;
constexpr uint32_t kRotatedHexagonal120 = 0x10000000u;
constexpr uint32_t kFlipMask =
    kFlippedHorizontally | kFlippedVertically | kFlippedDiagonally | kRotatedHexagonal120;

using PropertyMap = std::map<std::string, std::string>;

struct TMXIntRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct TMXTilesetInfo {
  std::string name;
  uint32_t firstGid = 1;
  int tileWidth = 0;
  int tileHeight = 0;
  int spacing = 0;
  int margin = 0;
  int tileCount = 0;
  int columns = 0;
  int offsetX = 0;  // <tileoffset>, pixels, y down as in the file
  int offsetY = 0;
  std::string imagePath;  // resolved against the file that names it
  int imageWidth = 0;
  int imageHeight = 0;

  // True when gid (flags masked) belongs to this set.
  bool contains(uint32_t gid) const;
  // Pixel rect of gid's picture in the set's image, y down from its top-left corner.
  TMXIntRect rectForGid(uint32_t gid) const;
};

// What tile layers, image layers and object groups share. Inside a <group> the group's visibility,
// opacity and offset are already folded in.
struct TMXLayerCommon {
  std::string name;
  bool visible = true;
  float opacity = 1.0f;
  float offsetX = 0;  // pixels, y down as in the file
  float offsetY = 0;
  PropertyMap properties;
  int order = 0;  // position among all layers of the map, as Tiled draws them
};

struct TMXLayerInfo : TMXLayerCommon {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> gids;   // row-major, row 0 at the top, flip flags masked off
  std::vector<uint32_t> flags;  // the flip flags of each cell (the masked-off bits)
};

struct TMXImageLayerInfo : TMXLayerCommon {
  std::string imagePath;  // resolved against the map file
  int imageWidth = 0;
  int imageHeight = 0;
};

struct TMXObjectGroupInfo : TMXLayerCommon {
  // Each object: every attribute and property as text; "x" and "y" are its lower-left corner in map
  // pixels with y up. Polylines and polygons carry their point list under "points" exactly as Tiled
  // saves it: offsets from the object's own x, y with y pointing DOWN, not turned up like the
  // object's y. Mind the sign when placing them.
  std::vector<PropertyMap> objects;
};

// Index of the set in sets (ascending firstgid) that holds gid; -1 for gid 0 or beyond every set.
int TilesetIndexForGid(const std::vector<TMXTilesetInfo>& sets, uint32_t gid);

struct TMXMapInfo {
  int width = 0;  // tiles
  int height = 0;
  int tileWidth = 0;  // pixels
  int tileHeight = 0;
  std::string path;  // the map file
  PropertyMap properties;
  std::vector<TMXTilesetInfo> tilesets;  // ascending firstgid
  std::vector<TMXLayerInfo> layers;
  std::vector<TMXImageLayerInfo> imageLayers;
  std::vector<TMXObjectGroupInfo> objectGroups;

  // The set that holds gid, or null (gid 0 or beyond every set).
  const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
};

// Reads the map text. mapPath names the file: images and .tsx files resolve against its folder, and
// external tile sets are read through the engine's file utilities. Null and one log line when the map
// is malformed, truncated or of a kind we don't draw.
std::unique_ptr<TMXMapInfo> ParseTMX(const std::string& text, const std::string& mapPath);

// Reads the file through the engine's file utilities, then ParseTMX.
std::unique_ptr<TMXMapInfo> LoadTMXFile(const std::string& path);

}  // namespace tilemap
}  // namespace engine
