// The engine centre: spawn timing, caps, born conditions, dialog and particle lines, the list walk
// and the stage clear.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Classes/World/WorldProbes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/storage/FileUtils.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "support/TestSupport.h"

namespace {

using worldtest::GoneRecorder;
using worldtest::MakeProbe;
using worldtest::ProbeSprite;
typedef gm::TStringBase<char> S;

CSpriteObjectLines* Lines() {
  return TSingleton<CSpriteObjectLines>::Instance();
}
CProModule* Progress() {
  return TSingleton<CProModule>::Instance();
}
CSPCEngine* Heroes() {
  return TSingleton<CSPCEngine>::Instance();
}

// Records every line that passed the gate, at the spawn frame it passed, then makes it as the base.
class RecordingCentre : public CSpriteEngineCenter {
 public:
  RecordingCentre() : CSpriteEngineCenter(nullptr) {}
  // Overridden here because add() gets this far only for a line that passed the gate; a refused
  // line leaves no record.
  CSprite* add_createObject(CLineData* line) override {
    // The frame is noted before the base does its work, so a line whose base call makes no sprite
    // is recorded too.
    fired.push_back(std::make_pair(iFrame, line));
    return CSpriteEngineCenter::add_createObject(line);
  }
  // Frames come back in firing order, with one entry for each firing. The result is empty for a
  // line that never passed.
  std::vector<int> framesOf(const CLineData* line) const {
    std::vector<int> frames;
    for (const auto& f : fired) {
      if (f.second == line) frames.push_back(f.first);
    }
    return frames;
  }
  // The line pointers are borrowed from the line list and are valid only until the centre is
  // cleared, which deletes the lines.
  std::vector<std::pair<int, CLineData*>> fired;
};

// Stands in as the current stage for particle lines, which put their effects into the stage's own
// m_GameEffect.
class TestStage : public GStage {
 public:
  CSpriteEngineCenter* getSpriteEngineCenter() override { return &centre; }
  RecordingCentre centre;
};

// Empties every static the centre keeps, the effect list included.
void ResetWorld() {
  CSpriteEngineCenter::clear();
  // Copied out first, because deleting a listed sprite takes it off its lists and would change the
  // list during the walk.
  std::vector<CSprite*> effects;
  for (CSprite* s : CSpriteEngineCenter::globaleffect) effects.push_back(s);
  CSpriteEngineCenter::globaleffect.removeAll();
  for (CSprite* s : effects) TSingleton<CFactory>::Instance()->del(s);
  // clear() leaves the effect list and its counters alone, so they are zeroed here.
  CSpriteEngineCenter::globaleffect.m_nTotal = 0;
  CSpriteEngineCenter::globaleffect.m_nUpdateCount = 0;
  // Each test has its own centre, so this pointer must not keep the address of one that is gone.
  CSpriteEngineCenter::m_psme = nullptr;
  CMonsterEngine::pBossSprite = nullptr;
  // Both hero pointers are dropped before TearDown deletes the loose probes, one of which may be
  // that hero.
  Heroes()->m_pSpc = nullptr;
  CFactory::spc = nullptr;
  // Born conditions read the level and hit points from this shared module, so values from one test
  // would decide spawns in the next.
  Progress()->m_Property.m_nLevel = 0;
  Progress()->m_Property.m_nCurHP = 0;
  Progress()->m_Property.m_MaxHP.reset();
  Progress()->m_DialogModule.clear();
  TSingleton<GStageMgr>::Instance()->m_pCurStage = nullptr;
}

class EngineCentreTest : public ::testing::Test {
 protected:
  // Resetting before as well as after keeps a test independent of what ran earlier in the process.
  void SetUp() override { ResetWorld(); }
  // The lists and hero pointers are emptied first and the loose probes deleted next, so nothing
  // still refers to a probe when it goes.
  void TearDown() override {
    ResetWorld();
    for (ProbeSprite* s : m_loose) TSingleton<CFactory>::Instance()->del(s);
    engine::AutoreleasePool::getInstance()->clear();  // the end of the frame
  }

  // A listed line of the kind and subkind; repeating unless oneShot.
  static CLineData* AddLine(int kind, int job, int start, int step, int num, bool oneShot = false) {
    // The line list takes the line over, and clearing the centre deletes it. Tests keep the
    // pointer only to read the counters.
    CLineData* line = new CLineData();
    line->A_nType = kind;
    line->A_nJob = job;
    // Start and step are counted in spawn frames, not in milliseconds.
    line->B_nStartTime = start;
    line->B_nTimeStep = step;
    line->B_nNum = num;
    line->nBornType = oneShot ? CLineData::BORN_TYPE_ONESHOT : CLineData::BORN_TYPE_REPEAT;
    Lines()->addLineData(line);
    return line;
  }
  // A line read from map properties, the way the map reader makes them.
  static CLineData* LineFromMap(const engine::tilemap::PropertyMap& object) {
    engine::tilemap::TMXObjectGroupInfo info;
    info.objects.push_back(object);
    engine::tilemap::TMXObjectGroup group(info);
    // The count before loading is the index the new line gets, so the object passed in must
    // produce a repeating line; one-shot lines are counted apart.
    int before = Lines()->getLineCount();
    Lines()->LoadMonsterMap_TileObjects(&group);
    return Lines()->getLine(before);
  }
  // Each update moves the spawn frame on by one, so a fresh centre covers frames 0 to frames - 1.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) centre.update(33.0f);
  }
  // A probe that no list deletes for us.
  ProbeSprite* Loose(int kind, int job) {
    // For probes used outside the lists, such as the hero. TearDown deletes them, so putting one
    // on a list that clear() empties would delete it twice.
    ProbeSprite* s = MakeProbe(kind, job);
    m_loose.push_back(s);
    return s;
  }

