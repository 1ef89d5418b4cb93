#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CMapEngineTestMap.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/World/CMapEngine.h"
#include "WorldProbes.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

using maptest::S;
using maptest::TestMap;

class CMapEngineTest : public maptest::MapFixture {
 protected:
  // A plain picture of that size under data/titlemap/.
  std::string Picture(const std::string& name, int w, int h) {
    testsupport::WriteFile(package.file("data/titlemap/.folder"), "");
    engine::Image image(w, h);
    for (size_t i = 3; i < image.pixels().size(); i += 4) image.pixels()[i] = 255;
    EXPECT_TRUE(image.saveToPNG(package.file("data/titlemap/" + name)));
    return name;
  }
  // The picture sprites the map engine put into the map node (its tile layers excluded).
  std::vector<engine::Sprite*> MapPictures() const {
    std::vector<engine::Sprite*> out;
    for (engine::Node* child : maps()->m_pTiledMap->getChildren()) {
      if (dynamic_cast<engine::tilemap::TMXLayer*>(child)) continue;
      if (auto* s = dynamic_cast<engine::Sprite*>(child)) out.push_back(s);
    }
    return out;
  }
  int MapNodesOnLayer() const {
    int n = 0;
    for (engine::Node* child : battle->getChildren()) n += child->getTag() == BattleLayer::kMapTag ? 1 : 0;
    return n;
  }
};

TEST_F(CMapEngineTest, LoadsTheMapOntoTheBattleLayer) {
  TestMap map(7, 5);
  map.set("Tile Layer 1", 0, 4, {0, 0});
  factory()->setB2awake(false);
  engine::log::Capture cap;
  ASSERT_EQ(1, Load("first", map));
  EXPECT_TRUE(cap.Has("Load Map data/titlemap/first.tmx Success!"));
  EXPECT_EQ(S("first.tmx"), maps()->m_strMapFileName);
  ASSERT_TRUE(maps()->m_pTiledMap);
  EXPECT_EQ(battle, maps()->m_pTiledMap->getParent());
  EXPECT_EQ(int(BattleLayer::kMapTag), maps()->m_pTiledMap->getTag());
  EXPECT_EQ(int(BattleLayer::kMapZOrder), maps()->m_pTiledMap->getZOrder());
  EXPECT_EQ(7, maps()->m_nMapWidth);
  EXPECT_EQ(5, maps()->m_nMapHeight);
  EXPECT_EQ(engine::Size(64, 64), maps()->m_TileSize);
  EXPECT_TRUE(factory()->isB2awake());

  // The next map replaces it under the same tag.
  engine::tilemap::TMXTiledMap* first = maps()->m_pTiledMap;
  ASSERT_EQ(1, Load("second", TestMap(3, 2)));
  EXPECT_NE(first, maps()->m_pTiledMap);
  EXPECT_EQ(1, MapNodesOnLayer());
  EXPECT_EQ(3, maps()->m_nMapWidth);
}

// The hero is kept across maps and waits at the map's centre until its start line fires.
TEST_F(CMapEngineTest, TheHeroWaitsAtTheMapCentre) {
  CSPCEngine* heroes = CSPCEngine::Instance();
  worldtest::ProbeSprite* hero = worldtest::MakeProbe(TYPE_SPC, JOB_SPC);
  heroes->m_pSpc = hero;
  TestMap map(9, 5);
  map.set("Tile Layer 1", 2, 3, {1, 0});
  const bool loaded = Load("centre", map) == 1;
  heroes->m_pSpc = nullptr;  // the factory deletes the probe with the world
  ASSERT_TRUE(loaded);
  EXPECT_FLOAT_EQ(32.0f * 9, hero->m_vPos.x);  // half a tile times the width in tiles
  EXPECT_FLOAT_EQ(32.0f * 5, hero->m_vPos.y);
}

