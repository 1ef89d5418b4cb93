// The hero engine: cool-downs, lives and failure, kill rewards, the tap target, the heal item and
// the skills that follow the hero.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/TemplateLevel.h"
#include "Classes/Logic/TemplateSkill.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CCharacterSpriteFixture.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "core/gmAudio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "support/SpriteHooks.h"

namespace {

// Test sprites are built straight from their constructor arguments, not through the factory, so
// they live on the stack or in the fixture and nothing else deletes them.
typedef testsupport::SpriteHooks<CSprite> Sprite;

CSPCEngine* Heroes() {
  return CSPCEngine::Instance();
}

CProperty& Player() {
  return TSingleton<CProModule>::Instance()->m_Property;
}

vq::CSkillMgr& Skills() {
  return vq::COmbrix::Instance()->m_skillMgr;
}

// The effects the backend was asked to play.
std::vector<std::string> Effects(const engine::RecordingAudioBackend& audio) {
  std::vector<std::string> played;
  for (const std::string& call : audio.calls()) {
    // The prefix is 11 characters with its trailing space, so a call whose name merely starts with
    // playEffect is left out. A call shorter than that just compares unequal.
    if (call.compare(0, 11, "playEffect ") == 0) played.push_back(call);
  }
  return played;
}

// Compares addresses and never follows the pointer, so a test may ask about a skill that has
// already been ended and deleted.
bool IsRunning(const vq::CSkill* skill) {
  for (vq::CSkill* running : vq::m_activeSkillLst) {
    if (running == skill) return true;
  }
  return false;
}

class CSPCEngineTest : public ::testing::Test {
 protected:
  CSPCEngineTest() : hero(0, TYPE_SPC, JOB_SPC, 0, nullptr) {
    // The level tables are global. They are copied away and zeroed, so a test meets only the rows
    // it writes with SetLevel, and every other row pays and needs 0. The destructor copies them
    // back.
    std::memcpy(savedLevels, CDataStatic::spLevelDatas.m_aData, sizeof(savedLevels));
    std::memset(CDataStatic::spLevelDatas.m_aData, 0, sizeof(savedLevels));
    heroTpl.mLevelProName = CTemplateLevel::kPlayer;
    heroTpl.mLevelProFactor = 1.0f;
    heroTpl.mHP = 1000;
    heroTpl.mMP = 200;
    savedHeroTpl = Player().GetTemplate();
    // The player's property outlives the test while heroTpl is a member of the fixture, so the
    // destructor has to put the old template back before heroTpl goes.
    Player().SetTemplate(&heroTpl);
    Player().m_nLevel = 1;
    Player().m_llExp = 0;
    Player().mMoney = 0;
    Heroes()->init();
    Heroes()->m_nLives = 0;
    Heroes()->m_bFailed = false;
    Heroes()->m_vMoveTarget = vq::Vector3();
  }
  ~CSPCEngineTest() override {
    // clear() runs while m_pSpc may still point at the hero member, which is alive until this body
    // ends. Only then is the pointer dropped, and the last init() leaves the singleton with fresh
    // slots for the next test.
    Heroes()->clear();
    Heroes()->m_pSpc = nullptr;
    Heroes()->m_bFailed = false;
    Heroes()->m_nLives = 0;
    Heroes()->init();
    TSingleton<CSpriteBufferEngine>::Instance()->clear();
    // Running skills are destroyed here, ahead of the loop below that deletes the skill templates
    // they were made from.
    Skills().destroy();
    for (CPropertySkill* entry : addedEntries) {
      // An entry leaves the player's list before it is deleted, so the list never holds a dead
      // pointer.
      Player().m_Skills.erase(entry);
      delete entry;
    }
    Player().SetTemplate(savedHeroTpl);
    Player().m_nLevel = 0;
    Player().m_llExp = 0;
    Player().mMoney = 0;
    std::memcpy(CDataStatic::spLevelDatas.m_aData, savedLevels, sizeof(savedLevels));
    vq::CSkillTplMgr* tpls = vq::CSkillTplMgr::Instance();
    for (auto& entry : tpls->m_skills) delete entry.second;
    tpls->m_skills.clear();
    // Gives back the reference taken by MakeBattleLayer. Clearing the pool afterwards drops the
    // one create() left there, and with that the layer really goes before the next test.
    if (battle) battle->release();
    engine::AutoreleasePool::getInstance()->clear();
  }

