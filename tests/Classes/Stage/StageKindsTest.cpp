// The stage kinds: the finish tests, progress and tips of the goal, kill-all and timed stages, their
// spawn caps, the score stars, the tutorial's lessons, and which kind the manager builds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/CTemplateStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/Stage/MyStage0.h"
#include "Classes/Stage/MyStage1.h"
#include "Classes/Stage/MyStageArrivalTerminal.h"
#include "Classes/Stage/StageTestSupport.h"
#include "Classes/Stage/stageArrivalTerminalTimeLimit.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/GameHarness.h"

namespace {

using stagetest::BareSprite;

// Tests compare this with the tip on screen character for character, so the missing space after
// the comma has to stay.
const char* const kFinishTip = "stage finish,find and get the key to get the way out.";

// Each test gets a fresh fixture: the harness boots to the main screen, then a battle scene is
// made by hand so that a stage can show its tips before any map is loaded. Tests then either build
// a bare stage with the manager's _createStage, which the test owns, or call Start, which goes
// through the manager's load and leaves the stage with the manager.
class StageKinds : public ::testing::Test {
 protected:
  StageKinds() : game(stagetest::StagePack()) {}
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    game.MakeBattleScene();
    game.Frame();
  }
  // The monster list and the hero pointer are static state that outlives a test, while the sprites
  // put there belong to the test body and are already gone here. Left in place, they would dangle
  // into the next test.
  void TearDown() override {
    CSpriteEngineCenter::ogre.removeAll();
    TSingleton<CSPCEngine>::Instance()->m_pSpc = nullptr;
  }

  static GStageMgr* Mgr() { return TSingleton<GStageMgr>::Instance(); }
  // Starts the stage and runs its load; the stage has had no update yet.
  GStage* Start(int id) {
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. A failed load therefore goes on and may hand back a null stage.
    EXPECT_EQ(Mgr()->newStage(id), 1);
    game.Frames(GStageMgr::kLoadFrames);
    EXPECT_TRUE(Mgr()->isStageLoadSuccess());
    return Mgr()->m_pCurStage;
  }
  // Runs until the stage has had that many updates.
  void RunTo(GStage* stage, long long updates) {
    ASSERT_TRUE(game.FramesUntil([&] { return stage->m_llUpdateCount >= updates; }, 20000));
    // Catches a count that was already past the target, since the wait above is satisfied by any
    // higher count. Within a test the targets must therefore rise. A failure here leaves only this
    // helper, and the test body goes on.
    ASSERT_EQ(stage->m_llUpdateCount, updates);
  }
  // A target fish (kind 6, subkind 21) going away.
  static void DestroyTarget(GStage* stage) {
    // The fish never enters the monster list; the stage is told of its end directly, so only the
    // stage's own counters change.
    BareSprite fish(TYPE_OGRE, JOB_FISH_ENEMY_SHIFUYU);
    stage->OnSpriteDestroy(&fish);
  }
  int FinishSounds() const {
    int n = 0;
    // The harness's whole call log is counted, so the result adds up over the test: a second
    // finish sound gives 2, not 1.
    for (const std::string& call : game.audio()->calls()) {
      if (call.find("ProcessFinish.mp3") != std::string::npos) ++n;
    }
    return n;
  }
  static std::string Tip() { return BattleUILayer::sme->getTip().c_str(); }

  testsupport::GameHarness game;
};

