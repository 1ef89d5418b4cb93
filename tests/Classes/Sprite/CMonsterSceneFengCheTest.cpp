// The windmill on the plain stage: its turning value, the mask turned with the blades, the push of
// the blades one step further on with its retry at twice the length, the crush, the standing
// windmill of v = 0, and the windmill without mask or model.

#include <cmath>

#include "Classes/Sprite/CMonsterSceneFengChe.h"
#include "HazardsFixture.h"
#include "Ombrix/ombrix2d/gmModel2d.h"

namespace {

using hazardtest::CellCentre;
using hazardtest::HazardStage;

const float kPi = 3.14159265358979f;

class FengChe : public HazardStage {
 protected:
  void SetUp() override {
    HazardStage::SetUp();
    Template("mill", JOB_SCENE_FENGCHE, 0);
    Template("bare mill", JOB_SCENE_FENGCHE, 0, -1, "#");
    // Blades to the right of the hub only.
    Mask("right half", 64, 64, [](float x, float) { return x > 2.0f; });
    Mask("bar", 64, 8, [](float x, float) { return x > 0.0f; });
    SolidMask("dot8", 8, 8);
    SolidMask("block64", 64, 64);
  }
  CMonsterSceneFengChe* Mill(const char* mask, const char* v, const char* tpl = "mill", int column = 12) {
    return SpawnHazard<CMonsterSceneFengChe>(JOB_SCENE_FENGCHE, tpl, CellCentre(column), CellCentre(4), mask,
                                             "#", v);
  }
  // A windmill of v 30 whose hub stands 20 pixels above the hero: blades at angle 0 miss the hero,
  // one step on (30 degrees) they reach it.
  CMonsterSceneFengChe* MillAboveHero() {
    CMonsterSceneFengChe* mill = Mill("right half", "30");
    const vq::Vector3 p = hero->getObstructCheckPosition();
    mill->set_coord(p.x, p.y + 20.0f);
    mill->m_pModel->setRotation(0.0f);
    return mill;
  }
  // The push of v degrees for the hero 20 below the hub: d turned by -v, minus d.
  static vq::Vector3 Push(float v) {
    const float c = -v * kPi / 180.0f;
    const float dx = 0.0f, dy = -20.0f;
    return vq::Vector3(std::cos(c) * dx - std::sin(c) * dy - dx, std::cos(c) * dy + std::sin(c) * dx - dy,
                       0.0f);
  }
  // A standing windmill (v 0) with that mask, at the hero's point moved by (dx, dy).
  void Blocker(const char* mask, float dx, float dy) {
    CMonsterSceneFengChe* block = Mill(mask, "0", "mill", 16);
    ASSERT_NE(block, nullptr);
    const vq::Vector3 p = hero->getObstructCheckPosition();
    block->set_coord(p.x + dx, p.y + dy);
  }
  bool Lost() const { return static_cast<int>(Result()) == 2; }
};

TEST_F(FengChe, TurningValueFromTheLine) {
  struct Case {
    const char* text;
    float step;
    float time;
  } cases[] = {{"3", 3.0f, 4.0f},    {"2", 2.0f, 6.0f},   {"0", 0.0f, 0.0f},  {"", 0.0f, 0.0f},
               {"fast", 0.0f, 0.0f}, {"nan", 0.0f, 0.0f}, {"inf", 0.0f, 0.0f}};
  for (const Case& c : cases) {
    CMonsterSceneFengChe* mill = Mill("bar", c.text);
    ASSERT_NE(mill, nullptr);
    EXPECT_FLOAT_EQ(mill->m_fTurnStep, c.step) << c.text;
    EXPECT_FLOAT_EQ(mill->m_fTurnTime, c.time) << c.text;
    EXPECT_EQ(mill->m_frameAttack.m_iPeriod, 1);
  }
}

TEST_F(FengChe, MaskTurnsWithTheBlades) {
  CMonsterSceneFengChe* mill = Mill("bar", "2");
  const vq::Vector3 c = mill->m_vPos;
  mill->m_pModel->setRotation(0.0f);
  EXPECT_EQ(mill->isSpriteInMask(vq::Vector3(c.x + 20, c.y, 0)), 1);
  EXPECT_EQ(mill->isSpriteInMask(vq::Vector3(c.x, c.y - 20, 0)), 0);
  // A quarter turn clockwise (and the same plus whole turns): the blade points down.
  for (float r : {90.0f, 450.0f, -270.0f}) {
    mill->m_pModel->setRotation(r);
    EXPECT_EQ(mill->isSpriteInMask(vq::Vector3(c.x, c.y - 20, 0)), 1) << r;
    EXPECT_EQ(mill->isSpriteInMask(vq::Vector3(c.x + 20, c.y, 0)), 0) << r;
  }
}

TEST_F(FengChe, BladesOneStepOnPushTheHero) {
  CMonsterSceneFengChe* mill = MillAboveHero();
  FreeHero();
  LateInStage();
  Step(mill);
  const vq::Vector3 push = Push(30.0f);
  EXPECT_EQ(hero->m_nStatus, STATUS_MOVE);
  EXPECT_NEAR(hero->m_vMoveStep.x, push.x, 1e-3);
  EXPECT_NEAR(hero->m_vMoveStep.y, push.y, 1e-3);
}

TEST_F(FengChe, BlockedPushIsRetriedAtTwiceItsLength) {
  CMonsterSceneFengChe* mill = MillAboveHero();
  const vq::Vector3 push = Push(30.0f);
  Blocker("dot8", push.x, push.y);  // covers the push's end, not twice it
  FreeHero();
  LateInStage();
  Step(mill);
  EXPECT_NEAR(hero->m_vMoveStep.x, 2 * push.x, 1e-3);
  EXPECT_NEAR(hero->m_vMoveStep.y, 2 * push.y, 1e-3);
  EXPECT_FALSE(Lost());
}

TEST_F(FengChe, PushBlockedBothWaysCrushesOnlyLateInTheStage) {
  CMonsterSceneFengChe* mill = MillAboveHero();
  Blocker("block64", -20.0f, 0.0f);
  FreeHero();
  EarlyInStage();
  Step(mill, 3);
  EXPECT_FALSE(Lost());
  LateInStage();
  Step(mill);
  EXPECT_TRUE(Lost());
}

TEST_F(FengChe, PausedWindmillStillPushes) {
  CMonsterSceneFengChe* mill = MillAboveHero();
  mill->pauseAction();
  FreeHero();
  LateInStage();
  Step(mill);
  EXPECT_EQ(hero->m_nStatus, STATUS_MOVE);
}

// v 0 (or no number) used to divide by zero; such a windmill stands, never pushes, still blocks.
TEST_F(FengChe, StandingWindmillNeverPushesButBlocks) {
  CMonsterSceneFengChe* mill = Mill("block64", "0");
  const vq::Vector3 p = hero->getObstructCheckPosition();
  mill->set_coord(p.x, p.y);
  FreeHero();
  LateInStage();
  Step(mill, 10);
  EXPECT_NE(hero->m_nStatus, STATUS_MOVE);
  EXPECT_FALSE(Lost());
  EXPECT_EQ(mill->isSpriteInMask(p), 1);
  EXPECT_FALSE(hero->Move(1.0f, 0.0f));
  const float r = mill->m_pModel->getRotation();
  game.Frames(5);
  EXPECT_FLOAT_EQ(mill->m_pModel->getRotation(), r);
}

TEST_F(FengChe, WithoutMaskOrModelItStandsInertWithOneLogLine) {
  game.log().Clear();
  CMonsterSceneFengChe* noMask = Mill("#", "2");
  CMonsterSceneFengChe* noModel = Mill("block64", "2", "bare mill");
  ASSERT_NE(noMask, nullptr);
  ASSERT_NE(noModel, nullptr);
  EXPECT_EQ(game.log().Count(
                "CMonsterSceneFengChe: line without mask or model (mask #), the windmill stands inert"),
            1);
  EXPECT_EQ(
      game.log().Count("CMonsterSceneFengChe: line without mask or model (mask block64), the windmill stands "
                       "inert"),
      1);
  const vq::Vector3 p = hero->getObstructCheckPosition();
  noModel->set_coord(p.x, p.y);
  EXPECT_EQ(noModel->isSpriteInMask(p), 0);
  FreeHero();
  LateInStage();
  Step(noModel, 5);
  Step(noMask, 5);
  EXPECT_FALSE(Lost());
}

TEST_F(FengChe, TurnsRoundWithTheEngineAndStopsWhenPaused) {
  CMonsterSceneFengChe* mill = Mill("bar", "3");
  const float r0 = mill->m_pModel->getRotation();
  game.Frames(10);
  const float r1 = mill->m_pModel->getRotation();
  EXPECT_GT(r1, r0);
  mill->pauseAction();
  game.Frames(10);
  EXPECT_FLOAT_EQ(mill->m_pModel->getRotation(), r1);
  mill->resumeAction();
  game.Frames(10);
  EXPECT_GT(mill->m_pModel->getRotation(), r1);
}

}  // namespace