  // Fills just the experience and money columns of one row. There is no range check, so the level
  // has to lie inside the table.
  static void SetLevel(int group, int level, int exp, int money) {
    CDataStatic::spLevelDatas.m_aData[group][CTemplateLevel::kExp][level] = exp;
    CDataStatic::spLevelDatas.m_aData[group][CTemplateLevel::kMoney][level] = money;
  }
  // The player's level with the experience its next level needs.
  static void SetPlayer(int level, long long exp) {
    Player().m_nLevel = level;
    // The experience is written after ResetSpcData(), so the value the test asked for stands
    // whatever the reset does to it.
    TSingleton<CProModule>::Instance()->ResetSpcData();
    Player().m_llExp = exp;
  }
  // The entry stands in two lists: the player's, where the engine finds it, and addedEntries, from
  // which the destructor deletes it. The template is only borrowed.
  CPropertySkill* AddEntry(int id, int level, CTemplateSpriteBuffer* tpl = nullptr) {
    CPropertySkill* entry = new CPropertySkill();
    entry->m_iSkillID = id;
    entry->m_iLevel = level;
    entry->m_pTemplate = tpl;
    Player().m_Skills.push_back(entry);
    addedEntries.push_back(entry);
    return entry;
  }
  void MakeBattleLayer() {
    // create() hands out a layer that the autorelease pool will let go of, so the fixture takes
    // its own reference to keep it for the whole test.
    battle = BattleLayer::create();
    battle->retain();
  }
  // A skill of one node shown from its start to `end` ms.
  static void AddSkillTemplate(const char* name, int end) {
    auto* skill = new vq::CSkillTpl(name);
    auto* node = new vq::CSkillNodeTpl();
    node->m_skillName = name;
    node->m_iEnd = end;
    node->m_modelFile = "data/res/world2d/2dmodel/none.2dm";
    skill->addElement(node);
    // The map's entry is what the destructor later deletes, so a name should be added once per
    // test; a second add would overwrite the pointer to the first.
    vq::CSkillTplMgr::Instance()->m_skills[name] = skill;
  }
  void UseHero(float x, float y) {
    hero.m_vPos = vq::Vector3(x, y, 0.0f);
    // The engine only borrows this hero. A test can therefore set one without the factory and
    // without createSPC().
    Heroes()->m_pSpc = &hero;
  }