  RecordingCentre centre;

 private:
  std::vector<ProbeSprite*> m_loose;
};

// Dialog lines count their firings, so they show the spawn timing without any actor class.
TEST_F(EngineCentreTest, SpawnTiming) {
  // Due at 90, then every 30 frames until three firings are counted: 90, 120, 150.
  CLineData* three = AddLine(TYPE_DIALOG, JOB_NONE, 90, 30, 3);
  // A repeating line with a number of 0 never fires, while the one-shot lines below fire once in
  // spite of it.
  CLineData* noNumber = AddLine(TYPE_DIALOG, JOB_NONE, 90, 30, 0);
  CLineData* fromZero = AddLine(TYPE_WHISPER, JOB_NONE, 0, 30, 2);
  // A step of zero or less gives no next firing, so neither this line nor the one after it ever
  // fires.
  CLineData* stuck = AddLine(TYPE_DIALOG, JOB_NONE, 0, 0, 3);
  CLineData* backwards = AddLine(TYPE_DIALOG, JOB_NONE, 0, -30, 3);
  CLineData* once = AddLine(TYPE_DIALOG, JOB_NONE, 45, 30, 0, true);
  CLineData* onceAtZero = AddLine(TYPE_DIALOG, JOB_NONE, 0, 30, 0, true);
  // The smallest int as the start. On frame 0 the plain difference, 0 minus the start, is
  // 2147483648, one more than an int can hold.
  CLineData* farAway = AddLine(TYPE_DIALOG, JOB_NONE, -2147483647 - 1, 1, 1);

  // Covers frames 0 to 299, so the counter stands at 300 afterwards.
  Run(300);
  EXPECT_EQ(CSpriteEngineCenter::iFrame, 300);
  EXPECT_EQ(centre.framesOf(three), (std::vector<int>{90, 120, 150}));
  EXPECT_EQ(three->nBornNum, 3);
  EXPECT_TRUE(centre.framesOf(noNumber).empty());
  EXPECT_EQ(centre.framesOf(fromZero), (std::vector<int>{0, 30}));
  EXPECT_TRUE(centre.framesOf(stuck).empty());
  EXPECT_TRUE(centre.framesOf(backwards).empty());
  EXPECT_EQ(stuck->nBornNum, 0);
  EXPECT_EQ(centre.framesOf(once), (std::vector<int>{45}));
  EXPECT_EQ(once->bOneShotDone, 1);
  EXPECT_EQ(once->nBornNum, 1);
  EXPECT_EQ(centre.framesOf(onceAtZero), (std::vector<int>{0}));
  EXPECT_EQ(centre.framesOf(farAway), (std::vector<int>{0}));  // no overflow in the step test
  // Within a frame the repeating lines go first, each list in order.
  ASSERT_GE(centre.fired.size(), 3u);
  // All three are due on frame 0. The one-shot line comes last although it was added before
  // farAway.
  EXPECT_EQ(centre.fired[0].second, fromZero);
  EXPECT_EQ(centre.fired[1].second, farAway);
  EXPECT_EQ(centre.fired[2].second, onceAtZero);
}

TEST_F(EngineCentreTest, ASpriteThatIsNotMadeStillCountsAsTriedForOneShotLines) {
  // Subkind 12 of kind 6 has no actor class: nothing is born, so the repeating line keeps trying at
  // every step.
  const int kNoClass = 12;
  CLineData* oneShot = AddLine(TYPE_OGRE, kNoClass, 0, 30, 0, true);
  CLineData* repeating = AddLine(TYPE_OGRE, kNoClass, 0, 30, 2);
  // Sixty-one frames are needed to include frame 60, the third try of the repeating line.
  Run(61);
  EXPECT_EQ(oneShot->bOneShotDone, 1);
  EXPECT_EQ(centre.framesOf(oneShot), (std::vector<int>{0}));
  EXPECT_EQ(centre.framesOf(repeating), (std::vector<int>{0, 30, 60}));
  EXPECT_EQ(repeating->nBornNum, 0);
  EXPECT_EQ(CSpriteEngineCenter::ogre.count(), 0);
}

