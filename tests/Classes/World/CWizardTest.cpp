// Script commands of the story dialogs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/LogicFixture.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CWizard.h"
#include "Classes/World/WorldProbes.h"
#include "engine/log/Log.h"

namespace {

using worldtest::MakeProbe;
using worldtest::ProbeSprite;
typedef gm::TStringBase<char> S;

CWizard* Wizard() {
  return TSingleton<CWizard>::Instance();
}
CProModule* Progress() {
  return TSingleton<CProModule>::Instance();
}

// The fixture puts the probes where the commands look for actors: the hero in the CSPCEngine
// singleton, the three ogres in the shared ogre list. Both outlive a test, so TearDown has to
// empty them.
class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enemy.m_szName = "Ememy0";
    property.SetTemplate(&enemy);
    hero = MakeProbe(TYPE_SPC, JOB_SPC);
    TSingleton<CSPCEngine>::Instance()->m_pSpc = hero;
    other = MakeProbe(TYPE_OGRE, JOB_FISH_ENEMY_YELLY);
    monster = MakeProbe(TYPE_OGRE, JOB_FISH_ENEMY_YELLY, &property);
    later = MakeProbe(TYPE_OGRE, JOB_FISH_ENEMY_YELLY, &property);
    // List order matters: other, which has no property, stands ahead of the two that share the
    // Ememy0 template, so a lookup by name must pass over it and stop at monster before later.
    for (ProbeSprite* s : {other, monster, later}) CSpriteEngineCenter::ogre.addElement(s);
  }
  void TearDown() override {
    // The singleton lets go of the hero before the hero is deleted, so it never holds a dangling
    // pointer. SetUp puts the hero in no list, hence its own del.
    TSingleton<CSPCEngine>::Instance()->m_pSpc = nullptr;
    CSpriteEngineCenter::clear();
    TSingleton<CFactory>::Instance()->del(hero);
  }

  // Members are destroyed in reverse order, so property goes before the template it was given.
  CTemplateOgre enemy;
  CEntityProperty property;
  ProbeSprite* hero = nullptr;
  ProbeSprite* other = nullptr;
  ProbeSprite* monster = nullptr;
  ProbeSprite* later = nullptr;
};

TEST_F(WizardTest, LogsEveryCommandWithItsPrefix) {
  engine::log::Capture capture;
  Wizard()->Command(S("kill,spc"));
  // An empty command is still logged, as the bare prefix; the count of two also shows that neither
  // command logs anything more.
  Wizard()->Command(S(""));
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].tag, "libtolvane");
  EXPECT_EQ(capture.Lines()[0].priority, engine::log::kInfo);
  // "[wizard: run command]", then the command.
  EXPECT_EQ(capture.Lines()[0].text, "【巫师：执行命令】kill,spc");
  EXPECT_EQ(capture.Lines()[1].text, "【巫师：执行命令】");
}

TEST_F(WizardTest, HideAndKillActors) {
  Wizard()->Command(S("kill,spc"));
  EXPECT_EQ(hero->dies, 1);
  Wizard()->Command(S("hide,Ememy0,ignored"));
  EXPECT_FALSE(monster->m_bVisible);  // the first monster of that template only
  EXPECT_TRUE(later->m_bVisible);
  EXPECT_TRUE(other->m_bVisible);
  // Monster is already hidden here and is still the one found, so visibility plays no part in the
  // lookup.
  Wizard()->Command(S("kill,Ememy0"));
  EXPECT_EQ(monster->dies, 1);
  EXPECT_EQ(later->dies, 0);
  Wizard()->Command(S("hide,spc"));
  EXPECT_FALSE(hero->m_bVisible);

  // Without an argument, with an unknown actor or another case of the verb: nothing.
  for (const char* command : {"hide", "kill", "kill,", "hide,Nobody", "Kill,spc", "KILL,Ememy0", ",spc"}) {
    Wizard()->Command(S(command));
  }
  // The counters run on from the commands above, so 1 means that none of the seven commands caused
  // another death.
  EXPECT_EQ(hero->dies, 1);
  EXPECT_EQ(monster->dies, 1);
  EXPECT_EQ(later->dies, 0);

  TSingleton<CSPCEngine>::Instance()->m_pSpc = nullptr;
  Wizard()->Command(S("kill,spc"));  // no hero: nothing
  EXPECT_EQ(hero->dies, 1);
}