  // Must have the same dimensions as the global table, because its size drives both copies and the
  // zeroing.
  int savedLevels[CTemplateLevel::kGroups][CTemplateLevel::kColumns][CTemplateLevel::kLevels];
  CTemplateOgre heroTpl;
  CTemplate* savedHeroTpl = nullptr;
  std::vector<CPropertySkill*> addedEntries;
  BattleLayer* battle = nullptr;
  Sprite hero;
};

TEST_F(CSPCEngineTest, InitMakesEightReadySlotsOfThreeSeconds) {
  ASSERT_EQ(Heroes()->m_arrColdDown.count(), CSPCEngine::kSkillSlots);
  for (int i = 0; i < CSPCEngine::kSkillSlots; ++i) {
    EXPECT_EQ(Heroes()->GetSkillColdDownTime(i), 3000);
    EXPECT_FALSE(Heroes()->IsSkillColdDown(i));
  }
  EXPECT_EQ(Heroes()->m_nSaveSlot, 1);
  EXPECT_EQ(Heroes()->m_pSpc, nullptr);
  // Skill ids count up from 601 along the slots: 602 is slot 1, 603 is slot 2 and 608 is the last,
  // slot 7.
  EXPECT_EQ(CSPCEngine::GetSkillCDIndexBySkillID(608), 7);
}

TEST_F(CSPCEngineTest, CoolDownStopsJustPastItsTotal) {
  SkillColdDown* slot = Heroes()->m_arrColdDown[2];
  // The elapsed time is not cut at the total. 2990 + 33 = 3023 makes the slot ready, and from then
  // on update() adds nothing, while the progress is still reported as 1 and not as 3023 / 3000.
  slot->m_fElapsed = 2990.0f;
  Heroes()->update(33.0f);
  EXPECT_FLOAT_EQ(slot->m_fElapsed, 3023.0f);
  EXPECT_TRUE(Heroes()->IsSkillColdDown(2));
  Heroes()->update(33.0f);
  EXPECT_FLOAT_EQ(slot->m_fElapsed, 3023.0f);
  EXPECT_FLOAT_EQ(Heroes()->GetSkillColdDownProcess(2), 1.0f);

  // From 0: 91 frames of 33 ms reach 3003, then it stays.
  SkillColdDown* fresh = Heroes()->m_arrColdDown[0];
  for (int i = 0; i < 100; ++i) Heroes()->update(33.0f);
  EXPECT_FLOAT_EQ(fresh->m_fElapsed, 3003.0f);

  Heroes()->ResetSkillColdDownProcess(0);
  EXPECT_FLOAT_EQ(fresh->m_fElapsed, 0.0f);
  fresh->m_fElapsed = 1500.0f;
  // 1500 of 3000 ms is half the way.
  EXPECT_FLOAT_EQ(Heroes()->GetSkillColdDownProcess(0), 0.5f);
}

TEST_F(CSPCEngineTest, SlotQueriesOutsideTheSlotsAnswerNothing) {
  // The indices are the one just below the first slot, the one just past the last, and one far
  // out. The reset has no result to compare; it passes by returning.
  for (int index : {-1, 8, 100}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(Heroes()->IsSkillColdDown(index));
    EXPECT_EQ(Heroes()->GetSkillColdDownProcess(index), 0.0f);
    EXPECT_EQ(Heroes()->GetSkillColdDownTime(index), 0);
    Heroes()->ResetSkillColdDownProcess(index);
  }
}

TEST_F(CSPCEngineTest, CoolDownWalkVisitsOnlySlotsThatExist) {
  // Three slots left, as before init or after a partial set-up.
  gm::TArray<SkillColdDown*, true, true, 8>& slots = Heroes()->m_arrColdDown;
  for (int i = 3; i < slots.count(); ++i) delete slots[i];
  slots.resize(3);
  UseHero(0.0f, 0.0f);
  Heroes()->update(33.0f);
  EXPECT_FLOAT_EQ(slots[2]->m_fElapsed, 33.0f);
  // Slots 5 and 7 lie below kSkillSlots but past the three that are left, so the queries have to
  // check against the array's count and not against the constant.
  EXPECT_FALSE(Heroes()->IsSkillColdDown(5));
  EXPECT_EQ(Heroes()->GetSkillColdDownTime(7), 0);
  Heroes()->ResetSkillColdDownProcess(7);
  slots[2]->m_fElapsed = 3000.0f;
  // An elapsed time equal to the total already counts as ready.
  EXPECT_TRUE(Heroes()->IsSkillColdDown(2));
}

TEST_F(CSPCEngineTest, ReBornSpendsALifeAndResetsTheTotals) {
  Heroes()->m_nLives = 3;
  Heroes()->m_bFailed = true;
  // The two values are set apart to show which one a rebirth touches: the total returns to 3000,
  // while the elapsed 1234 stays, so a running cool-down carries on where it was.
  Heroes()->m_arrColdDown[1]->m_fElapsed = 1234.0f;
  Heroes()->m_arrColdDown[1]->m_fTotal = 10.0f;
  Player().m_nCurHP = 1;
  Player().m_nCurMP = 1;
  Heroes()->OnReBorn();
  EXPECT_EQ(Heroes()->m_nLives, 2);
  EXPECT_FALSE(Heroes()->m_bFailed);
  EXPECT_FLOAT_EQ(Heroes()->m_arrColdDown[1]->m_fTotal, 3000.0f);
  EXPECT_FLOAT_EQ(Heroes()->m_arrColdDown[1]->m_fElapsed, 1234.0f);
  EXPECT_EQ(Player().m_nCurHP, Player().m_MaxHP.getValue());
  EXPECT_EQ(Player().m_nCurMP, Player().m_MaxMP.getValue());
  // Keeps the comparison with the maximum meaningful: it would also hold if the maximum were 1 and
  // nothing had been refilled.
  EXPECT_GT(Player().m_nCurHP, 1);
  // Without the battle layer no hero is made.
  EXPECT_EQ(Heroes()->m_pSpc, nullptr);
  EXPECT_FALSE(Heroes()->isValid());
}

TEST_F(CSPCEngineTest, HeroIsMadeOnceTheBattleLayerExistsAndThenKept) {
  EXPECT_EQ(Heroes()->createSPC(), nullptr);
  MakeBattleLayer();
  CSprite* made = Heroes()->createSPC();
  EXPECT_EQ(made, Heroes()->m_pSpc);
  EXPECT_EQ(Heroes()->isValid(), made != nullptr);
  // A second call returns the hero it already has.
  EXPECT_EQ(Heroes()->createSPC(), made);
  if (made) {
    // The hero belongs to the factory. The engine's pointer is dropped before the factory destroys
    // its sprites, or the fixture's clear() would work on a dead hero. The init() leaves the
    // factory usable for later tests.
    Heroes()->m_pSpc = nullptr;
    CFactory::Instance()->destroy();
    CFactory::Instance()->init();
  }
}

TEST_F(CSPCEngineTest, FailureFlagAndLives) {
  Heroes()->OnDieEnd();  // without a hero
  EXPECT_FALSE(Heroes()->m_bFailed);
  // OnDie() raises the flag even without a hero, whereas OnDieEnd() needs one. The flag alone is
  // not failure: isFailed() also wants no lives left.
  Heroes()->OnDie();
  EXPECT_TRUE(Heroes()->m_bFailed);
  Heroes()->m_nLives = 1;
  EXPECT_FALSE(Heroes()->isFailed());
  Heroes()->m_nLives = 0;
  EXPECT_TRUE(Heroes()->isFailed());

  Heroes()->m_bFailed = false;
  UseHero(0.0f, 0.0f);
  Heroes()->OnDieEnd();
  EXPECT_TRUE(Heroes()->m_bFailed);
}

TEST_F(CSPCEngineTest, KillRewardsAtTheMonstersLevel) {
  struct Case {
    const char* name;
    int monsterLevel;
    int playerLevel;
    long long exp;  // the player's before the kill
    // The whole experience the monster pays, even when part of it is used up by a new level.
    int returned;
    int levelAfter;
    long long expAfter;
    int moneyAfter;
  } cases[] = {
      // Row 3 pays 40 experience and 7 money; level 1 needs 100.
      {"below the need", 3, 1, 10, 40, 1, 50, 7},
      {"reaching the need", 3, 1, 60, 40, 2, 0, 7},
      // Row 4 pays 500: more than two needs, still one level.
      {"one level per kill", 4, 1, 0, 500, 2, 400, 0},
      // Row 5 pays no money.
      {"no money", 5, 1, 0, 1, 1, 1, 0},
      // Levels outside the tables pay as the nearest row.
      {"above the tables", 250, 1, 0, 9, 1, 9, 2},
      {"below the tables", -7, 1, 0, 4, 1, 4, 1},
      // The last row is the end: no level 101.
      {"at the tables' end", 3, CTemplateLevel::kMaxLevel, 0, 40, CTemplateLevel::kMaxLevel, 40, 7},
  };
  SetLevel(CTemplateLevel::kMonster, 0, 4, 1);
  SetLevel(CTemplateLevel::kMonster, 3, 40, 7);
  SetLevel(CTemplateLevel::kMonster, 4, 500, 0);
  SetLevel(CTemplateLevel::kMonster, 5, 1, 0);
  SetLevel(CTemplateLevel::kMonster, CTemplateLevel::kMaxLevel, 9, 2);
  SetLevel(CTemplateLevel::kPlayer, 1, 100, 0);
  // With a need of only 1, the 40 experience of the last case would be more than enough for a
  // level, so nothing but the end of the table holds the player there. The experience is then
  // kept, not spent.
  SetLevel(CTemplateLevel::kPlayer, CTemplateLevel::kMaxLevel, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTemplateOgre tpl;
    tpl.mLevel = c.monsterLevel;
    CEntityProperty property;
    property.SetTemplate(&tpl);
    Sprite monster(CFactory::Instance()->creat_new_id(), TYPE_OGRE, JOB_NONE, 0, &property);
    // Each case starts from its own level and experience. In the second, 60 + 40 meets the need of
    // 100 exactly, which is enough: level 2 with 0 left. In the third, 500 - 100 leaves 400.
    SetPlayer(c.playerLevel, c.exp);
    Player().mMoney = 0;
    EXPECT_EQ(Heroes()->OnMonterDie(&monster), c.returned);
    EXPECT_EQ(Player().m_nLevel, c.levelAfter);
    EXPECT_EQ(Player().m_llExp, c.expAfter);
    EXPECT_EQ(Player().mMoney, c.moneyAfter);
  }
}

TEST_F(CSPCEngineTest, KillWithoutDataPaysNothing) {
  // Row 0 pays here, so a monster without data that was taken for level 0 would show up as 50. The
  // three calls lack one thing each: the sprite, its property block, the block's template.
  SetLevel(CTemplateLevel::kMonster, 0, 50, 50);
  EXPECT_EQ(Heroes()->OnMonterDie(nullptr), 0);
  Sprite bare(CFactory::Instance()->creat_new_id(), TYPE_OGRE, JOB_NONE, 0, nullptr);
  EXPECT_EQ(Heroes()->OnMonterDie(&bare), 0);
  CEntityProperty property;  // no template
  Sprite noTemplate(CFactory::Instance()->creat_new_id(), TYPE_OGRE, JOB_NONE, 0, &property);
  EXPECT_EQ(Heroes()->OnMonterDie(&noTemplate), 0);
  EXPECT_EQ(Player().m_llExp, 0);
  EXPECT_EQ(Player().mMoney, 0);
}

TEST_F(CSPCEngineTest, TapTargetIsMirroredThroughAnInkedHero) {
  Heroes()->OnMoveToMapPoint(vq::Vector3(10.0f, 20.0f, 0.0f));
  EXPECT_EQ(Heroes()->m_vMoveTarget.z, 0.0f);  // no hero

  UseHero(300.0f, 200.0f);
  Heroes()->OnMoveToMapPoint(vq::Vector3(10.0f, 20.0f, 5.0f));
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.x, 10.0f);
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.y, 20.0f);
  // z is a mark, not a coordinate: 1 means a target is set and 0 means none. The 5 passed in is
  // dropped.
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.z, 1.0f);

  hero.m_nBufferMask = BUFFER_TYPE_REVERSEDIRECTION;
  Heroes()->OnMoveToMapPoint(vq::Vector3(400.0f, 200.0f, 0.0f));
  // The tap is mirrored about the hero: 2 x 300 - 400 = 200. It lies at the hero's own height, so
  // y stays at 200.
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.x, 200.0f);
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.y, 200.0f);
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.z, 1.0f);
  // The bit was set by hand with no effect behind it, so it is taken back by hand too.
  hero.m_nBufferMask = 0;

  Heroes()->clear();
  EXPECT_EQ(Heroes()->m_vMoveTarget.x, 0.0f);
  EXPECT_EQ(Heroes()->m_vMoveTarget.z, 0.0f);
}

