// The hero's body and movement on the small hero map, frame by frame: the birth on the start cell,
// the walk from the held flags (and through the battle buttons) up to the wall, the fall into the
// gap that fails the stage, the ground jump with its one air jump, the run press, grid pushes, the
// jump pad, the carried object and the clicks that open and close the nets' edit state.

#include <algorithm>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CCharacterSpriteFixture.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmSetting.h"

namespace {

using herotest::HeroStage;
using herotest::kCell;
using herotest::kGravity;
using herotest::kMass;
using herotest::kStep;

const float kWalk = 8.0f;  // pixels a frame

TEST_F(HeroStage, IsBornOnItsStartCellWithItsCircleAndStandsOnTheFloor) {
  // Born on the centre of the start cell, x kept from then on.
  EXPECT_FLOAT_EQ(hero->m_vPos.x, herotest::kHeroLineX + kCell / 2);
  ASSERT_NE(hero->m_pBody, nullptr);
  const b2Fixture* fixture = hero->m_pBody->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  EXPECT_EQ(fixture->GetNext(), nullptr);
  ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
  EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, herotest::kRadius);
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 1000.0f);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.0f);
  EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.0f);
  EXPECT_FALSE(fixture->IsSensor());
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0010);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x000F);
  EXPECT_EQ(fixture->GetFilterData().groupIndex, 1);
  EXPECT_EQ(hero->m_pBody->GetType(), b2_dynamicBody);
  EXPECT_NEAR(hero->m_pBody->GetMass(), kMass, kMass * 1e-4);
  EXPECT_EQ(reinterpret_cast<CSprite*>(hero->m_pBody->GetUserData().pointer), hero);

  // The sprite holds the body's height: on the floor, one radius above its top.
  EXPECT_FLOAT_EQ(hero->m_vPos.y, BodyY());
  EXPECT_NEAR(hero->m_vPos.y, herotest::kFloorTop + herotest::kRadius * kCell, 1.0f);
  EXPECT_EQ(hero->m_nCamp, SIDE_HERO);
  EXPECT_FLOAT_EQ(hero->m_fBoxWidth, 2.0f);
  EXPECT_FLOAT_EQ(hero->m_fBoxHeight, 3.0f);
  EXPECT_EQ(hero->m_pProperty, &Player());
  EXPECT_TRUE(hero->m_bVisible);
}

TEST_F(HeroStage, HeldFlagsWalkEightPixelsAFrameLeftWinning) {
  struct Case {
    bool left, right;
    float step;
  };
  const Case cases[] = {{false, true, kWalk}, {true, false, -kWalk}, {true, true, -kWalk}};
  for (const Case& c : cases) {
    const float x = hero->m_vPos.x, y = hero->m_vPos.y;
    Controls()->m_bLeftHeld = c.left;
    Controls()->m_bRightHeld = c.right;
    game.Frame();
    EXPECT_FLOAT_EQ(hero->m_vPos.x, x + c.step) << c.left << c.right;
    EXPECT_FLOAT_EQ(hero->m_vPos.y, y);
    // The body follows the sprite, and the walk holds the move countdown.
    EXPECT_FLOAT_EQ(hero->m_pBody->GetPosition().x * CFactory::kPixelsPerMetre, hero->m_vPos.x);
    EXPECT_EQ(hero->m_frameMove.m_iRemaining, hero->m_frameMove.m_iPeriod);
  }
  // Released: the hero stops at once.
  Controls()->m_bLeftHeld = Controls()->m_bRightHeld = false;
  const float x = hero->m_vPos.x;
  game.Frames(3);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, x);
}

