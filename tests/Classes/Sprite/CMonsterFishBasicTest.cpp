// The fish base through the enemy fish: the fade-in, damage through the hurt list, a fish without
// a property block, the attack cool-down drawn from the seed, the search distance and the release
// from the nets by a double tap.

#include <gtest/gtest.h>

#include <vector>

#include "CMonsterFishFixture.h"
#include "Classes/Logic/TemplateLevel.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CMonsterFishEnemyShiFuYu.h"
#include "Classes/Sprite/CMonsterFishFriendShoot.h"
#include "Ombrix/ombrix2d/gmModel2d.h"

namespace {

using fishtest::FishWorld;
// Steps fish through game frames and checks hit points, timers, registers and nets in between.
// Damage goes in as a number on the fish's hurt list and is taken off by the next frame; when
// nothing is left the fish goes through a 30-frame death and then drops out of the factory's
// gather and the ogre list. Gather keys are taken while the fish is alive, because its id cannot
// be read afterwards. Tests that change shared tables, the hero's points or the nets' edit state
// set them back at the end.
typedef CMonsterFishEnemyShiFuYu Enemy;
typedef CMonsterFishFriendShoot Friend;

class CMonsterFishBasicTest : public FishWorld {
 protected:
  // A damage number on the fish as if a sprite of that camp and kind had hit it.
  static void Hit(CSprite* fish, int camp, int kind, int number) {
    // Queues the number without touching the hit points; a test has to run a frame before it sees
    // the damage.
    fish->m_pHurtList->addElement(
        new CFlyInfo(fish->getShowLayer(), camp, kind, CFlyInfo::DISPLAY_DAMAGE, number, fish->m_vPos));
  }
};

TEST_F(CMonsterFishBasicTest, BornHiddenAndFadesIn) {
  Enemy* fish = Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 300.0f, 300.0f);
  ASSERT_NE(fish, nullptr);
  ASSERT_NE(fish->m_pModel, nullptr);
  // The fish stays hidden until its first frame, which also takes the first tick off the 30 of the
  // birth timer; 29 more end it.
  EXPECT_FALSE(fish->m_bVisible);
  EXPECT_EQ(fish->m_nStatus, STATUS_BORN);
  EXPECT_EQ(fish->m_nFaceDirection, -1);
  EXPECT_EQ(fish->m_frameBorn.m_iRemaining, 30);
  Frame();
  EXPECT_TRUE(fish->m_bVisible);
  EXPECT_EQ(fish->m_frameBorn.m_iRemaining, 29);
  Frames(29);
  EXPECT_FALSE(fish->m_frameBorn.running());
}

TEST_F(CMonsterFishBasicTest, DamageOfAnotherCampOnceOnItsFirstFrame) {
  Enemy* fish = Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 900.0f, 300.0f, 30);
  ASSERT_NE(fish, nullptr);
  // Both numbers wait in the list together, so one frame has to tell them apart: 30 - 7 = 23,
  // where counting its own side too would give 13.
  Hit(fish, SIDE_ENEMY, TYPE_OGRE, 10);  // its own side: never
  Hit(fish, SIDE_HERO, TYPE_ATTACK, 7);
  Frame();
  EXPECT_EQ(fish->m_pProperty->m_nCurHP, 23);
  // Charged again on each of these three frames, the 7 would bring 23 down to 2.
  Frames(3);
  EXPECT_EQ(fish->m_pProperty->m_nCurHP, 23);  // a number costs once
}

TEST_F(CMonsterFishBasicTest, TwoKillingNumbersKillOnceAndTheFishLeaves) {
  Enemy* fish = Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 900.0f, 300.0f, 5);
  ASSERT_NE(fish, nullptr);
  const int key = CTemplateGather::keyOf(fish->m_llId);
  // Either number alone is enough for 5 hit points. The second must neither push the total below 0
  // nor add another kill to the engine's counter.
  Hit(fish, SIDE_HERO, TYPE_ATTACK, 9);
  Hit(fish, SIDE_HERO, TYPE_ATTACK, 9);
  Frame();
  EXPECT_EQ(fish->m_nStatus, STATUS_DIE);
  EXPECT_EQ(fish->m_pProperty->m_nCurHP, 0);
  // The killing frame sets the timer without using any of it: after 29 more frames the fish is
  // still registered, and the 30th removes it.
  EXPECT_EQ(fish->m_frameDie.m_iRemaining, 30);
  Frames(29);
  ASSERT_TRUE(CFactory::ms_localSpriteGather.has(key));
  Frame();
  EXPECT_FALSE(CFactory::ms_localSpriteGather.has(key));
  EXPECT_FALSE(CSpriteEngineCenter::ogre.contains(fish));
  EXPECT_EQ(CMonsterEngine::nKillAllMonsterNum, 1);
}