TEST_F(CSPCEngineTest, HealItemGivesBackAShareOfTheHitPoints) {
  struct Case {
    const char* name;
    int hp, mp, items;
    int hpAfter, mpAfter, itemsAfter;
  } cases[] = {
      {"strong heal", 500, 150, 2, 900, 50, 1},  // 40 % of 1000 for 100 magic
      {"plain heal", 500, 99, 2, 700, 99, 1},    // 20 %
      {"up to full", 900, 0, 2, 1000, 0, 1},
      {"already full", 1000, 120, 2, 1000, 20, 2},  // the magic goes, the item stays
      {"no items", 500, 150, 0, 500, 150, 0},
  };
  UseHero(0.0f, 0.0f);
  // For the heal item the entry's level is the number of items left, which is why AddEntry starts
  // it at 0 and each case sets it.
  CPropertySkill* item = AddEntry(SKILL_ID_HEAL_ITEM, 0);
  SkillColdDown* slot = Heroes()->m_arrColdDown[7];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player().m_MaxHP.m_nBaseValue = 1000;
    Player().m_nCurHP = c.hp;
    Player().m_nCurMP = c.mp;
    item->m_iLevel = c.items;
    // Makes the slot ready for each case, so only the hit points, the magic and the items decide.
    // For example 500 + 40 % of 1000 is 900 and costs 100 of 150 magic, while 900 + 200 stops at
    // 1000.
    slot->m_fElapsed = slot->m_fTotal;
    Heroes()->touchDownSkill(SKILL_ID_HEAL_ITEM);
    EXPECT_EQ(Player().m_nCurHP, c.hpAfter);
    EXPECT_EQ(Player().m_nCurMP, c.mpAfter);
    EXPECT_EQ(item->m_iLevel, c.itemsAfter);
    EXPECT_FLOAT_EQ(slot->m_fElapsed, slot->m_fTotal);  // the heal keeps its slot ready
  }

  // Not ready: nothing.
  Player().m_nCurHP = 500;
  // An item is there, the hero is hurt and the last case left 150 magic, so the unfinished
  // cool-down is the only thing that can stop the heal.
  item->m_iLevel = 1;
  slot->m_fElapsed = 0.0f;
  Heroes()->touchDownSkill(SKILL_ID_HEAL_ITEM);
  EXPECT_EQ(Player().m_nCurHP, 500);
}

