// The hazard base on the plain stage: its frame, birth, death and kill count, the inert hazard
// without a property block, the search distance and target rule, and the grid walker.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/World/CFactory.h"
#include "HazardsFixture.h"
#include "Ombrix/ombrix2d/gmModel2d.h"

namespace {

using hazardtest::CellCentre;
using hazardtest::HazardStage;
using hazardtest::kCell;

// A grid walker standing in for the biter and the squid, made the way the factory makes them.
class Walker : public CMonsterSceneSpriteBasic {
 public:
  Walker(long long id, CEntityProperty* property)
      : CMonsterSceneSpriteBasic(id, TYPE_OGRE, JOB_SCENE_DATOU, 0, property) {
    _setHazardPeriods(30, 10, 10, 150, 30);
  }
  int on_ai() override {
    ++aiFrames;
    if (walk) on_ai_move_grid();
    return 1;
  }
  using CMonsterSceneSpriteBasic::_searchAttackTarget;
  int aiFrames = 0;
  bool walk = true;
};

class SceneBasic : public HazardStage {
 protected:
  // A walker born at the cell centre of (column, row), listed like a spawned hazard.
  Walker* MakeWalker(int column, int row, const char* tpl = "walker", int layerMask = 1) {
    Template(tpl, JOB_SCENE_DATOU, 100);
    CLineData* line = NewLine(TYPE_OGRE, JOB_SCENE_DATOU, tpl, CellCentre(column), CellCentre(row));
    line->TileObstructLayerMask = layerMask;
    CFactory* factory = TSingleton<CFactory>::Instance();
    const long long id = factory->creat_new_id();
    CEntityProperty* property = new CEntityProperty(id, CDataStatic::sOgreGather.findByName(tpl)->getID(),
                                                    TYPE_OGRE, JOB_SCENE_DATOU, 0);
    property->m_nCurHP = 100;
    CFactory::entitygather.add(CTemplateGather::keyOf(id), property);
    Walker* walker = new Walker(id, property);
    CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(id), walker);
    walker->setLineData(line);
    walker->on_born(0, 0, line->x + kCell / 2, line->y + kCell / 2);
    CSpriteEngineCenter::ogre.addElement(walker);
    return walker;
  }
};

TEST_F(SceneBasic, BirthSnapsToTheCellAndFadesInWhileItsLogicAlreadyRuns) {
  Walker* w = MakeWalker(6, 3);
  w->walk = false;
  w->set_coord(6 * kCell + 50, 3 * kCell + 3);
  w->on_born(0, 0, 6 * kCell + 50, 3 * kCell + 3);
  EXPECT_FLOAT_EQ(w->m_vPos.x, CellCentre(6));
  EXPECT_FLOAT_EQ(w->m_vPos.y, CellCentre(3));
  EXPECT_EQ(w->m_nStatus, STATUS_BORN);
  EXPECT_EQ(w->m_nCamp, 3);
  EXPECT_FALSE(w->m_bCatchable);
  EXPECT_FALSE(w->canBeCaughtByNet());
  EXPECT_FALSE(w->m_bVisible);
  EXPECT_EQ(w->logic_frame(), 1);
  EXPECT_TRUE(w->m_bVisible);
  EXPECT_EQ(w->aiFrames, 1);
  Step(w, 29);
  EXPECT_FALSE(w->m_frameBorn.running());
  EXPECT_EQ(w->aiFrames, 30);
}

TEST_F(SceneBasic, DeathFadesOutThenCountsAKillAndLeavesTheList) {
  Walker* w = MakeWalker(6, 3);
  w->walk = false;
  const int kills = CMonsterEngine::nKillAllMonsterNum;
  EXPECT_EQ(w->on_die(), 1);
  EXPECT_EQ(w->on_die(), 0);
  EXPECT_EQ(w->m_nStatus, STATUS_DIE);
  Step(w, 9);
  EXPECT_EQ(w->aiFrames, 0);
  EXPECT_TRUE(CSpriteEngineCenter::ogre.contains(w));
  EXPECT_EQ(w->logic_frame(), 0);  // the tenth frame deletes it
  EXPECT_FALSE(CSpriteEngineCenter::ogre.contains(w));
  EXPECT_EQ(CMonsterEngine::nKillAllMonsterNum, kills + 1);
}

TEST_F(SceneBasic, NoHitPointsDiesInItsFirstFrame) {
  Walker* w = MakeWalker(6, 3);
  w->m_pProperty->m_nCurHP = 0;
  EXPECT_EQ(w->logic_frame(), 0);
  EXPECT_EQ(w->m_nStatus, STATUS_DIE);
  EXPECT_EQ(w->aiFrames, 0);
}

TEST_F(SceneBasic, HurtBlocksTheLogicForExactlyOneFrame) {
  Walker* w = MakeWalker(6, 3);
  w->walk = false;
  Step(w, 30);
  const int before = w->aiFrames;
  EXPECT_EQ(w->on_hurt(), 1);
  EXPECT_EQ(w->on_hurt(), 0);
  EXPECT_EQ(w->logic_frame(), 1);  // the hurt ends in this frame, and with it the block
  EXPECT_EQ(w->m_nStatus, STATUS_STAND);
  EXPECT_EQ(w->aiFrames, before + 1);
}