// The base cap: a repeating kind-6 line passes while at most 100 monsters are listed, so the list can
// reach 101; exempt lines, one-shot lines and other kinds are never capped.
TEST_F(EngineCentreTest, MonsterCap) {
  CLineData* line = AddLine(TYPE_OGRE, JOB_FISH_ENEMY_YELLY, 0, 30, 5);
  CLineData* exempt = AddLine(TYPE_OGRE, JOB_FISH_ENEMY_YELLY, 0, 30, 5);
  exempt->bornConditon_IgnoreLimitNum = 1;
  CLineData* oneShot = AddLine(TYPE_OGRE, JOB_FISH_ENEMY_YELLY, 0, 30, 5, true);
  CLineData* npc = AddLine(TYPE_NPC, JOB_NONE, 0, 30, 5);

  // Exactly at the cap: the test is "at most 100", so the line still passes here and is refused
  // only once the 101st probe is listed.
  for (int i = 0; i < 100; ++i)
    CSpriteEngineCenter::ogre.addElement(MakeProbe(TYPE_OGRE, JOB_FISH_ENEMY_YELLY));
  EXPECT_TRUE(centre.isAmountLimitEnable(line));
  CSpriteEngineCenter::ogre.addElement(MakeProbe(TYPE_OGRE, JOB_FISH_ENEMY_YELLY));
  EXPECT_EQ(CSpriteEngineCenter::ogre.count(), CSpriteEngineCenter::kMonsterCap + 1);
  EXPECT_FALSE(centre.isAmountLimitEnable(line));
  EXPECT_TRUE(centre.isAmountLimitEnable(exempt));
  EXPECT_TRUE(centre.isAmountLimitEnable(oneShot));
  EXPECT_TRUE(centre.isAmountLimitEnable(npc));

  // The gate itself: a refused line never reaches the maker.
  EXPECT_EQ(centre.add(line), nullptr);
  EXPECT_TRUE(centre.framesOf(line).empty());
  // Whether a sprite comes of it does not matter here; the record shows that the exempt line got
  // through the gate with the list over its cap.
  centre.add(exempt);
  EXPECT_EQ(centre.framesOf(exempt).size(), 1u);
  EXPECT_EQ(centre.add(nullptr), nullptr);
}

TEST_F(EngineCentreTest, KillCountCondition) {
  CLineData* repeating = AddLine(TYPE_DIALOG, JOB_NONE, 0, 1, 1);
  // Switches the conditions on; with 0 the values set below would be ignored.
  repeating->bornCondition = 1;
  repeating->bornConditon_KillMonsterNum = 3;
  CLineData* oneShot = AddLine(TYPE_DIALOG, JOB_NONE, 0, 1, 0, true);
  oneShot->bornCondition = 1;
  oneShot->bornConditon_KillMonsterNum = 3;

  // Frames 0 to 4 run with no kills and frames 5 to 9 with two. The third kill is counted before
  // frame 10, which is where the repeating line fires.
  Run(5);
  CMonsterEngine::nKillAllMonsterNum = 2;
  Run(5);
  EXPECT_EQ(repeating->nBornNum, 0);
  CMonsterEngine::nKillAllMonsterNum = 3;
  Run(5);
  EXPECT_EQ(centre.framesOf(repeating), (std::vector<int>{10}));
  // Refused on its start frame, the one-shot line never tries again.
  EXPECT_EQ(oneShot->bOneShotDone, 1);
  EXPECT_EQ(oneShot->nBornNum, 0);
}

TEST_F(EngineCentreTest, LevelAndBossCountConditions) {
  CLineData* line = AddLine(TYPE_DIALOG, JOB_NONE, 0, 1, 1);
  line->bornCondition = 1;
  line->bornConditon_SPCLevel = 4;
  Progress()->m_Property.m_nLevel = 3;
  EXPECT_FALSE(centre.isBornCondirionEnable(line));
  // Reaching the level exactly is enough.
  Progress()->m_Property.m_nLevel = 4;
  EXPECT_TRUE(centre.isBornCondirionEnable(line));
  // Conditions add up: the level is still met, yet the line is refused until a boss kill is
  // counted as well.
  line->bornConditon_BossNum = 1;
  EXPECT_FALSE(centre.isBornCondirionEnable(line));  // nothing counts bosses yet
  CMonsterEngine::nKillBossMonsterNum = 1;
  EXPECT_TRUE(centre.isBornCondirionEnable(line));
  line->bornCondition = 0;
  line->bornConditon_SPCLevel = 99;
  EXPECT_TRUE(centre.isBornCondirionEnable(line));  // conditions off
}