TEST_F(CMonsterFishBasicTest, OnlyTheHerosOwnKillPaysExperienceOverTheHero) {
  // A reference into the shared level table, so setting it changes what a monster pays for every
  // later kill, and the assignment at the end restores the table itself.
  int& exp = CDataStatic::spLevelDatas.m_aData[CTemplateLevel::kMonster][CTemplateLevel::kExp][0];
  const int savedExp = exp;
  CProperty& points = TSingleton<CProModule>::Instance()->m_Property;
  const long long savedHeroExp = points.m_llExp;
  const int savedNext = points.m_nNextLevelExp;
  exp = 9;
  points.m_nNextLevelExp = 1 << 30;  // no level-up on the way
  // The experience gain is shown as a number on the hero's own hurt list, so the hero needs one
  // here.
  hero.m_pHurtList = new CHurtList();

  Enemy* shot = Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 900.0f, 300.0f, 5);
  Enemy* bitten = Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 1000.0f, 300.0f, 5);
  ASSERT_TRUE(shot && bitten);
  // Both fish are hit from the hero's camp with the same number; just the kind differs. The
  // TYPE_ATTACK kill pays nothing, the TYPE_SPC kill pays the 9 from the table.
  Hit(shot, SIDE_HERO, TYPE_ATTACK, 9);
  Frame();
  EXPECT_EQ(shot->m_nStatus, STATUS_DIE);
  EXPECT_EQ(hero.m_pHurtList->count(), 0);
  Hit(bitten, SIDE_HERO, TYPE_SPC, 9);
  Frame();
  EXPECT_EQ(bitten->m_nStatus, STATUS_DIE);
  ASSERT_EQ(hero.m_pHurtList->count(), 1);
  CFlyInfo* gain = *hero.m_pHurtList->begin();
  EXPECT_EQ(gain->m_nDisplayKind, CFlyInfo::DISPLAY_EXP);
  EXPECT_EQ(gain->m_nNumber, 9);
  EXPECT_EQ(points.m_llExp, savedHeroExp + 9);

  exp = savedExp;
  points.m_llExp = savedHeroExp;
  points.m_nNextLevelExp = savedNext;
}

TEST_F(CMonsterFishBasicTest, WithoutAPropertyItDiesOnceAndIsRemoved) {
  // A monster made straight from the class has no property block.
  Enemy* fish = new Enemy(factory()->creat_new_id(), TYPE_OGRE, JOB_FISH_ENEMY_SHIFUYU, 0, nullptr);
  const int key = CTemplateGather::keyOf(fish->m_llId);
  // Made without the factory's create call, the fish has to be entered by hand in both registers,
  // which the removal checks below read.
  CFactory::ms_localSpriteGather.add(key, fish);
  CSpriteEngineCenter::ogre.addElement(fish);
  fish->on_born(0, 0, 500.0f, 300.0f);
  Frame();
  EXPECT_EQ(fish->m_nStatus, STATUS_DIE);
  // Here the death begins and uses its first tick within the same frame, so 29 are left rather
  // than the 30 seen after a kill by damage. Hence 28 more frames and then one.
  EXPECT_EQ(fish->m_frameDie.m_iRemaining, 29);
  Frames(28);
  ASSERT_TRUE(CSpriteEngineCenter::ogre.contains(fish));
  Frame();
  EXPECT_FALSE(CSpriteEngineCenter::ogre.contains(fish));
  EXPECT_FALSE(CFactory::ms_localSpriteGather.has(key));
  EXPECT_EQ(CMonsterEngine::nKillAllMonsterNum, 1);
}

