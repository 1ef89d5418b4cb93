// Goals and teleporters on the plain map of the object pack (an arrival stage): the goal's finish
// once the hero is past it and the finish test holds, teleporters sending the hero to the cells of
// their group's partners, and the key the engine centre gives each transfer point.

#include <gtest/gtest.h>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CTransmitSpriteBasic.h"
#include "Classes/Sprite/StageObjectsFixture.h"
#include "Classes/Stage/GStage.h"

namespace {

using namespace objecttest;

class Transfer : public ObjectStage {
 protected:
  void SetUp() override {
    StartPlainStage();
    hero->m_frameMove.start();
  }

  static GStage* Stage() { return Stages()->m_pCurStage; }
  // Past the stage's first 30 updates the arrival stage's finish test holds.
  static void LetTheFinishTestHold(bool holds) {
    Stage()->m_llUpdateCount = holds ? GStage::kMinUpdatesToFinish : 0;
  }

  static CTransmitSpriteBasic* Point(int job, const char* tpl, float x, const char* group = "",
                                     const char* value0 = "") {
    CLineData* line = NewLine(TYPE_TRANS, job, tpl, x, kY);
    line->A_ObjectGroup = group;
    line->Value0 = value0;
    auto* point = dynamic_cast<CTransmitSpriteBasic*>(Spawn(line));
    // Two frames with the hero at its start, left of every point: the first only counts, in the
    // second the point arms.
    if (point) Step(point, 2);
    return point;
  }

  static constexpr float kY = 3 * 64 + 32;
};

TEST_F(Transfer, TheGoalFinishesOnceTheHeroIsPastItAndTheTestHolds) {
  const float x = CellCentre(8);
  CTransmitSpriteBasic* goal = Point(JOB_TRANSFER_PASS, "PassTransfer", x);
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->m_fActiveRadius, 100.0f);

  // Past it before the test holds: nothing, also not later while the test still fails.
  PlaceHero(x + 1, kY);
  LetTheFinishTestHold(false);
  Step(goal, 3);
  EXPECT_FALSE(ResultShown());
  // At its x exactly: not past it; y plays no part.
  LetTheFinishTestHold(true);
  PlaceHero(x, kY + 500);
  Step(goal);
  EXPECT_FALSE(ResultShown());
  EXPECT_TRUE(goal->m_bArmed);
  // One pixel to the right, the first frame the test holds: success.
  PlaceHero(x + 1, kY - 100);
  Step(goal);
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_SUCCESS);
  // The repeats while the panel shows change nothing.
  Step(goal, 3);
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_SUCCESS);
}

TEST_F(Transfer, TeleportersOfAGroupSendTheHeroBackAndForth) {
  const float ax = CellCentre(6), bx = CellCentre(12);
  CTransmitSpriteBasic* a = Point(JOB_TRANSFER_HOME, "HomeTransfer", ax, "tp", "12");
  CTransmitSpriteBasic* b = Point(JOB_TRANSFER_HOME, "HomeTransfer", bx, "tp", "key");
  ASSERT_TRUE(a && b);
  // The engine centre's key: Value0 as a number.
  EXPECT_EQ(a->m_nKey, 12);
  EXPECT_EQ(b->m_nKey, 0);
  EXPECT_TRUE(a->m_bArmed && b->m_bArmed);

  PlaceHero(ax + 1, kY);
  Step(a);
  // On the partner's cell, its move countdown stopped; both disarmed.
  EXPECT_FLOAT_EQ(hero->m_vPos.x, bx);
  EXPECT_FLOAT_EQ(hero->m_vPos.y, kY);
  EXPECT_FALSE(hero->m_frameMove.running());
  EXPECT_FALSE(a->m_bArmed);
  EXPECT_FALSE(b->m_bArmed);
  // Still to a's right, a stays quiet; b, with the hero on its x, arms again.
  Step(a);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, bx);
  Step(b);
  EXPECT_TRUE(b->m_bArmed);
  // Past b: back to a's cell.
  PlaceHero(bx + 1, kY);
  Step(b);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, ax);
}

TEST_F(Transfer, TheHeroLandsOnTheCentreOfTheCellOfThePartnersLinePoint) {
  const float ax = CellCentre(6);
  CTransmitSpriteBasic* a = Point(JOB_TRANSFER_HOME, "HomeTransfer", ax, "tp");
  // A partner whose line point lies 40 pixels into a cell and 10 into the row.
  CLineData* line = NewLine(TYPE_TRANS, JOB_TRANSFER_HOME, "#", 0, 0);
  line->x = 12 * 64 + 40;
  line->y = 3 * 64 + 10;
  line->A_ObjectGroup = "tp";
  ASSERT_NE(Spawn(line), nullptr);
  PlaceHero(ax + 1, kY);
  Step(a);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, CellCentre(12));
  EXPECT_FLOAT_EQ(hero->m_vPos.y, CellCentre(3));
}

TEST_F(Transfer, OnlyTheExactGroupPairsAndTheGoalNeverTeleports) {
  LetTheFinishTestHold(false);
  const float x = CellCentre(6);
  // No group, another group's spelling, and a point without a template: none of them moves the hero.
  CTransmitSpriteBasic* alone = Point(JOB_TRANSFER_HOME, "HomeTransfer", x, "");
  Point(JOB_TRANSFER_HOME, "HomeTransfer", CellCentre(14), "");
  CTransmitSpriteBasic* upper = Point(JOB_TRANSFER_HOME, "HomeTransfer", x, "TP");
  Point(JOB_TRANSFER_HOME, "HomeTransfer", CellCentre(14), "tp");
  CTransmitSpriteBasic* bare = Point(JOB_TRANSFER_HOME, "#", x, "tp");
  ASSERT_TRUE(alone && upper && bare);
  EXPECT_EQ(bare->m_pProperty, nullptr);
  PlaceHero(x + 1, kY);
  for (CTransmitSpriteBasic* point : {alone, upper, bare}) {
    Step(point, 2);
    EXPECT_FLOAT_EQ(hero->m_vPos.x, x + 1);
  }
  EXPECT_FALSE(bare->m_bArmed);

  // A teleporter paired with a goal sends the hero to the goal's cell; the goal sends nobody.
  CTransmitSpriteBasic* goal = Point(JOB_TRANSFER_PASS, "PassTransfer", CellCentre(16), "g");
  CTransmitSpriteBasic* door = Point(JOB_TRANSFER_HOME, "HomeTransfer", CellCentre(10), "g");
  PlaceHero(CellCentre(10) + 1, kY);
  Step(door);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, CellCentre(16));
  PlaceHero(CellCentre(16) + 1, kY);
  Step(goal, 3);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, CellCentre(16) + 1);
  EXPECT_FALSE(ResultShown());
}

}  // namespace
