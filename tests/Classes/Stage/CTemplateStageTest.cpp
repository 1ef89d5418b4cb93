// The stage table "pack0/data/stage.tpl": records, body entries and stage types.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Stage/CTemplateStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "engine/log/Log.h"

namespace {

class StageTable : public ::testing::Test {
 protected:
  void SetUp() override { Mgr()->destroy(); }
  void TearDown() override { Mgr()->destroy(); }
  static GStageMgr* Mgr() { return TSingleton<GStageMgr>::Instance(); }
  static void Parse(const std::string& text) {
    Mgr()->_parseStageTpl(text.data(), static_cast<int>(text.size()));
  }
};

TEST_F(StageTable, ReadsEveryFieldOfARecord) {
  Parse(
      "START\nID:3\nNAME:third\n"
      "mName:Third|mName_En:Third En|Type:TYPE_OGRE|Job:JOB_SPC|Camp:CAMP_ENEMY|mStageID:30|mIconName:icon3|"
      "mLevel:2|mDisplayLevel:4|mMapId:reef|mStageType:STAGE_TYPE_KILLALL_PASS|mFrendFishMax:7|"
      "mEnemyFishMax:8|mEnemyMax:9\nEND\nFILE_END\n");
  const CTemplateStage* s = Mgr()->getStageData(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_iID, 3);
  EXPECT_EQ(s->m_szName, "third");
  EXPECT_EQ(s->mName, "Third");
  EXPECT_EQ(s->mName_En, "Third En");
  EXPECT_EQ(s->Type, TYPE_OGRE);
  EXPECT_EQ(s->Job, JOB_SPC);
  EXPECT_EQ(s->Camp, CAMP_ENEMY);
  EXPECT_EQ(s->mStageID, 30);
  EXPECT_EQ(s->mIconName, "icon3");
  EXPECT_EQ(s->mLevel, 2);
  EXPECT_EQ(s->mDisplayLevel, 4);
  EXPECT_EQ(s->mMapId, "reef");
  EXPECT_EQ(s->mStageType, STAGE_TYPE_KILLALL_PASS);
  EXPECT_EQ(s->mFrendFishMax, 7);
  EXPECT_EQ(s->mEnemyFishMax, 8);
  EXPECT_EQ(s->mEnemyMax, 9);
  EXPECT_EQ(Mgr()->getStageData(4), nullptr);
}

TEST_F(StageTable, StageTypeTexts) {
  struct Case {
    const char* text;
    int type;
  };
  const Case cases[] = {
      {"STAGE_TYPE_ARRIVALTERMINAL_PASS", 1},
      {"STAGE_TYPE_KILLALL_PASS", 2},
      {"STAGE_TYPE_ARRIVALTERMINAL_TIMELIMIT", 3},
      {"STAGE_TYPE_NORMAL", 0},
      {"3", 0},  // a number is no type name
      {"stage_type_killall_pass", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CTemplateStage::ParseStageType(c.text), c.type) << c.text;
  }
}

TEST_F(StageTable, BodyEntriesThatAreNotKeyValueAreIgnored) {
  // The map name and the level are set; a bare ":" and a key without a value change nothing.
  Parse("START\nID:1\nNAME:one\nmMapId:deep|mLevel:2|:|mEnemyMax\n");
  const CTemplateStage* s = Mgr()->getStageData(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->mMapId, "deep");
  EXPECT_EQ(s->mLevel, 2);
  EXPECT_EQ(s->mEnemyMax, CTemplateStage::kDefaultEnemyMax);

  Parse("START\nID:2\nNAME:two\nmLevel:5:6|Unknown:1|mLevel:7|mLevel:8x|mEnemyFishMax:\n");
  s = Mgr()->getStageData(2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->mLevel, 8);  // later entries win; the leading integer counts
  EXPECT_EQ(s->mEnemyFishMax, CTemplateStage::kDefaultEnemyFishMax);
}

TEST_F(StageTable, LaterRecordOfAnIdReplacesTheEarlierOne) {
  Parse("START\nID:3\nNAME:first\nmMapId:a\nEND\njunk line\nEND\nSTART\nID:3\nNAME:second\nmMapId:b\n");
  ASSERT_EQ(Mgr()->m_mapStageTemplate.size(), 1u);
  EXPECT_EQ(Mgr()->getStageData(3)->m_szName, "second");
  EXPECT_EQ(Mgr()->getStageData(3)->mMapId, "b");
}

TEST_F(StageTable, RecordsWithoutIdOrNameAreDropped) {
  engine::log::Capture capture;
  Parse(
      "START\nID\nNAME:no id\nmMapId:x\n"
      "START\nID:5\nNAME\nmMapId:y\n"
      "START\nID:6\nNAME:\nmMapId:z\n"
      "START\nID::\nNAME:empty id\nmMapId:v\n"
      "START\nID:8\nNAME::\nmMapId:u\n"
      "START\nID:7\nNAME:seven\nmMapId:w\n");
  EXPECT_EQ(Mgr()->getStageData(0), nullptr);
  EXPECT_EQ(Mgr()->getStageData(5), nullptr);
  EXPECT_EQ(Mgr()->getStageData(6), nullptr);
  EXPECT_EQ(Mgr()->getStageData(8), nullptr);
  ASSERT_NE(Mgr()->getStageData(7), nullptr);
  EXPECT_EQ(Mgr()->m_mapStageTemplate.size(), 1u);
  EXPECT_EQ(capture.Count("stage.tpl: a record without an id or a name is skipped"), 5);
}

TEST_F(StageTable, EndOfDataAndFileEnd) {
  Parse("START\nID:1\nNAME:one\nmMapId:a\nFILE_END\nSTART\nID:2\nNAME:two\nmMapId:b\n");
  EXPECT_NE(Mgr()->getStageData(1), nullptr);
  EXPECT_EQ(Mgr()->getStageData(2), nullptr);
  // A record cut after its name line still counts; its body is empty.
  Parse("START:x\r\n\r\nID:9\r\nNAME:nine");
  ASSERT_NE(Mgr()->getStageData(9), nullptr);
  EXPECT_TRUE(Mgr()->getStageData(9)->mMapId.empty());
}

}  // namespace