// A hazard without a property block used to run its death every frame (a star's coins, a mine's
// sound); now it stands inert and stays.
TEST_F(SceneBasic, WithoutAPropertyBlockItStandsInert) {
  CSprite* s = SpawnHazard<CSprite>(JOB_SCENE_BARRIER, "no such template", CellCentre(8), CellCentre(3), "#");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->m_pProperty, nullptr);
  const int kills = CMonsterEngine::nKillAllMonsterNum;
  for (int i = 0; i < 40; ++i) EXPECT_EQ(s->logic_frame(), 0);
  EXPECT_NE(s->m_nStatus, STATUS_DIE);
  EXPECT_TRUE(CSpriteEngineCenter::ogre.contains(s));
  EXPECT_EQ(CMonsterEngine::nKillAllMonsterNum, kills);
}

TEST_F(SceneBasic, SearchDistanceAndTriggerRange) {
  Walker* w = MakeWalker(6, 1);
  CTemplateOgre* tpl = CDataStatic::sOgreGather.findByName("walker");
  const float d = std::sqrt((w->m_vPos.x - hero->m_vPos.x) * (w->m_vPos.x - hero->m_vPos.x) +
                            (w->m_vPos.y - hero->m_vPos.y) * (w->m_vPos.y - hero->m_vPos.y));
  struct Case {
    int search;
    bool expected;
  } cases[] = {
      {-1, true}, {0, false}, {-5, false}, {static_cast<int>(d) + 1, true}, {static_cast<int>(d) - 1, false}};
  for (const Case& c : cases) {
    tpl->mSearchDistance = c.search;
    EXPECT_EQ(w->isTargetInSearchDistance(hero), c.expected) << c.search;
  }
  EXPECT_FALSE(w->isTargetInSearchDistance(nullptr));

  tpl->mPAttackRange = static_cast<int>(std::ceil(d));
  EXPECT_EQ(w->_searchAttackTarget(true), hero);
  EXPECT_EQ(w->m_pAttackTarget, hero);
  tpl->mPAttackRange = static_cast<int>(d) - 1;
  EXPECT_EQ(w->_searchAttackTarget(false), nullptr);
  EXPECT_EQ(w->m_pAttackTarget, nullptr);
  tpl->mPAttackRange = -1;
  EXPECT_EQ(w->_searchAttackTarget(true), nullptr);
}

// In the bottom-right cell the way right and the way down leave the map.
TEST_F(SceneBasic, GridWalkerDrawsAmongTheOpenSidesAndEndsOnTheNextCentre) {
  Walker* w = MakeWalker(19, 0);
  GSeed::Set(12345u);
  uint32_t seed = 12345u * 214013u + 2531011u;
  const uint32_t pick = (seed ^ (seed >> 15)) % 2u;
  EXPECT_EQ(w->logic_frame(), 1);
  const vq::Vector3 expected = pick == 0 ? vq::Vector3(-kCell, 0, 0) : vq::Vector3(0, kCell, 0);
  EXPECT_FLOAT_EQ(w->m_vMoveStep.x, expected.x);
  EXPECT_FLOAT_EQ(w->m_vMoveStep.y, expected.y);
  EXPECT_FLOAT_EQ(w->m_vPos.x, CellCentre(19));  // the move begins next frame

  Step(w, 1);  // starts the step
  Step(w, 9);
  EXPECT_TRUE(w->m_frameMove.running());
  Step(w, 1);
  EXPECT_FLOAT_EQ(w->m_vPos.x, CellCentre(19) + expected.x);
  EXPECT_FLOAT_EQ(w->m_vPos.y, CellCentre(0) + expected.y);
}

TEST_F(SceneBasic, GridWalkerKeepsItsWayUntilTheMapEndsThenTurns) {
  Walker* w = MakeWalker(17, 2);
  w->m_vMoveStep = vq::Vector3(kCell, 0, 0);
  Step(w, 1 + 10 + 1 + 10);
  EXPECT_FLOAT_EQ(w->m_vPos.x, CellCentre(19));
  EXPECT_FLOAT_EQ(w->m_vPos.y, CellCentre(2));
  // The map's right edge: a new way, never further right.
  Step(w, 1);
  EXPECT_NE(w->m_vMoveStep.x, kCell);
  EXPECT_FLOAT_EQ(w->m_vMoveStep.x * w->m_vMoveStep.y, 0.0f);
}

TEST_F(SceneBasic, BoxedInWalkerStandsAndKeepsItsOldStep) {
  Walker* w = MakeWalker(5, 3);
  w->m_vMoveStep = vq::Vector3(0, -kCell, 0);
  w->m_pLineData = nullptr;  // without a line no way is open
  EXPECT_EQ(w->on_ai_move_grid(), 0);
  Step(w, 20);
  EXPECT_FLOAT_EQ(w->m_vPos.x, CellCentre(5));
  EXPECT_FLOAT_EQ(w->m_vPos.y, CellCentre(3));
  EXPECT_FLOAT_EQ(w->m_vMoveStep.y, -kCell);
}

TEST_F(SceneBasic, TapsAreNeverTaken) {
  Walker* w = MakeWalker(5, 3);
  GTouchStack::GTouchData touch;
  EXPECT_EQ(w->on_singleclick(touch), 0);
  EXPECT_EQ(w->on_doubleclick(touch), 0);
  EXPECT_EQ(w->on_longtouchclick(touch), 0);
  w->setUnCatchedByNet();
  EXPECT_TRUE(w->m_frameNetImmune.running());
  EXPECT_EQ(w->m_frameNetImmune.m_iRemaining, 100);
}

}  // namespace
