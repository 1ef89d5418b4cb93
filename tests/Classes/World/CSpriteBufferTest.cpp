/*
 * Tests the engine that plays skill effects on sprites: the timed damage check, the reuse of
 * persistent effects, and the skills that follow the hero. The fixture registers two one-node
 * skills, zap of 300 ms and blip of 66 ms, and makes a hero whose camp and position the damage
 * cases are measured from. Some tests drive a single stack-built effect directly, while others go
 * through PlaySkill and let Tick move the skill manager and then the effect engine. All of them
 * work on process-wide singletons, so the fixture's destructor has to undo skills, sprites,
 * templates and layers before the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CFactoryTestSprite.h"
#include "Classes/Logic/TemplateSkill.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"

namespace {

// Milliseconds per step. The frame counts in the tests are worked out from this value, so changing
// it moves the frame on which a check or the end of a skill is expected.
const float kFrame = 33.0f;

vq::CSkillMgr& Skills() {
  return vq::COmbrix::Instance()->m_skillMgr;
}

CSpriteBufferEngine* Engine() {
  return CSpriteBufferEngine::Instance();
}

CSPCEngine* Heroes() {
  return CSPCEngine::Instance();
}

int SkillsOn(const engine::Node* layer) {
  int n = 0;
  // Counts by layer pointer over the global active list, so a skill is counted even when its
  // effect has already left the playing list.
  for (vq::CSkill* skill : vq::m_activeSkillLst) n += skill->m_pLayer == layer;
  return n;
}

// A snapshot in playing order that keeps duplicates. The pointers are borrowed, so take a new
// snapshot after any step that can end an effect.
std::vector<CSpriteBuffer*> Playing() {
  std::vector<CSpriteBuffer*> list;
  for (CSpriteBuffer* effect : Engine()->m_lstPlaying) list.push_back(effect);
  return list;
}

class CSpriteBufferTest : public ::testing::Test {
 protected:
  CSpriteBufferTest() : layer(engine::Node::create()), otherLayer(engine::Node::create()) {
    // These references are given back in the destructor, so both layers outlive any clearing of
    // the autorelease pool in between.
    layer->retain();
    otherLayer->retain();
    AddSkillTemplate("zap", 300);
    AddSkillTemplate("blip", 66);
    CFactory::Instance()->destroy();
    CFactory::Instance()->init();
    hero = FileSprite(new TestSprite(nullptr, new CEntityProperty(), TYPE_SPC, JOB_SPC));
    hero->m_nCamp = SIDE_HERO;
    hero->m_vPos = vq::Vector3(100.0f, 100.0f, 0.0f);
    Heroes()->m_pSpc = hero;
    tpl.mSkillName = "zap";
    tpl.mBufferIcon = "zap-icon";
    // Three steps of 33 ms reach exactly 99, so a check that is due runs on the third frame.
    tpl.mResultCheckTime = 99;
  }
  // Effects go first, while their layers, skills and master still exist, and the skill templates
  // go only after the skill manager is emptied. Engine clear() alone would not do, since it leaves
  // persistent effects cached; clearLayer drops those too.
  ~CSpriteBufferTest() override {
    Engine()->clearLayer(layer);
    Engine()->clearLayer(otherLayer);
    Engine()->clear();
    Skills().destroy();
    Heroes()->m_pSpc = nullptr;
    Heroes()->m_arrTrackSkills.resize(0);
    CFactory::Instance()->destroy();
    vq::CSkillTplMgr* tpls = vq::CSkillTplMgr::Instance();
    // The map holds plain pointers, so the templates are deleted by hand and the entries then
    // cleared, leaving none that point to a deleted template.
    for (auto& entry : tpls->m_skills) delete entry.second;
    tpls->m_skills.clear();
    layer->release();
    otherLayer->release();
    engine::AutoreleasePool::getInstance()->clear();
  }

  // A skill of one node shown from its start to `end` ms.
  static void AddSkillTemplate(const char* name, int end) {
    auto* skill = new vq::CSkillTpl(name);
    auto* node = new vq::CSkillNodeTpl();
    node->m_skillName = name;
    node->m_iEnd = end;
    node->m_modelFile = "data/res/world2d/2dmodel/none.2dm";
    skill->addElement(node);
    // The map entry is the only reference left to the template. Registering a name twice would
    // overwrite the first pointer without deleting it.
    vq::CSkillTplMgr::Instance()->m_skills[name] = skill;
  }
  // A monster of camp `side` at the hero's position plus (dx, dy).
  TestSprite* Monster(float dx, float dy, int side = SIDE_ENEMY, int type = TYPE_OGRE) {
    TestSprite* m = FileSprite(new TestSprite(nullptr, new CEntityProperty(), type));
    m->m_nCamp = side;
    // The offset is applied once, from where the hero stands now; moving the hero later does not
    // move the monster.
    m->m_vPos = vq::Vector3(hero->m_vPos.x + dx, hero->m_vPos.y + dy, 0.0f);
    return m;
  }
  // Skills move first, so an effect sees the time its skill has reached in the same frame, and a
  // skill that has just ended is gone before the effect looks at it. The other order would make
  // checks one frame late.
  static void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      Skills().update(kFrame);
      Engine()->update(kFrame);
    }
  }

  engine::Node* layer;
  engine::Node* otherLayer;
  TestSprite* hero;
  // Effects are given its address. A test that needs a second template copies it and changes
  // mBufferIcon, because persistent effects are cached under that name and would otherwise share
  // one entry.
  CTemplateSpriteBuffer tpl;
};

// Type 1 uses a fixed half-size of 50, so an offset of 49 hits and 50 misses. Types 2, 3 and 5 use
// the template's half-sizes around the master, type 4 only the half in front of it, and types 0
// and 6 hit nothing.
TEST_F(CSpriteBufferTest, DamageRectangleFollowsTheFireTypeAndIsStrict) {
  struct Case {
    int fireType;
    // With 1 the front is towards larger x, with -1 towards smaller x. For type 4 an offset of 0
    // is not in front, so a victim on the same spot is missed.
    int facing;
    float dx, dy;
    bool hit;
  };
  // Half-sizes 30 x 20 throughout; fire type 1 ignores them.
  const Case cases[] = {
      {1, 1, 49, 49, true},   {1, 1, -49, -49, true}, {1, 1, 50, 0, false},  {1, 1, 0, -50, false},
      {2, 1, 29, 19, true},   {2, 1, -29, -19, true}, {2, 1, 30, 0, false},  {2, 1, 0, 20, false},
      {3, 1, 29, 0, true},    {5, 1, 0, -19, true},   {4, 1, 10, 0, true},   {4, 1, -10, 0, false},
      {4, 1, 0, 0, false},    {4, 1, 29, 19, true},   {4, -1, -10, 0, true}, {4, -1, 10, 0, false},
      {4, -1, -30, 0, false}, {6, 1, 0, 1, false},    {0, 1, 1, 1, false},
  };
  tpl.mAttackHalfWidth = 30;
  tpl.mAttackHalfHeight = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE("fire type " + std::to_string(c.fireType) + " facing " + std::to_string(c.facing) + " at " +
                 std::to_string(c.dx) + "," + std::to_string(c.dy));
    tpl.mFireType = c.fireType;
    TestSprite* victim = Monster(c.dx, c.dy);
    hero->m_nFaceDirection = c.facing;
    CSpriteBuffer effect(layer, hero, &tpl, false);
    effect.CheckResult();
    EXPECT_EQ(victim->m_nStatus == STATUS_HURT, c.hit);
    // Removing the victim leaves each case with a single monster to hit.
    CFactory::Instance()->del(victim);
  }
}

TEST_F(CSpriteBufferTest, OnlyMonstersOfAnotherCampAreHitAndOnlyWhileAHeroExists) {
  tpl.mFireType = 1;
  TestSprite* enemy = Monster(10, 10);
  TestSprite* friendly = Monster(10, 10, SIDE_HERO);
  TestSprite* object = Monster(10, 10, SIDE_ENEMY, TYPE_NPC);
  CSpriteBuffer effect(layer, hero, &tpl, false);

  // The effect still has its own master here; the check gives up because no hero is registered.
  // The same effect hits as soon as the hero is back, so the refused call used nothing up.
  Heroes()->m_pSpc = nullptr;
  effect.CheckResult();
  EXPECT_EQ(enemy->m_nStatus, STATUS_NOT_BORN);

  Heroes()->m_pSpc = hero;
  effect.CheckResult();
  EXPECT_EQ(enemy->m_nStatus, STATUS_HURT);
  EXPECT_EQ(friendly->m_nStatus, STATUS_NOT_BORN);
  EXPECT_EQ(object->m_nStatus, STATUS_NOT_BORN);
}

TEST_F(CSpriteBufferTest, EnemyEffectsHitTheHeroThroughItsOwnHandlerAndOtherCampsNothing) {
  tpl.mFireType = 1;
  TestSprite* enemy = Monster(20, 0);
  // Within reach of the effect but in its master's camp, so only the camp rule keeps it unhurt.
  TestSprite* bystander = Monster(-20, 0);
  CSpriteBuffer enemyEffect(layer, enemy, &tpl, false);
  enemyEffect.CheckResult();
  ASSERT_EQ(hero->hurtBy.size(), 1u);
  EXPECT_EQ(hero->hurtBy[0], enemy);
  EXPECT_EQ(bystander->m_nStatus, STATUS_NOT_BORN);

  enemy->m_nCamp = SIDE_OTHER;
  // Standing exactly on the hero puts the distance at zero, so a miss can only come from the camp.
  enemy->m_vPos = hero->m_vPos;
  CSpriteBuffer otherEffect(layer, enemy, &tpl, false);
  otherEffect.CheckResult();
  EXPECT_EQ(hero->hurtBy.size(), 1u);
  EXPECT_EQ(bystander->m_nStatus, STATUS_NOT_BORN);
}

TEST_F(CSpriteBufferTest, TheCheckRunsOnceWhenTheSkillReachesItsCheckTime) {
  tpl.mFireType = 1;
  TestSprite* victim = Monster(0, 10);
  CSpriteBuffer effect(layer, hero, &tpl, true);
  ASSERT_NE(effect.getSkill(), nullptr);
  EXPECT_FALSE(effect.getSkill()->m_bKept);
  EXPECT_EQ(effect.m_pMaster, nullptr);  // a persistent effect is bound when played
  // Does by hand what playing would do: clear the checked state, bind the master, then show the
  // effect.
  effect.ResetData();
  effect.setSpriteMaster(hero);
  effect.setVisiable(true);
  EXPECT_TRUE(effect.isVisiable());

  // 99 ms is reached on the third frame of 33.
  for (int frame = 1; frame <= 2; ++frame) {
    Skills().update(kFrame);
    // 0 means the effect is still waiting for its check and 1 that it is finished, which is what
    // lets the engine drop it from the playing list.
    EXPECT_EQ(effect.update(kFrame), 0) << frame;
  }
  Skills().update(kFrame);
  EXPECT_EQ(effect.update(kFrame), 1);
  EXPECT_TRUE(effect.isResultChecked());
  EXPECT_EQ(victim->m_nStatus, STATUS_HURT);
  // The status stays at hurt after the first hit and could not reveal a second one. With the hurt
  // frame stopped, another hit would show by starting it again.
  victim->m_frameHurt.stop();
  Skills().update(kFrame);
  EXPECT_EQ(effect.update(kFrame), 1);
  EXPECT_FALSE(victim->m_frameHurt.running());

  // A reset persistent effect may check again; an effect made from a name never checks.
  effect.ResetData();
  EXPECT_FALSE(effect.isResultChecked());
  // Without a template there is no check to wait for, so the very first update reports the effect
  // as finished.
  CSpriteBuffer named(layer, hero, CSpriteBuffer::String("zap"), true);
  EXPECT_EQ(named.update(kFrame), 1);
  EXPECT_FALSE(named.isResultChecked());
}

TEST_F(CSpriteBufferTest, PersistentEffectsAreReusedAndOthersMadeAnew) {
  EXPECT_EQ(Engine()->PlaySkill(layer, hero, &tpl, true), 1);
  EXPECT_EQ(Engine()->PlaySkill(layer, hero, &tpl, true), 1);
  ASSERT_EQ(Engine()->m_mapStaticEffect.size(), 1u);
  CSpriteBuffer* cached = Engine()->m_mapStaticEffect["zap-icon"];
  // Playing a persistent effect twice lists the same object twice; no second one is made.
  EXPECT_EQ(Playing(), (std::vector<CSpriteBuffer*>{cached, cached}));
  EXPECT_TRUE(cached->isVisiable());
  EXPECT_EQ(cached->m_pMaster, hero);

  // Empties the playing list but not the cache, which is why one cached effect is still counted
  // after the two named ones have been played.
  Engine()->clear();
  EXPECT_EQ(Engine()->PlaySkill(layer, hero, CSpriteBuffer::String("blip"), false), 1);
  EXPECT_EQ(Engine()->PlaySkill(layer, hero, CSpriteBuffer::String("blip"), false), 1);
  std::vector<CSpriteBuffer*> playing = Playing();
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_NE(playing[0], playing[1]);
  EXPECT_EQ(Engine()->m_mapStaticEffect.size(), 1u);

  // Nothing is played without a layer, a sprite, a template or a known skill.
  EXPECT_EQ(Engine()->PlaySkill(nullptr, hero, &tpl, false), 0);
  EXPECT_EQ(Engine()->PlaySkill(layer, nullptr, &tpl, false), 0);
  // The cast picks the template overload, since a bare nullptr does not name one.
  EXPECT_EQ(Engine()->PlaySkill(layer, hero, static_cast<CTemplateSpriteBuffer*>(nullptr), false), 0);
  EXPECT_EQ(Engine()->PlaySkill(layer, hero, CSpriteBuffer::String("nosuch"), true), 0);
  EXPECT_EQ(Playing().size(), 2u);
  // Looked up with count, because operator[] would itself insert the entry that must not exist.
  EXPECT_EQ(Engine()->m_mapStaticEffect.count("nosuch"), 0u);
}

TEST_F(CSpriteBufferTest, CheckedEffectsLeaveThePlayingListAndPersistentOnesStayCached) {
  tpl.mFireType = 1;
  TestSprite* victim = Monster(5, 5);
  CTemplateSpriteBuffer once = tpl;
  once.mBufferIcon = "once";
  ASSERT_EQ(Engine()->PlaySkill(layer, hero, &tpl, true), 1);
  ASSERT_EQ(Engine()->PlaySkill(layer, hero, &once, false), 1);
  // Two steps give 66 ms, short of the 99 ms check, so both effects are still listed.
  Tick(2);
  EXPECT_EQ(Playing().size(), 2u);
  Tick(1);
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(victim->m_nStatus, STATUS_HURT);
  EXPECT_EQ(Engine()->m_mapStaticEffect.size(), 1u);
  // The retired effect's skill plays on under the skill manager.
  EXPECT_EQ(SkillsOn(layer), 2);
}

TEST_F(CSpriteBufferTest, ASkillEndedByTheSkillManagerBeforeTheCheckIsNotTouched) {
  CTemplateSpriteBuffer late = tpl;
  late.mSkillName = "blip";  // lasts 66 ms, checks at 500
  late.mResultCheckTime = 500;
  late.mBufferIcon = "late";
  // A second effect outside the playing list, so it can still be inspected after the engine has
  // dropped its own.
  CSpriteBuffer effect(layer, hero, &late, false);
  ASSERT_EQ(Engine()->PlaySkill(layer, hero, &late, false), 1);
  ASSERT_NE(effect.getSkill(), nullptr);
  // Four steps make 132 ms: past the skill's 66 ms end, far short of the check at 500.
  Tick(4);
  EXPECT_EQ(SkillsOn(layer), 0);
  EXPECT_EQ(effect.getSkill(), nullptr);
  EXPECT_EQ(effect.update(kFrame), 1);
  EXPECT_FALSE(effect.isVisiable());
  // With the skill pointer already null, showing and destroying the effect must both do without
  // it.
  effect.setVisiable(true);
  effect.destroyAndForceDelSkill();
  EXPECT_TRUE(Playing().empty());
}

TEST_F(CSpriteBufferTest, ASpriteThatGoesAwayIsNoEffectsMasterAnyMore) {
  TestSprite* master = Monster(0, 0);
  CTemplateSpriteBuffer once = tpl;
  once.mBufferIcon = "once";
  ASSERT_EQ(Engine()->PlaySkill(layer, master, &tpl, true), 1);
  ASSERT_EQ(Engine()->PlaySkill(layer, master, &once, false), 1);
  ASSERT_EQ(Engine()->PlaySkill(layer, hero, CSpriteBuffer::String("zap"), false), 1);
  CSpriteBuffer* cached = Engine()->m_mapStaticEffect["zap-icon"];

  // Deleting the sprite takes its effects off the playing list at once. The cached one survives,
  // but without a master.
  CFactory::Instance()->del(master);
  std::vector<CSpriteBuffer*> playing = Playing();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0]->m_pMaster, hero);
  EXPECT_EQ(cached->m_pMaster, nullptr);
  Tick(5);  // would read the deleted master otherwise
  EXPECT_TRUE(Playing().empty());
}

TEST_F(CSpriteBufferTest, ClearingALayerEndsItsEffectsCachedOnesAndSkills) {
  CTemplateSpriteBuffer other = tpl;
  other.mBufferIcon = "other";
  ASSERT_EQ(Engine()->PlaySkill(layer, hero, &tpl, true), 1);
  ASSERT_EQ(Engine()->PlaySkill(layer, hero, CSpriteBuffer::String("blip"), false), 1);
  ASSERT_EQ(Engine()->PlaySkill(otherLayer, hero, &other, true), 1);
  // Added straight to the skill manager, with no effect behind it; clearing the layer has to end
  // it as well.
  Skills().add(layer, "zap", 0, 0, false);

  Engine()->clearLayer(layer);
  std::vector<CSpriteBuffer*> playing = Playing();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0]->m_pLayer, otherLayer);
  EXPECT_EQ(Engine()->m_mapStaticEffect.size(), 1u);
  EXPECT_EQ(Engine()->m_mapStaticEffect.count("other"), 1u);
  EXPECT_EQ(SkillsOn(layer), 0);
  EXPECT_EQ(SkillsOn(otherLayer), 1);

  // destroy() only forgets the playing list.
  Engine()->destroy();
  EXPECT_TRUE(Playing().empty());
  EXPECT_EQ(Engine()->m_mapStaticEffect.size(), 1u);
}

TEST_F(CSpriteBufferTest, HeroTrackingSkillsAreAddedOnceAndRestartedAfter) {
  BattleLayer* battle = BattleLayer::create();
  ASSERT_NE(battle, nullptr);
  battle->retain();
  ASSERT_EQ(BattleLayer::sme, battle);

  EXPECT_EQ(Engine()->PlaySPCTrackSkill("zap", 10, 20, true, false), 1);
  ASSERT_EQ(Heroes()->m_arrTrackSkills.count(), 1);
  vq::CSkill* skill = Heroes()->m_arrTrackSkills[0];
  EXPECT_EQ(skill->m_pLayer, battle);
  EXPECT_TRUE(skill->m_bKept);
  // The offset is added to the hero's position: 100 + 10 gives 110, and 100 + 20 gives 120.
  EXPECT_EQ(skill->m_skillPos.x, 110.0f);
  EXPECT_EQ(skill->m_skillPos.y, 120.0f);

  Skills().update(kFrame);
  hero->m_vPos = vq::Vector3(0.0f, 0.0f, 0.0f);
  // The skill is already tracked, so the call returns 0 and reuses it: the elapsed time goes back
  // to zero, the kept flag is overwritten, and x is taken from the hero's new position, 0 - 5.
  EXPECT_EQ(Engine()->PlaySPCTrackSkill("zap", -5, 5, false, false), 0);
  EXPECT_EQ(Heroes()->m_arrTrackSkills.count(), 1);
  EXPECT_EQ(skill->m_fElapsed, 0.0f);
  EXPECT_FALSE(skill->m_bKept);
  EXPECT_EQ(skill->m_skillPos.x, -5.0f);

  // Once the skill manager ends it, a new one is made.
  Tick(12);
  EXPECT_EQ(Engine()->PlaySPCTrackSkill("zap", 0, 0, false, false), 1);
  EXPECT_EQ(Heroes()->m_arrTrackSkills.count(), 1);
  EXPECT_EQ(Engine()->PlaySPCTrackSkill("nosuch", 0, 0, false, false), 0);

  // Clearing the layer ends the skills, so the hero engine must not keep them.
  EXPECT_EQ(Engine()->PlaySPCTrackSkill("blip", 0, 0, true, true), 1);
  EXPECT_EQ(Heroes()->m_arrTrackSkills.count(), 2);
  Engine()->clearLayer(battle);
  EXPECT_EQ(Heroes()->m_arrTrackSkills.count(), 0);

  Heroes()->m_pSpc = nullptr;
  EXPECT_EQ(Engine()->PlaySPCTrackSkill("blip", 0, 0, false, false), 0);
  battle->release();
  // The release gives back the reference taken above, and clearing the pool drops the one left
  // from create. Only then does the static layer pointer read null.
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(BattleLayer::sme, nullptr);
  EXPECT_EQ(Engine()->PlaySPCTrackSkill("blip", 0, 0, false, false), 0);
}

}  // namespace