// The dialog verbs take no argument: one given is ignored; another case of the verb is no verb.
TEST_F(WizardTest, DialogVerbsIgnoreAnArgument) {
  CNPCDialog* dialog = TSingleton<CDialogManager>::Instance()->getDialog();
  CDialogLine skippable(4, 0, S("row"), S(""), S(""), S("npc|A|text"), 1, 0);
  // The dialog is a shared singleton; its fade-out frame is kept here and put back at the end so
  // that later tests find it unchanged.
  const vq::DFrame fadeOut = dialog->m_frameFadeOut;
  dialog->m_frameFadeOut.m_iPeriod = 10;
  dialog->m_frameFadeOut.stop();
  dialog->m_pCurLine = &skippable;
  Wizard()->Command(S("SkipDialog"));
  EXPECT_FALSE(dialog->m_frameFadeOut.running());
  Wizard()->Command(S("skipdialog,now"));
  EXPECT_TRUE(dialog->m_frameFadeOut.running());
  // The line is a local of this test, so the dialog must not keep its address.
  dialog->m_pCurLine = nullptr;

  // Stopped again, so that a running fade-out below can only come from finishdialog.
  dialog->m_frameFadeOut.stop();
  dialog->m_nDialogID = 7;
  Wizard()->Command(S("finishdialog,7,8"));
  EXPECT_TRUE(dialog->m_frameFadeOut.running());
  EXPECT_TRUE(Progress()->m_DialogModule.hasDialogID(7));
  dialog->m_nDialogID = 0;
  dialog->m_frameFadeOut = fadeOut;
  Progress()->m_DialogModule.clear();
}

TEST_F(WizardTest, KeyCode) {
  EXPECT_EQ(CWizard::sme, Wizard());
  EXPECT_EQ(Wizard()->getKeyDown(), CWizard::kNoKey);
  Wizard()->setKeyDown(5);
  EXPECT_EQ(Wizard()->getKeyDown(), 5);
  // A key code lasts until the next update, which sets it back to -1.
  Wizard()->update(33.0f);
  EXPECT_EQ(Wizard()->getKeyDown(), -1);
  for (bool pressed : CWizard::keyPreFramePressed) EXPECT_FALSE(pressed);
}

// The rollback copy lives in save slot 2.
class WizardProgressTest : public logictest::LogicFixture {
 protected:
  // The template and progress files are packaged before the calls that load them. If an ASSERT
  // fails here, gtest skips the test body but still runs TearDown.
  void SetUp() override {
    LogicFixture::SetUp();
    Package("pack0/data/ogre.tpl", "hero.tpl");
    Package("pack0/data/skill.tpl", "skill.tpl");
    Package("pack0/config/pro_new.dat", "pro_new.dat");
    ASSERT_EQ(CDataStatic::Initialize(), 1);
    Progress()->init();
    ASSERT_EQ(Progress()->LoadSPCData(1, true), 1);
  }
  void TearDown() override {
    Progress()->destroy();
    CDataStatic::Finialize();
    LogicFixture::TearDown();
  }
};

TEST_F(WizardProgressTest, SaveAndRestoreTheRollbackCopy) {
  Progress()->m_Property.mMoney = 77;
  Wizard()->Command(S("saverollbackdata"));
  ASSERT_TRUE(testsupport::FileExists(sd.file("pack0/pro_2.dat")));
  // Overwritten after the save, so the 77 read back can only come from the rollback copy.
  Progress()->m_Property.mMoney = 5;
  Wizard()->Command(S("loadrollbackdata"));
  EXPECT_EQ(Progress()->m_Property.mMoney, 77);

  // Without a rollback copy the progress comes from the new player's defaults.
  ASSERT_EQ(unlink(sd.file("pack0/pro_2.dat").c_str()), 0);
  // 5 is neither the saved 77 nor the default 100, so a load that changed nothing would show.
  Progress()->m_Property.mMoney = 5;
  EXPECT_EQ(Wizard()->LoadRollBackData(), 1);
  EXPECT_EQ(Progress()->m_Property.mMoney, 100);
}

TEST_F(WizardProgressTest, ExperienceRaisesAtMostOneLevel) {
  CProperty& p = Progress()->m_Property;
  int level = p.m_nLevel;
  p.m_nNextLevelExp = 100;
  p.m_llExp = 90;
  Wizard()->GetExp(5);
  EXPECT_EQ(p.m_llExp, 95);
  EXPECT_EQ(p.m_nLevel, level);
  p.m_nNextLevelExp = 100;
  // 95 + 505 = 600; one level costs 100 and leaves 500. That rest still exceeds 100, yet the level
  // rises only once.
  Wizard()->GetExp(505);
  EXPECT_EQ(p.m_llExp, 500);
  EXPECT_EQ(p.m_nLevel, level + 1);
  // LevelUp adds its argument to the level: one gained above plus 2 makes level + 3.
  Wizard()->LevelUp(2);
  EXPECT_EQ(p.m_nLevel, level + 3);
}

}  // namespace
