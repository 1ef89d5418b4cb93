/*
 * Reads TMX maps into plain TMXMapInfo data and checks the fields, with no textures or nodes
 * involved. The first two tests load the fixture small.tmx from disk, the third parses a small map
 * written inline, and the last damages the fixture's text one way at a time. LoadTMXFile takes a
 * path, while ParseTMX takes the text plus the path that relative references are resolved against.
 * Both answer a failure with null and one log line.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "support/TestSupport.h"

using namespace engine::tilemap;

namespace {

std::string FixturePath(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/engine/tilemap/" + name);
}

// Finds the first layer of that name, or null. The pointer leads into map.layers, so it is valid
// only while the map lives and that vector is unchanged.
const TMXLayerInfo* Layer(const TMXMapInfo& map, const std::string& name) {
  for (const TMXLayerInfo& l : map.layers) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

// Cells are stored row by row: column 2 of row 1 in a layer 8 wide is index 10. The column and row
// are not range-checked.
uint32_t Gid(const TMXLayerInfo& layer, int col, int row) {
  return layer.gids[static_cast<size_t>(row * layer.width + col)];
}

}  // namespace

TEST(TMXMapInfo, ReadsTheFixtureAsTiledSavedIt) {
  std::unique_ptr<TMXMapInfo> map = LoadTMXFile(FixturePath("small.tmx"));
  ASSERT_TRUE(map);
  EXPECT_EQ(8, map->width);
  EXPECT_EQ(5, map->height);
  EXPECT_EQ(16, map->tileWidth);
  EXPECT_EQ("stage1.mp3", map->properties["music"]);

  // The external set's image resolves against the .tsx, the embedded one against the map.
  ASSERT_EQ(2u, map->tilesets.size());
  EXPECT_EQ(FixturePath("tiles.png"), map->tilesets[0].imagePath);
  EXPECT_EQ(8, map->tilesets[0].tileCount);
  // The first set holds gids 1 to 8, so the second starts at 9.
  EXPECT_EQ(9u, map->tilesets[1].firstGid);
  EXPECT_EQ(FixturePath("props.png"), map->tilesets[1].imagePath);

  // zlib, csv and gzip layers; flip bits are masked off the gid and kept apart.
  const TMXLayerInfo* ground = Layer(*map, "Tile Layer 1");
  const TMXLayerInfo* deco = Layer(*map, "layer1");
  const TMXLayerInfo* top = Layer(*map, "layer2");
  const TMXLayerInfo* hidden = Layer(*map, "obstruct1");
  ASSERT_TRUE(ground && deco && top && hidden);
  EXPECT_EQ(1u, Gid(*ground, 0, 4));
  EXPECT_EQ(2u, Gid(*ground, 7, 3));
  EXPECT_EQ(0u, Gid(*ground, 1, 0));
  EXPECT_EQ(10u, Gid(*deco, 2, 1));
  // The flags run parallel to the gids, so 1 * 8 + 2 is the same cell as column 2, row 1 above.
  EXPECT_EQ(kFlippedHorizontally, deco->flags[1 * 8 + 2]);
  EXPECT_EQ(11u, Gid(*deco, 5, 2));
  EXPECT_EQ(kFlippedVertically, deco->flags[2 * 8 + 5]);
  EXPECT_EQ(6u, Gid(*top, 5, 3));
  EXPECT_EQ(kFlippedHorizontally | kFlippedVertically, top->flags[3 * 8 + 5]);
  EXPECT_FALSE(hidden->visible);
  EXPECT_TRUE(ground->visible);
  EXPECT_LT(ground->order, deco->order);

  // Rects inside a set with margin 1 and spacing 1.
  const TMXTilesetInfo* props = map->tilesetForGid(12);
  ASSERT_TRUE(props);
  // Gid 12 is the fourth tile of the set that starts at 9. It sits in the second column and second
  // row: margin 1 + tile 16 + spacing 1 = 18 both ways.
  TMXIntRect r = props->rectForGid(12);
  EXPECT_EQ(18, r.x);
  EXPECT_EQ(18, r.y);
  EXPECT_EQ(16, r.width);
  // Gid 8 is index 7: with four columns that is column 3, row 1, so x is 3 * 16 and y is 16.
  EXPECT_EQ(48, map->tilesets[0].rectForGid(8).x);
  EXPECT_EQ(16, map->tilesets[0].rectForGid(8).y);
  // Gid 0 marks an empty cell, and 13 is one past the second set's last tile; neither belongs to a
  // set.
  EXPECT_EQ(nullptr, map->tilesetForGid(0));
  EXPECT_EQ(nullptr, map->tilesetForGid(13));

  ASSERT_EQ(1u, map->imageLayers.size());
  EXPECT_EQ("bottonlayer", map->imageLayers[0].name);
  EXPECT_EQ(FixturePath("back.png"), map->imageLayers[0].imagePath);
  EXPECT_EQ(20, map->imageLayers[0].imageHeight);
}

TEST(TMXMapInfo, ObjectsCarryEveryAttributeAndPropertyWithTheLowerLeftCornerYUp) {
  std::unique_ptr<TMXMapInfo> map = LoadTMXFile(FixturePath("small.tmx"));
  ASSERT_TRUE(map);
  ASSERT_EQ(1u, map->objectGroups.size());
  const TMXObjectGroupInfo& group = map->objectGroups[0];
  EXPECT_EQ("object", group.name);
  ASSERT_EQ(3u, group.objects.size());

  // Copied because operator[] needs a map that is not const.
  PropertyMap door = group.objects[0];
  EXPECT_EQ("door", door["name"]);
  EXPECT_EQ("gate", door["type"]);
  EXPECT_EQ("16", door["x"]);
  EXPECT_EQ("32", door["y"]);  // 80 - (32 + 16)
  EXPECT_EQ("32", door["width"]);
  EXPECT_EQ("TYPE_NPC", door["A_nType"]);
  EXPECT_EQ("3", door["B_nNum"]);
  // Counted before it is read, since operator[] would insert an empty value and hide a missing
  // property.
  ASSERT_EQ(1u, door.count("Value0"));
  EXPECT_EQ("", door["Value0"]);

  // A tile object's y is already its bottom edge.
  PropertyMap tile = group.objects[1];
  EXPECT_EQ("32", tile["y"]);
  EXPECT_EQ("9", tile["gid"]);

  PropertyMap line = group.objects[2];
  EXPECT_EQ("0,0 16,8 32,0", line["points"]);
  // The position is flipped within the map's height of 5 * 16 = 80, but the points stay one
  // string.
  EXPECT_EQ("72", line["y"]);
}

TEST(TMXMapInfo, OldXmlTileFormatAndFractionalPositions) {
  const char* text =
      "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
      "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"><image source=\"../img/t.png\" width=\"16\" "
      "height=\"8\"/></tileset>"
      "<layer name=\"a\" width=\"2\" height=\"1\"><data><tile gid=\"2\"/><tile/></data></layer>"
      "<objectgroup name=\"g\"><object x=\"1.5\" y=\"2.25\" width=\"1\" height=\"1.5\"/></objectgroup>"
      "<group name=\"back\" visible=\"0\" opacity=\"0.5\" offsetx=\"4\">"
      "<layer name=\"b\" width=\"2\" height=\"1\" opacity=\"0.5\"><data encoding=\"csv\">1,1</data></layer>"
      "</group></map>";
  std::unique_ptr<TMXMapInfo> map = ParseTMX(text, "data/titlemap/m.tmx");
  ASSERT_TRUE(map);
  // The ".." is folded away: from data/titlemap it leads up to data.
  EXPECT_EQ("data/img/t.png", map->tilesets[0].imagePath);
  // A tile element without a gid counts as an empty cell.
  EXPECT_EQ((std::vector<uint32_t>{2, 0}), map->layers[0].gids);
  EXPECT_EQ("1.5", map->objectGroups[0].objects[0]["x"]);
  // The map is 8 pixels high, so y is 8 - (2.25 + 1.5) = 4.25, with the fraction kept.
  EXPECT_EQ("4.25", map->objectGroups[0].objects[0]["y"]);
  // A layer inside a group takes the group's visibility, opacity and offset.
  ASSERT_EQ(2u, map->layers.size());
  EXPECT_FALSE(map->layers[1].visible);
  // Opacities multiply: 0.5 of the group times 0.5 of the layer.
  EXPECT_FLOAT_EQ(0.25f, map->layers[1].opacity);
  EXPECT_FLOAT_EQ(4, map->layers[1].offsetX);
  // Object groups and layers share one running order, so the group that comes first in the text
  // has the lower number.
  EXPECT_LT(map->objectGroups[0].order, map->layers[1].order);
}

// Each broken variant of the fixture gives null and exactly one log line.
TEST(TMXMapInfo, MalformedOrTruncatedMapsGiveNullAndOneLogLine) {
  const std::string good = testsupport::ReadFile(FixturePath("small.tmx"));
  // Changes the first match only. If the text is not found the test fails, as otherwise the case
  // would quietly parse the undamaged map.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    size_t at = s.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // 22 is the length of the marker with its line break, so this is the first character of the
  // first cell.
  size_t csvStart = good.find("<data encoding=\"csv\">\n") + 22;
  size_t zlibStart = good.find("compression=\"zlib\">\n") + 23;
  std::string corruptZlib = good;
  // Swaps one base64 letter for another, so the text still decodes and the damage shows up in the
  // compressed data.
  corruptZlib[zlibStart + 10] = corruptZlib[zlibStart + 10] == 'A' ? 'B' : 'A';
  // The csv cases rely on the first cell being one digit: dropping two characters removes it and
  // its comma. The layer widened to 9 claims 9 * 5 = 45 cells where the data has 40.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"not a map", "<tileset/>"},
      {"csv one cell short", good.substr(0, csvStart) + good.substr(csvStart + 2)},
      {"csv one cell long", good.substr(0, csvStart) + "0," + good.substr(csvStart)},
      {"csv not a number", good.substr(0, csvStart) + "x" + good.substr(csvStart + 1)},
      {"zlib corrupted", corruptZlib},
      {"base64 garbage", replaced("compression=\"zlib\">", "compression=\"zlib\">!!")},
      {"unknown compression", replaced("compression=\"zlib\"", "compression=\"zstd\"")},
      {"raw base64 too short", replaced("compression=\"gzip\"", "")},
      {"layer bigger than data", replaced("name=\"layer1\" width=\"8\"", "name=\"layer1\" width=\"9\"")},
      {"isometric", replaced("orthogonal", "isometric")},
      {"infinite", replaced("infinite=\"0\"", "infinite=\"1\"")},
      {"missing tsx", replaced("tiles.tsx", "none.tsx")},
      {"bad number", replaced("tilewidth=\"16\"", "tilewidth=\"sixteen\"")},
      {"mismatched tags", replaced("<data encoding=\"csv\">", "<nodata encoding=\"csv\">")},
  };
  for (const Case& c : cases) {
    // A new capture per case, so the count covers that case's lines alone.
    engine::log::Capture cap;
    EXPECT_EQ(nullptr, ParseTMX(c.text, FixturePath("small.tmx"))) << c.what;
    EXPECT_EQ(1u, cap.Lines().size()) << c.what;
  }
  engine::log::Capture cap;
  EXPECT_EQ(nullptr, LoadTMXFile(FixturePath("missing.tmx")));
  EXPECT_EQ(1u, cap.Lines().size());
}
