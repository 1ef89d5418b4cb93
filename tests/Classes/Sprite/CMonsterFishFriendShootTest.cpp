// The friendly fish: caught near the hero, never from afar nor while immune, the cone of its
// targets, and the shots of attack types 1 and 2.

#include <gtest/gtest.h>

#include "CMonsterFishFixture.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CMonsterFishEnemyShiFuYu.h"
#include "Classes/Sprite/CMonsterFishFriendShoot.h"

namespace {

using fishtest::FishWorld;
typedef CMonsterFishFriendShoot Friend;

class CMonsterFishFriendShootTest : public FishWorld {
 protected:
  // The base set-up must run first: it places the hero at (100, 300), and the nets are then laid
  // around that hero. The base TearDown clears them again.
  void SetUp() override {
    FishWorld::SetUp();
    engine()->m_nets.createNets(&hero);
  }
};

// The check does the catching itself: when it returns 1, the fish is already marked as caught. The
// same fish on the same site is tried with the immunity countdown running and then stopped, so
// only the countdown can make the difference.
TEST_F(CMonsterFishFriendShootTest, CaughtNearAFreeSiteNotFromAfarNorWhileImmune) {
  CDefendNets& nets = engine()->m_nets;
  ASSERT_GT(nets.m_arrFreeSites.size(), 0);
  const vq::Vector3 site = nets.m_arrFreeSites[0];
  // The site number rides in z; a fish sitting on site 0 is caught.
  Friend* fish = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, site.x, site.y);
  ASSERT_NE(fish, nullptr);
  fish->m_frameNetImmune.start();
  EXPECT_EQ(fish->on_ai_check_netcatch(), 0);
  fish->m_frameNetImmune.stop();
  EXPECT_EQ(fish->on_ai_check_netcatch(), 1);
  EXPECT_TRUE(fish->m_bCatchedByNet);
  // Released: free again, and not caught again for 100 frames though it stays in the nets.
  ASSERT_TRUE(nets.uncatchFish(fish));
  EXPECT_FALSE(fish->m_bCatchedByNet);
  // The fish is put back on the site after each frame, so a refusal comes from the immunity and
  // not from having swum away. The three frames that follow leave a little slack for the countdown
  // to run out.
  for (int i = 0; i < 99; ++i) {
    Frame();
    fish->set_coord(site.x, site.y);
    ASSERT_FALSE(fish->m_bCatchedByNet) << "frame " << i;
  }
  Frames(3);
  EXPECT_TRUE(fish->m_bCatchedByNet);
}

// Fish and site share one point, so only the hero's distance can refuse the catch: from (100, 300)
// to (400, 300) is 300 pixels, over the limit of 200.
TEST_F(CMonsterFishFriendShootTest, NeverCaughtMoreThan200PixelsFromTheHero) {
  CDefendNets& nets = engine()->m_nets;
  // A free-site point far from the hero (as after the hero moved away from its nets).
  nets.m_arrFreeSites[0] = vq::Vector3(400.0f, 300.0f, 0.0f);
  Friend* fish = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 400.0f, 300.0f);
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->on_ai_check_netcatch(), 0);
  EXPECT_FALSE(fish->m_bCatchedByNet);
}

// The cone opens from the fish, away from the hero, here along +x. Seen from the fish at (40, 0),
// the first enemy is 160 ahead and 20 aside, the second about 59 degrees off the axis, the third
// straight ahead but 240 away, and the last on the hero's side.
TEST_F(CMonsterFishFriendShootTest, TargetsLieInTheConeBeyondTheFish) {
  hero.set_coord(0.0f, 0.0f);
  Friend* fish = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 40.0f, 0.0f);
  ASSERT_NE(fish, nullptr);
  struct Case {
    float x, y;
    bool target;
  } cases[] = {{200.0f, 20.0f, true}, {100.0f, 100.0f, false}, {280.0f, 0.0f, false}, {-40.0f, 0.0f, false}};
  for (const Case& c : cases) {
    CSprite* enemy = Spawn<CMonsterFishEnemyShiFuYu>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, c.x, c.y);
    ASSERT_NE(enemy, nullptr);
    fish->m_frameAttack.stop();
    EXPECT_EQ(fish->on_ai_check_attack(), c.target ? 1 : 0) << c.x << ", " << c.y;
    // A miss must also clear the target that an earlier case left behind.
    EXPECT_EQ(fish->m_pAttackTarget, c.target ? enemy : nullptr);
    // Spawned enemies stay listed until TearDown, so each one is moved out of reach before the
    // next case.
    enemy->set_coord(5000.0f, 5000.0f);
  }
}

TEST_F(CMonsterFishFriendShootTest, AttackTypesOneAndTwoBothShoot) {
  for (int tpl : {int(fishtest::kFriendFish), int(fishtest::kFriendPhysical)}) {
    Friend* fish = Spawn<Friend>(tpl, JOB_FISH_FRIEND_SHOOT, 300.0f, 300.0f);
    ASSERT_NE(fish, nullptr);
    const int before = CSpriteEngineCenter::attack.count();
    EXPECT_EQ(fish->on_attack(), 1);
    ASSERT_EQ(CSpriteEngineCenter::attack.count(), before + 1) << "template " << tpl;
    CBulletSprite* shot = nullptr;
    // No frame runs between the shots, so the list still holds the first one; the loop ends on the
    // last entry, the newest shot.
    for (CSprite* s : CSpriteEngineCenter::attack) shot = static_cast<CBulletSprite*>(s);
    EXPECT_EQ(shot->m_nAttack, fish->m_pProperty->m_PAttackUpper.getValue());
    EXPECT_FLOAT_EQ(shot->m_vPos.x, 300.0f - 5.0f);  // facing left, muzzle (5, -5)
    EXPECT_FLOAT_EQ(shot->m_vPos.y, 295.0f);
    EXPECT_EQ(fish->on_attack(), 0);  // the countdown runs
  }
}

// From the hero at y = 300 the fish are held 40 and 80 pixels out on one line, and catching the
// outer one leaves the inner without leave to attack.
TEST_F(CMonsterFishFriendShootTest, AHeldFishShootsOnlyAsTheOutermost) {
  Friend* inner = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 100.0f, 340.0f);
  Friend* outer = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 100.0f, 380.0f);
  ASSERT_TRUE(inner && outer);
  ASSERT_TRUE(engine()->m_nets.catchFish(inner, -1));
  ASSERT_TRUE(engine()->m_nets.catchFish(outer, -1));
  EXPECT_FALSE(inner->m_bAttackWhenCatched);
  EXPECT_TRUE(outer->m_bAttackWhenCatched);
  inner->set_coord(100.0f, 340.0f);
  // This enemy is 110 pixels straight beyond the inner fish, well inside the cone, so only the
  // cleared flag can keep the target null.
  Spawn<CMonsterFishEnemyShiFuYu>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 100.0f, 450.0f);
  inner->on_ai();
  EXPECT_EQ(inner->m_pAttackTarget, nullptr);
}

}  // namespace
