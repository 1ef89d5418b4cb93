#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CMapEngineTestMap.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

using maptest::S;
using maptest::TestMap;
using maptest::TileCell;

const char* const kSolid = "Tile Layer 1";

class CTileMapObstructTest : public maptest::MapFixture {
 protected:
  // Every line of both lists, repeating first.
  std::vector<CLineData*> AllLines() const {
    std::vector<CLineData*> out;
    for (int i = 0; i < lines()->getLineCount(); ++i) out.push_back(lines()->getLine(i));
    for (int i = 0; i < lines()->getOneShotLineCount(); ++i) out.push_back(lines()->getOneShotLine(i));
    return out;
  }
  engine::Sprite* Tile(const TestMap& map, int column, int row) {
    auto c = Centre(map, column, row);
    return maps()->getTileSpriteOfPointInTitleLayer(c.first, c.second, S(kSolid));
  }
  int Wall(const TestMap& map, int column, int row) {
    auto c = Centre(map, column, row);
    return obstruct()->isnext_intitlewall(c.first, c.second);
  }
};

// The worked case: 12 rows of 64 pixels, the hero tile in column 3, row 9.
TEST_F(CTileMapObstructTest, HeroStartInColumn3Row9) {
  TestMap map(8, 12);
  map.set(kSolid, 3, 9, {1, 0});
  ASSERT_EQ(1, Load("hero", map));

  ASSERT_EQ(1, lines()->getLineCount());
  EXPECT_EQ(0, lines()->getOneShotLineCount());
  const CLineData* line = lines()->getLine(0);
  EXPECT_EQ(192, line->x);  // column 3 x 64
  EXPECT_EQ(128, line->y);  // (12 - 9) x 64, lowered one cell to the bottom edge
  EXPECT_EQ(TYPE_SPC, line->A_nType);
  EXPECT_EQ(JOB_NONE, line->A_nJob);
  // The record name, which the engine centre looks the template up by, not the display name.
  EXPECT_EQ(S("rec_Kip Ruun"), line->A_TemplateName);
  EXPECT_EQ(10, line->B_nEndTime);
  EXPECT_EQ(1000000, line->B_nTimeStep);
  EXPECT_EQ(1, line->B_nNum);
  EXPECT_EQ(0, line->B_nStartTime);
  EXPECT_EQ(CLineData::BORN_TYPE_REPEAT, line->nBornType);
  EXPECT_EQ(S("#"), line->Route);
  EXPECT_EQ(0, line->width);
  EXPECT_EQ(0, line->height);
  EXPECT_EQ(nullptr, line->pTileSprite);
  EXPECT_FLOAT_EQ(192.0f, line->rect.x);

  // The sprite is born 32 pixels right of and above the line's corner: (224, 160), the centre of
  // the hero's cell.
  const float bornX = line->x + 32.0f, bornY = line->y + 32.0f;
  EXPECT_EQ(std::make_pair(224.0f, 160.0f), std::make_pair(bornX, bornY));
  EXPECT_EQ(Centre(map, 3, 9), std::make_pair(bornX, bornY));
  EXPECT_FALSE(Tile(map, 3, 9)->isVisible());
}