TEST_F(HeroStage, WalkingLeftStopsAtTheWallAndLetsGoOfTheButtons) {
  // The wall test is made at the hero's centre: the last step taken is the one whose target still
  // lies right of the wall column.
  const float wallRight = (herotest::kWallColumn + 1) * kCell;
  const float start = hero->m_vPos.x;
  const int steps = static_cast<int>(std::floor((start - wallRight) / kWalk));
  const float stop = start - steps * kWalk;
  const float y = hero->m_vPos.y;

  Controls()->m_bLeftHeld = true;
  for (int i = 1; i <= steps; ++i) {
    game.Frame();
    ASSERT_FLOAT_EQ(hero->m_vPos.x, start - i * kWalk) << "frame " << i;
    ASSERT_TRUE(Controls()->m_bLeftHeld);
  }
  game.Frame();
  EXPECT_FLOAT_EQ(hero->m_vPos.x, stop);
  EXPECT_FALSE(Controls()->m_bLeftHeld);
  EXPECT_FALSE(Controls()->m_bRightHeld);
  EXPECT_NEAR(hero->m_vPos.y, y, 1.0f);
  // The hero stays, even though the finger never left the button, until it is pressed again.
  game.Frames(5);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, stop);
  Controls()->m_bRightHeld = true;
  game.Frame();
  EXPECT_FLOAT_EQ(hero->m_vPos.x, stop + kWalk);
}

TEST_F(HeroStage, FallingIntoTheGapFailsTheStageWhateverLivesRemain) {
  const int lives = Engine()->m_nLives;
  ASSERT_GT(lives, 0);
  // The right button, held: its press also sets the body going.
  engine::Node* right = game.BattleButton(BattleUILayer::kTagRight);
  ASSERT_NE(right, nullptr);
  game.TouchDown(1, game.CentreOf(right));
  ASSERT_TRUE(Controls()->m_bRightHeld);
  float before = hero->m_vPos.y;
  bool dead = false;
  for (int i = 0; i < 300 && !dead; ++i) {
    before = hero->m_vPos.y;
    game.Frame();
    dead = hero->m_nStatus == STATUS_DIE;
  }
  ASSERT_TRUE(dead);
  // It died in the first frame that left it below the floor line of 64.
  EXPECT_LT(hero->m_vPos.y, CCharacterSprite::kDeathLine);
  EXPECT_GE(before, CCharacterSprite::kDeathLine);
  EXPECT_GE(hero->m_vPos.x, herotest::kGapFirstColumn * kCell - kCell / 2);
  EXPECT_TRUE(Engine()->m_bFailed);
  EXPECT_EQ(Played("NoLife.wav"), 1);
  EXPECT_EQ(Engine()->m_nLives, lives);

  // The stage fails when the 30-frame die countdown has ended.
  const int dieFrames = hero->m_frameDie.m_iPeriod;
  EXPECT_EQ(dieFrames, 30);
  game.Frames(dieFrames - 1);
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_NONE);
  EXPECT_FALSE(ResultShown());
  game.Frame();
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_FAILED);
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(Engine()->m_nLives, lives);
}

TEST_F(HeroStage, BelowTheFloorLineOfSixtyFourTheHeroDies) {
  struct Case {
    float y;
    bool dies;
  };
  const Case cases[] = {{64.0f, false}, {63.9f, true}};
  for (const Case& c : cases) {
    // The born countdown keeps the walk from putting the sprite back on the body's height.
    hero->m_frameBorn.start();
    hero->set_coord(hero->m_vPos.x, c.y);
    game.Frame();
    EXPECT_EQ(hero->m_nStatus == STATUS_DIE, c.dies) << c.y;
  }
}

// The body's height over the frames of a jump, as the physics step integrates it: the velocity
// first takes the force's share of the step, then the gravity's; the position follows.
float PeakOfJump(float y0, float forceY) {
  float v = 0.0f, y = y0, peak = y0;
  for (int i = 0; i < 120; ++i) {
    v += kStep * ((i == 0 ? forceY / kMass : 0.0f) - kGravity);
    y += kStep * v * kCell;
    if (v <= 0.0f) break;
    peak = std::max(peak, y);
  }
  return peak;
}