TEST_F(EngineCentreTest, HeroHitPointRegion) {
  // The map gives percentages, which are compared with the share of hit points left. Both ends
  // belong to the region, so 20 and 50 of 100 pass while 19 and 51 do not.
  CLineData* line = LineFromMap({{"bornCondition", "1"}, {"bornConditon_SPCBloodRegion", "20,50"}});
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(centre.isBornCondirionEnable(line));  // no hero

  ProbeSprite* hero = Loose(TYPE_SPC, JOB_SPC);
  Heroes()->m_pSpc = hero;
  Progress()->m_Property.m_MaxHP.m_nBaseValue = 100;
  struct Case {
    int hp;
    bool admitted;
  };
  const Case cases[] = {{19, false}, {20, true}, {35, true}, {50, true}, {51, false}, {150, false}};
  for (const Case& c : cases) {
    Progress()->m_Property.m_nCurHP = c.hp;
    EXPECT_EQ(centre.isBornCondirionEnable(line), c.admitted) << c.hp << " of 100";
  }
  // The region reaches full points: a share above 1 is capped, and a full value of 0 counts as 1.
  line->bornConditon_SPCBloodRegion = vq::Vector3(0.5f, 1.0f, 0);
  Progress()->m_Property.m_nCurHP = 150;
  EXPECT_TRUE(centre.isBornCondirionEnable(line));
  Progress()->m_Property.m_MaxHP.m_nBaseValue = 0;
  EXPECT_TRUE(centre.isBornCondirionEnable(line));

  line->bornConditon_SPCBloodRegion = vq::Vector3(0.2f, 0.5f, 0);
  Progress()->m_Property.m_MaxHP.m_nBaseValue = 100;
  // 30 of 100 lies inside the region, so the refusals that follow come from the hero's state
  // alone.
  Progress()->m_Property.m_nCurHP = 30;
  hero->m_nStatus = STATUS_DIE;
  EXPECT_FALSE(centre.isBornCondirionEnable(line));
  hero->m_nStatus = STATUS_STAND;
  // A running die frame counts as dead too, even while the status says the hero is standing.
  hero->m_frameDie.start();
  EXPECT_FALSE(centre.isBornCondirionEnable(line));
  hero->m_frameDie.stop();
  EXPECT_TRUE(centre.isBornCondirionEnable(line));
}

TEST_F(EngineCentreTest, BossHitPointRegion) {
  // The upper end is a share of 0.4. With 200 full points, 80 is exactly 0.4 and passes, while 81
  // gives 0.405 and is refused.
  CLineData* line = LineFromMap({{"bornCondition", "1"}, {"bornConditon_BossBloodRegion", "0,40"}});
  EXPECT_FALSE(centre.isBornCondirionEnable(line));  // nobody names a boss
  CEntityProperty property;
  property.m_MaxHP.m_nBaseValue = 200;
  property.m_nCurHP = 80;
  // Made directly rather than with Loose, because the test deletes it itself to see the boss
  // pointer cleared. The property block is a local that the boss only points to, so it has to
  // outlive the boss.
  ProbeSprite* boss =
      new ProbeSprite(TSingleton<CFactory>::Instance()->creat_new_id(), TYPE_OGRE, 80, &property);
  ProbeSprite* bare = Loose(TYPE_OGRE, 80);
  CMonsterEngine::pBossSprite = bare;
  EXPECT_FALSE(centre.isBornCondirionEnable(line));  // a boss without a property block
  CMonsterEngine::pBossSprite = boss;
  EXPECT_TRUE(centre.isBornCondirionEnable(line));
  property.m_nCurHP = 81;
  EXPECT_FALSE(centre.isBornCondirionEnable(line));
  // A boss that goes away stops being the boss.
  delete boss;
  EXPECT_EQ(CMonsterEngine::pBossSprite, nullptr);
}

TEST_F(EngineCentreTest, DialogPrerequisiteTest) {
  CLineData* line = AddLine(TYPE_DIALOG, JOB_NONE, 0, 1, 1);
  EXPECT_TRUE(centre.isBornConditionDialogEnable(line));
  line->bornConditionDialog = 1;
  // Dialog 5 must have been played and dialog 6 must not have been; failing either one refuses the
  // line.
  line->bornConditon_DialogRefer = 5;
  line->bornConditon_DialogDeRefer = 6;
  EXPECT_FALSE(centre.isBornConditionDialogEnable(line));
  Progress()->m_DialogModule.addDialogID(5);
  EXPECT_TRUE(centre.isBornConditionDialogEnable(line));
  Progress()->m_DialogModule.addDialogID(6);
  EXPECT_FALSE(centre.isBornConditionDialogEnable(line));
  line->bornConditon_DialogDeRefer = 0;
  // An id of 0 counts as played, as isDialogPlayed shows in the next test, so leaving the second
  // id at 0 refuses the line even though 5 has been played.
  EXPECT_FALSE(centre.isBornConditionDialogEnable(line));
  // Not part of the spawn gate.
  ASSERT_TRUE(centre.fired.empty());
  // The prerequisite would refuse this line, yet add() lets it through, so callers that care have
  // to ask for themselves.
  centre.add(line);
  EXPECT_EQ(centre.fired.size(), 1u);
}