TEST_F(CMonsterFishBasicTest, CoolDownGapsFollowTheSeed) {
  // Attack period 20: each pause is drawn from 10 .. 30 with the seed; nothing else draws.
  GSeed::Set(1);
  // The hero stands 30 pixels from the fish, close enough to be attacked at once, so the cool-down
  // alone sets the pace.
  hero.set_coord(300.0f, 300.0f);
  Enemy* fish = Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 330.0f, 300.0f);
  ASSERT_NE(fish, nullptr);
  std::vector<int> attackFrames;
  int last = 0;
  for (int frame = 1; frame <= 300; ++frame) {
    Frame();
    // A timer that just counts down ends each frame at last - 1; a higher value means it was
    // started again, which marks an attack. Going from 12 to 11 is no attack, going from 1 to 17
    // is one.
    if (fish->m_frameAttack.m_iRemaining > last - 1 && fish->m_frameAttack.running())
      attackFrames.push_back(frame);
    last = fish->m_frameAttack.m_iRemaining;
  }
  // Pauses are at most 30 frames, so 300 frames leave ample room for six attacks; with fewer, the
  // loop below would prove little.
  ASSERT_GE(attackFrames.size(), 6u);
  uint32_t seed = 1;
  // The draws are repeated from the same starting seed. The pause drawn at one attack is the gap
  // to the next, so the first gap matches the first draw. With lo 10 and hi 30 the remainder runs
  // over 21 values: a remainder of 5 gives 15 frames.
  for (size_t i = 1; i < attackFrames.size(); ++i) {
    const int lo = int(20 * 0.5), hi = int(20 * 1.5);
    const int expected = lo + int(NextValue(seed) % uint32_t(hi - lo + 1));
    EXPECT_EQ(attackFrames[i] - attackFrames[i - 1], expected) << "gap " << i;
  }
}

TEST_F(CMonsterFishBasicTest, SearchDistance) {
  Enemy* always = Spawn<Enemy>(fishtest::kEnemyFish, JOB_FISH_ENEMY_SHIFUYU, 1000.0f, 300.0f);
  Enemy* never = Spawn<Enemy>(fishtest::kSeeing0, JOB_FISH_ENEMY_SHIFUYU, 100.0f, 300.0f);
  Enemy* near = Spawn<Enemy>(fishtest::kSeeing150, JOB_FISH_ENEMY_SHIFUYU, 249.9f, 300.0f);
  ASSERT_TRUE(always && never && near);
  EXPECT_TRUE(always->isTargetInSearchDistance(&hero));
  // No target is refused even by the fish that sees the hero from far off.
  EXPECT_FALSE(always->isTargetInSearchDistance(nullptr));
  EXPECT_FALSE(never->isTargetInSearchDistance(&hero));
  EXPECT_TRUE(near->isTargetInSearchDistance(&hero));
  // A tenth of a pixel further is already out: the limit is strict, and a distance equal to it
  // does not count.
  near->set_coord(250.0f, 300.0f);
  EXPECT_FALSE(near->isTargetInSearchDistance(&hero));
  // Only the hero's distance counts, whatever is asked about.
  EXPECT_FALSE(near->isTargetInSearchDistance(near));
}