TEST_F(CSPCEngineTest, ActiveSkillPlaysTheSkillAndRestartsItsSlot) {
  // The audio engine takes ownership through the unique_ptr. The raw pointer is kept just to read
  // the recorded calls, and stays good while this backend is the one in use.
  auto* audio = new engine::RecordingAudioBackend();
  engine::SimpleAudio::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));
  gm::Audio::Instance()->Initialize();
  MakeBattleLayer();
  AddSkillTemplate("spin", 300);
  CTemplateSpriteBuffer spin;
  spin.mSkillName = "spin";
  spin.mBufferIcon = "spin-icon";
  AddEntry(602, 1, &spin);
  UseHero(320.0f, 128.0f);
  SkillColdDown* slot = Heroes()->m_arrColdDown[1];

  slot->m_fElapsed = 100.0f;
  // activeSkill() does not ask whether the slot is ready: with 100 of 3000 ms elapsed it still
  // plays. That check belongs to touchDownSkill().
  Heroes()->activeSkill(1);
  EXPECT_FLOAT_EQ(slot->m_fElapsed, 0.0f);
  EXPECT_FLOAT_EQ(Heroes()->m_vLastSkillPos.x, 320.0f);
  // The target is moved onto the hero with its z mark at 0, so any earlier walking target is given
  // up when the skill starts.
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.y, 128.0f);
  EXPECT_FLOAT_EQ(Heroes()->m_vMoveTarget.z, 0.0f);
  EXPECT_EQ(Effects(*audio),
            std::vector<std::string>{"playEffect data/res/sound/sample/skill_602.wav once -> 1"});
  EXPECT_EQ(TSingleton<CSpriteBufferEngine>::Instance()->m_lstPlaying.count(), 1);

  // A slot without an entry or template does nothing.
  Heroes()->m_arrColdDown[4]->m_fElapsed = 3000.0f;
  // Slot 4 is ready, so it is the lack of an entry that keeps the skill silent, and the slot is
  // not restarted for a skill that never played.
  Heroes()->activeSkill(4);
  EXPECT_FLOAT_EQ(Heroes()->m_arrColdDown[4]->m_fElapsed, 3000.0f);
  EXPECT_EQ(Effects(*audio).size(), 1u);
}