TEST_F(EngineCentreTest, DialogValidity) {
  struct Case {
    int id;
    bool valid;
  };
  // State with nothing played: some ids are open from the start, while others, such as 11 and 134,
  // wait for an earlier dialog.
  const Case before[] = {{1, true},     {2, true},    {5, true},     {11, false},   {21, false},
                         {7, false},    {0, false},   {10001, true}, {10010, true}, {10005, false},
                         {90000, true}, {134, false}, {135, false}};
  for (const Case& c : before) EXPECT_EQ(DIALOG::IsValid(c.id), c.valid) << c.id;
  // Playing 5 opens 11 and 14 but not 21, which still waits for something else.
  Progress()->m_DialogModule.addDialogID(5);
  EXPECT_TRUE(DIALOG::IsValid(11));
  EXPECT_TRUE(DIALOG::IsValid(14));
  EXPECT_FALSE(DIALOG::IsValid(21));
  Progress()->m_DialogModule.addDialogID(133);
  EXPECT_TRUE(DIALOG::IsValid(134));
  // Once 90000 is played, ids that were valid a moment ago, among them 2, 11 and 134, are closed
  // again, while 1 and 90000 stay open.
  Progress()->m_DialogModule.addDialogID(90000);
  const Case after[] = {{1, true}, {90000, true}, {2, false}, {11, false}, {134, false}, {10001, false}};
  for (const Case& c : after) EXPECT_EQ(DIALOG::IsValid(c.id), c.valid) << c.id << " after 90000";
  // Ids of zero or less are reported as played, so they are never opened.
  EXPECT_TRUE(CSpriteEngineCenter::isDialogPlayed(0));
  EXPECT_TRUE(CSpriteEngineCenter::isDialogPlayed(-3));
}

TEST_F(EngineCentreTest, DialogLinesOpenWhatMayOpen) {
  CNPCDialog* dialog = TSingleton<CDialogManager>::Instance()->getDialog();
  // The dialog is shared across tests, so its scroll state is set to a known value before anything
  // can change it.
  dialog->m_nScrollMode = 0;
  dialog->m_vScrollTarget = vq::Vector3();

  // Played, invalid and non-positive ids: the firing counts, nothing opens.
  CLineData* nothing = AddLine(TYPE_DIALOG, JOB_NONE, 0, 30, 1);
  // The three ids stand for three reasons to skip: 0 is not positive, 7 is not valid, and 2 is
  // marked as played below.
  nothing->Dialog.push_back(0);
  nothing->Dialog.push_back(7);
  nothing->Dialog.push_back(2);
  Progress()->m_DialogModule.addDialogID(2);
  engine::log::Capture capture;
  Run(1);
  EXPECT_EQ(nothing->nBornNum, 1);
  EXPECT_EQ(capture.Count("load dialog 2 error"), 0);
  EXPECT_EQ(dialog->m_nScrollMode, 0);

  // Starts at 1 because the first Run(1) has used up frame 0. The line above has spent its single
  // firing by then, so only this one acts.
  CLineData* line = AddLine(TYPE_WHISPER, JOB_NONE, 1, 30, 1);
  line->x = 640;
  line->y = 128;
  // Value0 ends up as the scroll mode and the line's x and y as the scroll target, both checked
  // below.
  line->Value0 = "1";
  line->Dialog.push_back(3);
  line->Dialog.push_back(11);  // needs 5
  line->Dialog.push_back(4);
  Run(1);
  EXPECT_EQ(line->nBornNum, 1);
  // The dialog engine cannot play yet, so every qualifying id fails to load, in order.
  std::vector<std::string> loads;
  for (const std::string& text : capture.Texts()) {
    if (text.rfind("load dialog", 0) == 0) loads.push_back(text);
  }
  // There is no message for 11, because it is dropped before loading while 5 has not been played.
  EXPECT_EQ(loads, (std::vector<std::string>{"load dialog 3 error", "load dialog 4 error"}));
  EXPECT_EQ(dialog->m_nScrollMode, 1);
  EXPECT_EQ(dialog->m_vScrollTarget, vq::Vector3(640, 128, 0));
}