TEST_F(HeroStage, GroundJumpThenOneAirJumpThenNoForce) {
  const float y0 = hero->m_vPos.y;
  const float force = CCharacterSprite::kJumpForceY;
  EXPECT_FLOAT_EQ(force, 740000.0f);

  ASSERT_TRUE(hero->JumpToCoord(6, 0));
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 1);
  // Within the 15-frame cool-down a press does nothing.
  EXPECT_FALSE(hero->JumpToCoord(6, 0));
  EXPECT_EQ(Played("pomblejump/jump.wav"), 1);

  game.Frame();
  EXPECT_NEAR(VelocityY(), kStep * (force / kMass - kGravity), 1e-3);
  EXPECT_FLOAT_EQ(hero->m_vPos.y, BodyY());
  float peak = hero->m_vPos.y;
  for (int i = 1; i < 14; ++i) {
    EXPECT_FALSE(hero->JumpToCoord(6, 0));
    game.Frame();
    peak = std::max(peak, hero->m_vPos.y);
  }
  game.Frame();  // the 15th frame since the press
  peak = std::max(peak, hero->m_vPos.y);
  EXPECT_NEAR(peak, PeakOfJump(y0, force), 0.5f);

  // The air jump: the same lift once more.
  float v = VelocityY();
  ASSERT_TRUE(hero->JumpToCoord(6, 0));
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 2);
  game.Frame();
  EXPECT_NEAR(VelocityY() - v, kStep * (force / kMass - kGravity), 1e-3);

  // A third press in the air: sound and cool-down, but no force.
  game.Frames(14);
  v = VelocityY();
  ASSERT_GT(hero->m_vPos.y, y0 + kCell);
  ASSERT_TRUE(hero->JumpToCoord(6, 0));
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 3);
  game.Frame();
  EXPECT_NEAR(VelocityY() - v, -kStep * kGravity, 1e-3);
  EXPECT_EQ(Played("pomblejump/jump.wav"), 3);

  // Down again and on the floor: the next press is a ground jump that starts the count anew.
  ASSERT_TRUE(game.FramesUntil(
      [this, y0] { return std::fabs(hero->m_vPos.y - y0) < 1.0f && std::fabs(VelocityY()) < 0.01f; }, 300));
  ASSERT_TRUE(hero->JumpToCoord(6, 0));
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 1);
}

TEST_F(HeroStage, AHeroThatWalkedOffALedgeGetsAFullAirJump) {
  // The count is the program's: left at 0, the first press in the air pushes fully.
  hero->m_pBody->SetLinearVelocity(b2Vec2(0.0f, 20.0f));
  game.Frames(5);
  // More than a cell above the floor: no ground under the hero.
  ASSERT_GT(hero->m_vPos.y, herotest::kFloorTop + kCell);
  CCharacterSprite::ms_nJumpCount = 0;
  const float v = VelocityY();
  ASSERT_TRUE(hero->JumpToCoord(6, 0));
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 1);
  game.Frame();
  EXPECT_NEAR(VelocityY() - v, kStep * (CCharacterSprite::kJumpForceY / kMass - kGravity), 1e-3);
}

TEST_F(HeroStage, RunPressSetsTheBodysSpeedAndTurnsTheHero) {
  // Standing on a tile of the "wall" layer, after more than 30 still frames.
  ASSERT_TRUE(hero->MoveToCoord_b2world(-8, 0));
  EXPECT_EQ(hero->m_nFaceDirection, -1);
  EXPECT_FLOAT_EQ(hero->m_pBody->GetLinearVelocity().x, -8.0f);
  EXPECT_FLOAT_EQ(hero->m_pBody->GetLinearVelocity().y, 0.0f);
  EXPECT_FALSE(hero->m_frameMove.running());

  // While the hero walks, a press only turns it.
  Controls()->m_bRightHeld = true;
  game.Frame();
  hero->m_pBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  EXPECT_FALSE(hero->MoveToCoord_b2world(8, 0));
  EXPECT_EQ(hero->m_nFaceDirection, 1);
  EXPECT_FLOAT_EQ(hero->m_pBody->GetLinearVelocity().x, 0.0f);
}