TEST_F(CMonsterFishBasicTest, ADoubleTapInTheEditStateReleasesOneFish) {
  CDefendNets& nets = engine()->m_nets;
  nets.createNets(&hero);
  Friend* inner = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 100.0f, 340.0f);
  Friend* outer = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 100.0f, 380.0f);
  ASSERT_TRUE(inner && outer);
  ASSERT_TRUE(nets.catchFish(inner, -1));
  ASSERT_TRUE(nets.catchFish(outer, -1));
  ASSERT_TRUE(inner->m_bCatchedByNet && outer->m_bCatchedByNet);
  GTouchStack::GTouchData tap;
  // Off by 20 on both axes, which is about 28 pixels in a straight line and still accepted below:
  // the tolerance holds for each axis on its own.
  tap.m_vMapPos = vq::Vector3(inner->m_vPos.x + 20.0f, inner->m_vPos.y - 20.0f, 0.0f);
  GTouchStack* touches = TSingleton<GTouchStack>::Instance();
  // A double tap may be used once. Zero marks it as unused, and the call that releases a fish sets
  // it to 1.
  touches->m_nDoubleConsumed = 0;
  EXPECT_EQ(inner->on_doubleclick(tap), 0);  // not in the edit state
  nets.m_bEditState = true;
  tap.m_vMapPos.x += 0.5f;
  EXPECT_EQ(inner->on_doubleclick(tap), 0);  // more than 20 pixels off
  tap.m_vMapPos.x -= 0.5f;
  EXPECT_EQ(inner->on_doubleclick(tap), 1);
  EXPECT_EQ(touches->m_nDoubleConsumed, 1);
  // The outermost fish of the direction went, and is immune for 100 frames.
  EXPECT_TRUE(inner->m_bCatchedByNet);
  // The tap was on the inner fish, but the outer one is let go, so the inner fish keeps its place.
  EXPECT_FALSE(outer->m_bCatchedByNet);
  EXPECT_EQ(outer->m_frameNetImmune.m_iRemaining, 100);
  // The same tap releases nothing more.
  EXPECT_EQ(inner->on_doubleclick(tap), 0);
  // Cleared so that the next refusal comes from the fish being free and not from a used tap.
  touches->m_nDoubleConsumed = 0;
  tap.m_vMapPos = outer->m_vPos;
  EXPECT_EQ(outer->on_doubleclick(tap), 0);  // not held any more
  touches->m_nDoubleConsumed = 0;
  nets.m_bEditState = false;
}

TEST_F(CMonsterFishBasicTest, AHeldFishThatDiesLeavesItsSite) {
  CDefendNets& nets = engine()->m_nets;
  nets.createNets(&hero);
  Friend* fish = Spawn<Friend>(fishtest::kFriendFish, JOB_FISH_FRIEND_SHOOT, 100.0f, 340.0f, 1);
  ASSERT_NE(fish, nullptr);
  ASSERT_TRUE(nets.catchFish(fish, -1));
  EXPECT_EQ(nets.getCatchedFishNum(), 1);
  fish->on_die();
  // Leaves some room beyond the 30 frames that a death took in the tests above.
  Frames(40);  // dies, is deleted by the factory
  EXPECT_EQ(nets.getCatchedFishNum(), 0);
  // The sites hold plain pointers, so one left behind would point to a deleted fish; each has to
  // be null, not just the count zero.
  for (CSprite* held : nets.m_arrCatched) EXPECT_EQ(held, nullptr);
}

}  // namespace

namespace {

// The game's own fish: each subkind has a template whose model loads and whose shot is a bullet.
TEST_F(CMonsterFishBasicTest, TheGameFishTemplatesNameTheirModelsAndShots) {
  // Parses the shipped template text into a gather of its own, so the test checks the data itself
  // and not what the fixture spawns from.
  CTemplateGatherOgre ogres;
  const std::string text = testsupport::ReadFile(testsupport::SourcePath("assets/pack0/data/ogre.tpl"));
  ogres.ParseTemplateText(text.c_str(), int(text.size()));
  struct Case {
    const char* name;
    int job;
    const char* shot;  // null: none
  } cases[] = {{"ShiFuYu", JOB_FISH_ENEMY_SHIFUYU, "Boss Shot"},
               {"BlueFish", JOB_FISH_FRIEND_SHOOT, "Bubble Shot"},
               {"Yelly", JOB_FISH_ENEMY_YELLY, nullptr},
               {"GasBottle", JOB_GASBOTTLE, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTemplateOgre* tpl = ogres.findByNameEn(c.name);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->Type, TYPE_OGRE);
    EXPECT_EQ(tpl->Job, c.job);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("data/res/world2d/2dmodel/" +
                                                              std::string(tpl->mModelName.c_str())));
    if (c.shot) {
      EXPECT_EQ(std::string(tpl->mAttackSrcName.c_str()), c.shot);
      // A shot is linked by its English name alone, so renaming the shot's template without
      // changing the fish's entry breaks the link; the lookup catches that.
      CTemplateOgre* shot = ogres.findByNameEn(c.shot);
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(shot->Type, TYPE_ATTACK);
    }
  }
}

}  // namespace
