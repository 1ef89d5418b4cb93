/*
 * Checks how an entity's property block gets its numbers from a template and the level tables. The
 * fixture parses two small templates into the static gathers, and the tests change template fields
 * or table cells before a block is built or its level data is set again. A value's base is the
 * template's base plus the table's growth times the template's factor, while bonuses are held
 * apart from the base. The last tests cover blocks with no usable template or level group, and the
 * clearing of the hero's block.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "engine/log/Log.h"

namespace {

// Works on the static template data in memory and needs no storage folders.
class CEntityPropertyTest : public ::testing::Test {
 protected:
  // Template 1 reads level group 1 at level 3 with factor 0.5; template 2 reads group 0 with
  // factor 1 and has a base for each value. The level tables are static, so they are replaced by
  // empty ones before every test.
  void SetUp() override {
    CDataStatic::spLevelDatas = CTemplateLevel();
    Tables(
        "START\nID:1\nN:m\nmName_En:Jelly|Type:TYPE_OGRE|mLevel:3|mLevelProName:1|mLevelProFactor:0.5\n"
        "START\nID:2\nN:p\nmLevelProName:0|mLevelProFactor:1|mMP:2|mHP:1|mPAttack:4|mPDefence:6\n");
  }
  void TearDown() override { CDataStatic::Finialize(); }

  void Tables(const std::string& text) {
    CDataStatic::sOgreGather.ParseTemplateText(text.data(), static_cast<int>(text.size()));
  }
  CTemplateOgre* Template(int id) { return CDataStatic::sOgreGather.find(id); }
  // Gives a reference straight into the table, so tests can write cells; the indexes are not
  // checked here.
  int& Level(int group, int column, int level) {
    return CDataStatic::spLevelDatas.m_aData[group][column][level];
  }
};

// With growth 7 and factor 0.5 the product is 3.5 and the result 3; with -7 it is -3, where
// rounding down would give -4. The row with 16777217 (2^24 + 1) shows that float arithmetic is
// part of the expected result, because a float cannot hold that number.
TEST_F(CEntityPropertyTest, GrowthIsWorkedInFloatsAndTruncated) {
  struct Case {
    int growth;
    float factor;
    int base;
    int expected;
  };
  const Case cases[] = {
      {7, 0.5f, 0, 3},                // 3.5
      {-7, 0.5f, 0, -3},              // toward zero
      {16777217, 1.0f, 0, 16777216},  // the table entry itself rounds to float
      {3, 0.1f, 0, 0},                // 0.3
      {10, 1.0f, 2, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.growth);
    Template(1)->mLevelProFactor = c.factor;
    Template(1)->mHP = c.base;
    Level(1, CTemplateLevel::kHP, 3) = c.growth;
    // Built last, because the constructor reads the template and the table at once for a TYPE_OGRE
    // block.
    CEntityProperty p(0, 1, TYPE_OGRE, 0, 0);
    EXPECT_EQ(p.m_MaxHP.m_nBaseValue, c.expected);
  }
}

TEST_F(CEntityPropertyTest, MagicGrowsWithHitPoints) {
  CEntityProperty p(0, 2, TYPE_SPC, 0, 0);
  Level(0, CTemplateLevel::kHP, 0) = 10;
  Level(0, CTemplateLevel::kAttack, 0) = 100;
  Level(0, CTemplateLevel::kDefence, 0) = 200;
  Level(0, CTemplateLevel::kExp, 0) = 55;
  p.m_MaxMP.m_nTmpDeltaValue = 9;
  // The magic base is 2 plus the hit point growth of 10, which makes 12; it has no growth column
  // of its own. Attack and defence each feed both the physical and the magic value: 100 + 4 and
  // 200 + 6.
  p.SetLevelTemplateData(0);
  EXPECT_EQ(p.m_MaxMP.m_nBaseValue, 12);
  EXPECT_EQ(p.m_MaxHP.m_nBaseValue, 11);
  EXPECT_EQ(p.m_PAttackUpper.m_nBaseValue, 104);
  EXPECT_EQ(p.m_MAttackUpper.m_nBaseValue, 104);
  EXPECT_EQ(p.m_PDefence.m_nBaseValue, 206);
  EXPECT_EQ(p.m_MDefence.m_nBaseValue, 206);
  EXPECT_EQ(p.m_nNextLevelExp, 55);
  EXPECT_EQ(p.m_MaxMP.m_nTmpDeltaValue, 9);  // bonuses stay
  EXPECT_EQ(p.m_nCurHP, 0);                  // so do the current points
}

TEST_F(CEntityPropertyTest, MonsterBlockIsCompleteAtConstruction) {
  Template(1)->mLevel = 5;
  Template(1)->mRunSpeed = 4;
  Template(1)->mDeathValue = 2;
  Template(1)->mHP = 8;
  Level(1, CTemplateLevel::kHP, 5) = 4;
  // Level 5 comes from the template, and the hit points are 8 + 4 * 0.5 = 10, with the current
  // points filled to match. Speed and death value go into the temporary bonus, not the base. The
  // 99 passed first does not end up in mCharID.
  CEntityProperty p(99, 1, TYPE_OGRE, 0, 0);
  EXPECT_EQ(p.GetTemplate(), Template(1));
  EXPECT_EQ(p.m_nLevel, 5);
  EXPECT_EQ(p.m_MaxHP.getValue(), 10);
  EXPECT_EQ(p.m_nCurHP, 10);
  EXPECT_EQ(p.m_nNormalHitRate, 0);  // the template's fourth bonus
  EXPECT_EQ(p.m_Speed.m_nTmpDeltaValue, 4);
  EXPECT_EQ(p.m_DeathValue.m_nTmpDeltaValue, 2);
  EXPECT_EQ(p.m_iTemplateID, 1);
  EXPECT_EQ(p.mCharID, 0);
}

TEST_F(CEntityPropertyTest, OtherKindsAndUnknownTemplatesStayEmpty) {
  // With the factor 0.5 this row would give an NPC 25 hit points if level data were applied to it;
  // the expected 0 shows that it is not.
  Level(1, CTemplateLevel::kHP, 0) = 50;
  CEntityProperty npc(0, 1, TYPE_NPC, 0, 0);
  EXPECT_EQ(npc.GetTemplate(), Template(1));
  EXPECT_EQ(npc.m_nLevel, 0);
  EXPECT_EQ(npc.m_MaxHP.getValue(), 0);
  EXPECT_EQ(npc.m_nCurHP, 0);
  EXPECT_EQ(npc.m_nNormalHitRate, 1);
  EXPECT_EQ(npc.m_MaxSP.m_nBaseValue, 100);

  // An unknown template id is kept in the block although no template is found, so GetTemplate, not
  // the id, tells whether there is one.
  CEntityProperty none(0, 77, TYPE_OGRE, 0, 0);
  EXPECT_EQ(none.GetTemplate(), nullptr);
  EXPECT_EQ(none.m_iTemplateID, 77);
  EXPECT_EQ(none.m_nLevel, 0);
  EXPECT_NE(none.getId(), npc.getId());
}

TEST_F(CEntityPropertyTest, InitClearsEverythingButTheTemplate) {
  CEntityProperty p(0, 1, TYPE_OGRE, 0, 0);
  p.mCharID = 3;
  p.m_PDefence.m_nAddValue = 5;
  // After init the template pointer remains while m_iTemplateID is 0, so the two no longer agree.
  p.init();
  EXPECT_EQ(p.GetTemplate(), Template(1));
  EXPECT_EQ(p.mCharID, 0);
  EXPECT_EQ(p.m_iTemplateID, 0);
  EXPECT_EQ(p.m_PDefence.getValue(), 0);
  EXPECT_EQ(p.m_MaxSP.m_nBaseValue, 0);  // unlike a new block's 100
  EXPECT_EQ(p.m_nNormalHitRate, 1);
}

TEST_F(CEntityPropertyTest, LevelsAndGroupsOutsideTheTables) {
  CEntityProperty p(0, 2, TYPE_SPC, 0, 0);
  Level(0, CTemplateLevel::kHP, 100) = 1000;
  Level(0, CTemplateLevel::kHP, 0) = 7;
  // Level 150 reads row 100 (1000 + 1) and level -3 reads row 0 (7 + 1). Only the lookup is
  // limited to the table; m_nLevel itself is left as it was set.
  p.m_nLevel = 150;
  p.SetLevelTemplateData(0);
  EXPECT_EQ(p.m_MaxHP.m_nBaseValue, 1001);
  EXPECT_EQ(p.m_nLevel, 150);
  p.m_nLevel = -3;
  p.SetLevelTemplateData(0);
  EXPECT_EQ(p.m_MaxHP.m_nBaseValue, 8);

  engine::log::Capture cap;
  // A group other than 0 or 1 is logged and the base values from the previous call stay, hence the
  // 8 again.
  Template(2)->mLevelProName = 2;
  p.SetLevelTemplateData(0);
  EXPECT_EQ(p.m_MaxHP.m_nBaseValue, 8);
  EXPECT_TRUE(cap.Has("SetLevelTemplateData: level group 2 of template 2 is neither 0 nor 1"));
}

// A block built without arguments has no template. The call logs the assertion and returns before
// changing a value, so the 4 stays; the log text must match with its function and line included.
TEST_F(CEntityPropertyTest, NoTemplateIsAnAssertion) {
  CEntityProperty p;
  p.m_MaxHP.m_nBaseValue = 4;
  engine::log::Capture cap;
  p.SetLevelTemplateData(0);
  EXPECT_TRUE(cap.Has("Assert failed: CEntityProperty#this->pTemplate == NULL it will run error so return"));
  EXPECT_TRUE(cap.Has("Classes/Logic/pro/CEntityProperty.cpp function:SetLevelTemplateData line:74"));
  EXPECT_EQ(p.m_MaxHP.m_nBaseValue, 4);
}

TEST_F(CEntityPropertyTest, HeroDestroyKeepsMoneyAndDropsSkills) {
  CProperty hero;
  hero.mMoney = 40;
  hero.m_llExp = 12;
  hero.m_nLevel = 3;
  hero.m_Skills.push_back(new CPropertySkill());
  hero.m_Skills.back()->m_iSkillID = 601;
  EXPECT_NE(hero.findSkill(601), nullptr);
  // destroy resets experience, level and skills but leaves the money, so code that needs a hero
  // with no money has to clear it itself.
  hero.destroy();
  EXPECT_EQ(hero.mMoney, 40);
  EXPECT_EQ(hero.m_llExp, 0);
  EXPECT_EQ(hero.m_nLevel, 0);
  EXPECT_EQ(hero.m_Skills.count(), 0);
  EXPECT_EQ(hero.findSkill(601), nullptr);
}

}  // namespace
