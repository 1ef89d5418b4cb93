// The gas bottle: its heavy buoyant body, following it only up and down, the stop under an
// obstruction, and the plume above it.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

#include "CMonsterFishFixture.h"
#include "Classes/Sprite/CMonsterGasBottle.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "Classes/World/GameEffect.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using fishtest::FishWorld;
typedef CMonsterGasBottle Bottle;

class CMonsterGasBottleTest : public FishWorld {
 protected:
  Bottle* Make(float x, float y) { return Spawn<Bottle>(fishtest::kBottle, JOB_GASBOTTLE, x, y); }
};

TEST_F(CMonsterGasBottleTest, KeepsItsXWhileItsBodyRises) {
  Bottle* bottle = Make(300.0f, 200.0f);
  ASSERT_NE(bottle, nullptr);
  ASSERT_NE(bottle->m_pBody, nullptr);
  EXPECT_EQ(bottle->m_pBody->GetGravityScale(), -1.0f);
  EXPECT_FLOAT_EQ(bottle->m_pBody->GetFixtureList()->GetDensity(), 20.0f);
  EXPECT_EQ(bottle->m_fVerticalSpeedMax, 0.0f);
  EXPECT_EQ(bottle->m_fVerticalSpeedMin, -300.0f);
  // Only the body is shoved 30 pixels sideways. The bottle must follow its rise and still keep x =
  // 300.
  bottle->b2dSetTransform(vq::Vector3(330.0f, 200.0f, 0.0f));
  Frames(40);
  EXPECT_FLOAT_EQ(bottle->m_vPos.x, 300.0f);
  EXPECT_GT(bottle->m_vPos.y, 200.0f);
  EXPECT_NEAR(bottle->b2dGetPosition().y, bottle->m_vPos.y, 5.0f);
  EXPECT_TRUE(bottle->m_bBodyFree);
}

// A map of 20 x 10 cells whose obstruction layer 1 fills the top four rows of column 4.
std::string CeilingMap() {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"20\" height=\"10\" tilewidth=\"64\" tileheight=\"64\">\n"
      " <tileset firstgid=\"1\" name=\"stage_tiles\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"72\" "
      "columns=\"9\">\n  <image source=\"" +
      testsupport::SourcePath("assets/data/titlemap/stage_tiles.png") +
      "\" width=\"576\" height=\"512\"/>\n </tileset>\n"
      " <layer name=\"obstruct1\" width=\"20\" height=\"10\">\n  <data encoding=\"csv\">\n";
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 20; ++column) {
      // In the layer data 0 is an empty cell, and any other number is a tile counted from
      // firstgid, which is 1 here.
      out += (column == 4 && row < 4) ? "9" : "0";
      // Commas separate the cells across row ends too, so only the very last cell goes without
      // one.
      if (row < 9 || column < 19) out += ",";
    }
    out += "\n";
  }
  return out + "</data>\n </layer>\n</map>\n";
}

TEST_F(CMonsterGasBottleTest, ABlockedFollowStopsTheBodyForGood) {
  engine::tilemap::TMXTiledMap* ceiling = engine::tilemap::TMXTiledMap::createWithText(
      CeilingMap(), testsupport::SourcePath("assets/data/titlemap/x.tmx"));
  ASSERT_NE(ceiling, nullptr);
  // The map comes autoreleased; this reference keeps it alive through the frames and is given back
  // at the end of the test.
  ceiling->retain();
  maps()->m_pTiledMap = ceiling;
  CTileMapObstructLayerManager::Instance()->resetObstructData(ceiling);
  // Both points lie in column 4: y = 600 falls in row 0, which is filled, and y = 300 in row 5,
  // which is open.
  ASSERT_EQ(maps()->isPointInObstructTile(300.0f, 600.0f, 1), 1);
  ASSERT_EQ(maps()->isPointInObstructTile(300.0f, 300.0f, 1), 0);

  Bottle* bottle = Make(300.0f, 300.0f);
  ASSERT_NE(bottle, nullptr);
  // The bottle has 84 pixels to rise before it meets the ceiling. The limit of 300 frames ends the
  // loop even if the body is never stopped.
  for (int i = 0; i < 300 && bottle->m_bBodyFree; ++i) Frame();
  EXPECT_FALSE(bottle->m_bBodyFree);
  // The blocked step is not taken: the bottle itself stays in the open, at its old x.
  EXPECT_EQ(maps()->isPointInObstructTile(bottle->m_vPos.x, bottle->m_vPos.y, 1), 0);
  EXPECT_FLOAT_EQ(bottle->m_vPos.x, 300.0f);
  // Put back under the ceiling and asleep.
  EXPECT_NEAR(bottle->b2dGetPosition().y, bottle->m_vPos.y, 0.01f);
  EXPECT_FALSE(bottle->m_pBody->IsAwake());

  // The obstruction data goes before the map it was built from, and the fixture's own map is put
  // back because TearDown releases that one.
  CTileMapObstructLayerManager::Instance()->clear();
  maps()->m_pTiledMap = map;
  ceiling->release();
}

// The bottle rises during the five frames, so the plume is compared with where the bottle is now,
// not with its birth point: it has to be moved along in the same frame.
TEST_F(CMonsterGasBottleTest, ThePlumeStays40PixelsAboveTheBottle) {
  Bottle* bottle = Make(300.0f, 200.0f);
  ASSERT_NE(bottle, nullptr);
  ASSERT_NE(bottle->m_pGasNode, nullptr) << "the game's Poisongas.plist";
  Frames(5);
  engine::Node* plume = bottle->m_pGasNode->getSystem();
  EXPECT_FLOAT_EQ(plume->getPosition().x, bottle->m_vPos.x);
  EXPECT_FLOAT_EQ(plume->getPosition().y, bottle->m_vPos.y + 40.0f);
}

}  // namespace
