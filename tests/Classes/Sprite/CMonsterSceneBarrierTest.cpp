// The moving wall on the plain stage: its walk along the route, the push of the hero it reaches,
// the crush of a pinned hero once the stage has run long enough, and the wall without route or mask.

#include "Classes/Sprite/CMonsterSceneBarrier.h"
#include "Classes/Sprite/CMonsterSceneFengChe.h"
#include "HazardsFixture.h"
#include "engine/nodes/Node.h"

namespace {

using hazardtest::CellCentre;
using hazardtest::HazardStage;
using hazardtest::kCell;

class Barrier : public HazardStage {
 protected:
  void SetUp() override {
    HazardStage::SetUp();
    Template("wall", JOB_SCENE_BARRIER, 0);
    Template("mill", JOB_SCENE_FENGCHE, 0);
    SolidMask("wall64", 64, 64);
    SolidMask("block16", 16, 16);
    RightRoute("right200", 200);
    RightRoute("right12", 12);
  }
  // A wall whose mask, one step on, reaches the hero's point from the left.
  CMonsterSceneBarrier* WallLeftOfHero() {
    CMonsterSceneBarrier* wall = SpawnHazard<CMonsterSceneBarrier>(JOB_SCENE_BARRIER, "wall", CellCentre(8),
                                                                   CellCentre(3), "wall64", "right200");
    const vq::Vector3 p = hero->getObstructCheckPosition();
    wall->set_coord(p.x - 31.0f, p.y);
    return wall;
  }
  // A windmill that never turns, standing just right of the hero: its mask blocks every push.
  void BlockerRightOfHero() {
    CMonsterSceneFengChe* mill = SpawnHazard<CMonsterSceneFengChe>(JOB_SCENE_FENGCHE, "mill", CellCentre(12),
                                                                   CellCentre(3), "block16", "#", "0");
    ASSERT_NE(mill, nullptr);
    const vq::Vector3 p = hero->getObstructCheckPosition();
    mill->set_coord(p.x + 8.0f, p.y);
  }
  bool Lost() const { return static_cast<int>(Result()) == 2; }
};

TEST_F(Barrier, WalksItsRouteAndTurnsAtItsEnd) {
  CMonsterSceneBarrier* wall = SpawnHazard<CMonsterSceneBarrier>(JOB_SCENE_BARRIER, "wall", CellCentre(12),
                                                                 CellCentre(4), "wall64", "right12");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->m_frameBorn.m_iPeriod, 30);
  EXPECT_EQ(wall->m_frameAttack.m_iPeriod, 30);
  EXPECT_FLOAT_EQ(wall->m_fBoxWidth, 25.0f);
  const float x0 = wall->m_vPos.x;
  float furthest = x0;
  for (int i = 0; i < 30; ++i) {
    Step(wall);
    furthest = std::max(furthest, wall->m_vPos.x);
  }
  EXPECT_GT(furthest, x0 + 5.0f);
  EXPECT_LT(wall->m_vPos.x, furthest);  // back along its route
  EXPECT_FLOAT_EQ(wall->m_vPos.y, CellCentre(4));
}

TEST_F(Barrier, MaskBlocksTheHerosGuardedMove) {
  CMonsterSceneBarrier* wall = SpawnHazard<CMonsterSceneBarrier>(JOB_SCENE_BARRIER, "wall", CellCentre(12),
                                                                 CellCentre(4), "wall64", "right12");
  EXPECT_EQ(wall->isSpriteInMask(vq::Vector3(wall->m_vPos.x + 20, wall->m_vPos.y - 20, 1)), 1);
  EXPECT_EQ(wall->isSpriteInMask(vq::Vector3(wall->m_vPos.x + 40, wall->m_vPos.y, 0)), 0);
}

// The push succeeds for a hero at the wall's leading edge, which the game keeps it at frame by frame.
TEST_F(Barrier, PushesTheHeroItReaches) {
  CMonsterSceneBarrier* wall = SpawnHazard<CMonsterSceneBarrier>(JOB_SCENE_BARRIER, "wall", CellCentre(8),
                                                                 CellCentre(3), "wall64", "right200");
  EarlyInStage();
  Step(wall, 4);  // the traced route's first nodes stand on one point; the wall gets going after them
  const vq::Vector3 p = hero->getObstructCheckPosition();
  wall->set_coord(p.x - 31.5f, p.y);
  FreeHero();
  LateInStage();
  Step(wall);
  EXPECT_EQ(hero->m_nStatus, STATUS_MOVE);
  EXPECT_GT(hero->m_vMoveStep.x, 0.0f);
  EXPECT_LE(hero->m_vMoveStep.x, 3.0f);
  EXPECT_FALSE(Lost());
}