TEST_F(HeroStage, RunPressInTheAirHoldsTheMoveCountdownAndStopsTheRise) {
  // Two cells up, with the walk waiting for a born countdown so that nothing else moves it.
  hero->m_frameBorn.start();
  game.Frame();
  hero->set_coord(hero->m_vPos.x, hero->m_vPos.y + 2 * kCell);
  hero->m_pBody->SetLinearVelocity(b2Vec2(0.0f, 20.0f));
  ASSERT_FALSE(hero->m_frameMove.running());
  ASSERT_TRUE(hero->MoveToCoord_b2world(8, 0));
  EXPECT_EQ(hero->m_frameMove.m_iRemaining, hero->m_frameMove.m_iPeriod);
  EXPECT_FLOAT_EQ(hero->m_pBody->GetLinearVelocity().y, 0.0f);
  EXPECT_FLOAT_EQ(hero->m_pBody->GetLinearVelocity().x, 8.0f);
}

TEST_F(HeroStage, GridPushUnderInkMovesMirroredOverTwentyNineFrames) {
  // The ink also drops a pending tap target, and so does its end.
  Engine()->m_vMoveTarget = vq::Vector3(10.0f, 20.0f, 1.0f);
  ASSERT_TRUE(hero->addSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION));
  EXPECT_EQ(Engine()->m_vMoveTarget, vq::Vector3());
  const float x = hero->m_vPos.x;
  const int period = hero->m_frameMove.m_iPeriod;
  ASSERT_TRUE(hero->Move(64, 0));
  EXPECT_EQ(hero->m_nStatus, STATUS_MOVE);
  EXPECT_EQ(hero->m_nFaceDirection, -1);
  for (int i = 1; i < period; ++i) {
    game.Frame();
    ASSERT_NEAR(hero->m_vPos.x, x - 64.0f * i / period, 1e-3) << "frame " << i;
  }
  // The countdown's last frame adds nothing and ends the move.
  game.Frame();
  EXPECT_NEAR(hero->m_vPos.x, x - 64.0f * (period - 1) / period, 1e-3);
  EXPECT_EQ(hero->m_nStatus, STATUS_STAND);

  // A push while a move runs answers true and moves nothing; Jump is the same push.
  Engine()->m_vMoveTarget = vq::Vector3(10.0f, 20.0f, 1.0f);
  hero->delSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION);
  EXPECT_EQ(Engine()->m_vMoveTarget, vq::Vector3());
  ASSERT_TRUE(hero->Jump(0, 64));
  const vq::Vector3 step = hero->m_vMoveStep;
  EXPECT_TRUE(hero->Move(64, 0));
  EXPECT_TRUE(hero->Jump(64, 0));
  EXPECT_FLOAT_EQ(hero->m_vMoveStep.x, step.x);
  EXPECT_FLOAT_EQ(hero->m_vMoveStep.y, 64.0f);
  EXPECT_TRUE(hero->Move(0, 0));
}

// A moving wall whose mask holds every point right of x.
class MaskWall : public testsupport::SpriteHooks<CSprite> {
 public:
  explicit MaskWall(float x) : SpriteHooks(990, TYPE_OGRE, JOB_SCENE_BARRIER, 0, nullptr), m_fX(x) {}
  int isSpriteInMask(vq::Vector3 p) override {
    m_points.push_back(p);
    return p.x > m_fX ? 1 : 0;
  }
  float m_fX;
  std::vector<vq::Vector3> m_points;
};

TEST_F(HeroStage, GridPushIntoAWallsMaskIsRefused) {
  MaskWall wall(hero->m_vPos.x + 10.0f);
  CSpriteEngineCenter::ogre.addElement(&wall);
  const vq::Vector3 p = hero->getObstructCheckPosition();
  const bool into = hero->Move(64, 0);
  const bool moving = hero->m_frameMove.running();
  const bool away = hero->Move(-64, 0);
  CSpriteEngineCenter::ogre.removeElement(&wall);
  EXPECT_FALSE(into);
  EXPECT_FALSE(moving);
  EXPECT_TRUE(away);
  ASSERT_EQ(wall.m_points.size(), 2u);
  EXPECT_FLOAT_EQ(wall.m_points[0].x, p.x + 64);
  EXPECT_FLOAT_EQ(wall.m_points[0].y, p.y);
  EXPECT_FLOAT_EQ(wall.m_points[0].z, p.z + 1);
}