// Each marker in its own column of row 2 of a 4-row map; the scan goes column by column.
TEST_F(CTileMapObstructTest, MarkerTilesMakeTheirLinesAndHideOrStay) {
  struct Marker {
    TileCell cell;
    bool visibleAfter;
    int kind, job;
    const char* record;  // "" for no line
    int endTime, step;
    bool keepsTile;
  } markers[] = {
      {{1, 0}, false, TYPE_SPC, JOB_NONE, "rec_Kip Ruun", 10, 1000000, false},
      {{2, 0},
       false,
       TYPE_NPC,
       JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC,
       "rec_StaticCoin",
       1000000,
       1,
       false},
      {{3, 0}, true, TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, "rec_Mystery", 10, 1000000, true},
      {{4, 0}, true, TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICK, "rec_Brick", 10, 1000000, true},
      {{5, 0}, true, TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK, "#", 10, 1000000, true},
      {{0, 1}, false, TYPE_OGRE, 70, "rec_Ememy0", 10, 1000000, true},
      {{1, 1}, false, TYPE_OGRE, 71, "rec_Ememy1", 10, 1000000, true},
      {{2, 1}, false, TYPE_OGRE, 72, "", 0, 0, false},  // its template is missing
      {{0, 2}, false, TYPE_OGRE, 80, "rec_BOSS.Amola", 10, 1000000, true},
      {{1, 2}, false, TYPE_OGRE, 81, "rec_BOSS.Bingo", 10, 1000000, true},
      {{8, 4}, true, TYPE_TRANS, JOB_TRANSFER_PASS, "rec_PassTransfer", 10, 1000000, false},
      {{0, 0}, true, 0, 0, "", 0, 0, false},  // a plain block
      {{6, 0}, true, 0, 0, "", 0, 0, false},  // a cell without meaning
  };
  const int n = int(sizeof markers / sizeof markers[0]);
  CDataStatic::sOgreGather.findByNameEn(S("Ememy2"))->mName_En = "Ememy2-renamed";
  TestMap map(n, 4);
  for (int i = 0; i < n; ++i) map.set(kSolid, i, 2, markers[i].cell);
  ASSERT_EQ(1, Load("markers", map));

  const std::vector<CLineData*> all = AllLines();
  size_t next = 0;
  for (int i = 0; i < n; ++i) {
    const Marker& m = markers[i];
    SCOPED_TRACE("tile-set cell " + std::to_string(m.cell.column) + "," + std::to_string(m.cell.row));
    engine::Sprite* tile = Tile(map, i, 2);
    ASSERT_TRUE(tile);
    EXPECT_EQ(m.visibleAfter, tile->isVisible());
    if (!*m.record) continue;
    ASSERT_LT(next, all.size());
    const CLineData* line = all[next++];
    EXPECT_EQ(i * 64, line->x);
    EXPECT_EQ(64, line->y);  // row 2 of 4: its bottom edge
    EXPECT_EQ(m.kind, line->A_nType);
    EXPECT_EQ(m.job, line->A_nJob);
    EXPECT_EQ(S(m.record), line->A_TemplateName);
    EXPECT_EQ(m.endTime, line->B_nEndTime);
    EXPECT_EQ(m.step, line->B_nTimeStep);
    EXPECT_EQ(m.keepsTile ? tile : nullptr, line->pTileSprite);
  }
  EXPECT_EQ(next, all.size());
  EXPECT_EQ(0, lines()->getOneShotLineCount());
}

TEST_F(CTileMapObstructTest, TwoHeroTilesMakeTwoLines) {
  TestMap map(6, 4);
  map.set(kSolid, 4, 1, {1, 0});
  map.set(kSolid, 1, 2, {1, 0});
  ASSERT_EQ(1, Load("twoheroes", map));
  CSpriteObjectLines::LineArray& heroes = lines()->getJobLineData(TYPE_SPC, JOB_NONE);
  ASSERT_EQ(2, heroes.count());
  EXPECT_EQ(64, heroes[0]->x);  // column 1 comes first
  EXPECT_EQ(256, heroes[1]->x);
}

