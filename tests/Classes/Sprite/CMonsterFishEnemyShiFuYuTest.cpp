// The enemy fish: the straight swim at a lone hero, which neighbours count, the double step near
// its flock, and the target choice between the hero and a fish held in the nets.

#include <gtest/gtest.h>

#include <cmath>

#include "CMonsterFishFixture.h"
#include "Classes/Sprite/CMonsterFishEnemyShiFuYu.h"
#include "Classes/Sprite/CMonsterFishFriendShoot.h"
#include "Classes/Sprite/CMonsterPombleDaTou.h"

namespace {

using fishtest::FishWorld;
typedef CMonsterFishEnemyShiFuYu Enemy;

class CMonsterFishEnemyShiFuYuTest : public FishWorld {
 protected:
  Enemy* Fish(float x, float y) { return Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, x, y); }
};

// Exposes the neighbour test; called through a member pointer, since the fish is no Probe.
struct Probe : Enemy {
  using CMonsterSpriteBasic::_neighbours;
};
const auto kNeighbours = &Probe::_neighbours;

TEST_F(CMonsterFishEnemyShiFuYuTest, ALoneFishSwimsAtTheHeroAndStopsWithin30Pixels) {
  hero.set_coord(100.0f, 300.0f);
  Enemy* fish = Fish(200.0f, 300.0f);
  ASSERT_NE(fish, nullptr);
  Frame();
  EXPECT_FLOAT_EQ(fish->m_vPos.x, 198.0f);  // run speed 2
  EXPECT_FLOAT_EQ(fish->m_vPos.y, 300.0f);
  EXPECT_EQ(fish->m_nFaceDirection, -1);
  Frames(100);
  EXPECT_LE(fish->m_vPos.x - 100.0f, 30.0f);
  EXPECT_GT(fish->m_vPos.x - 100.0f, 28.0f);
  // Its body follows it.
  ASSERT_NE(fish->m_pBody, nullptr);
  EXPECT_NEAR(fish->b2dGetPosition().x, fish->m_vPos.x, 0.01f);
}

TEST_F(CMonsterFishEnemyShiFuYuTest, NeighboursAheadOrAsideWithin50Pixels) {
  hero.set_coord(100.0f, 100.0f);
  Enemy* fish = Fish(500.0f, 300.0f);
  ASSERT_NE(fish, nullptr);
  struct Case {
    float dx, dy;
    bool counts;
  } cases[] = {
      {0.0f, 10.0f, true},     // straight above
      {0.0f, -10.0f, true},    // straight below
      {-30.0f, 5.0f, true},    // ahead, to the left
      {20.0f, 5.0f, false},    // behind, within 45 degrees of the axis
      {20.0f, 25.0f, true},    // behind but more to the side
      {-45.0f, 25.0f, false},  // too far
  };
  for (const Case& c : cases) {
    Enemy* other = Fish(500.0f + c.dx, 300.0f + c.dy);
    ASSERT_NE(other, nullptr);
    const std::vector<CSprite*> found = (fish->*kNeighbours)(true);
    EXPECT_EQ(found.size() == 1, c.counts) << c.dx << ", " << c.dy;
    other->set_coord(2000.0f, 2000.0f);
  }
}

TEST_F(CMonsterFishEnemyShiFuYuTest, NearItsFlockWithTheHeroBeyondItStepsTwice) {
  // The flock's centre lies up and to the left; the hero lies down and to the right.
  hero.set_coord(900.0f, 100.0f);
  Enemy* fish = Fish(500.0f, 300.0f);
  Enemy* other = Fish(490.0f, 310.0f);
  ASSERT_TRUE(fish && other);
  const vq::Vector3 before = fish->m_vPos;
  fish->on_ai_move();
  // Two half-speed steps toward the hero (the centre is within 20 pixels, so it adds nothing).
  const float dx = 400.0f, dy = -200.0f, d = std::sqrt(dx * dx + dy * dy);
  EXPECT_NEAR(fish->m_vPos.x - before.x, 2.0f * dx / d, 0.01f);
  EXPECT_NEAR(fish->m_vPos.y - before.y, 2.0f * dy / d, 0.01f);
}

TEST_F(CMonsterFishEnemyShiFuYuTest, TheHeroComesBeforeAHeldFish) {
  CDefendNets& nets = engine()->m_nets;
  nets.createNets(&hero);
  hero.set_coord(100.0f, 300.0f);
  CMonsterFishFriendShoot* held =
      Spawn<CMonsterFishFriendShoot>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 100.0f, 340.0f);
  ASSERT_NE(held, nullptr);
  ASSERT_TRUE(nets.catchFish(held, -1));
  Enemy* fish = Fish(150.0f, 340.0f);
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->on_ai_check_attack(), 1);
  EXPECT_EQ(fish->m_pAttackTarget, &hero);
  // Out of the hero's reach, the held fish.
  fish->m_frameAttack.stop();
  hero.set_coord(100.0f, 500.0f);
  EXPECT_EQ(fish->on_ai_check_attack(), 1);
  EXPECT_EQ(fish->m_pAttackTarget, held);
  // A free fish of the hero's side is no target.
  nets.uncatchFish(held);
  EXPECT_EQ(fish->on_ai_check_attack(), 0);
  EXPECT_EQ(fish->m_pAttackTarget, nullptr);
}

// A kind-6 sprite of the hero's side that is no fish is asked through the nets' hooks, not taken
// for a fish: a walker of camp 1 is no target, even sitting in a net site.
TEST_F(CMonsterFishEnemyShiFuYuTest, AWalkerOfTheHerosSideIsNoTarget) {
  hero.set_coord(100.0f, 900.0f);  // out of the fish's reach
  CMonsterPombleDaTou* walker = Spawn<CMonsterPombleDaTou>(fishtest::kFriendWalker, 70, 520.0f, 300.0f);
  ASSERT_NE(walker, nullptr);
  ASSERT_EQ(walker->m_nCamp, SIDE_HERO);
  Enemy* fish = Fish(500.0f, 300.0f);
  ASSERT_NE(fish, nullptr);
  CDefendNets& nets = engine()->m_nets;
  EXPECT_FALSE(nets.catchFish(walker, -1));
  nets.m_arrCatched[0] = walker;
  EXPECT_EQ(fish->on_ai_check_attack(), 0);
  EXPECT_EQ(fish->m_pAttackTarget, nullptr);
  nets.m_arrCatched[0] = nullptr;
}

}  // namespace
