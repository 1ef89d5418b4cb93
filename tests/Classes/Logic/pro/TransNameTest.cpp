/*
 * Checks how TRANS_NAME turns map names, character names and dialog progress into display text,
 * where Language 0 selects the English column and 1 the other. A fixture writes small tables and a
 * settings file into the package folder before each test, and the tests then switch the language,
 * replace tables or add dialogs and ask again. Task lookups also read the dialog list of the
 * CProModule singleton, which outlives a single test and so must be emptied between cases.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Classes/Logic/LogicFixture.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Logic/pro/TransName.h"
#include "core/gmGameWorld.h"
#include "core/gmSingleton.h"
#include "engine/log/Log.h"

namespace {

using logictest::S;
using testsupport::WriteFile;

class TransNameTest : public logictest::LogicFixture {
 protected:
  void SetUp() override {
    LogicFixture::SetUp();
    // The second map has an ID that is no number, no English name and no image, so it covers the
    // defaults. Its element is called M instead of Map and still counts as an entry.
    WriteFile(package.file("pack0/config/mapconfig.xml"),
              "<MAPINFO><Map MapID=\"3\" MapName=\"Reef\" MapName_En=\"Coral Reef\" MapImg=\"reef.png\"/>"
              "<M MapID=\"x\" MapName=\"Deep\"/></MAPINFO>");
    WriteFile(package.file("pack0/config/npcconfig.xml"),
              "<?xml version=\"1.0\"?><NAMES><N Name=\"Reef\" NameEn=\"Reef Keeper\"/>"
              "<N Name=\"Oma\" NameEn=\"Grandma\"/></NAMES>");
    // Task 2 appears twice and has no English text, and there is no task 7; the task text test
    // relies on these gaps.
    WriteFile(package.file("pack0/dialog/task.xml"),
              "<XML_TASK><T ID=\"1\" Value=\"eins\" Value_En=\"one\"/><T ID=\"2\" Value=\"zwei\"/>"
              "<T ID=\"2\" Value=\"later\"/></XML_TASK>");
    WriteFile(package.file("pack0/config.xml"), "<Language>0</Language>");
    world.GetSetting().LoadSetting(S("pack0/config.xml"));
  }
  void TearDown() override {
    world.GetSetting().SaveChanged();  // while the roots still point at the scratch folders
    TSingleton<CProModule>::Instance()->m_DialogModule.clear();
    LogicFixture::TearDown();
  }
  void Language(int language) { world.GetSetting().SetValueInt(S("Language"), language); }

  gm::GameWorld world;
};

TEST_F(TransNameTest, NamesInBothLanguages) {
  TRANS_NAME names;
  struct Case {
    const char* name;
    const char* english;
    const char* other;
  };
  const Case cases[] = {
      {"Reef", "Coral Reef", "Reef"},  // the map comes before the character of that name
      {"Oma", "Grandma", "Oma"},      {"Deep", "", "Deep"},  // a missing attribute is empty
      {"Nobody", "Nobody", "Nobody"}, {"reef", "reef", "reef"},
  };
  // An unknown name comes back unchanged, and case matters: "reef" does not find "Reef".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Language(0);
    EXPECT_EQ(names.getShowName(S(c.name)), S(c.english));
    Language(1);
    EXPECT_EQ(names.getShowName(S(c.name)), S(c.other));
  }
  // Two maps, then two characters, in file order.
  ASSERT_EQ(names.entries().count(), 4);
  EXPECT_EQ(names.entries()[0].id, 3);
  EXPECT_EQ(names.entries()[0].image, S("reef.png"));
  EXPECT_EQ(names.entries()[1].id, 0);  // "x"
  EXPECT_EQ(names.entries()[3].id, 0);
  EXPECT_EQ(names.entries()[3].image, S(""));

  // Loaded once: later changes of the files are not seen.
  WriteFile(package.file("pack0/config/npcconfig.xml"), "<NAMES/>");
  // The language is still 1 here, and an unknown name would also return "Oma"; only the English
  // answer below proves that the loaded table is kept.
  EXPECT_EQ(names.getShowName(S("Oma")), S("Oma"));
  Language(0);
  EXPECT_EQ(names.getShowName(S("Oma")), S("Grandma"));
}

// One unclosed element discards the whole character table, while the two map entries stay usable.
TEST_F(TransNameTest, MalformedOrMissingFilesReadAsEmpty) {
  WriteFile(package.file("pack0/config/npcconfig.xml"), "<NAMES><N Name=\"Oma\" NameEn=\"Grandma\"></NAMES>");
  TRANS_NAME names;
  EXPECT_EQ(names.getShowName(S("Oma")), S("Oma"));
  EXPECT_EQ(names.getShowName(S("Reef")), S("Coral Reef"));
  EXPECT_EQ(names.entries().count(), 2);

  WriteFile(package.file("pack0/dialog/task.xml"), "<XML_TASK><T ID=\"1\" Value_En=\"one\"");
  EXPECT_EQ(names.getTaskDetail(), S(""));
  ASSERT_EQ(unlink(package.file("pack0/dialog/task.xml").c_str()), 0);
  // The capture starts after the first lookup, so the message must come from the second call
  // opening the task file again.
  engine::log::Capture cap;
  EXPECT_EQ(names.getTaskDetail(), S(""));
  EXPECT_TRUE(cap.Has("XML table missing: pack0/dialog/task.xml"));
}

TEST_F(TransNameTest, TaskNumbers) {
  struct Case {
    int largest;
    int task;
  };
  // Pairs sit on both sides of each step, such as 45 and 46. The step at 82 goes from task 9
  // straight to 11.
  const Case cases[] = {{0, 1},    {17, 2},   {45, 5},   {46, 6},   {52, 6},   {53, 7},   {63, 7},
                        {64, 8},   {73, 8},   {74, 9},   {81, 9},   {82, 11},  {100, 11}, {101, 12},
                        {112, 12}, {113, 13}, {120, 13}, {121, 14}, {9999, 14}};
  for (const Case& c : cases) EXPECT_EQ(TRANS_NAME::TaskIdFor(c.largest), c.task) << c.largest;

  CDialogModule& dialogs = TSingleton<CProModule>::Instance()->m_DialogModule;
  TRANS_NAME names;
  EXPECT_EQ(names.GetTaskId(), 1);
  // 20000 is passed over, so 75 counts as the largest and gives task 9.
  for (int id : {12, 75, 20000}) dialogs.addDialogID(id);
  EXPECT_EQ(names.GetTaskId(), 9);
  dialogs.clear();
  for (int id : {3, 17}) dialogs.addDialogID(id);
  EXPECT_EQ(names.GetTaskId(), 2);
}

TEST_F(TransNameTest, TaskTextFollowsTheLanguage) {
  TRANS_NAME names;
  EXPECT_EQ(names.getTaskDetail(), S("one"));
  Language(1);
  EXPECT_EQ(names.getTaskDetail(), S("eins"));
  TSingleton<CProModule>::Instance()->m_DialogModule.addDialogID(17);
  EXPECT_EQ(names.getTaskDetail(), S("zwei"));  // the first task with the number
  Language(0);
  EXPECT_EQ(names.getTaskDetail(), S(""));  // no English text
  // Dialog 60 lies in the range 53 to 63, which means task 7.
  TSingleton<CProModule>::Instance()->m_DialogModule.addDialogID(60);
  EXPECT_EQ(names.getTaskDetail(), S(""));  // no task 7
}

}  // namespace
