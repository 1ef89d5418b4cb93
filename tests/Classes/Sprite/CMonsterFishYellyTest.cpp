// The jellyfish: its buoyant body, the drift toward the middle of the map, the pushes of its
// vertical band (counted by the seed steps they take), and following its body.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "CMonsterFishFixture.h"
#include "Classes/Sprite/CMonsterFishEnemyShiFuYu.h"
#include "Classes/Sprite/CMonsterFishYelly.h"
#include "Classes/Sprite/CMonsterSceneShuiCi.h"

namespace {

using fishtest::FishWorld;
typedef CMonsterFishYelly Jelly;

class CMonsterFishYellyTest : public FishWorld {
 protected:
  Jelly* Make(float x, float y) { return Spawn<Jelly>(fishtest::kJelly, JOB_FISH_ENEMY_YELLY, x, y); }
  // Seed steps taken since the seed was `from`.
  static int StepsSince(uint32_t from) {
    for (int n = 0; n < 10; ++n) {
      if (from == GSeed::Get()) return n;
      from = from * GSeed::kMultiplier + GSeed::kIncrement;
    }
    return -1;
  }
};

TEST_F(CMonsterFishYellyTest, ABuoyantBoxOfItsSize) {
  Jelly* jelly = Make(640.0f, 300.0f);
  ASSERT_NE(jelly, nullptr);
  ASSERT_NE(jelly->m_pBody, nullptr);
  EXPECT_EQ(jelly->m_pBody->GetGravityScale(), -1.0f);
  const b2Fixture* f = jelly->m_pBody->GetFixtureList();
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->GetDensity(), 5.0f);
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x10);
  EXPECT_EQ(f->GetFilterData().maskBits, 0x0F);
  EXPECT_EQ(f->GetFilterData().groupIndex, 2);
  const b2AABB box = f->GetAABB(0);
  EXPECT_NEAR((box.upperBound.x - box.lowerBound.x) * 64.0f, 40.0f + 2.0f * 64.0f * b2_polygonRadius, 0.01f);
  EXPECT_NEAR((box.upperBound.y - box.lowerBound.y) * 64.0f, 50.0f + 2.0f * 64.0f * b2_polygonRadius, 0.01f);
  EXPECT_FALSE(jelly->canBeCaughtByNet());
  // The world lifts it.
  const float y = jelly->m_vPos.y;
  Frames(20);
  EXPECT_GT(jelly->m_vPos.y, y);
}

TEST_F(CMonsterFishYellyTest, DriftsTowardTheMiddleOnlyFromAfar) {
  // The map is 20 cells of 64 pixels: its middle is x = 640.
  Jelly* left = Make(400.0f, 300.0f);
  Jelly* near = Make(600.0f, 300.0f);
  ASSERT_TRUE(left && near);
  Frame();
  // The body sits 1 pixel right of the jellyfish; the jellyfish then goes halfway to it.
  const float x = left->m_vPos.x;
  EXPECT_NEAR(left->b2dGetPosition().x, x + 1.0f, 0.01f);
  Frame();
  EXPECT_NEAR(left->m_vPos.x, x + 0.5f, 0.01f);
  EXPECT_NEAR(near->b2dGetPosition().x, 600.0f, 0.01f);
  EXPECT_FLOAT_EQ(near->m_vPos.x, 600.0f);
}

TEST_F(CMonsterFishYellyTest, TheBandPushesOnEvery30thFrame) {
  Jelly* jelly = Make(640.0f, 400.0f);
  ASSERT_NE(jelly, nullptr);
  struct Case {
    float speed;  // pixels per second, up
    int steps;    // seed steps of the band
  } cases[] = {
      {350.0f, 1},  // too fast: the brake only
      {250.0f, 0},  // inside the band
      {100.0f, 2},  // slow: a lift
      {-50.0f, 3},  // sinking: the lift and the low-speed push
  };
  for (const Case& c : cases) {
    // Slow frames in between take no step.
    const uint32_t before = GSeed::Get();
    Frame();
    while (jelly->m_nLogicFrame % 30 != 29) {
      jelly->b2dSetLinearVelocity(0.0f, 1.0f);
      Frame();
    }
    EXPECT_EQ(StepsSince(before), 0) << c.speed;
    factory()->update(0.0f);
    jelly->b2dSetLinearVelocity(0.0f, c.speed / 64.0f);
    const uint32_t at = GSeed::Get();
    CSpriteEngineCenter::ogre.update();
    ASSERT_EQ(jelly->m_nLogicFrame % 30, 0);
    EXPECT_EQ(StepsSince(at), c.steps) << c.speed;
  }
}

TEST_F(CMonsterFishYellyTest, WithoutAHeroItStandsStill) {
  Jelly* jelly = Make(640.0f, 300.0f);
  ASSERT_NE(jelly, nullptr);
  CFactory::spc = nullptr;
  Frames(10);
  EXPECT_FLOAT_EQ(jelly->m_vPos.y, 300.0f);
  CFactory::spc = &hero;
}

// The search nothing calls: the first monster beyond it (as seen from the hero) of a camp other
// than its own, a third side's too; its own side never.
TEST_F(CMonsterFishYellyTest, ItsUnusedSearchTakesTheFirstOtherCampBeyondIt) {
  hero.set_coord(100.0f, 300.0f);
  Jelly* jelly = Make(140.0f, 300.0f);
  CMonsterFishEnemyShiFuYu* ownSide =
      Spawn<CMonsterFishEnemyShiFuYu>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 200.0f, 300.0f);
  ASSERT_TRUE(jelly && ownSide);
  EXPECT_EQ(jelly->on_ai_check_attack(), 0);
  CSprite* spike = factory()->create_sprite(factory()->creat_new_id(), -1, TYPE_OGRE, JOB_SCENE_SHUICI, 0);
  ASSERT_NE(spike, nullptr);
  ASSERT_EQ(spike->m_nCamp, SIDE_OTHER);
  spike->set_coord(240.0f, 310.0f);
  EXPECT_EQ(jelly->on_ai_check_attack(), 1);
  EXPECT_EQ(jelly->m_pAttackTarget, spike);
  factory()->del(spike);
}

}  // namespace
