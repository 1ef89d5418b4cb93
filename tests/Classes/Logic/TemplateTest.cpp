/*
 * Checks the template readers, which turn blocks of text beginning with START, an ID line and an N
 * line into records or table rows. Some tests load fixture files through the package, others parse
 * short texts in memory, and one compares the two line readers with each other. The last test goes
 * through CDataStatic, whose gathers are static and so outlive a single test. Expected values are
 * mostly those that a skipped, repeated or cut line must leave behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/TemplateFile.h"
#include "LogicFixture.h"
#include "core/gmFile.h"
#include "engine/log/Log.h"

namespace {

using logictest::S;

// Adds the clearing of the shared static templates to the storage fixture.
class TemplateTest : public logictest::LogicFixture {
 protected:
  // The gathers are static, so records left in them would still be found by the next test.
  void TearDown() override {
    CDataStatic::Finialize();
    LogicFixture::TearDown();
  }
};

// Passes the length along with the data, so the text needs no terminator of its own.
void Parse(CTemplateGatherOgre& gather, const std::string& text) {
  gather.ParseTemplateText(text.data(), static_cast<int>(text.size()));
}

// Parsing from memory must see the same lines a file read would.
TEST_F(TemplateTest, InMemoryLinesMatchTheFileReader) {
  // The texts mix the line ends \n, \r\n and a lone \r with empty lines and missing final line
  // ends. The last one is built with a length of 5 because a plain literal would stop at its NUL.
  const std::string texts[] = {
      "", "a", "\na\n", "a\r\n\r\nb", "a\rb\n\n", "\r\n\r\nx", std::string("a\0b\nc", 5)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    testsupport::WriteFile(package.file("lines.txt"), text);
    std::unique_ptr<gm::FileReader> reader(gm::FileReader::OpenReadFile(S("lines.txt")));
    ASSERT_NE(reader, nullptr);
    tpl::Lines lines(text.data(), static_cast<int>(text.size()));
    // Six reads are more than any of these texts has lines, so what both readers return after the
    // end is compared too.
    for (int i = 0; i < 6; ++i) {
      S fromFile = reader->ReadLineEx();
      S fromMemory = lines.next();
      // Lengths are compared first, and the contents by length, so that a NUL inside a line cannot
      // hide a difference behind it.
      ASSERT_EQ(fromMemory.length(), fromFile.length()) << i;
      EXPECT_EQ(std::string(fromMemory.c_str(), fromMemory.length()),
                std::string(fromFile.c_str(), fromFile.length()))
          << i;
    }
  }
}

// Runs one actor file through the record rules: which blocks count, how a repeated id is merged
// into the record already held, and which malformed fields leave a value unchanged.
TEST_F(TemplateTest, ActorFileWorkedCases) {
  Package("pack0/data/ogre.tpl", "ogre.tpl");
  CTemplateGatherOgre gather;
  EXPECT_EQ(gather.LoadTemplateFile(S("pack0/data/ogre.tpl")), 1);

  // 12 and 7 ("7abc"); the block with a blank before START, the one without an id value and the
  // one after FILE_END are not records.
  ASSERT_EQ(gather.size(), 2);
  EXPECT_EQ(gather.find(99), nullptr);
  EXPECT_EQ(gather.find(30), nullptr);
  EXPECT_EQ(gather.find(1234), nullptr);
  EXPECT_EQ(gather.size(), 2);  // lookups add nothing

  const CTemplateOgre* shark = gather.find(12);
  ASSERT_NE(shark, nullptr);
  EXPECT_EQ(shark->m_iID, 12);
  EXPECT_EQ(shark->m_szName, S("shark two"));  // the repeated block names it again
  EXPECT_EQ(shark->mHP, 55);                   // and changes the keys it names
  EXPECT_EQ(shark->mModelDirLeft, 1);
  EXPECT_EQ(shark->mName, S("Shark"));  // the others keep the first block's values
  EXPECT_EQ(shark->Type, 6);
  EXPECT_EQ(shark->Job, 20);
  EXPECT_EQ(shark->Camp, 1);
  EXPECT_EQ(shark->mBornSp2_OffsetX, -7);
  EXPECT_EQ(shark->mBornSp2_OffsetY, 12);
  EXPECT_FLOAT_EQ(shark->mBornSp2_Scale, 1.5f);
  EXPECT_EQ(shark->mLevel, 5);
  EXPECT_FLOAT_EQ(shark->mLevelProFactor, 0.5f);
  EXPECT_EQ(shark->mLevelProName, 1);
  EXPECT_EQ(shark->m_iReserved[0], -1);

  const CTemplateOgre* small = gather.find(7);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->mHP, 0);            // "mHP:" has one field: skipped
  EXPECT_EQ(small->mMP, 0);            // two values: skipped
  EXPECT_EQ(small->mModelDirLeft, 0);  // lower case: unchanged
  EXPECT_EQ(small->Camp, -1);
  EXPECT_EQ(small->Job, 1004);
  EXPECT_EQ(small->Type, 0);

  // Both share the English name and the record name "shark" once; the smaller id wins.
  EXPECT_EQ(gather.findByNameEn(S("Kip Ruun")), small);
  EXPECT_EQ(gather.findByName(S("shark")), small);
  EXPECT_EQ(gather.findByName(S("nobody")), nullptr);
}

TEST_F(TemplateTest, FaceDirectionAndIdRules) {
  // No block here has an END line; the next START is enough to close one. The two blocks with id 4
  // fill the same record, so the unknown word "sideways" meets the -1 that FACE_TO_LEFT has set
  // and must leave it.
  CTemplateGatherOgre gather;
  Parse(gather,
        "START\nID:4\nN:a\nmModelDirLeft:FACE_TO_LEFT\n"
        "START\nID:4\nN:a\nmModelDirLeft:sideways\n"  // keeps -1
        "START\nID:x9\nN:b\nmHP:3\n"                  // no leading digits: id 0
        "START\nID:5\n");                             // the data ends before the name line
  ASSERT_NE(gather.find(4), nullptr);
  EXPECT_EQ(gather.find(4)->mModelDirLeft, -1);
  ASSERT_NE(gather.find(0), nullptr);
  EXPECT_EQ(gather.find(0)->mHP, 3);
  // A block counts as a record only once its name line has been read, so the cut block gives none.
  EXPECT_EQ(gather.find(5), nullptr);
}

TEST_F(TemplateTest, SkillFile) {
  Package("pack0/data/skill.tpl", "skill.tpl");
  CTemplateGatherSpriteBuffer gather;
  EXPECT_EQ(gather.LoadTemplateFile(S("pack0/data/skill.tpl")), 1);
  const CTemplateSpriteBuffer* bubble = gather.find(601);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->Type, 4);
  EXPECT_EQ(bubble->Job, 0);
  // CProModuleTest loads the same fixture and expects this 90 as the m_iCDTime of a held skill
  // 601.
  EXPECT_EQ(bubble->mCDTime, 90);
  EXPECT_EQ(bubble->mBornSp2_OffsetY, 3);
  EXPECT_EQ(bubble->LevelNeed, 0);  // actor keys are not skill keys
  EXPECT_EQ(bubble->SalePrice, 0);
  EXPECT_FLOAT_EQ(bubble->mAttackPer, 1.25f);
  EXPECT_EQ(bubble->mSkillName, S("bubble_shield"));
  const CTemplateSpriteBuffer* flash = gather.find(602);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->Type, 1);  // an unknown buffer type is the hit flash
  EXPECT_EQ(flash->Job, 1);
}

// The four parsers fill one shared object in turn, so each step also shows that rows and columns
// loaded earlier survive the later ones. value takes group, column and level, in that order.
TEST_F(TemplateTest, LevelTables) {
  Package("pack0/data/exp.tpl", "exp.tpl");
  CTemplateLevel levels;
  EXPECT_EQ(levels.LoadTemplateFile_EXP(S("pack0/data/exp.tpl")), 1);
  EXPECT_EQ(levels.m_aData[CTemplateLevel::kMonster][CTemplateLevel::kExp][3], 40);
  EXPECT_EQ(levels.m_aData[CTemplateLevel::kPlayer][CTemplateLevel::kExp][3], 100);
  EXPECT_EQ(levels.m_aData[CTemplateLevel::kMonster][CTemplateLevel::kMoney][3], 7);
  // The second block overwrites row 5; its "FILE_END" row is an ordinary, ignored row.
  EXPECT_EQ(levels.value(1, CTemplateLevel::kExp, 5), 11);
  EXPECT_EQ(levels.value(0, CTemplateLevel::kExp, 5), 12);
  EXPECT_EQ(levels.value(1, CTemplateLevel::kMoney, 5), 13);
  EXPECT_EQ(levels.value(1, CTemplateLevel::kExp, 6), 0);  // too few fields
  EXPECT_EQ(levels.value(1, CTemplateLevel::kExp, 0), 0);
  EXPECT_EQ(levels.value(1, CTemplateLevel::kExp, 100), 0);  // 101 is out of the table
  // Each block's header replaces the id and name, so the last block read decides them.
  EXPECT_EQ(levels.m_iID, 2);
  EXPECT_EQ(levels.m_szName, S("exp again"));
  // Group 2 and level 101 lie outside the table; value answers 0 for them where direct access to
  // m_aData has no such check.
  EXPECT_EQ(levels.value(2, 0, 3), 0);
  EXPECT_EQ(levels.value(1, 0, 101), 0);

  // A growth row is level, hit points, attack, defence, so "2:10:20:30:99" gives level 2 the
  // values 10, 20 and 30. The row for 101 lies past the last level, 100.
  std::string growth = "START\nID:1\nN:g\n2:10:20:30:99\n101:1:1:1\nEND\n";
  levels.ParseSpcProperty(growth.data(), static_cast<int>(growth.size()));
  // This text has no END line and its row still counts. It fills group 1, and the checks on group
  // 0 after it show that the player rows were not touched.
  std::string monsters = "START\nID:1\nN:g\n2:-7:2:3\n";
  levels.ParseMonProperty(monsters.data(), static_cast<int>(monsters.size()));
  EXPECT_EQ(levels.value(0, CTemplateLevel::kHP, 2), 10);
  EXPECT_EQ(levels.value(0, CTemplateLevel::kAttack, 2), 20);
  EXPECT_EQ(levels.value(0, CTemplateLevel::kDefence, 2), 30);
  EXPECT_EQ(levels.value(1, CTemplateLevel::kHP, 2), -7);

  // A stage row is kept whole, its own number included, so column 0 of row 4 is 4 and column 9 is
  // the last field. The second, shorter row for 4 must not replace it.
  std::string stage = "START\nID:1\nN:s\n4:1:2:3:4:5:6:7:8:9\n4:1\nEND\n";
  levels.ParseStage(stage.data(), static_cast<int>(stage.size()));
  EXPECT_EQ(levels.m_aStage[4][0], 4);
  EXPECT_EQ(levels.m_aStage[4][9], 9);
}

TEST_F(TemplateTest, NewPlayerValues) {
  Package("pack0/data/newplayer.tpl", "newplayer.tpl");
  CTemplateBeginner beginner;
  // A marker set before the load; it is still there afterwards if the parser writes only the
  // fields that the line has.
  beginner.m_aValues[30] = 42;
  EXPECT_EQ(beginner.LoadTemplateFile(S("pack0/data/newplayer.tpl")), 1);
  EXPECT_EQ(beginner.m_iID, 3);
  EXPECT_EQ(beginner.m_aValues[0], 1);
  EXPECT_EQ(beginner.m_aValues[27], 28);
  EXPECT_EQ(beginner.m_aValues[28], 7);
  EXPECT_EQ(beginner.m_aValues[29], 9);
  EXPECT_EQ(beginner.m_aValues[30], 42);  // the line has no field 30

  // The 28 zeros fill fields 0 to 27, field 28 is empty and field 29 is "5,6", of which only the
  // number before the comma is taken. The 7 in field 28 is left from the file loaded above.
  std::string text = "START\nID:3\nN:b\n0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0::5,6:\n";
  beginner.ParseText(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(beginner.m_aValues[28], 7);  // an empty field keeps its value
  EXPECT_EQ(beginner.m_aValues[29], 5);
}

// Initialize returns 1 even though two files are absent, so a caller learns of a missing template
// file from the log and not from the result.
TEST_F(TemplateTest, InitializeLoadsEveryFileAndLogsMissingOnes) {
  Package("pack0/data/ogre.tpl", "ogre.tpl");
  Package("pack0/data/skill.tpl", "skill.tpl");
  engine::log::Capture cap;
  EXPECT_EQ(CDataStatic::Initialize(), 1);
  EXPECT_NE(CDataStatic::sOgreGather.find(12), nullptr);
  EXPECT_NE(CDataStatic::sSkillGather.find(601), nullptr);
  EXPECT_TRUE(cap.Has("TEMPLATE FILE MISSING: pack0/data/exp.tpl"));
  EXPECT_TRUE(cap.Has("TEMPLATE FILE MISSING: pack0/data/newplayer.tpl"));
  EXPECT_FALSE(cap.Has("TEMPLATE FILE MISSING: pack0/data/ogre.tpl"));

  // Finialize empties the gathers, so a template pointer taken from them must not be used after
  // this call.
  CDataStatic::Finialize();
  EXPECT_EQ(CDataStatic::sOgreGather.size(), 0);
  EXPECT_EQ(CDataStatic::sSkillGather.size(), 0);
}

}  // namespace