TEST_F(CSPCEngineTest, ClearEndsEachTrackingSkillOnceAndForgetsIt) {
  MakeBattleLayer();
  AddSkillTemplate("LevelUp", 300);
  AddSkillTemplate("glow", 300);
  UseHero(100.0f, 100.0f);
  CSpriteBufferEngine* effects = TSingleton<CSpriteBufferEngine>::Instance();
  ASSERT_EQ(effects->PlaySPCTrackSkill("LevelUp", 0, 0, false, true), 1);
  ASSERT_EQ(effects->PlaySPCTrackSkill("glow", 0, 0, true, false), 1);
  ASSERT_EQ(Heroes()->m_arrTrackSkills.count(), 2);
  // The pointers are taken before clear() because the array is empty afterwards. From there on
  // they are only compared.
  vq::CSkill* levelUp = Heroes()->m_arrTrackSkills[0];
  vq::CSkill* glow = Heroes()->m_arrTrackSkills[1];

  Heroes()->clear();
  EXPECT_EQ(Heroes()->m_arrTrackSkills.count(), 0);
  EXPECT_FALSE(IsRunning(levelUp));
  EXPECT_FALSE(IsRunning(glow));

  // The next frame, the skill-effect engine's clear and a retry find nothing of them.
  Heroes()->update(33.0f);
  // A skill still listed here after the hero engine ended it would be ended a second time.
  effects->clear();
  EXPECT_EQ(effects->PlaySPCTrackSkill("LevelUp", 0, 0, false, true), 1);
  EXPECT_EQ(Heroes()->m_arrTrackSkills.count(), 1);
}