TEST_F(StageKinds, TheManagerBuildsTheKindOfTheStageType) {
  struct Case {
    int id;
    bool timed;
  };
  for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{5, true}, Case{42, false}}) {
    // The stage is freed at the end of each round, which lets the check after the loop see that no
    // sprite centre is left.
    std::unique_ptr<GStage> stage(Mgr()->_createStage(c.id));
    ASSERT_NE(stage, nullptr) << c.id;
    EXPECT_EQ(dynamic_cast<stageArrivalTerminalTimeLimit*>(stage.get()) != nullptr, c.timed) << c.id;
    // Holds for the timed stage 5 as well, because the timed kind derives from the goal kind. Only
    // the cast above tells the two apart.
    EXPECT_NE(dynamic_cast<MyStageArrivalTerminal*>(stage.get()), nullptr) << c.id;
    EXPECT_EQ(stage->getStageId(), c.id);
    EXPECT_EQ(stage->m_pSpriteEngineCenter, CSpriteEngineCenter::m_psme);
    EXPECT_EQ(stage->getSpriteEngineCenter(), stage->m_pSpriteEngineCenter);  // made once
  }
  EXPECT_EQ(CSpriteEngineCenter::m_psme, nullptr);  // the centre went with its stage
  std::unique_ptr<GStage> zero(Mgr()->_createStage(0));
  EXPECT_NE(dynamic_cast<MyStage0*>(zero.get()), nullptr);
}

TEST_F(StageKinds, AnUnknownStageTypeStillBuildsAGoalStage) {
  // The record is changed before the build because the kind is chosen inside _createStage.
  Mgr()->getStageData(2)->mStageType = 7;
  std::unique_ptr<GStage> stage(Mgr()->_createStage(2));
  ASSERT_NE(dynamic_cast<MyStageArrivalTerminal*>(stage.get()), nullptr);
  EXPECT_NE(CSpriteEngineCenter::m_psme, nullptr);
}

TEST_F(StageKinds, GoalStageFinishesAfterItsFirstSecond) {
  GStage* stage = Start(2);
  // The progress is full from the start although four targets are alive, so only the update count
  // can hold back the finish below.
  EXPECT_FLOAT_EQ(stage->getStageProcess(), 1.0f);
  RunTo(stage, 30);
  EXPECT_FALSE(stage->isStageFinished());  // the goal in the 30th update is refused
  RunTo(stage, 31);
  EXPECT_TRUE(stage->isStageFinished());  // targets left do not matter
  EXPECT_EQ(static_cast<MyStageArrivalTerminal*>(stage)->m_nTargetTotal, 4);
}

TEST_F(StageKinds, KillAllStageNeedsItsTargets) {
  GStage* stage = Start(3);
  auto* kind = static_cast<MyStageArrivalTerminal*>(stage);
  EXPECT_EQ(kind->m_nTargetTotal, 4);
  EXPECT_FLOAT_EQ(stage->getStageProcess(), 0.0f);
  // Forty updates are past the 31 that a goal stage needs, so the refusal below can come only from
  // the missing targets.
  RunTo(stage, 40);
  EXPECT_FALSE(stage->isStageFinished());
  DestroyTarget(stage);
  DestroyTarget(stage);
  game.Frame();
  // Two of four targets gone gives 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ(stage->getStageProcess(), 0.5f);
  EXPECT_FALSE(stage->isStageFinished());
  EXPECT_EQ(Tip(), "stage3TipTask");
  DestroyTarget(stage);
  EXPECT_EQ(FinishSounds(), 0);
  DestroyTarget(stage);
  // The sound comes from the destroy call of the fourth target itself, before another frame runs;
  // the tip is checked only after a frame.
  EXPECT_EQ(FinishSounds(), 1);
  game.Frame();
  EXPECT_TRUE(stage->isStageFinished());
  EXPECT_EQ(Tip(), kFinishTip);
  // Every further target after the goal plays the sound again.
  DestroyTarget(stage);
  EXPECT_EQ(FinishSounds(), 2);
}

TEST_F(StageKinds, TargetsInTheFirstTenUpdatesCountWithoutSound) {
  GStage* stage = Start(3);
  // Update 5 lies inside the silent first ten. The same four targets would play the sound later
  // on, as the kill-all test shows, yet here they still count towards the progress.
  RunTo(stage, 5);
  for (int i = 0; i < 4; ++i) DestroyTarget(stage);
  EXPECT_EQ(static_cast<MyStageArrivalTerminal*>(stage)->m_nTargetKilled, 4);
  EXPECT_EQ(FinishSounds(), 0);
  game.Frame();
  EXPECT_FLOAT_EQ(stage->getStageProcess(), 1.0f);
}

