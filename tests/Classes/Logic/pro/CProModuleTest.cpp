/*
 * Checks the player's progress from loading through play to saving, with real files in scratch
 * folders and a fake for the services around it. Setup fills the static templates and growth
 * tables first, because the module looks up its hero template there when it is initialised. A load
 * takes a slot or the packaged defaults, works out the derived values and writes the slot back, so
 * many tests compare both the memory and the resulting file. The closing tests break a save midway
 * and check that the previous file survives.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/LogicFixture.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Logic/pro/ProServices.h"
#include "core/gmSingleton.h"
#include "engine/log/Log.h"

namespace {

using logictest::S;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Lets a test decide whether a hero is on the field and whether the player is signed in, and
// records what the module asks for.
struct FakeServices : ProServices {
  bool GetHeroPosition(float* x, float* y) override {
    // Without a hero the outputs are left untouched, so the module has to go by the return value
    // and keep the position it already has.
    if (!hasHero) return false;
    *x = heroX;
    *y = heroY;
    return true;
  }
  void UpdateBattleUI() override { ++uiUpdates; }
  bool IsGameCenterAuthenticationComplete() override { return signedIn; }
  String getAppleLeaderboardID() override { return String("STAGE_LB"); }
  void InsertCurrentScroeIntoLeaderboard(const String& id, int score) override {
    // Kept as "id=score", so a test can compare the whole list of submissions at once.
    submitted.push_back(std::string(id.c_str()) + "=" + std::to_string(score));
  }
  // A test starts with no hero and no sign-in, so position and leaderboard take part only where a
  // test turns them on.
  bool hasHero = false;
  float heroX = 0, heroY = 0;
  int uiUpdates = 0;
  bool signedIn = false;
  std::vector<std::string> submitted;
};

// Gives each test an initialised module on fresh folders, with the hero, skill and defaults
// fixtures in the package.
class CProModuleTest : public logictest::LogicFixture {
 protected:
  void SetUp() override {
    LogicFixture::SetUp();
    Package("pack0/data/ogre.tpl", "hero.tpl");
    Package("pack0/data/skill.tpl", "skill.tpl");
    Package("pack0/config/pro_new.dat", "pro_new.dat");
    CDataStatic::spLevelDatas = CTemplateLevel();
    // Two growth rows: level 2 adds 20 hit points, 3 attack and 4 defence; level 3 adds 40, 6 and
    // 8. They are parsed before Initialize and stay in place through it, and the expected totals
    // in the tests below rest on them.
    std::string growth = "START\nID:1\nN:g\n2:20:3:4\n3:40:6:8\nEND\n";
    CDataStatic::spLevelDatas.ParseSpcProperty(growth.data(), static_cast<int>(growth.size()));
    ASSERT_EQ(CDataStatic::Initialize(), 1);
    // Templates and services have to be in place before the module's init, which takes its hero
    // template from the static gathers.
    ProServices::Set(&services);
    pro.reset(new CProModule());
    pro->init();
  }
  // The module goes before the templates it points to are freed. The services pointer and the save
  // hook are static, so they are reset or they would reach into the next test.
  void TearDown() override {
    ProServices::Set(nullptr);
    CData::ms_pSaveStepHook = nullptr;
    pro.reset();
    CDataStatic::Finialize();
    LogicFixture::TearDown();
  }

  // The slot's file as it stands in the writable folder, never the module's memory.
  std::string Saved(int slot) { return ReadFile(sd.file("pack0/pro_" + std::to_string(slot) + ".dat")); }
  // Returns the keys in file order. The text must end with a line end, since each step moves on to
  // just after the next one.
  static std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end - start);
      keys.push_back(line.substr(0, line.find(':')));
      start = end + 1;
    }
    return keys;
  }
  static bool HasLine(const std::string& text, const std::string& line) {
    // Line ends are put around both sides so that only a whole line matches, the first one
    // included: "mSkillID:" is not found in "mSkillID:601,602".
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
  }

  FakeServices services;
  std::unique_ptr<CProModule> pro;
};

TEST_F(CProModuleTest, NewGameFromDefaultsAndTheSavedKeys) {
  // The second argument starts a new game from the packaged defaults. The slot file is written
  // within the same call, which is why it can be read below without a save.
  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  const CProperty& p = pro->m_Property;
  ASSERT_NE(p.GetTemplate(), nullptr);
  EXPECT_EQ(p.GetTemplate()->mName_En, S("Kip Ruun"));
  EXPECT_EQ(p.mCharID, 1);
  EXPECT_EQ(p.m_nLevel, 2);
  EXPECT_EQ(p.m_MaxHP.getValue(), 35);  // growth 20 + base 10 + saved bonus 5
  EXPECT_EQ(p.m_nCurHP, 35);            // a new game starts with full points
  EXPECT_EQ(p.mMoney, 100);
  // Memory holds the value without its sign, 4294967295, while the file has the same 32 bits as a
  // signed number, "-1"; both are checked here.
  EXPECT_EQ(p.m_llExp, 4294967295LL);  // the low 32 bits of -1
  EXPECT_EQ(p.m_DeathRate.m_nTmpDeltaValue, 4);
  EXPECT_FLOAT_EQ(pro->m_Pos.x, 12.5f);
  EXPECT_FLOAT_EQ(pro->m_Pos.y, 30.0f);
  EXPECT_EQ(pro->m_iStage, 2);
  // 999 has no skill record and is dropped.
  ASSERT_EQ(p.m_Skills.count(), 2);
  EXPECT_EQ(p.m_Skills[0]->m_iSkillID, 601);
  EXPECT_EQ(p.m_Skills[0]->m_iLevel, 3);
  EXPECT_EQ(p.m_Skills[0]->m_iCDTime, 90);
  EXPECT_EQ(p.m_Skills[0]->m_iCDTimeTotal, 90);
  EXPECT_EQ(p.m_Skills[1]->m_iSkillID, 602);
  EXPECT_EQ(p.m_Skills[1]->m_iLevel, 5);
  EXPECT_EQ(p.m_Skills[1]->m_iSlotIndex, 1);
  // 5,0,-2,5,7
  ASSERT_EQ(pro->m_DialogModule.getCount(), 2);
  // Of the list above, 0 and -2 are not taken as dialog ids and the second 5 is a repeat, which
  // leaves 5 and 7 in their order.
  EXPECT_EQ(pro->m_DialogModule.getDialogID(0), 5);
  EXPECT_EQ(pro->m_DialogModule.getDialogID(1), 7);

  std::string saved = Saved(1);
  // The full set of saved keys, in the byte order the store writes them: capitals sort before "_"
  // and small letters. The 26 lines are also what the killed-save test counts its steps by, so a
  // new key means changing both.
  const std::vector<std::string> expected = {
      "mCharID",
      "mDialogID",
      "mMoney",
      "mSkillID",
      "mSkillLevel",
      "m_Property.m_DeathDefense.m_nTmpDeltaValue",
      "m_Property.m_DeathRate.m_nTmpDeltaValue",
      "m_Property.m_DeathValue.m_nTmpDeltaValue",
      "m_Property.m_IgnoreDuck.m_nTmpDeltaValue",
      "m_Property.m_MAttackUpper.m_nTmpDeltaValue",
      "m_Property.m_MDefence.m_nTmpDeltaValue",
      "m_Property.m_MaxHP.m_nTmpDeltaValue",
      "m_Property.m_MaxMP.m_nTmpDeltaValue",
      "m_Property.m_NormalDuck.m_nTmpDeltaValue",
      "m_Property.m_PAttackUpper.m_nTmpDeltaValue",
      "m_Property.m_PDefence.m_nTmpDeltaValue",
      "m_Property.m_Speed.m_nTmpDeltaValue",
      "m_Property.m_nCurHP",
      "m_Property.m_nCurMP",
      "m_Property.m_nLevel",
      "m_Property.m_nLoginAmount",
      "m_Property.m_nNormalHitRate",
      "m_llExp",
      "spc_fx",
      "spc_fy",
      "spc_stage",
  };
  EXPECT_EQ(Keys(saved), expected);
  for (const char* line :
       {"mCharID:1", "mDialogID:5,7", "mSkillID:601,602", "mSkillLevel:3,5", "m_llExp:-1", "spc_fx:12.5",
        "spc_fy:30", "m_Property.m_nCurHP:35", "m_Property.m_DeathRate.m_nTmpDeltaValue:4"}) {
    EXPECT_TRUE(HasLine(saved, line)) << line;
  }
}

TEST_F(CProModuleTest, ContinuedGameKeepsTheSavedPoints) {
  WriteFile(sd.file("pack0/pro_1.dat"),
            "mCharID:1\nm_Property.m_nLevel:3\nm_Property.m_nCurHP:7\nm_Property.m_nCurMP:2\nmMoney:9\n"
            "mSkillID:601,602\nmSkillLevel:3\n");
  ASSERT_EQ(pro->LoadSPCData(1, false), 1);
  EXPECT_EQ(pro->m_Property.m_nLevel, 3);
  // Growth 40 at level 3 plus the base 10; this file has no bonus line. The maximum is worked out
  // anew, but the current points stay at the saved 7.
  EXPECT_EQ(pro->m_Property.m_MaxHP.getValue(), 50);
  EXPECT_EQ(pro->m_Property.m_nCurHP, 7);
  EXPECT_EQ(pro->m_Property.m_nCurMP, 2);
  EXPECT_EQ(pro->m_Property.mMoney, 9);
  ASSERT_EQ(pro->m_Property.m_Skills.count(), 1);  // the shorter list decides
  EXPECT_EQ(pro->m_Property.m_Skills[0]->m_iLevel, 3);

  // Loading again updates the held skill rather than adding one.
  ASSERT_EQ(pro->LoadSPCData(1, false), 1);
  EXPECT_EQ(pro->m_Property.m_Skills.count(), 1);
}

// What one save writes, the next start reads back, and its own save writes the same file again.
TEST_F(CProModuleTest, SaveAndContinueRoundTrip) {
  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  CProperty& p = pro->m_Property;
  p.m_nLoginAmount = 6;
  // Only the level is changed here, not the values that depend on it; the next module works those
  // out again when it loads.
  p.m_nLevel = 3;
  p.m_nCurHP = 9;
  p.m_nCurMP = 1;
  p.m_llExp = 77;
  p.mMoney = 250;
  p.m_nNormalHitRate = 5;
  p.m_Speed.m_nTmpDeltaValue = 2;
  p.m_DeathDefense.m_nTmpDeltaValue = -3;
  p.m_PDefence.m_nTmpDeltaValue = 11;
  p.m_Skills[1]->m_iLevel = 8;
  pro->m_DialogModule.addDialogID(9);
  pro->m_iStage = 4;
  services.hasHero = true;
  services.heroX = 40.7f;
  services.heroY = 8.2f;
  ASSERT_EQ(pro->SaveSPCData(1), 1);
  const std::string saved = Saved(1);

  // A second module starts with none of the first one's memory, so what it holds afterwards can
  // come only from the file and the templates.
  CProModule next;
  next.init();
  ASSERT_EQ(next.LoadSPCData(1, false), 1);
  const CProperty& q = next.m_Property;
  EXPECT_EQ(q.m_nLoginAmount, 6);
  EXPECT_EQ(q.m_nLevel, 3);
  EXPECT_EQ(q.m_nCurHP, 9);
  EXPECT_EQ(q.m_nCurMP, 1);
  EXPECT_EQ(q.m_llExp, 77);
  EXPECT_EQ(q.mMoney, 250);
  EXPECT_EQ(q.m_nNormalHitRate, 5);
  EXPECT_EQ(q.m_Speed.m_nTmpDeltaValue, 2);
  EXPECT_EQ(q.m_DeathDefense.m_nTmpDeltaValue, -3);
  EXPECT_EQ(q.m_DeathRate.m_nTmpDeltaValue, 4);
  EXPECT_EQ(q.m_PDefence.getValue(), 8 + 1 + 11);  // defence growth at level 3, base, saved bonus
  ASSERT_EQ(q.m_Skills.count(), 2);
  EXPECT_EQ(q.m_Skills[1]->m_iSkillID, 602);
  EXPECT_EQ(q.m_Skills[1]->m_iLevel, 8);
  ASSERT_EQ(next.m_DialogModule.getCount(), 3);
  EXPECT_EQ(next.m_DialogModule.getDialogID(2), 9);
  EXPECT_EQ(next.m_iStage, 4);
  // The hero's position is saved without its fraction, so 40.7 and 8.2 come back as 40 and 8.
  EXPECT_FLOAT_EQ(next.m_Pos.x, 40.0f);
  EXPECT_FLOAT_EQ(next.m_Pos.y, 8.0f);
  // The load has written the slot again, so equal text shows that nothing drifts from one start to
  // the next.
  EXPECT_EQ(Saved(1), saved);
}

// A new game over an existing slot takes the larger of the saved money and the default 100. The
// rest starts afresh, as the full 35 hit points show.
TEST_F(CProModuleTest, NewGameKeepsTheLargerSavedMoney) {
  struct Case {
    int saved;
    int expected;
  };
  for (Case c : {Case{500, 500}, Case{50, 100}}) {
    SCOPED_TRACE(c.saved);
    WriteFile(sd.file("pack0/pro_1.dat"), "mCharID:1\nmMoney:" + std::to_string(c.saved) + "\n");
    ASSERT_EQ(pro->LoadSPCData(1, true), 1);
    EXPECT_EQ(pro->m_Property.mMoney, c.expected);
    EXPECT_EQ(pro->m_Property.m_nCurHP, 35);
  }
}

TEST_F(CProModuleTest, UnreadableSavesAndDefaultsNeverWipeTheProgress) {
  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  pro->m_Property.mMoney = 321;
  ASSERT_EQ(pro->SaveSPCData(1), 1);
  const std::string good = Saved(1);

  // A save without its slot key (an empty or cut file) is not a save: the defaults stand in.
  WriteFile(sd.file("pack0/pro_2.dat"), "\n");
  // This asks to continue, yet the slot has no mCharID, so the default money of 100 is expected
  // instead of a failure.
  ASSERT_EQ(pro->LoadSPCData(2, false), 1);
  EXPECT_EQ(pro->m_Property.mMoney, 100);

  // With no defaults either, nothing changes and no slot is written.
  ASSERT_TRUE(pro->LoadSPCData(1, false));
  // Slot 1 has just been loaded again, so memory holds 321. From here on neither a usable slot nor
  // defaults exist for slots 3 and 4.
  ASSERT_EQ(unlink(package.file("pack0/config/pro_new.dat").c_str()), 0);
  WriteFile(sd.file("pack0/pro_3.dat"), "mMoney:5\n");
  engine::log::Capture cap;
  // Slot 3 has money but no mCharID, so it is not accepted as a save. The failed load must return
  // before it touches memory or writes any slot.
  EXPECT_EQ(pro->LoadSPCData(3, false), 0);
  EXPECT_TRUE(cap.Has("!!!!!Open LoadData File Error: pack0/config/pro_new.dat"));
  EXPECT_EQ(pro->LoadSPCData(4, true), 0);
  EXPECT_EQ(pro->m_Property.mMoney, 321);
  EXPECT_EQ(pro->m_Property.mCharID, 1);
  EXPECT_EQ(pro->m_Property.m_Skills.count(), 2);
  EXPECT_EQ(pro->m_DialogModule.getCount(), 2);
  EXPECT_EQ(ReadFile(sd.file("pack0/pro_3.dat")), "mMoney:5\n");
  EXPECT_FALSE(FileExists(sd.file("pack0/pro_4.dat")));
  EXPECT_EQ(Saved(1), good);

  // An empty defaults file is no better than a missing one.
  WriteFile(package.file("pack0/config/pro_new.dat"), "# nothing\n");
  // The file opens but yields no entries, so success in opening it is not enough for the load to
  // go on.
  EXPECT_EQ(pro->LoadSPCData(4, true), 0);
  EXPECT_EQ(pro->m_Property.mMoney, 321);
}

TEST_F(CProModuleTest, SavingPositionsSkillsAndTheUnloadedStore) {
  // Refused because the module holds no loaded progress; otherwise an empty state would be written
  // over a slot.
  EXPECT_EQ(pro->SaveSPCData(1), 0);  // nothing was ever loaded
  EXPECT_FALSE(FileExists(sd.file("pack0/pro_1.dat")));

  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  services.hasHero = true;
  services.heroX = 123.9f;
  services.heroY = -0.5f;
  // A slot index that no entry holds still takes its position in both lists.
  pro->m_Property.m_Skills[1]->m_iSlotIndex = 2;
  pro->m_Property.m_Skills.push_back(new CPropertySkill());
  pro->m_Property.m_Skills.back()->m_iSkillID = 603;
  pro->m_Property.m_Skills.back()->m_iLevel = 1;
  // Skill 601 already has slot 0 and comes earlier in the list, so 603 appears in neither saved
  // list. Slot 1 has no skill and leaves the gap in "601,,602".
  pro->m_Property.m_Skills.back()->m_iSlotIndex = 0;
  ASSERT_EQ(pro->SaveSPCData(1), 1);
  std::string saved = Saved(1);
  EXPECT_TRUE(HasLine(saved, "spc_fx:123"));
  // The fraction is cut toward zero, so -0.5 is saved as 0 and not as -1.
  EXPECT_TRUE(HasLine(saved, "spc_fy:0"));
  EXPECT_TRUE(HasLine(saved, "mSkillID:601,,602"));
  EXPECT_TRUE(HasLine(saved, "mSkillLevel:3,,5"));

  // No skills: empty lists, which read back as "0", a skill id with no record.
  for (CPropertySkill* s : pro->m_Property.m_Skills) delete s;
  // Resizing only drops the pointers, so the skill records have to be deleted before it.
  pro->m_Property.m_Skills.resize(0);
  pro->m_DialogModule.clear();
  ASSERT_EQ(pro->SaveSPCData(1), 1);
  saved = Saved(1);
  EXPECT_TRUE(HasLine(saved, "mSkillID:"));
  EXPECT_TRUE(HasLine(saved, "mSkillLevel:"));
  EXPECT_TRUE(HasLine(saved, "mDialogID:"));
  services.hasHero = false;
  // With no hero to ask, the save within this load keeps the position text from the file.
  ASSERT_EQ(pro->LoadSPCData(1, false), 1);
  EXPECT_EQ(pro->m_Property.m_Skills.count(), 0);
  EXPECT_TRUE(HasLine(Saved(1), "spc_fx:123"));  // the working store's text, as it stands
}

TEST_F(CProModuleTest, MoneyAndLevelChanges) {
  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  pro->m_Property.mMoney = 20;
  // 20 - 30 stops at 0 and does not go negative; the call returns 0 and asks for no UI update.
  EXPECT_EQ(pro->OnMoneyUp(-30), 0);
  EXPECT_EQ(pro->m_Property.mMoney, 0);
  EXPECT_EQ(services.uiUpdates, 0);
  EXPECT_EQ(pro->OnMoneyUp(5), 1);
  EXPECT_EQ(pro->m_Property.mMoney, 5);
  EXPECT_EQ(services.uiUpdates, 1);
  pro->m_Property.mMoney = 2147483647;
  // The sum would overflow an int, so the money stays at the largest value, 2147483647. The gain
  // still counts as done.
  EXPECT_EQ(pro->OnMoneyUp(5), 1);
  EXPECT_EQ(pro->m_Property.mMoney, 2147483647);

  pro->m_Property.m_nCurHP = 1;
  // Going from level 2 to 3 raises the maximum to 40 + 10 + 5 = 55 and refills the current points,
  // which were 1. Nothing is submitted while the player is not signed in.
  EXPECT_EQ(pro->OnLevelUp(1), 0);
  EXPECT_EQ(pro->m_Property.m_nLevel, 3);
  EXPECT_EQ(pro->m_Property.m_nCurHP, 55);
  EXPECT_TRUE(services.submitted.empty());
  services.signedIn = true;
  // The score handed to the leaderboard is the level just reached, 4.
  pro->OnLevelUp(1);
  EXPECT_EQ(services.submitted, std::vector<std::string>{"STAGE_LB=4"});
}

TEST_F(CProModuleTest, DestroyKeepsTheSaveStoreAndPlace) {
  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  // Skills, dialogs and the working store are emptied, while the stage and the money stay as
  // loaded.
  pro->destroy();
  EXPECT_EQ(pro->m_Property.m_Skills.count(), 0);
  EXPECT_EQ(pro->m_DialogModule.getCount(), 0);
  EXPECT_EQ(pro->m_WorkData.size(), 0);
  EXPECT_EQ(pro->m_iStage, 2);
  EXPECT_EQ(pro->m_Property.mMoney, 100);
}

// Goes through the process-wide singletons instead of the fixture's module. The manager's init
// also prepares the progress module, and its destroy clears that module together with the
// manager's own stores.
TEST_F(CProModuleTest, LogicManagerStartsAndStopsTheSingleton) {
  LogicManager* manager = TSingleton<LogicManager>::Instance();
  manager->init();
  CProModule* progress = TSingleton<CProModule>::Instance();
  ASSERT_NE(progress->m_Property.GetTemplate(), nullptr);
  EXPECT_EQ(progress->m_Property.GetTemplate()->mName_En, S("Kip Ruun"));
  ASSERT_EQ(progress->LoadSPCData(1, true), 1);
  manager->m_aData[3].addIfAbsent(S("k"), 1);
  manager->destroy();
  EXPECT_EQ(progress->m_Property.m_Skills.count(), 0);
  EXPECT_EQ(progress->m_WorkData.size(), 0);
  EXPECT_EQ(manager->m_aData[3].size(), 0);
  EXPECT_EQ(progress->m_Property.GetTemplate(), nullptr);  // the game's teardown frees the templates next
}

// The step at which the child kills itself. It is global because the hook's lambda captures
// nothing, and the forked child gets its own copy of the value.
int g_killStep = -1;

// A save killed at every write step leaves the old or the new file, and the next start loads it.
TEST_F(CProModuleTest, KilledSavesLeaveAWholeFile) {
  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  const std::string oldFile = Saved(1);
  pro->m_Property.mMoney = 777;
  // Steps: one per line (26), the commit, and after the commit.
  const int steps = 28;
  std::string newFile;
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE(step);
    g_killStep = step;
    // SIGKILL ends a whole process, so the save runs in a child. The parent's module is not
    // changed by it and still holds 777 for the next round.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CData::ms_pSaveStepHook = [](int s) {
        if (s == g_killStep) raise(SIGKILL);
      };
      pro->SaveSPCData(1);
      // Reached only if the hook never fired. It leaves without running the parent's exit
      // handlers, and the normal exit then fails the signal check below.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::string now = Saved(1);
    if (step < steps - 1) {
      EXPECT_EQ(now, oldFile);
    } else {
      newFile = now;
      EXPECT_NE(now, oldFile);
      EXPECT_TRUE(HasLine(now, "mMoney:777"));
    }
    CProModule next;
    next.init();
    // Beyond comparing bytes, a new module has to be able to start from what the killed save left:
    // money 100 before the commit, 777 after it.
    ASSERT_EQ(next.LoadSPCData(1, false), 1);
    EXPECT_EQ(next.m_Property.mMoney, step < steps - 1 ? 100 : 777);
    // The next start wrote the file again; put the old one back for the next round.
    WriteFile(sd.file("pack0/pro_1.dat"), oldFile);
  }
}

TEST_F(CProModuleTest, FailedSaveKeepsTheOldFile) {
  ASSERT_EQ(pro->LoadSPCData(1, true), 1);
  const std::string oldFile = Saved(1);
  pro->m_Property.mMoney = 777;
  // The temporary file now leads to a device on which every write fails, so the save breaks after
  // opening it and must return 0 without touching the slot.
  ASSERT_EQ(symlink("/dev/full", sd.file("pack0/pro_1.dat.tmp").c_str()), 0);
  EXPECT_EQ(pro->SaveSPCData(1), 0);
  EXPECT_EQ(Saved(1), oldFile);
  CProModule next;
  ASSERT_EQ(next.LoadSPCData(1, false), 1);
  // The 777 never reached the disk, so the next module is back at the 100 of the last complete
  // save.
  EXPECT_EQ(next.m_Property.mMoney, 100);
}

}  // namespace