TEST_F(CSPCEngineTest, TrackingSkillsEndedByTheSkillManagerAreDropped) {
  MakeBattleLayer();
  AddSkillTemplate("flash", 66);
  UseHero(100.0f, 100.0f);
  CSpriteBufferEngine* effects = TSingleton<CSpriteBufferEngine>::Instance();
  ASSERT_EQ(effects->PlaySPCTrackSkill("flash", 0, 0, false, false), 1);
  // Five steps of 33 ms make 165 ms, well past the skill's end at 66, so the manager ends it while
  // the hero engine still has it in its tracking array.
  for (int i = 0; i < 5; ++i) Skills().update(33.0f);
  ASSERT_EQ(vq::m_activeSkillLst.count(), 0);

  // The hero is moved so that update() has a new position to hand on. It has to drop the ended
  // skill first, or it would write to one that is gone, and clear() must not end it again.
  hero.m_vPos = vq::Vector3(500.0f, 100.0f, 0.0f);
  Heroes()->update(33.0f);
  EXPECT_EQ(Heroes()->m_arrTrackSkills.count(), 0);
  Heroes()->clear();
}

TEST_F(CSPCEngineTest, TrackingSkillsFollowTheHero) {
  MakeBattleLayer();
  AddSkillTemplate("LevelUp", 300);
  UseHero(100.0f, 100.0f);
  ASSERT_EQ(TSingleton<CSpriteBufferEngine>::Instance()->PlaySPCTrackSkill("LevelUp", 0, 0, false, true), 1);
  hero.m_vPos = vq::Vector3(640.0f, 64.0f, 0.0f);
  // The hero engine's update copies the hero's position to the skill; the skill manager is not
  // stepped here at all.
  Heroes()->update(33.0f);
  ASSERT_EQ(Heroes()->m_arrTrackSkills.count(), 1);
  EXPECT_FLOAT_EQ(Heroes()->m_arrTrackSkills[0]->m_skillPos.x, 640.0f);
  EXPECT_FLOAT_EQ(Heroes()->m_arrTrackSkills[0]->m_skillPos.y, 64.0f);
}

}  // namespace

namespace {

// The engine with the game's own hero on the hero tests' stage.
class HeroEngineOnStage : public herotest::HeroStage {};

TEST_F(HeroEngineOnStage, TheSkillButtonGoesThroughTheHerosSkillHook) {
  SkillColdDown* slot = Engine()->m_arrColdDown[1];
  // Not ready: the hero is not asked.
  slot->m_fElapsed = 100.0f;
  Engine()->touchDownSkill(602);
  // The button checks the slot before it turns to the hero, so at 100 ms the hero's status is
  // untouched.
  EXPECT_EQ(hero->m_nStatus, STATUS_STAND);

  // Ready on a hero at rest: the hero takes up the skill.
  slot->m_fElapsed = slot->m_fTotal;
  Engine()->touchDownSkill(602);
  EXPECT_EQ(hero->m_nStatus, STATUS_SKILL);
  EXPECT_TRUE(hero->m_frameCoolDown.running());

  // A busy hero keeps the skill for later: slot 2 is skill 603.
  hero->set_status(STATUS_ATTACK);
  Engine()->m_arrColdDown[2]->m_fElapsed = Engine()->m_arrColdDown[2]->m_fTotal;
  Engine()->touchDownSkill(603);
  EXPECT_EQ(hero->m_nStatus, STATUS_ATTACK);
  // What is kept is the slot's index, 2, and not the skill id 603.
  EXPECT_EQ(hero->m_nQueuedAction, 2);
}

TEST_F(HeroEngineOnStage, ClearLetsGoOfTheCarriedObject) {
  // The object lives on this test's stack, so clear() may only forget the pointer and must not
  // delete what it points to.
  herotest::Attacker carried(TYPE_NPC, SIDE_OTHER);
  hero->m_pCarrySprite = &carried;
  Engine()->clear();
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
}

}  // namespace