TEST_F(CMapEngineTest, FailedLoadsAndQueriesWithoutAMap) {
  TestMap map(4, 3);
  map.set("Tile Layer 1", 1, 1, {0, 0});
  map.set("obstruct1", 1, 1, {8, 0});
  // Before any map: every query answers as for a missing layer.
  auto queriesAnswerNoLayer = [&] {
    EXPECT_EQ(0, maps()->isPointInObstructTile(96, 96, 1));
    EXPECT_EQ(0, maps()->isPointInObstructTile(-1000, -1000, 1));
    EXPECT_EQ(0, maps()->isPointInObstructTile_Mask(96, 96, 0x1FF));
    EXPECT_EQ(0, maps()->isPointInObstructTile_Mask(-1000, 5, 0));
    EXPECT_EQ(nullptr, maps()->getTileSpriteOfPointInTitleLayer(96, 96, S("Tile Layer 1")));
    EXPECT_EQ(0, maps()->getAllTileNumVisiable(S("Tile Layer 1"), true));
    maps()->setTileVisiableOfPointIn(96, 96, S("Tile Layer 1"), false);
    maps()->setAllTileVisiable(S("Tile Layer 1"), false);
    EXPECT_EQ(0, obstruct()->isnext_intitlewall(96, 96));
  };
  queriesAnswerNoLayer();
  int column = 7, row = 7;
  maps()->getTileMapGridPos_FromMapPos(100, 100, column, row);  // no tile size: no division
  EXPECT_EQ(0, column);

  ASSERT_EQ(1, Load("good", map));
  engine::tilemap::TMXTiledMap* good = maps()->m_pTiledMap;
  EXPECT_EQ(1, maps()->isPointInObstructTile(96, 96, 1));

  // A missing map: 0, no map held, the old node stays on the layer until a load works.
  engine::log::Capture cap;
  EXPECT_EQ(0, maps()->on_change_map(S("missing")));
  EXPECT_EQ(nullptr, maps()->m_pTiledMap);
  EXPECT_EQ(S("missing.tmx"), maps()->m_strMapFileName);
  EXPECT_EQ(good, battle->getChildByTag(BattleLayer::kMapTag));
  EXPECT_FALSE(cap.Has("Load Map data/titlemap/missing.tmx Success!"));
  queriesAnswerNoLayer();

  // Without a battle layer only the name changes.
  battle->release();
  battle = nullptr;
  engine::AutoreleasePool::getInstance()->clear();
  ASSERT_EQ(nullptr, BattleLayer::sme);
  EXPECT_EQ(0, Load("good", map));
  EXPECT_EQ(S("good.tmx"), maps()->m_strMapFileName);
  EXPECT_EQ(nullptr, maps()->m_pTiledMap);
}