TEST_F(StageKinds, AStageWithoutARecordFinishesAtOnce) {
  std::unique_ptr<GStage> stage(Mgr()->_createStage(42));
  EXPECT_EQ(stage->m_pStageTemplate, nullptr);
  // No update has run, so a missing record also skips the wait for the first second.
  EXPECT_TRUE(stage->isStageFinished());
}

TEST_F(StageKinds, TheTaskTipGoesAtUpdate300) {
  GStage* stage = Start(4);
  EXPECT_TRUE(BattleUILayer::sme->isTipVisible());
  EXPECT_EQ(Tip(), "stage4TipTask");  // no string table: the key itself
  RunTo(stage, 299);
  EXPECT_TRUE(BattleUILayer::sme->isTipVisible());
  // One frame gives one update, so this is exactly update 300.
  game.Frame();
  EXPECT_FALSE(BattleUILayer::sme->isTipVisible());
}

TEST_F(StageKinds, TheTimedStageShowsItsClock) {
  GStage* stage = Start(5);
  EXPECT_EQ(Tip(), "stage7TipTask");
  // Update 300 still shows the plain task; the clock takes over with update 301.
  RunTo(stage, 300);
  EXPECT_EQ(Tip(), "stage7TipTask");
  game.Frame();  // 5399 frames left: 179.97 seconds
  EXPECT_EQ(Tip(), "stage7TipTaskTimeCount180.0");
  // 5398 frames left at 30 a second are 179.93 seconds, shown as 179.9, while the 179.97 of the
  // frame before rounds up to 180.0.
  game.Frame();
  EXPECT_EQ(Tip(), "stage7TipTaskTimeCount179.9");
  EXPECT_TRUE(stage->isStageFinished());  // 31 updates, whatever the progress
  // Its targets play the sound without the goal stage's tests.
  for (int i = 0; i < 4; ++i) DestroyTarget(stage);
  EXPECT_EQ(FinishSounds(), 1);
  game.Frame();
  EXPECT_EQ(Tip(), kFinishTip);  // the finish tip comes after the clock in the same frame
}

TEST_F(StageKinds, ScoreStarsCountFromTheLinesAtStart) {
  std::unique_ptr<GStage> stage(Mgr()->_createStage(1));
  // Before on_start the total is 1, not 0; on_start replaces it with the number of star lines
  // found.
  EXPECT_EQ(stage->m_nScoreStarTotal, 1);
  stage->on_start();  // no map loaded: no lines
  EXPECT_EQ(stage->m_nScoreStarTotal, 0);
  BareSprite star(TYPE_OGRE, JOB_SCENE_SCORESTAR);
  // Same subkind but another kind, so it must not count as a star. The null sprite after it must
  // be ignored too.
  BareSprite other(TYPE_NPC, JOB_SCENE_SCORESTAR);
  stage->OnSpriteDestroy(&star);
  stage->OnSpriteDestroy(&other);
  stage->OnSpriteDestroy(nullptr);
  EXPECT_EQ(stage->m_nScoreStarGone, 1);
  EXPECT_EQ(Start(1)->m_nScoreStarTotal, 3);
}

// Fills the monster list with n sprites of the subkind for one cap test.
class ListedMonsters {
 public:
  void add(int job, int n) {
    for (int i = 0; i < n; ++i) {
      m_sprites.emplace_back(new BareSprite(TYPE_OGRE, job));
      // The list gets the raw pointer while m_sprites keeps ownership. Each sprite is allocated on
      // its own, so its address stays valid when the vector grows.
      CSpriteEngineCenter::ogre.addElement(m_sprites.back().get());
    }
  }
  // The destructor body runs before the members are destroyed, so the list is emptied before its
  // sprites are freed. It empties the whole list, including entries this object did not add.
  ~ListedMonsters() { CSpriteEngineCenter::ogre.removeAll(); }

 private:
  std::vector<std::unique_ptr<BareSprite>> m_sprites;
};

