// The object map played to its goal through the battle buttons, as a player would: coins, the bullet
// stock, a coin brick and a breakable brick hit from below, a current switch, two currents (one of
// them switched off), a teleporter and the goal.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CNPCSpriteStateBarrier.h"
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick.h"
#include "Classes/Sprite/StageObjectsFixture.h"
#include "Classes/World/CLineData.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/render/Sprite.h"

namespace {

using namespace objecttest;

const char* const kSteps = "StageStepsCurStage";
const char* const kBullets = "StageBulletsCurStage";

class StageObjectsPlay : public ObjectStage {
 protected:
  void SetUp() override { StartStage(1); }

  // One press of the jump button under a brick, then frames until the hero stands again.
  void JumpAndLand() {
    ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagJump, 0));
    game.Frames(5);
    ASSERT_TRUE(game.FramesUntil([this] { return hero->m_vPos.y < kHeroOnFloor + 1.0f; }, 120));
  }
  static bool WorldHolds(const b2Body* body) {
    for (const b2Body* b = CFactory::b2world->GetBodyList(); b; b = b->GetNext()) {
      if (b == body) return true;
    }
    return false;
  }
};

TEST_F(StageObjectsPlay, TheMapPlaysToItsGoal) {
  ASSERT_EQ(Setting(kSteps), 0);
  ASSERT_EQ(Setting(kBullets), 0);
  ASSERT_EQ(CountNpc(JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC), 1);
  CSprite* stock = FindNpc(JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK);
  ASSERT_NE(stock, nullptr);
  ASSERT_NE(stock->m_pLineData->pTileSprite, nullptr);

  // Over the coin and the bullet stock to the coin brick: the coin counts once, the stock gives its
  // thirty shots once and its tile goes.
  ASSERT_TRUE(WalkRightTo(CellCentre(kCoinBrickColumn)));
  game.Frames(30);
  EXPECT_EQ(Setting(kSteps), 1);
  EXPECT_EQ(CountNpc(JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC), 0);
  EXPECT_EQ(Setting(kBullets), CNPCSpriteStateBarrier::kBulletsPerStock);
  EXPECT_FALSE(stock->m_pLineData->pTileSprite->isVisible());
  EXPECT_EQ(Played(CNPCSpriteStateBarrier::kEatSound), 1);

  // Five jumps under the coin brick: a coin each, collected beside the hero; then it is spent.
  auto* coinBrick = dynamic_cast<CNPCSpriteStateBarrierBrick*>(FindNpc(JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY));
  ASSERT_NE(coinBrick, nullptr);
  for (int jump = 1; jump <= CNPCSpriteStateBarrierBrick::kCoins; ++jump) {
    JumpAndLand();
    game.Frames(CNPCSpriteStateBarrierBrick::kRetriggerFrames);
    EXPECT_EQ(coinBrick->m_nCoinsLeft, CNPCSpriteStateBarrierBrick::kCoins - jump) << "jump " << jump;
  }
  ASSERT_TRUE(game.FramesUntil([] { return CountNpc(JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN) == 0; }, 120));
  EXPECT_EQ(Setting(kSteps), 1 + CNPCSpriteStateBarrierBrick::kCoins);
  EXPECT_FALSE(coinBrick->m_pModel->getModel().getLinkActiveBuffer("Full")->bvisiable);
  EXPECT_TRUE(coinBrick->m_pModel->getModel().getLinkActiveBuffer("Used")->bvisiable);

  // One jump under the breakable brick: it fades out and goes with its tile and its block.
  auto* brick = dynamic_cast<CNPCSpriteStateBarrierBrick*>(FindNpc(JOB_NPC_POMBLE_STATE_BARRIER_BRICK));
  ASSERT_NE(brick, nullptr);
  engine::Sprite* brickTile = brick->m_pLineData->pTileSprite;
  b2Body* block = brick->m_pBrickBody;
  ASSERT_TRUE(brickTile && block && brickTile->isVisible());
  ASSERT_TRUE(WalkRightTo(CellCentre(kBrickColumn)));
  JumpAndLand();
  EXPECT_EQ(CountNpc(JOB_NPC_POMBLE_STATE_BARRIER_BRICK), 0);
  EXPECT_FALSE(brickTile->isVisible());
  EXPECT_FALSE(WorldHolds(block));

  // On to the goal: the switch hides its group, the first current lifts the hero, the switched-off
  // one does not, the teleporter sends the hero on, and past the goal the stage is won.
  CSprite* sign = FindNpc(JOB_NONE);
  ASSERT_NE(sign, nullptr);
  ASSERT_TRUE(sign->m_bVisible);
  float liftInCurrent = 0.0f, liftInSwitched = 0.0f, lastX = hero->m_vPos.x, longestStep = 0.0f;
  bool signHiddenBeforeCurrent = false;
  auto inColumns = [this](int first) {
    return hero->m_vPos.x > first * kCell && hero->m_vPos.x < (first + 3) * kCell;
  };
  ASSERT_TRUE(HoldUntil(
      BattleUILayer::kTagRight,
      [&] {
        const float lift = hero->m_vPos.y - kHeroOnFloor;
        if (inColumns(kCurrentColumn)) {
          liftInCurrent = std::max(liftInCurrent, lift);
          signHiddenBeforeCurrent = !sign->m_bVisible;
        }
        if (inColumns(kSwitchedCurrentColumn)) liftInSwitched = std::max(liftInSwitched, lift);
        longestStep = std::max(longestStep, hero->m_vPos.x - lastX);
        lastX = hero->m_vPos.x;
        return ResultShown();
      },
      600));
  EXPECT_TRUE(signHiddenBeforeCurrent);
  EXPECT_GT(liftInCurrent, kCell);
  EXPECT_LT(liftInSwitched, 2.0f);
  // The teleport: from just past the teleporter to the landing cell's centre in one frame.
  EXPECT_NEAR(longestStep, CellCentre(kLandingColumn) - CellCentre(kTeleporterColumn),
              CCharacterSprite::kWalkStep);
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_SUCCESS);
  EXPECT_GT(hero->m_vPos.x, CellCentre(kGoalColumn));
  EXPECT_EQ(Setting("StageSteps"), 1 + CNPCSpriteStateBarrierBrick::kCoins);
  EXPECT_EQ(Setting("StageProcess"), 2);
}

}  // namespace