// The 23 wall cells, 22 of them with a ground box, and cells that are neither.
TEST_F(CTileMapObstructTest, WallTestAndGroundBoxesPerCell) {
  const TileCell walls[] = {{0, 0}, {3, 0}, {4, 0}, {4, 3}, {5, 3}, {6, 3}, {4, 4}, {5, 4},
                            {6, 4}, {0, 5}, {1, 5}, {2, 5}, {4, 5}, {5, 5}, {6, 5}, {0, 6},
                            {1, 6}, {2, 6}, {0, 7}, {1, 7}, {2, 7}, {4, 7}, {6, 7}};
  const TileCell others[] = {{1, 0}, {2, 0}, {5, 0}, {6, 0}, {8, 0}, {3, 1}, {0, 1}, {8, 4}, {3, 5}, {5, 7}};
  const int nw = int(sizeof walls / sizeof walls[0]), no = int(sizeof others / sizeof others[0]);
  ASSERT_EQ(23, nw);
  TestMap map(nw + no + 2, 5);
  for (int i = 0; i < nw; ++i) map.set(kSolid, i, 3, walls[i]);
  for (int i = 0; i < no; ++i) map.set(kSolid, nw + i, 3, others[i]);
  map.set(kSolid, nw + no, 3, {0, 0});
  map.set(kSolid, nw + no + 1, 3, {0, 0});
  ASSERT_EQ(1, Load("walls", map));

  for (int i = 0; i < nw; ++i) EXPECT_EQ(1, Wall(map, i, 3)) << "wall " << i;
  for (int i = 0; i < no; ++i) EXPECT_EQ(0, Wall(map, nw + i, 3)) << "other " << i;
  EXPECT_EQ(0, Wall(map, 0, 2));                            // an empty cell
  EXPECT_EQ(0, obstruct()->isnext_intitlewall(-100, 100));  // outside
  // A hidden wall stops nobody.
  Tile(map, nw + no, 3)->setVisible(false);
  EXPECT_EQ(0, Wall(map, nw + no, 3));

  // Ground body first, then the borders; neither carries a sprite.
  const gm::TArray<b2Body*>& bodies = obstruct()->getGroundBodies();
  ASSERT_EQ(2, bodies.count());
  b2Body* ground = bodies[0];
  EXPECT_EQ(b2_staticBody, ground->GetType());
  EXPECT_EQ(0u, ground->GetUserData().pointer);
  int boxes = 0;
  for (b2Fixture* f = ground->GetFixtureList(); f; f = f->GetNext()) ++boxes;
  EXPECT_EQ(22 + 2, boxes);  // every wall but the breakable brick, and the two plain blocks

  // Each boxed tile points at a box that fills its cell, one metre to a cell.
  for (int column = 0; column < map.width; ++column) {
    engine::Sprite* tile = Tile(map, column, 3);
    SCOPED_TRACE("column " + std::to_string(column));
    const bool boxed =
        column < nw ? !(walls[column].column == 4 && walls[column].row == 0) : column >= nw + no;
    auto* fixture = static_cast<b2Fixture*>(tile->getUserData());
    if (!boxed) {
      EXPECT_EQ(nullptr, fixture);
      continue;
    }
    ASSERT_NE(nullptr, fixture);
    EXPECT_EQ(ground, fixture->GetBody());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ground), fixture->GetUserData().pointer);
    const b2AABB box = fixture->GetAABB(0);
    const float r = b2_polygonRadius;
    EXPECT_NEAR(column, box.lowerBound.x + r, 1e-4);
    EXPECT_NEAR(column + 1, box.upperBound.x - r, 1e-4);
    EXPECT_NEAR(1, box.lowerBound.y + r, 1e-4);  // row 3 of 5 spans 1 .. 2 m
    EXPECT_NEAR(2, box.upperBound.y - r, 1e-4);
    EXPECT_FLOAT_EQ(10.0f, fixture->GetDensity());
    EXPECT_FLOAT_EQ(0.0f, fixture->GetFriction());
    EXPECT_FLOAT_EQ(0.0f, fixture->GetRestitution());
    EXPECT_EQ(0x0001, fixture->GetFilterData().categoryBits);
    EXPECT_EQ(0x000C, fixture->GetFilterData().maskBits);
    EXPECT_EQ(1, fixture->GetFilterData().groupIndex);
  }
  EXPECT_TRUE(factory()->isB2awake());
}

TEST_F(CTileMapObstructTest, BordersSpanEveryEdge) {
  TestMap map(10, 6);  // 640 x 384 pixels: 10 x 6 metres
  ASSERT_EQ(1, Load("borders", map));
  const gm::TArray<b2Body*>& bodies = obstruct()->getGroundBodies();
  ASSERT_EQ(1, bodies.count());  // no solid layer: no ground body, the borders all the same
  EXPECT_TRUE(factory()->isB2awake());
  EXPECT_EQ(0, lines()->getLineCount());
  struct Edge {
    float lx, ly, ux, uy;
  } expected[] = {
      {-40, 0, 40, 0},    // bottom: half-width 640 / 16 = 40 m around (0, 0)
      {-40, 6, 40, 6},    // top
      {0, -24, 0, 24},    // left: half-height 384 / 16 = 24 m
      {10, -24, 10, 24},  // right
  };
  std::vector<b2AABB> got;
  for (b2Fixture* f = bodies[0]->GetFixtureList(); f; f = f->GetNext())
    got.insert(got.begin(), f->GetAABB(0));
  ASSERT_EQ(4u, got.size());
  const float r = b2_polygonRadius;
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(expected[i].lx, got[i].lowerBound.x + r, 1e-3);
    EXPECT_NEAR(expected[i].ly, got[i].lowerBound.y + r, 1e-3);
    EXPECT_NEAR(expected[i].ux, got[i].upperBound.x - r, 1e-3);
    EXPECT_NEAR(expected[i].uy, got[i].upperBound.y - r, 1e-3);
  }
}

// A ball of group 1 lands on a ground box whatever its own mask says.
TEST_F(CTileMapObstructTest, TheGroundHoldsAnyFixtureOfGroupOne) {
  TestMap map(5, 4);
  map.set(kSolid, 2, 3, {1, 5});  // the bottom row: the box spans 0 .. 1 m
  ASSERT_EQ(1, Load("floor", map));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(2.5f, 2.5f);
  b2Body* ball = CFactory::b2world->CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.25f;
  b2FixtureDef fd;
  fd.shape = &circle;
  fd.density = 1.0f;
  fd.filter.categoryBits = 0x0002;
  fd.filter.maskBits = 0x0000;
  fd.filter.groupIndex = 1;
  ball->CreateFixture(&fd);
  for (int i = 0; i < 120; ++i) factory()->update(33.0f);
  EXPECT_NEAR(1.25f, ball->GetPosition().y, 0.05f);  // resting on the box's top at 1 m
}