TEST_F(CMapEngineTest, BackgroundIsScaledToTheMapHeight) {
  struct Case {
    const char* what;
    int pictureHeight;  // 0: no "bottonlayer"; -1: its picture is missing
    float scale;
  } cases[] = {
      {"as tall as the map", 256, 1.0f}, {"half as tall", 128, 2.0f},  {"twice as tall", 512, 0.5f},
      {"no background layer", 0, 0},     {"a missing picture", -1, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMap map(3, 4);  // 256 pixels high
    if (c.pictureHeight > 0) {
      map.imageLayers.push_back(
          {"bottonlayer", Picture("back" + std::to_string(n) + ".png", 8, c.pictureHeight)});
    } else if (c.pictureHeight < 0) {
      map.imageLayers.push_back({"bottonlayer", "nothing.png"});
    }
    ASSERT_EQ(1, Load("back" + std::to_string(n++), map));
    engine::Sprite* back = maps()->m_pBackground;
    if (c.scale == 0) {
      EXPECT_EQ(nullptr, back);
      continue;
    }
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(battle, back->getParent());
    EXPECT_EQ(int(BattleLayer::kBackgroundZOrder), back->getZOrder());
    EXPECT_EQ(engine::Vec2(0.5f, 0.5f), back->getAnchorPoint());
    EXPECT_FLOAT_EQ(c.scale, back->getScaleX());
    EXPECT_FLOAT_EQ(c.scale, back->getScaleY());
  }
  int backgrounds = 0;
  for (engine::Node* child : battle->getChildren()) backgrounds += child->getZOrder() == 0 ? 1 : 0;
  EXPECT_EQ(0, backgrounds);  // the last maps had none, so the earlier ones are gone too
}

TEST_F(CMapEngineTest, PictureAndTileLayersBelowTheMapHeightAreOrdered) {
  TestMap map(2, 10);
  map.imageLayers.push_back({"imagelayer9", Picture("nine.png", 4, 4)});
  map.imageLayers.push_back({"imagelayer10", Picture("ten.png", 4, 4)});
  map.set("layer9", 0, 0, {6, 0});   // file order 2
  map.set("layer10", 0, 0, {6, 0});  // file order 3
  map.set("layer1", 0, 0, {6, 0});
  map.set("layer1", 1, 5, {6, 0});
  map.set("layer3", 1, 1, {6, 0});
  map.hidden["layer3"] = true;
  ASSERT_EQ(1, Load("ten", map));
  engine::tilemap::TMXTiledMap* node = maps()->m_pTiledMap;
  EXPECT_EQ(9, node->layerNamed("layer9")->getZOrder());
  EXPECT_EQ(3, node->layerNamed("layer10")->getZOrder());
  EXPECT_EQ(1, node->layerNamed("layer1")->getZOrder());

  const std::vector<engine::Sprite*> pictures = MapPictures();
  ASSERT_EQ(1u, pictures.size());  // imagelayer10 lies beyond the height in tiles
  EXPECT_EQ(9, pictures[0]->getZOrder());
  EXPECT_EQ(engine::Vec2(0, 0), pictures[0]->getAnchorPoint());
  EXPECT_EQ(engine::Vec2(0, 0), pictures[0]->getPosition());
  EXPECT_EQ("data/titlemap/nine.png", pictures[0]->getTexture()->getPath());

  // Every tile of "layer1" hidden, every tile of "layer3" shown.
  EXPECT_EQ(0, maps()->getAllTileNumVisiable(S("layer1"), true));
  EXPECT_EQ(2, maps()->getAllTileNumVisiable(S("layer1"), false));
  EXPECT_EQ(1, maps()->getAllTileNumVisiable(S("layer3"), true));
}

TEST_F(CMapEngineTest, ObjectGroupsBecomeSpawnLinesInTheirOrder) {
  TestMap map(4, 3);
  map.set("Tile Layer 1", 2, 1, {1, 0});
  auto group = [](const std::string& name, const std::string& label) {
    return " <objectgroup name=\"" + name +
           "\">\n  <object x=\"0\" y=\"0\" width=\"64\" height=\"64\">\n   <properties>\n" +
           "    <property name=\"A_ObjectName\" value=\"" + label +
           "\"/>\n    <property name=\"A_bBornTypeSet\" value=\"0\"/>\n" +
           "   </properties>\n  </object>\n </objectgroup>\n";
  };
  map.extra = group("objectOgreHard", "hard") + group("decor", "decor") + group("object", "plain") +
              group("objectnpc", "npc");
  ASSERT_EQ(1, Load("objects", map));
  std::vector<std::string> order;
  for (int i = 0; i < lines()->getLineCount(); ++i) {
    const CLineData* line = lines()->getLine(i);
    order.push_back(line->A_nType == TYPE_SPC ? "scan" : line->A_ObjectName.c_str());
  }
  EXPECT_EQ((std::vector<std::string>{"npc", "plain", "hard", "scan"}), order);

  // A new map starts from no lines.
  ASSERT_EQ(1, Load("empty", TestMap(2, 2)));
  EXPECT_EQ(0, lines()->getLineCount());
}

TEST_F(CMapEngineTest, CellQueries) {
  TestMap map(5, 4);  // 320 x 256 pixels
  map.set("obstruct1", 0, 3, {8, 0});
  map.set("obstruct3", 2, 1, {8, 0});
  map.set("obstruct1", 2, 1, {8, 0});
  map.set("Tile Layer 1", 4, 0, {0, 0});
  ASSERT_EQ(1, Load("cells", map));
  struct Case {
    float x, y;
    int n;  // obstruction layer
    int answer;
  } cases[] = {
      {32, 0, 1, -1},      // the bottom edge is outside
      {320, 32, 1, -1},    // so is the right edge
      {-10, 5, 1, 1},      // truncation toward zero: column 0 of the bottom row
      {-70, 5, 1, -1},     // more than a tile left of it: column -1
      {10, 330, 1, -1},    // more than a tile above the map: row -1
      {10, 300, 1, 0},     // less than a tile above still counts as row 0
      {150, 150, 1, 1},    // cell (2, 1)
      {150, 150, 2, 0},    // no such layer
      {-500, -500, 2, 0},  // a missing layer answers 0 even outside
      {150, 150, 0, 0},    // layer numbers run 1 .. 9
      {150, 150, 10, 0},   //
      {100, 100, 1, 0},    // an empty cell
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.answer, maps()->isPointInObstructTile(c.x, c.y, c.n))
        << c.x << "," << c.y << " layer " << c.n;

  EXPECT_EQ(0, maps()->isPointInObstructTile_Mask(150, 150, 0));
  EXPECT_EQ(-1, maps()->isPointInObstructTile_Mask(-70, 5, 0));
  EXPECT_EQ(1, maps()->isPointInObstructTile_Mask(150, 150, 1 << 2));  // layer 3
  EXPECT_EQ(0, maps()->isPointInObstructTile_Mask(10, 10, 1 << 2));
  EXPECT_EQ(1, maps()->isPointInObstructTile_Mask(10, 10, 0x1FF));
  EXPECT_EQ(0, maps()->isPointInObstructImage(10, 10));

  int column = 0, row = 0;
  maps()->getTileMapGridPos_FromMapPos(-10, 300, column, row);
  EXPECT_EQ(0, column);  // -0.16 truncated toward zero
  EXPECT_EQ(0, row);     // 4 - 300 / 64 = -0.69
  maps()->getTileMapGridPos_FromMapPos(-70, 330, column, row);
  EXPECT_EQ(-1, column);
  EXPECT_EQ(-1, row);
  maps()->getTileMapGridPos_FromMapPos(200, 100, column, row);
  EXPECT_EQ(3, column);
  EXPECT_EQ(2, row);  // 4 - 1.56
  float x = 0, y = 0;
  maps()->getTileMapMapPos_FromGridPos(3, 2, x, y);
  EXPECT_EQ(192, x);
  EXPECT_EQ(128, y);  // the cell's top-left corner, y up

  const S solid("Tile Layer 1");
  engine::Sprite* tile = maps()->getTileSpriteOfPointInTitleLayer(300, 220, solid);
  ASSERT_TRUE(tile);
  EXPECT_EQ(nullptr, maps()->getTileSpriteOfPointInTitleLayer(10, 10, solid));        // empty
  EXPECT_EQ(nullptr, maps()->getTileSpriteOfPointInTitleLayer(330, 220, solid));      // outside
  EXPECT_EQ(nullptr, maps()->getTileSpriteOfPointInTitleLayer(300, 220, S("none")));  // no layer
  maps()->setTileVisiableOfPointIn(300, 220, solid, false);
  EXPECT_FALSE(tile->isVisible());
  EXPECT_EQ(1, maps()->getAllTileNumVisiable(solid, false));
  maps()->setAllTileVisiable(solid, true);
  EXPECT_EQ(1, maps()->getAllTileNumVisiable(solid, true));
  EXPECT_EQ(0, maps()->getAllTileNumVisiable(S("none"), true));
}

// Our own stage as it ships: the marker lines, the background and an obstruction layer.
TEST_F(CMapEngineTest, TheShippedStageLoads) {
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  ASSERT_EQ(1, maps()->on_change_map(S("stage1")));
  EXPECT_EQ(60, maps()->m_nMapWidth);
  EXPECT_EQ(12, maps()->m_nMapHeight);
  ASSERT_TRUE(maps()->m_pBackground);
  EXPECT_FLOAT_EQ(1.0f, maps()->m_pBackground->getScaleY());  // 768 pixels, as tall as the map
  EXPECT_TRUE(obstruct()->getLayer(1));

  CSpriteObjectLines::LineArray& heroes = lines()->getJobLineData(TYPE_SPC, JOB_NONE);
  ASSERT_EQ(1, heroes.count());
  EXPECT_EQ(192, heroes[0]->x);  // column 3, row 9 of 12
  EXPECT_EQ(128, heroes[0]->y);
  EXPECT_EQ(1, lines()->getJobLineData(TYPE_TRANS, JOB_TRANSFER_PASS).count());
  EXPECT_EQ(7, lines()->getJobLineData(TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC).count());
  EXPECT_EQ(1, lines()->getJobLineData(TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY).count());
  EXPECT_EQ(2, lines()->getJobLineData(TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICK).count());
  EXPECT_EQ(1, lines()->getJobLineData(TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK).count());
  EXPECT_EQ(3, lines()->getJobLineData(TYPE_OGRE, 70).count() +
                   lines()->getJobLineData(TYPE_OGRE, 71).count() +
                   lines()->getJobLineData(TYPE_OGRE, 72).count());
  EXPECT_EQ(2, lines()->getAllSpriteAmountInAllLineData(TYPE_OGRE, JOB_SCENE_SCORESTAR));
  // The hero stands on the sea floor: a wall one cell below its start.
  EXPECT_EQ(1, obstruct()->isnext_intitlewall(224, 160 - 64));
}

// The editor's own renderer opens our stage, as a stage maker would in Tiled.
TEST(CMapEngineAsset, TiledOpensTheShippedStage) {
  const char* tool = "/usr/bin/tmxrasterizer";
  if (access(tool, X_OK) != 0) GTEST_SKIP() << "tmxrasterizer is not installed";
  testsupport::TempDir dir;
  const std::string command = std::string("QT_QPA_PLATFORM=offscreen ") + tool + " --no-smoothing '" +
                              testsupport::SourcePath("assets/data/titlemap/stage1.tmx") + "' '" +
                              dir.file("stage1.png") + "' >/dev/null 2>&1";
  ASSERT_EQ(0, std::system(command.c_str()));
  engine::Image picture;
  ASSERT_TRUE(picture.initWithImageFile(dir.file("stage1.png")));
  EXPECT_EQ(60 * 64, picture.getWidth());
  EXPECT_EQ(12 * 64, picture.getHeight());
}

}  // namespace