TEST_F(EngineCentreTest, ParticleLinePlaysAtTheLineCorner) {
  testsupport::TempDir pack;
  testsupport::WriteFile(
      pack.file("data/res/world2d/particles/spark.plist"),
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/engine/particles/spark.plist")));
  testsupport::WriteFile(
      pack.file("data/res/world2d/particles/spark.png"),
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/engine/particles/spark.png")));
  // Reset before the new root is set, so files are looked up in the temporary pack and not through
  // earlier settings.
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setPackageRoot(pack.path());

  TestStage stage;
  // The stage is a local, so the manager's pointer is set back to null before the test returns.
  TSingleton<GStageMgr>::Instance()->m_pCurStage = &stage;
  CLineData* line = AddLine(TYPE_UNBODIED_PARTICLE, JOB_GLOBALPARTICLE, 0, 30, 2);
  line->x = 300;
  line->y = 200;
  line->Value0 = "spark.plist";
  line->ZOrderInBattleLayer = 7;
  // The plist does not exist. The firing is still counted, but no particle effect is added, so
  // only the two from the other line are found.
  CLineData* missing = AddLine(TYPE_UNBODIED_PARTICLE, JOB_GLOBALPARTICLE, 0, 30, 1);
  missing->Value0 = "none.plist";
  engine::log::Capture capture;
  // Thirty-one frames take in frame 30, the second firing of the first line.
  Run(31);
  EXPECT_EQ(line->nBornNum, 2);
  EXPECT_EQ(missing->nBornNum, 1);
  ASSERT_EQ(stage.m_GameEffect.getParticles().size(), 2u);
  for (const auto& entry : stage.m_GameEffect.getParticles()) {
    engine::particles::ParticleSystem* system = entry.second->getSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getPosition().x, 300.0f);  // the corner itself, not the +32 of sprites
    EXPECT_EQ(system->getPosition().y, 200.0f);
    EXPECT_EQ(system->getZOrder(), 7);
    EXPECT_EQ(system->getParent(), nullptr);  // no battle layer to show on
  }
  // Without the battle layer the show layer asserts, and the game goes on.
  EXPECT_TRUE(capture.Has("Assert failed: CSprite#this->pShowLayer == NULL it will run error so return"));
  EXPECT_TRUE(capture.Has("Classes/Stage/GStage.cpp function:getShowLayer line:169"));
  TSingleton<GStageMgr>::Instance()->m_pCurStage = nullptr;
  // The package root names a directory that is removed when the test ends, so later tests must not
  // inherit it.
  engine::FileUtils::getInstance()->reset();
}

TEST_F(EngineCentreTest, HeroLineShowsAndBirthsTheHeroAtItsCell) {
  ProbeSprite* hero = Loose(TYPE_SPC, JOB_SPC);
  // Hidden first, so that being visible afterwards proves the line showed the hero.
  hero->hide();
  Heroes()->m_pSpc = hero;
  CLineData* line = AddLine(TYPE_SPC, JOB_SPC, 0, 30, 0, true);
  line->x = 192;
  line->y = 128;
  Run(1);
  EXPECT_EQ(line->nBornNum, 1);
  EXPECT_TRUE(hero->m_bVisible);
  EXPECT_EQ(hero->born, 1);
  EXPECT_EQ(hero->m_pLineData, line);
  // The hero is placed 32 to the right of and 32 below the line's corner values: 192 + 32 = 224
  // and 128 + 32 = 160.
  EXPECT_EQ(hero->m_vPos.x, 224.0f);
  EXPECT_EQ(hero->m_vPos.y, 160.0f);
  // The hero stays out of the sprite lists, which clear() empties by deleting what is on them.
  EXPECT_FALSE(CSpriteEngineCenter::ogre.contains(hero));
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(hero));

  // Without a hero nothing is counted.
  Heroes()->m_pSpc = nullptr;
  CLineData* second = AddLine(TYPE_SPC, JOB_SPC, 0, 30, 0, true);
  Run(1);
  EXPECT_EQ(second->nBornNum, 0);
}

// A sprite may take itself, its other entries or the next sprite off the list (and delete them)
// during its own logic frame; the walk gives every sprite still listed when reached one frame.
TEST_F(EngineCentreTest, ListWalkSurvivesRemovals) {
  GoneRecorder gone;
  CSpriteEngine& list = CSpriteEngineCenter::ogre;
  ProbeSprite* a = MakeProbe(TYPE_OGRE, 20);
  ProbeSprite* self = MakeProbe(TYPE_OGRE, 20);
  ProbeSprite* b = MakeProbe(TYPE_OGRE, 20);
  ProbeSprite* victim = MakeProbe(TYPE_OGRE, 20);
  ProbeSprite* twice = MakeProbe(TYPE_OGRE, 20);
  ProbeSprite* c = MakeProbe(TYPE_OGRE, 20);
  // Seven entries for six sprites, since twice is listed two times in a row.
  for (ProbeSprite* s : {a, self, b, victim, twice, twice, c}) list.addElement(s);

  self->onLogic = [](ProbeSprite* s) {
    CSpriteEngineCenter::ogre.removeElement(s);
    TSingleton<CFactory>::Instance()->del(s);
  };
  // b takes away the entry right after its own, so the walk must not hold on to a next entry fixed
  // before b ran.
  b->onLogic = [victim](ProbeSprite*) {
    CSpriteEngineCenter::ogre.removeElement(victim);
    TSingleton<CFactory>::Instance()->del(victim);
  };
  twice->onLogic = [](ProbeSprite* s) {
    // One call removes both entries and returns 2, so the walk must not go on to the second entry
    // of a sprite already deleted.
    EXPECT_EQ(CSpriteEngineCenter::ogre.removeElement(s), 2);
    TSingleton<CFactory>::Instance()->del(s);
  };
  centre.update(33.0f);
  EXPECT_TRUE(gone.wentAway(self));
  EXPECT_TRUE(gone.wentAway(victim));
  EXPECT_TRUE(gone.wentAway(twice));
  EXPECT_EQ(gone.twice, 0);
  EXPECT_EQ(a->frames, 1);
  EXPECT_EQ(b->frames, 1);
  EXPECT_EQ(c->frames, 1);
  // Of seven entries, self and victim lost one each and twice lost two, which leaves a, b and c.
  ASSERT_EQ(list.count(), 3);
  // Counts walks of the list, not the sprites visited.
  EXPECT_EQ(list.m_nUpdateCount, 1);

  // Entries of other sprites removed and replaced in one frame (the freed nodes come back at once).
  ProbeSprite* d = MakeProbe(TYPE_OGRE, 20);
  ProbeSprite* e = MakeProbe(TYPE_OGRE, 20);
  list.addElement(d);
  list.addElement(e);
  ProbeSprite* late = MakeProbe(TYPE_OGRE, 20);
  // When a runs, the list is a, b, c, d, e. It drops b and d and appends late, so the walk goes on
  // with c, e and late.
  a->onLogic = [b, d, late](ProbeSprite* s) {
    CSpriteEngineCenter::ogre.removeElement(b);
    CSpriteEngineCenter::ogre.removeElement(d);
    CSpriteEngineCenter::ogre.addElement(late);
    s->onLogic = nullptr;
  };
  centre.update(33.0f);
  EXPECT_EQ(a->frames, 2);
  EXPECT_EQ(b->frames, 1);
  EXPECT_EQ(d->frames, 0);
  EXPECT_EQ(c->frames, 2);
  EXPECT_EQ(e->frames, 1);
  // Appended during the walk and still reached by it, so a new sprite gets its first frame at
  // once.
  EXPECT_EQ(late->frames, 1);
  // Off every list, b and d are no longer deleted by clear(), so the test has to do it.
  TSingleton<CFactory>::Instance()->del(b);
  TSingleton<CFactory>::Instance()->del(d);
}