TEST_F(HeroStage, JumpPadLaunchesWithoutCountingAJump) {
  CCharacterSprite::ms_nJumpCount = 1;
  const float v = VelocityY();
  ASSERT_TRUE(hero->MeetBarrierJump());
  // The impulse at once, the force in the next step.
  EXPECT_NEAR(VelocityY() - v, 1000.0f / kMass, 1e-3);
  EXPECT_TRUE(hero->m_frameExtra.running());
  game.Frame();
  EXPECT_NEAR(VelocityY() - v, 1000.0f / kMass + kStep * (1000000.0f / kMass - kGravity), 1e-3);
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 1);
  EXPECT_EQ(Played("pomblejump/jump.wav"), 1);
  EXPECT_FALSE(hero->JumpToCoord(6, 0));
}

TEST_F(HeroStage, OnlyACarriedObjectIsCarried) {
  testsupport::SpriteHooks<CSprite> box(991, TYPE_NPC, JOB_NPC_INFECTION, 0, nullptr);
  testsupport::SpriteHooks<CSprite> other(992, TYPE_NPC, JOB_NPC_INFECTION + 1, 0, nullptr);
  hero->setCarrySprite(&other);
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
  hero->setCarrySprite(&box);
  EXPECT_EQ(hero->m_pCarrySprite, &box);
  hero->setCarrySprite(nullptr);
  EXPECT_EQ(hero->m_pCarrySprite, &box);
  hero->delCarrySprite(&other);
  EXPECT_EQ(hero->m_pCarrySprite, &box);
  hero->delCarrySprite(&box);
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
  hero->setCarrySprite(&box);
  hero->clear();
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
}

TEST_F(HeroStage, DoubleClickOnTheHeroOpensTheNetsSingleClickClosesThem) {
  CDefendNets& nets = Engine()->m_nets;
  GTouchStack::GTouchData near, far;
  near.m_vMapPos = vq::Vector3(hero->m_vPos.x + 35.0f, hero->m_vPos.y - 35.0f, 0.0f);
  far.m_vMapPos = vq::Vector3(hero->m_vPos.x + 36.0f, hero->m_vPos.y, 0.0f);
  EXPECT_EQ(hero->on_doubleclick(far), 0);
  EXPECT_FALSE(nets.m_bEditState);
  EXPECT_EQ(hero->on_doubleclick(near), 0);
  EXPECT_TRUE(nets.m_bEditState);
  EXPECT_EQ(hero->on_singleclick(far), 0);
  EXPECT_TRUE(nets.m_bEditState);
  EXPECT_EQ(hero->on_singleclick(near), 0);
  EXPECT_FALSE(nets.m_bEditState);
  EXPECT_EQ(hero->on_longtouchclick(near), 0);
}

// --- the same moves through the battle buttons ---

TEST_F(HeroStage, RightButtonWalksWhileHeld) {
  const float x = hero->m_vPos.x;
  ASSERT_NE(game.BattleButton(BattleUILayer::kTagRight), nullptr);
  // Held for 4 frames: four steps; released: none.
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagRight, 4));
  EXPECT_FLOAT_EQ(hero->m_vPos.x, x + 4 * kWalk);
  EXPECT_FALSE(Controls()->m_bRightHeld);
  game.Frames(2);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, x + 4 * kWalk);
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagLeft, 2));
  EXPECT_FLOAT_EQ(hero->m_vPos.x, x + 2 * kWalk);
  EXPECT_EQ(hero->m_nFaceDirection, -1);
}