TEST_F(CTileMapObstructTest, ObstructionLayersAndMaskCodes) {
  TestMap map(4, 3);
  map.set("obstruct1", 1, 1, {8, 0});
  map.set("obstruct9", 2, 1, {8, 0});
  map.set("obstruct10", 2, 1, {8, 0});
  ASSERT_EQ(1, Load("layers", map));
  engine::tilemap::TMXTiledMap* node = maps()->m_pTiledMap;
  EXPECT_EQ(node->layerNamed("obstruct1"), obstruct()->getLayer(1));
  EXPECT_EQ(node->layerNamed("obstruct9"), obstruct()->getLayer(9));
  EXPECT_FALSE(node->layerNamed("obstruct1")->isVisible());
  EXPECT_TRUE(node->layerNamed("obstruct10")->isVisible());  // not an obstruction layer
  EXPECT_EQ(nullptr, obstruct()->getLayer(2));
  EXPECT_EQ(nullptr, obstruct()->getLayer(0));
  EXPECT_EQ(nullptr, obstruct()->getLayer(10));
  EXPECT_EQ(256, obstruct()->getMaskCode(9));
  EXPECT_EQ(1, obstruct()->getMaskCode(1));
  EXPECT_EQ(0, obstruct()->getMaskCode(0));
  EXPECT_EQ(0, obstruct()->getMaskCode(10));
  EXPECT_EQ(2u, obstruct()->getLayers().size());

  EXPECT_EQ(1, obstruct()->isLayerEnable(1));
  EXPECT_EQ(0, obstruct()->isLayerEnable(2));
  obstruct()->setLayerEnable(1, false);
  obstruct()->setLayerEnable(2, true);  // no entry: nothing
  EXPECT_EQ(0, obstruct()->isLayerEnable(1));
  EXPECT_EQ(0, obstruct()->isLayerEnable(2));
  // The tests do not read the flag.
  auto c = Centre(map, 1, 1);
  EXPECT_EQ(1, maps()->isPointInObstructTile(c.first, c.second, 1));

  obstruct()->resetObstructData(nullptr);  // nothing happens
  EXPECT_EQ(2u, obstruct()->getLayers().size());
}

TEST_F(CTileMapObstructTest, ABrickCoinIsQueuedByEnglishName) {
  TestMap map(4, 3);
  ASSERT_EQ(1, Load("coins", map));
  EXPECT_EQ(1, obstruct()->addLineData_barrierbrick_soncoins(100.7f, 50.2f, S("BrickSonCoin")));
  EXPECT_EQ(0, obstruct()->addLineData_barrierbrick_soncoins(0, 0, S("NoSuchCoin")));
  EXPECT_EQ(0, obstruct()->addLineData_barrierbrick_soncoins(0, 0, static_cast<CTemplate*>(nullptr)));
  ASSERT_EQ(1, lines()->getLineCount());
  const CLineData* line = lines()->getLine(0);
  EXPECT_EQ(100, line->x);
  EXPECT_EQ(50, line->y);
  EXPECT_EQ(TYPE_NPC, line->A_nType);
  EXPECT_EQ(JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN, line->A_nJob);
  EXPECT_EQ(S("rec_BrickSonCoin"), line->A_TemplateName);
  EXPECT_EQ(1000000, line->B_nEndTime);
  EXPECT_EQ(1, line->B_nTimeStep);
  EXPECT_EQ(1, line->B_nNum);
}

TEST_F(CTileMapObstructTest, ARebuildReplacesTheGroundAndForgetsOldBoxes) {
  TestMap map(3, 2);
  map.set(kSolid, 0, 1, {0, 0});
  ASSERT_EQ(1, Load("first", map));
  engine::Sprite* oldTile = Tile(map, 0, 1);
  oldTile->retain();
  ASSERT_NE(nullptr, oldTile->getUserData());
  const int bodiesBefore = CFactory::b2world->GetBodyCount();

  TestMap second(3, 2);
  ASSERT_EQ(1, Load("second", second));
  EXPECT_EQ(nullptr, oldTile->getUserData());                      // its fixture went with the old ground
  EXPECT_EQ(bodiesBefore - 1, CFactory::b2world->GetBodyCount());  // no solid layer this time
  oldTile->release();

  // A world made anew since the last map: the old bodies went with the old world.
  factory()->destroy();
  factory()->init();
  obstruct()->clear();
  EXPECT_EQ(0, obstruct()->getGroundBodies().count());
}

}  // namespace