TEST_F(EngineCentreTest, ListsRunInOrderAndForgetDeletedSprites) {
  std::vector<int> order;
  // Written in the order in which the centre is expected to update the lists; the index doubles as
  // the number each probe records.
  CSpriteEngine* lists[] = {&CSpriteEngineCenter::globaleffect, &CSpriteEngineCenter::ogre,
                            &CSpriteEngineCenter::attack,       &CSpriteEngineCenter::npc,
                            &CSpriteEngineCenter::transmit,     &CSpriteEngineCenter::bubble};
  // Filled from the last list to the first, so the recorded order can only come from the centre
  // and not from the order of insertion.
  for (int i = 5; i >= 0; --i) {
    ProbeSprite* s = MakeProbe(TYPE_OGRE, i);
    s->onLogic = [&order, i](ProbeSprite*) { order.push_back(i); };
    lists[i]->addElement(s);
  }
  centre.update(33.0f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (CSpriteEngine* list : lists) EXPECT_EQ(list->m_nUpdateCount, 1);

  // A sprite deleted while listed leaves every list it was on.
  ProbeSprite* both = MakeProbe(TYPE_OGRE, 20);
  CSpriteEngineCenter::ogre.addElement(both);
  CSpriteEngineCenter::npc.addElement(both);
  TSingleton<CFactory>::Instance()->del(both);
  EXPECT_FALSE(CSpriteEngineCenter::ogre.contains(both));
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(both));
}

TEST_F(EngineCentreTest, ClearEmptiesTheStageButTheEffectsAndTheHero) {
  GoneRecorder gone;
  ProbeSprite* hero = Loose(TYPE_SPC, JOB_SPC);
  Heroes()->m_pSpc = hero;
  CFactory::spc = hero;
  CLineData* heroLine = AddLine(TYPE_SPC, JOB_SPC, 0, 30, 0, true);
  hero->setLineData(heroLine);
  ProbeSprite* effect = MakeProbe(TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT);
  // The effect and the hero share one line. Both survive the clear while the line does not, so
  // both pointers have to be nulled.
  effect->m_pLineData = heroLine;
  CSpriteEngineCenter::globaleffect.addElement(effect);
  CLineData* lineOfMonster = AddLine(TYPE_OGRE, 12, 0, 30, 3);  // fires, but 12 has no class

  ProbeSprite* monster = MakeProbe(TYPE_OGRE, 20);
  monster->setLineData(lineOfMonster);
  ProbeSprite* shared = MakeProbe(TYPE_NPC, 1000);  // listed twice, and in two lists
  CSpriteEngineCenter::ogre.addElement(monster);
  CSpriteEngineCenter::ogre.addElement(shared);
  CSpriteEngineCenter::ogre.addElement(shared);
  CSpriteEngineCenter::npc.addElement(shared);
  CSpriteEngineCenter::attack.addElement(MakeProbe(TYPE_ATTACK, JOB_FISH_BULLET));
  CSpriteEngineCenter::transmit.addElement(MakeProbe(TYPE_TRANS, JOB_TRANSFER_PASS));
  CSpriteEngineCenter::bubble.addElement(MakeProbe(TYPE_OGRE, 0));
  // Set to values other than zero so that the resets checked below can be seen.
  CSpriteEngineCenter::ogre.m_nTotal = 5;
  CMonsterEngine::nKillAllMonsterNum = 4;
  CMonsterEngine::nKillBossMonsterNum = 1;
  CMonsterEngine::nKillNormalMonsterNum = 2;
  // Gives the effect list an update count of 3, which must still be there after the clear, while
  // the other lists go back to 0.
  Run(3);

  CSpriteEngineCenter::clear();
  EXPECT_EQ(Lines()->getLineCount(), 0);
  EXPECT_EQ(Lines()->getOneShotLineCount(), 0);
  for (CSpriteEngine* list : {static_cast<CSpriteEngine*>(&CSpriteEngineCenter::ogre),
                              static_cast<CSpriteEngine*>(&CSpriteEngineCenter::attack),
                              static_cast<CSpriteEngine*>(&CSpriteEngineCenter::npc),
                              static_cast<CSpriteEngine*>(&CSpriteEngineCenter::transmit),
                              static_cast<CSpriteEngine*>(&CSpriteEngineCenter::bubble)}) {
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->m_nTotal, 0);
    EXPECT_EQ(list->m_nUpdateCount, 0);
  }
  EXPECT_EQ(gone.gone.size(), 5u);  // monster, shared, bullet, teleporter, bubble: each once
  EXPECT_EQ(gone.twice, 0);
  EXPECT_EQ(CMonsterEngine::nKillAllMonsterNum, 0);
  EXPECT_EQ(CMonsterEngine::nKillBossMonsterNum, 0);
  EXPECT_EQ(CMonsterEngine::nKillNormalMonsterNum, 0);
  EXPECT_EQ(CSpriteEngineCenter::iFrame, 0);
  // The effects stay, the hero survives, and neither keeps a pointer to a deleted line.
  EXPECT_TRUE(CSpriteEngineCenter::globaleffect.contains(effect));
  EXPECT_EQ(CSpriteEngineCenter::globaleffect.m_nUpdateCount, 3);
  EXPECT_FALSE(gone.wentAway(hero));
  EXPECT_EQ(hero->m_pLineData, nullptr);
  EXPECT_EQ(effect->m_pLineData, nullptr);
}