// A crush needs the stage past 60 steps: 60 is not enough, 61 is.
TEST_F(Barrier, PinnedHeroLosesTheStageOnlyLateInIt) {
  CMonsterSceneBarrier* wall = WallLeftOfHero();
  BlockerRightOfHero();
  FreeHero();
  Stage()->m_llUpdateCount = 60;
  Step(wall, 5);
  EXPECT_FALSE(Lost());
  EXPECT_FALSE(ResultShown());
  EXPECT_NE(hero->m_nStatus, STATUS_MOVE);  // the push was refused each time

  Stage()->m_llUpdateCount = 61;
  Step(wall);
  EXPECT_TRUE(Lost());
  game.Frame();
  EXPECT_TRUE(ResultShown());
}

// Ink mirrors the push back into the very point the wall found in its mask.
TEST_F(Barrier, InkedHeroIsCrushedByItsOwnMirroredPush) {
  CMonsterSceneBarrier* wall = SpawnHazard<CMonsterSceneBarrier>(JOB_SCENE_BARRIER, "wall", CellCentre(8),
                                                                 CellCentre(3), "wall64", "right200");
  EarlyInStage();
  Step(wall, 4);
  const vq::Vector3 p = hero->getObstructCheckPosition();
  wall->set_coord(p.x - 31.5f, p.y);
  FreeHero();
  // The ink's bit alone: Move reads only that.
  hero->m_nBufferMask |= BUFFER_TYPE_REVERSEDIRECTION;
  LateInStage();
  Step(wall);
  EXPECT_NE(hero->m_nStatus, STATUS_MOVE);
  EXPECT_TRUE(Lost());
}

TEST_F(Barrier, WithoutRouteOrMaskItStandsInertWithOneLogLine) {
  game.log().Clear();
  CMonsterSceneBarrier* wall = SpawnHazard<CMonsterSceneBarrier>(JOB_SCENE_BARRIER, "wall", CellCentre(3),
                                                                 CellCentre(1), "#", "right200");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(
      game.log().Count("CMonsterSceneBarrier: line without route or mask (route right200, mask #), the wall "
                       "stands inert"),
      1);
  FreeHero();
  LateInStage();
  wall->set_coord(hero->m_vPos.x, hero->m_vPos.y);
  Step(wall, 40);
  EXPECT_FLOAT_EQ(wall->m_vPos.x, hero->m_vPos.x);
  EXPECT_EQ(wall->isSpriteInMask(wall->m_vPos), 0);
  EXPECT_FALSE(Lost());
}

}  // namespace

namespace {

// The game's own wall and windmill: templates, models, shapes and the wall's route.
TEST(HazardAssetsA, TemplatesModelsMasksAndRouteLoad) {
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToMain());
  struct Case {
    const char* tpl;
    int job;
    const char* model;
  } cases[] = {{"MovingWall", JOB_SCENE_BARRIER, "hazards/barrier.2dm"},
               {"Windmill", JOB_SCENE_FENGCHE, "hazards/fengche.2dm"},
               {"WindmillSwitch", JOB_NPC_FENGCHE_SWITCH, "objects/switch.2dm"}};
  engine::Node* holder = engine::Node::create();
  holder->retain();
  for (const Case& c : cases) {
    CTemplateOgre* tpl = CDataStatic::sOgreGather.findByName(c.tpl);
    ASSERT_NE(tpl, nullptr) << c.tpl;
    EXPECT_EQ(tpl->Job, c.job) << c.tpl;
    EXPECT_EQ(std::string(tpl->mModelName.c_str()), c.model);
    const int kind = c.job == JOB_NPC_FENGCHE_SWITCH ? TYPE_NPC : TYPE_OGRE;
    CFactory* factory = TSingleton<CFactory>::Instance();
    CSprite* sprite = factory->create_sprite(factory->creat_new_id(), tpl->getID(), kind, c.job, 0);
    ASSERT_NE(sprite, nullptr) << c.tpl;
    // No map is loaded here: the model goes on a node of the test's own.
    sprite->setModelNameResource(holder, tpl->mModelName);
    EXPECT_NE(sprite->m_pModel, nullptr) << c.tpl;
    factory->del(sprite);
  }

  SpriteMaskTpl* wall = SpriteMaskMgr::Instance()->get("barrier_a.png");
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->isPointInMask(vq::Vector3(0, 60, 0)));
  EXPECT_TRUE(wall->isPointInMask(vq::Vector3(-30, -60, 0)));
  EXPECT_FALSE(wall->isPointInMask(vq::Vector3(40, 0, 0)));
  SpriteMaskTpl* mill = SpriteMaskMgr::Instance()->get("fengche_a.png");
  ASSERT_NE(mill, nullptr);
  for (const vq::Vector3& blade :
       {vq::Vector3(40, 0, 0), vq::Vector3(0, 40, 0), vq::Vector3(-40, 0, 0), vq::Vector3(0, -40, 0)})
    EXPECT_TRUE(mill->isPointInMask(blade));
  EXPECT_FALSE(mill->isPointInMask(vq::Vector3(30, 30, 0)));
  SpriteRouteTpl* route = SpriteRouteMgr::Instance()->get("barrier_a_route.png");
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->getCount(), 192);
  holder->release();
}

}  // namespace
