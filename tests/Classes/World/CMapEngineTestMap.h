#pragma once
// Stage maps written by the tests as Tiled saves them (csv layers), over the game's own tile set
// picture, and a fixture that loads them the way a stage does: a package folder, the physics world,
// the battle host layer and the marker templates.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace maptest {

typedef gm::TStringBase<char> S;

// A cell of the tile set (column, row); {-1, -1} is an empty map cell.
struct TileCell {
  int column = -1;
  int row = -1;
};
const int kSetColumns = 9;  // the game's tile set: 9 x 8 cells of 64 pixels

inline unsigned Gid(TileCell c) {
  return c.column < 0 ? 0u : unsigned(1 + c.row * kSetColumns + c.column);
}

struct TestMap {
  TestMap(int w, int h) : width(w), height(h) {}
  // The grid of a tile layer, made on first use; cells (column, row) of the map.
  std::vector<std::vector<TileCell>>& layer(const std::string& name) {
    auto it = layers.find(name);
    if (it == layers.end()) {
      order.push_back(name);
      it = layers
               .emplace(name, std::vector<std::vector<TileCell>>(size_t(height),
                                                                 std::vector<TileCell>(size_t(width))))
               .first;
    }
    return it->second;
  }
  void set(const std::string& name, int column, int row, TileCell cell) {
    layer(name)[size_t(row)][size_t(column)] = cell;
  }
  std::string text() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(width) + "\" height=\"" + std::to_string(height) +
        "\" tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n <tileset firstgid=\"1\" "
        "name=\"stage_tiles\" "
        "tilewidth=\"64\" tileheight=\"64\" tilecount=\"72\" columns=\"9\">\n  <image source=\"" +
        testsupport::SourcePath("assets/data/titlemap/stage_tiles.png") +
        "\" width=\"576\" height=\"512\"/>\n </tileset>\n";
    for (const auto& image : imageLayers)
      out += " <imagelayer name=\"" + image.first + "\">\n  <image source=\"" + image.second +
             "\"/>\n </imagelayer>\n";
    for (const std::string& name : order) {
      out += " <layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
             std::to_string(height) + "\"" + (hidden.count(name) ? " visible=\"0\"" : "") +
             ">\n  <data encoding=\"csv\">\n";
      const auto& grid = layers.at(name);
      for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
          out += std::to_string(Gid(grid[size_t(row)][size_t(column)]));
          if (row < height - 1 || column < width - 1) out += ",";
        }
        out += "\n";
      }
      out += "</data>\n </layer>\n";
    }
    out += extra;
    return out + "</map>\n";
  }

  int width;
  int height;
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::vector<TileCell>>> layers;
  std::map<std::string, bool> hidden;
  std::vector<std::pair<std::string, std::string>> imageLayers;  // name, picture file
  std::string extra;                                             // object groups, as text
};

// The templates the tile scan looks up by English name; each record name differs from its display
// name so a test sees which one a line keeps.
inline void AddMarkerTemplates() {
  const char* english[] = {"Kip Ruun", "PassTransfer", "Mystery",    "Brick",      "StaticCoin",  "Ememy0",
                           "Ememy1",   "Ememy2",       "BOSS.Amola", "BOSS.Bingo", "BrickSonCoin"};
  int id = 100;
  for (const char* name : english) {
    CTemplateOgre* t = CDataStatic::sOgreGather.findOrAdd(id++);
    t->mName_En = name;
    t->m_szName = S("rec_") + name;
    t->mName = S("shown_") + name;
  }
}

class MapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(package.path());
    factory()->destroy();
    factory()->init();
    AddMarkerTemplates();
    battle = BattleLayer::create();
    ASSERT_TRUE(battle);
    battle->retain();
  }
  void TearDown() override {
    CSpriteObjectLines::Instance()->destroyLines();
    CTileMapObstructLayerManager::Instance()->clear();
    CMapEngine::Instance()->reset();
    if (battle) battle->release();
    factory()->destroy();
    CDataStatic::sOgreGather.clear();
    engine::AutoreleasePool::getInstance()->clear();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->reset();
  }
  static CFactory* factory() { return CFactory::Instance(); }
  static CMapEngine* maps() { return CMapEngine::Instance(); }
  static CTileMapObstructLayerManager* obstruct() { return CTileMapObstructLayerManager::Instance(); }
  static CSpriteObjectLines* lines() { return CSpriteObjectLines::Instance(); }

  // Writes the map as data/titlemap/<name>.tmx and loads it as a stage would.
  int Load(const std::string& name, const TestMap& map) {
    testsupport::WriteFile(package.file("data/titlemap/" + name + ".tmx"), map.text());
    return maps()->on_change_map(S(name.c_str()));
  }
  // The centre of cell (column, row) in map pixels, y up.
  static std::pair<float, float> Centre(const TestMap& map, int column, int row) {
    return {column * 64.0f + 32.0f, (map.height - row) * 64.0f - 32.0f};
  }

  testsupport::TempDir package;
  BattleLayer* battle = nullptr;
};

}  // namespace maptest