TEST_F(EngineCentreTest, DebugCreateTestFiresTheFirstLineAHundredTimes) {
  engine::log::Capture capture;
  // ResetWorld has nulled the centre pointer and emptied the lines, so the call has nothing to
  // work on and must not log either.
  Lines()->debugCreateTest();  // no centre, no line: nothing
  EXPECT_TRUE(capture.Lines().empty());
  CLineData* line = AddLine(TYPE_DIALOG, JOB_NONE, 0, 30, 1);
  CSpriteEngineCenter::m_psme = &centre;
  Lines()->debugCreateTest();
  // The line asks for a single firing, yet all 100 reach the maker: the debug loop does not go by
  // the line's number or timing.
  EXPECT_EQ(centre.framesOf(line).size(), 100u);
  EXPECT_EQ(line->nBornNum, 100);
  ASSERT_EQ(capture.Lines().size(), 1u);
  std::string prefix =
      "id:" + std::to_string(static_cast<int>(line->getId())) + ",loopcount:100,runningtime:";
  // Searching from position 0 tests for a prefix. The running time that follows differs from run
  // to run, so only the fixed start is compared.
  EXPECT_EQ(capture.Lines()[0].text.rfind(prefix, 0), 0u) << capture.Lines()[0].text;
  EXPECT_NE(capture.Lines()[0].text.find(",internal:"), std::string::npos);
}

TEST_F(EngineCentreTest, SpriteByTemplateName) {
  CTemplateOgre enemy;
  enemy.m_szName = "Ememy0";
  CTemplateOgre other;
  other.m_szName = "Other";
  CEntityProperty p1, p2, p3;
  p1.SetTemplate(&other);
  p2.SetTemplate(&enemy);
  p3.SetTemplate(&enemy);
  // Has no property block, so the search must pass over it without reading a template name.
  ProbeSprite* bare = MakeProbe(TYPE_OGRE, 20);
  ProbeSprite* wrong = MakeProbe(TYPE_OGRE, 20, &p1);
  ProbeSprite* npcOne = MakeProbe(TYPE_NPC, 1000, &p3);
  CSpriteEngineCenter::npc.addElement(npcOne);
  CSpriteEngineCenter::ogre.addElement(bare);
  CSpriteEngineCenter::ogre.addElement(wrong);
  // The monsters listed so far do not match, so the search goes on to the stage objects and finds
  // this one.
  EXPECT_EQ(CSpriteEngineCenter::getSpriteByTemplateName(S("Ememy0")), npcOne);
  ProbeSprite* monster = MakeProbe(TYPE_OGRE, 20, &p2);
  CSpriteEngineCenter::ogre.addElement(monster);
  EXPECT_EQ(CSpriteEngineCenter::getSpriteByTemplateName(S("Ememy0")), monster);  // monsters first
  EXPECT_EQ(CSpriteEngineCenter::getSpriteByTemplateName(S("Nobody")), nullptr);
  // Deletes the probes while the property blocks and templates they point to still exist. Those
  // are locals and would be gone by the time TearDown runs.
  CSpriteEngineCenter::clear();
}

}  // namespace
