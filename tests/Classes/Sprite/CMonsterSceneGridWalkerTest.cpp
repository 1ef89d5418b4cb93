// The hazards' grid walker on a hand-made map: "obstruct1" walls cell (1, 1) in on all four sides
// and cell (5, 1) on three, open to the left. The map is loaded the way a stage loads it, without a
// booted game; the last case boots and shuts one down first.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Sprite/CMonsterSceneDaTou.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CMapEngineTestMap.h"
#include "support/GameHarness.h"
#include "support/SpriteHooks.h"

namespace {

class GridPen : public maptest::MapFixture {
 protected:
  GridPen() : hero(0, TYPE_SPC, JOB_SPC, 0, nullptr) {}

  void SetUp() override {
    maptest::MapFixture::SetUp();
    maptest::TestMap map(7, 3);
    for (auto wall : {std::make_pair(0, 1), std::make_pair(2, 1), std::make_pair(1, 0), std::make_pair(1, 2),
                      std::make_pair(6, 1), std::make_pair(5, 0), std::make_pair(5, 2)})
      map.set("obstruct1", wall.first, wall.second, {8, 0});
    ASSERT_EQ(1, Load("pen", map));
    pen = map;
    CTemplateOgre* tpl = CDataStatic::sOgreGather.findOrAdd(kBiter);
    tpl->m_szName = "PenBiter";
    tpl->mName_En = "PenBiter";
    tpl->Type = TYPE_OGRE;
    tpl->Job = JOB_SCENE_DATOU;
    tpl->mModelName = "#";
    tpl->mSearchDistance = 0;  // never strikes: only the walk is watched
    // The stand-in takes the place of the hero the load made, which goes rather than outlive the test.
    CSPCEngine* heroes = TSingleton<CSPCEngine>::Instance();
    CSprite* loaded = heroes->m_pSpc;
    heroes->destroy();
    factory()->del(loaded);
    hero.set_coord(-1000.0f, -1000.0f);
    CFactory::ms_localSpriteGather.add(0, &hero);
    CFactory::spc = &hero;
  }
  void TearDown() override {
    for (CSprite* sprite : made) factory()->del(sprite);
    CFactory::spc = nullptr;
    CFactory::ms_localSpriteGather.remove(0);
    maptest::MapFixture::TearDown();
  }
  // A biter born in the cell, walking against "obstruct1".
  CMonsterSceneDaTou* Biter(int column, int row) {
    CSprite* sprite =
        factory()->create_sprite(factory()->creat_new_id(), kBiter, TYPE_OGRE, JOB_SCENE_DATOU, 0);
    CMonsterSceneDaTou* biter = dynamic_cast<CMonsterSceneDaTou*>(sprite);
    EXPECT_NE(biter, nullptr);
    if (!biter) return nullptr;
    made.push_back(biter);
    CLineData* line = new CLineData();
    line->TileObstructLayerMask = 1;
    lines()->addLineData(line);
    biter->setLineData(line);
    const auto centre = Centre(pen, column, row);
    biter->on_born(0, 0, centre.first, centre.second);
    return biter;
  }

  static const int kBiter = 930;
  testsupport::SpriteHooks<CSprite> hero;
  maptest::TestMap pen{0, 0};
  std::vector<CSprite*> made;
};

TEST_F(GridPen, ABoxedInWalkerStandsStillAndDrawsNothing) {
  CMonsterSceneDaTou* biter = Biter(1, 1);
  ASSERT_NE(biter, nullptr);
  const vq::Vector3 home = biter->m_vPos;
  GSeed::Set(4242u);
  for (int frame = 0; frame < 40; ++frame) ASSERT_EQ(biter->logic_frame(), 1) << frame;
  EXPECT_EQ(biter->on_ai_move_grid(), 0);
  EXPECT_FLOAT_EQ(biter->m_vPos.x, home.x);
  EXPECT_FLOAT_EQ(biter->m_vPos.y, home.y);
  EXPECT_FLOAT_EQ(biter->m_vMoveStep.x, 0.0f);
  EXPECT_FLOAT_EQ(biter->m_vMoveStep.y, 0.0f);
  EXPECT_EQ(GSeed::Get(), 4242u);  // no side was open to draw among
}

TEST_F(GridPen, AWalkerWithOneOpenSideTakesItAndEndsOnThatCellsCentre) {
  CMonsterSceneDaTou* biter = Biter(5, 1);
  ASSERT_NE(biter, nullptr);
  GSeed::Set(4242u);
  biter->logic_frame();  // the draw among one side
  EXPECT_EQ(GSeed::Get(), 4242u * 214013u + 2531011u);
  EXPECT_FLOAT_EQ(biter->m_vMoveStep.x, -64.0f);
  EXPECT_FLOAT_EQ(biter->m_vMoveStep.y, 0.0f);
  for (int frame = 0; frame < 1 + 10; ++frame) biter->logic_frame();  // it starts, then takes its period
  const auto next = Centre(pen, 4, 1);
  EXPECT_FLOAT_EQ(biter->m_vPos.x, next.first);
  EXPECT_FLOAT_EQ(biter->m_vPos.y, next.second);
}

// A game booted and shut down in this process before the map is loaded: the hero the load makes
// reads nothing the game's teardown freed.
class GridPenAfterAGame : public GridPen {
 protected:
  void SetUp() override {
    {
      testsupport::GameHarness game;
      ASSERT_TRUE(game.BootToMain());
    }
    GridPen::SetUp();
  }
};

TEST_F(GridPenAfterAGame, LoadsAndAWalkerTakesItsOneOpenSide) {
  CMonsterSceneDaTou* biter = Biter(5, 1);
  ASSERT_NE(biter, nullptr);
  biter->logic_frame();
  EXPECT_FLOAT_EQ(biter->m_vMoveStep.x, -64.0f);
  EXPECT_FLOAT_EQ(biter->m_vMoveStep.y, 0.0f);
}

}  // namespace