TEST_F(HeroStage, LeftButtonWalksToTheWallAndStopsThereWhileStillHeld) {
  // As with the flags: the last step is the one whose target still lies right of the wall column.
  const float wallRight = (herotest::kWallColumn + 1) * kCell;
  const float start = hero->m_vPos.x;
  const int steps = static_cast<int>(std::floor((start - wallRight) / kWalk));
  engine::Node* left = game.BattleButton(BattleUILayer::kTagLeft);
  ASSERT_NE(left, nullptr);
  game.TouchDown(1, game.CentreOf(left));
  for (int i = 1; i <= steps; ++i) {
    game.Frame();
    ASSERT_FLOAT_EQ(hero->m_vPos.x, start - i * kWalk) << "frame " << i;
  }
  // The finger stays on the button, and the hero stays at the wall.
  game.Frames(10);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, start - steps * kWalk);
  EXPECT_FALSE(Controls()->m_bLeftHeld);
  EXPECT_EQ(hero->m_nFaceDirection, -1);
  game.TouchUp(1, game.CentreOf(left));
  // A new press of the right button walks it away again.
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagRight, 1));
  EXPECT_FLOAT_EQ(hero->m_vPos.x, start - (steps - 1) * kWalk);
}

TEST_F(HeroStage, JumpButtonJumpsOnceForAPressAndGivesOneAirJump) {
  // The press and the release both ask; the cool-down lets one through.
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagJump, 0));
  EXPECT_EQ(Played("pomblejump/jump.wav"), 1);
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 1);
  game.Frame();
  const float lift = kStep * (CCharacterSprite::kJumpForceY / kMass - kGravity);
  EXPECT_NEAR(VelocityY(), lift, 1e-3);
  // Fifteen frames later the button gives the air jump: the same lift once more.
  game.Frames(14);
  float v = VelocityY();
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagJump, 0));
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 2);
  EXPECT_EQ(Played("pomblejump/jump.wav"), 2);
  game.Frame();
  EXPECT_NEAR(VelocityY() - v, lift, 1e-3);
  // A third press, still in the air: the sound, but only gravity acts.
  game.Frames(14);
  ASSERT_GT(hero->m_vPos.y, herotest::kFloorTop + kCell);
  v = VelocityY();
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagJump, 0));
  EXPECT_EQ(CCharacterSprite::ms_nJumpCount, 3);
  EXPECT_EQ(Played("pomblejump/jump.wav"), 3);
  game.Frame();
  EXPECT_NEAR(VelocityY() - v, -kStep * kGravity, 1e-3);
}

TEST_F(HeroStage, TheAttackButtonsShotFliesThirtyFramesThenFadesTenAndGoes) {
  game.WorldSetting().SetValueInt("StageBulletsCurStage", 1);
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagAttack, 0));
  ASSERT_EQ(CSpriteEngineCenter::attack.count(), 1);
  CSprite* shot = *CSpriteEngineCenter::attack.begin();
  const int key = CTemplateGather::keyOf(shot->m_llId);
  // Its first frame only counts; thirty frames of flight follow, and the thirty-first of its life
  // finds the life out; ten frames of fading, and the tenth deletes it.
  const int life = 1 + CBulletSprite::kLifeWithTemplate;
  for (int frame = 1; frame < life; ++frame) {
    game.Frame();
    ASSERT_NE(shot->m_nStatus, STATUS_DIE) << "frame " << frame;
  }
  game.Frame();
  EXPECT_EQ(shot->m_nStatus, STATUS_DIE);
  for (int frame = 1; frame < CBulletSprite::kDiePeriod; ++frame) {
    game.Frame();
    ASSERT_TRUE(CFactory::ms_localSpriteGather.has(key)) << "fading frame " << frame;
  }
  game.Frame();
  EXPECT_FALSE(CFactory::ms_localSpriteGather.has(key));
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), 0);
}

TEST_F(HeroStage, AttackButtonFiresFromTheStagesStock) {
  game.WorldSetting().SetValueInt("StageBulletsCurStage", 1);
  const int shots = CSpriteEngineCenter::attack.count();
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagAttack, 0));
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), shots + 1);
  EXPECT_EQ(game.WorldSetting().GetValueInt("StageBulletsCurStage", -1), 0);
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagAttack, 0));
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), shots + 1);
}

}  // namespace