// In the cases below a bornType of 2 marks a one-shot line, which the total cap treats differently
// from type 1.
void SetLine(CLineData& line, int kind, int job, int bornType) {
  line.A_nType = kind;
  line.A_nJob = job;
  line.nBornType = bornType;
}

TEST_F(StageKinds, SpawnCapsOfTheGoalAndTimedCentres) {
  struct Case {
    const char* name;
    int stage;  // 2: the record's caps 24 / 12 / 100; 5: the timed centre's 10 / 10 / 100
    int job;
    int listed;  // of that subkind
    int kind;
    int bornType;
    bool ignoreLimits;
    bool passes;
  };
  // A count equal to the cap still passes, so one sprite more than the cap can be listed: with a
  // cap of 12, 12 listed let a thirteenth in and 13 refuse the next. One-shot lines escape the
  // total cap of 100 but not the caps by subkind.
  const Case cases[] = {
      {"12 of 12 target fish listed", 2, JOB_FISH_ENEMY_SHIFUYU, 12, TYPE_OGRE, 1, false, true},
      {"13 of 12 target fish listed", 2, JOB_FISH_ENEMY_SHIFUYU, 13, TYPE_OGRE, 1, false, false},
      {"a one-shot line is capped by subkind too", 2, JOB_FISH_ENEMY_SHIFUYU, 13, TYPE_OGRE, 2, false, false},
      {"another kind of that subkind too", 2, JOB_FISH_ENEMY_SHIFUYU, 13, TYPE_NPC, 1, false, false},
      {"ignoring limits", 2, JOB_FISH_ENEMY_SHIFUYU, 13, TYPE_OGRE, 1, true, true},
      {"24 friendly shooters", 2, JOB_FISH_FRIEND_SHOOT, 24, TYPE_OGRE, 1, false, true},
      {"25 friendly shooters", 2, JOB_FISH_FRIEND_SHOOT, 25, TYPE_OGRE, 1, false, false},
      {"5 yellies", 2, JOB_FISH_ENEMY_YELLY, 5, TYPE_OGRE, 1, false, true},
      {"6 yellies", 2, JOB_FISH_ENEMY_YELLY, 6, TYPE_OGRE, 1, false, false},
      {"100 monsters", 2, JOB_SCENE_SCORESTAR, 100, TYPE_OGRE, 1, false, true},
      {"101 monsters", 2, JOB_SCENE_SCORESTAR, 101, TYPE_OGRE, 1, false, false},
      {"101 monsters, one-shot line", 2, JOB_SCENE_SCORESTAR, 101, TYPE_OGRE, 2, false, true},
      {"timed: 10 target fish", 5, JOB_FISH_ENEMY_SHIFUYU, 10, TYPE_OGRE, 1, false, true},
      {"timed: 11 target fish", 5, JOB_FISH_ENEMY_SHIFUYU, 11, TYPE_OGRE, 1, false, false},
      {"timed: 11 friendly shooters", 5, JOB_FISH_FRIEND_SHOOT, 11, TYPE_OGRE, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GStage> stage(Mgr()->_createStage(c.stage));
    // Declared after the stage, so it is destroyed first and the list is empty before the stage
    // and its centre go.
    ListedMonsters listed;
    listed.add(c.job, c.listed);
    CLineData line;
    SetLine(line, c.kind, c.job, c.bornType);
    line.bornConditon_IgnoreLimitNum = c.ignoreLimits ? 1 : 0;
    EXPECT_EQ(stage->m_pSpriteEngineCenter->isAmountLimitEnable(&line), c.passes);
  }
}

TEST_F(StageKinds, WithoutARecordTheGoalCentreUsesTheDefaultCaps) {
  std::unique_ptr<GStage> stage(Mgr()->_createStage(42));
  ListedMonsters listed;
  listed.add(JOB_FISH_FRIEND_SHOOT, 24);
  CLineData line;
  SetLine(line, TYPE_OGRE, JOB_FISH_FRIEND_SHOOT, 1);
  EXPECT_TRUE(stage->m_pSpriteEngineCenter->isAmountLimitEnable(&line));
  // Brings the list from 24 to 25, one over the default cap of 24, which equals the friendly
  // shooter cap in stage 2's record.
  listed.add(JOB_FISH_FRIEND_SHOOT, 1);
  EXPECT_FALSE(stage->m_pSpriteEngineCenter->isAmountLimitEnable(&line));
}

TEST_F(StageKinds, TheTutorialsLessons) {
  BareSprite hero(TYPE_SPC, JOB_SPC);
  // The taps below lie around this point: x 100 and 900 are left and right of 500, y 900 and 10
  // are above and below 300.
  hero.m_vPos = vq::Vector3(500.0f, 300.0f, 0.0f);
  TSingleton<CSPCEngine>::Instance()->m_pSpc = &hero;
  MyStage1 tutorial(1);
  tutorial.on_init();
  tutorial.on_start();
  EXPECT_EQ(Tip(), "stage1TipHello");
  auto click = [&](float x, float y) {
    GTouchStack::GTouchData touch;
    touch.m_vMapPos = vq::Vector3(x, y, 0.0f);
    EXPECT_FALSE(tutorial.on_singleclick(touch));
  };
  // Calls update directly instead of running game frames, so the tutorial's count moves without
  // the manager or a loaded map.
  auto runTo = [&](long long n) {
    while (tutorial.m_llUpdateCount < n) tutorial.update(33.0f);
  };

  runTo(1);
  EXPECT_FLOAT_EQ(tutorial.getStageProcess(), 0.1f);
  click(100.0f, 300.0f);  // before update 60: not seen
  EXPECT_EQ(tutorial.m_llTapLeft, 0);
  runTo(60);
  EXPECT_EQ(Tip(), "stage1TipMoveLeftRight");
  click(100.0f, 900.0f);  // left; above does not count yet
  click(900.0f, 300.0f);
  EXPECT_EQ(tutorial.m_llTapUp, 0);
  runTo(120);
  EXPECT_EQ(tutorial.m_llLessonEnd[MyStage1::LESSON_LEFT_RIGHT], 0);
  runTo(121);  // after update 120 with both sides seen
  EXPECT_EQ(tutorial.m_llLessonEnd[MyStage1::LESSON_LEFT_RIGHT], 121);
  EXPECT_EQ(Tip(), "stage1TipGood");
  // The praise stays for 60 updates after a lesson ends: 121 + 60 = 181, and later 212 + 60 = 272.
  runTo(181);
  EXPECT_EQ(Tip(), "stage1TipMoveUpDown");
  click(500.0f, 900.0f);
  click(500.0f, 10.0f);
  // The wait runs from the end of the first lesson, not from the new tip at 181: 211 - 121 = 90 is
  // still refused, and 212 gives 91. Both taps are already in, so only the wait holds the lesson
  // back.
  runTo(211);
  EXPECT_EQ(tutorial.m_llLessonEnd[MyStage1::LESSON_UP_DOWN], 0);  // 90 updates must pass first
  runTo(212);
  EXPECT_EQ(tutorial.m_llLessonEnd[MyStage1::LESSON_UP_DOWN], 212);
  EXPECT_FLOAT_EQ(tutorial.getStageProcess(), 0.3f);
  runTo(272);
  EXPECT_EQ(Tip(), "stage1TipTryCatchFish");
  // The nets hold no fish yet: the catching lesson waits, and its yellies may not come.
  runTo(600);
  EXPECT_EQ(tutorial.m_llLessonEnd[MyStage1::LESSON_CATCH], 0);
  CLineData yelly;
  SetLine(yelly, TYPE_OGRE, JOB_FISH_ENEMY_YELLY, 1);
  // This test lists no monsters, so the refusal comes from the waiting lesson and not from a full
  // cap.
  EXPECT_FALSE(tutorial.m_pSpriteEngineCenter->isAmountLimitEnable(&yelly));
}

}  // namespace
