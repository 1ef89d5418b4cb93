// The pause and result panels in the headless game with injected touches: pause and resume, the
// panel that keeps touches from the battle buttons, the score text of a finished stage, and the
// buttons that retry, go on and return to the menu.

#include <gtest/gtest.h>

#include <string>

#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/Stage/StageTestSupport.h"
#include "core/gmGameEvent.h"
#include "core/gmGameEventHandler.h"
#include "core/gmInternational.h"
#include "core/gmSetting.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "support/GameHarness.h"

namespace {

// Drives the pause, fail and success panels through a booted harness. A press goes from a widget's
// middle in world coordinates to an injected touch, on to the panel's listener, and from there to
// the stage manager and the game state. The outcome is read from shared places: the layer's public
// pointers, the integers of the world setting, the recorded audio calls, the log and an event
// counter. Order matters: the battle scene has to be made before the two layer pointers are
// fetched, and fixture tests that need a stage call Play first. The last test stands outside the
// fixture because it needs a harness with another package.
typedef gm::TStringBase<char> S;

// Counts the posts of one event.
class EventCounter : public gm::GameEventHandler {
 public:
  // Counting starts at construction, so a test creates the counter just before the step whose
  // posts it wants to count.
  explicit EventCounter(int id) { Register(id); }
  void ProcessEvent(gm::GameEvent&) override { ++count; }
  int count = 0;
};

// The point is worked out in the widget's own space and then converted, so it holds wherever the
// panel was placed. A 100 x 40 widget gives its local (50, 20).
engine::Vec2 Middle(engine::ui::Widget* w) {
  const engine::Size size = w->getContentSize();
  return w->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// Each test gets a fresh harness, booted to the main state with a settled battle scene but no
// stage started yet.
class ResultPanels : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, which is why the tests use panel and ui
  // without checking them again.
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_NE(game.MakeBattleScene(), nullptr);
    ASSERT_TRUE(game.SettleScenes());
    // Both pointers are set by the layers themselves, so they can be read only after the battle
    // scene was made.
    panel = BattleStageResultLayer::sme;
    ui = BattleUILayer::sme;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(ui, nullptr);
  }

  static GStageMgr* Mgr() { return TSingleton<GStageMgr>::Instance(); }
  static G* Game() { return TSingleton<G>::Instance(); }
  static void SetInt(const char* key, int value) {
    testsupport::GameHarness::WorldSetting().SetValueInt(S(key), value);
  }
  static int Int(const char* key) {
    // The -99 is the fallback for a key that is not set, a value none of the tests expect, so a
    // missing key cannot pass for a real 0.
    return testsupport::GameHarness::WorldSetting().GetValueInt(S(key), -99);
  }

  // A stage through its load and into the battle state, running.
  void Play(int id) {
    // The asserts need a function returning void. Play also works while the game is still paused
    // by an earlier result, which the tests that loop over it rely on.
    ASSERT_EQ(Mgr()->newStage(id), 1);
    // The retry test finds the load done after exactly kLoadFrames frames; one more is run here so
    // that the stage is past its load.
    game.Frames(GStageMgr::kLoadFrames + 1);
    ASSERT_TRUE(Mgr()->isStageLoadSuccess());
    ASSERT_EQ(testsupport::GameHarness::CurrentStateId(), EGS_Battle);
  }
  // A press on a widget as a finger makes it: down, and up at the same place.
  void Press(engine::ui::Widget* w) {
    ASSERT_NE(w, nullptr);
    // The tap lands on a screen position, not on the widget itself, so whatever lies on top there
    // gets it first.
    game.Tap(Middle(w));
  }
  engine::ui::Widget* Widget(engine::ui::LayoutGroup* group, const char* name) {
    // A missing group and a missing name both come back as null; Press turns that into a test
    // failure.
    return group ? group->getWidgetByName(name) : nullptr;
  }
  std::string ScoreText(engine::ui::LayoutGroup* group) {
    auto* label = dynamic_cast<engine::ui::LabelBMFontWidget*>(Widget(group, "lastScoreLabelBMFont"));
    return label ? label->getStringValue() : "<none>";
  }
  int Sounds(const char* file) const {
    int n = 0;
    // Adds 1 for each recorded call that contains the file name. The record keeps growing through
    // a test, so callers compare with a count taken beforehand.
    for (const std::string& call : game.audio()->calls()) n += call.find(file) != std::string::npos;
    return n;
  }
  // Checks the layer and its three panels separately, and the touch switch besides visibility.
  void ExpectHidden() {
    EXPECT_FALSE(panel->isVisible());
    for (engine::ui::LayoutGroup* group :
         {panel->m_pPauseGroup, panel->m_pFailGroup, panel->m_pSuccessGroup}) {
      EXPECT_FALSE(group->isVisible());
      EXPECT_FALSE(group->isTouchEnabled());
    }
  }

  testsupport::GameHarness game;
  BattleStageResultLayer* panel = nullptr;
  BattleUILayer* ui = nullptr;
};

TEST_F(ResultPanels, TheLayerStartsHiddenWithItsThreePanels) {
  EXPECT_TRUE(game.log().Has("BattleStageResultLayer create"));
  EXPECT_FALSE(game.log().Has("Action null..."));
  EXPECT_FALSE(panel->isTouchEnabled());
  ASSERT_NE(panel->m_pPauseGroup, nullptr);
  ASSERT_NE(panel->m_pFailGroup, nullptr);
  ASSERT_NE(panel->m_pSuccessGroup, nullptr);
  // There is no endless panel, so ExpectHidden leaves this pointer out.
  EXPECT_EQ(panel->m_pEndlessGroup, nullptr);
  // m_pLayoutGroup names the panel in use. It already points to the success panel after creation,
  // although nothing is shown.
  EXPECT_EQ(panel->m_pLayoutGroup, panel->m_pSuccessGroup);
  EXPECT_EQ(panel->m_pPanel, Widget(panel->m_pSuccessGroup, "Panel"));
  ExpectHidden();
  // What each panel offers.
  EXPECT_EQ(Widget(panel->m_pFailGroup, "nextButton"), nullptr);
  EXPECT_EQ(Widget(panel->m_pPauseGroup, "lastScoreLabelBMFont"), nullptr);
  for (const char* name : {"closeButton", "retryButton", "ExitToMainButton", "ContinueButton"})
    EXPECT_TRUE(Widget(panel->m_pPauseGroup, name)->hasTouchEventListener()) << name;
  for (const char* name : {"closeButton", "retryButton", "shareButton"})
    EXPECT_TRUE(Widget(panel->m_pFailGroup, name)->hasTouchEventListener()) << name;
  for (const char* name : {"closeButton", "retryButton", "nextButton"})
    EXPECT_TRUE(Widget(panel->m_pSuccessGroup, name)->hasTouchEventListener()) << name;
}

TEST_F(ResultPanels, PanelsArePlacedByTheScreensShape) {
  // Panels are 1080 wide: centred on a screen up to 1.775 times as long as it is short, else on a
  // 1280 row with a margin of 100.
  struct Case {
    float frameWidth, frameHeight;
    engine::ResolutionPolicy policy;
    float x;  // of every "Panel"; y is the visible origin's, 0
  };
  const Case cases[] = {
      {960, 640, engine::ResolutionPolicy::kFixedHeight, 0},     // 1080 x 720, 1.5
      {1200, 720, engine::ResolutionPolicy::kFixedHeight, 60},   // 1200 x 720, 1.67: (1200 - 1080) / 2
      {1280, 720, engine::ResolutionPolicy::kFixedHeight, 100},  // 1280 x 720, 1.78: 100 + 0
      {2000, 900, engine::ResolutionPolicy::kFixedHeight, 260},  // 1600 x 720, 2.22: 100 + 320 / 2
      // Upright 1280 x 2275.6 (720 / 1280 scale): the longer side counts, 100 + 995.6 / 2.
      {720, 1280, engine::ResolutionPolicy::kFixedWidth, 597.78f},
  };
  engine::Director* director = engine::Director::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameWidth) + " x " + std::to_string(c.frameHeight));
    // The screen has to be set before the layer is created, because the placement is read from the
    // new layer straight away.
    director->setFrameSize(c.frameWidth, c.frameHeight);
    director->setDesignResolutionSize(1280, 720, c.policy);
    BattleStageResultLayer* layer = BattleStageResultLayer::create();
    ASSERT_NE(layer, nullptr);
    for (engine::ui::LayoutGroup* group :
         {layer->m_pPauseGroup, layer->m_pFailGroup, layer->m_pSuccessGroup}) {
      engine::ui::Widget* p = Widget(group, "Panel");
      ASSERT_NE(p, nullptr);
      EXPECT_NEAR(p->getPosition().x, c.x, 0.01f);
      EXPECT_FLOAT_EQ(p->getPosition().y, 0);
    }
    // Nothing retained the layer, so emptying the pool frees it before the next screen is set.
    engine::AutoreleasePool::getInstance()->clear();
  }
}

TEST_F(ResultPanels, PauseStopsTheGameAndContinueResumesItAtTheTouch) {
  Play(1);
  GStage* stage = Mgr()->m_pCurStage;
  Press(Widget(ui->m_pGroupTopRight, "PauseButton"));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->m_pPauseGroup->isVisible());
  EXPECT_TRUE(panel->m_pPauseGroup->isTouchEnabled());
  EXPECT_FALSE(panel->m_pFailGroup->isVisible());
  EXPECT_TRUE(Game()->isPaused());
  EXPECT_EQ(Game()->getGameState(), GAME_STATE_IDLE);
  // Taken after the pause: three frames must leave it unchanged, which shows that the stage itself
  // stands still and not just the display.
  const auto updates = stage->m_llUpdateCount;
  game.Frames(3);
  EXPECT_EQ(stage->m_llUpdateCount, updates);

  // Continue acts as the finger comes down, without the press sound.
  const int sounds = Sounds("menu_press.mp3");
  const engine::Vec2 at = Middle(Widget(panel->m_pPauseGroup, "ContinueButton"));
  // Down and up are sent apart, unlike in Press, so that the state between them can be checked.
  game.TouchDown(0, at);
  EXPECT_FALSE(Game()->isPaused());
  EXPECT_EQ(Game()->getGameState(), GAME_STATE_RUNNING);
  ExpectHidden();
  game.TouchUp(0, at);
  EXPECT_EQ(Sounds("menu_press.mp3"), sounds);
  game.Frames(2);
  // Exactly two more: neither the three paused frames nor the touches themselves moved the stage
  // on.
  EXPECT_EQ(stage->m_llUpdateCount, updates + 2);
}

TEST_F(ResultPanels, TheOpenPanelKeepsTouchesFromTheBattleButtons) {
  Play(1);
  // A known number of bullets makes a shot visible: one attack getting through the panel would
  // leave 4.
  SetInt("StageBulletsCurStage", 5);
  panel->ShowPauseUI();
  game.Frame();
  const char* buttons[] = {"leftButton", "rightButton", "upButton", "attackButton"};
  for (const char* name : buttons) {
    // Each button is pressed and let go before the next, so no finger is left down to affect the
    // following check.
    game.TouchDown(0, Middle(Widget(ui->m_pGroupBotton, name)));
    EXPECT_FALSE(ui->m_bLeftHeld) << name;
    EXPECT_FALSE(ui->m_bRightHeld) << name;
    game.TouchUp(0, Middle(Widget(ui->m_pGroupBotton, name)));
  }
  EXPECT_EQ(Int("StageBulletsCurStage"), 5);
  // Pausing again from under the panel does nothing either: the panel stays as it is.
  Press(Widget(ui->m_pGroupTopRight, "PauseButton"));
  EXPECT_TRUE(panel->m_pPauseGroup->isVisible());

  // Once the panel is gone the buttons work again.
  panel->hide();
  game.Frame();
  game.TouchDown(0, Middle(Widget(ui->m_pGroupBotton, "leftButton")));
  EXPECT_TRUE(ui->m_bLeftHeld);
  game.TouchUp(0, Middle(Widget(ui->m_pGroupBotton, "leftButton")));
  // The same press that did nothing under the panel now spends one bullet, 5 to 4.
  game.Tap(Middle(Widget(ui->m_pGroupBotton, "attackButton")));
  EXPECT_EQ(Int("StageBulletsCurStage"), 4);
}

TEST_F(ResultPanels, BackLeavesForTheMenuAndTheGameStaysPaused) {
  // The pause panel's close button does not resume the game; it leaves for the menu just like the
  // exit button. The second pass starts from the menu with the game still paused by the first.
  for (const char* name : {"ExitToMainButton", "closeButton"}) {
    SCOPED_TRACE(name);
    Play(1);
    // Made anew in each pass, so the expected count is 1 both times.
    EventCounter back(QZ_BATTLE_MENU_BACK);
    Press(Widget(ui->m_pGroupTopRight, "PauseButton"));
    game.Frame();
    const int sounds = Sounds("menu_press.mp3");
    Press(Widget(panel->m_pPauseGroup, name));
    EXPECT_EQ(Sounds("menu_press.mp3"), sounds + 1);
    ExpectHidden();
    EXPECT_TRUE(Game()->isPaused());
    // The panel is gone at the press itself, while the state and the event are checked after a
    // frame has run.
    game.Frame();
    EXPECT_EQ(testsupport::GameHarness::CurrentStateId(), EGS_Main);
    EXPECT_EQ(back.count, 1);
    EXPECT_TRUE(Game()->isPaused());
  }
}

TEST_F(ResultPanels, TheScoreTextShowsTheTotalBeforeTheStagesPoints) {
  // The translation is looked up under the label's own widget name.
  gm::International::ms_TransMap[S("lastScoreLabelBMFont")] = S("Score %d  Lives %d");
  SetInt("StageSteps", 40);
  Play(1);
  // Set after Play, because starting a stage puts its own points back to 0.
  SetInt("StageStepsCurStage", 7);
  const int wins = Sounds("sdk_win_01.wav");
  ASSERT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_SUCCESS), 1);
  // The text is made before the 7 points are added: it shows 40, while the stored total is already
  // 47.
  EXPECT_EQ(ScoreText(panel->m_pSuccessGroup), "Score 40  Lives 2");
  EXPECT_EQ(Int("StageSteps"), 47);
  EXPECT_EQ(Sounds("sdk_win_01.wav"), wins + 1);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->m_pLayoutGroup, panel->m_pSuccessGroup);
  EXPECT_TRUE(panel->m_pSuccessGroup->isVisible());
  EXPECT_TRUE(panel->m_pSuccessGroup->isTouchEnabled());
  EXPECT_FALSE(panel->m_pFailGroup->isVisible());
  EXPECT_TRUE(Game()->isPaused());
}

TEST_F(ResultPanels, TheFailurePanelWithAnyTranslation) {
  struct Case {
    const char* translation;  // null: no entry, the key stands for itself
    const char* shown;
  };
  // In the third row the first "%d" takes the total 47, "%%" becomes a single "%", the second "%d"
  // takes the 2 lives, and the third stays as written.
  const Case cases[] = {
      {"Score %d  Lives %d", "Score 47  Lives 2"},
      {nullptr, "lastScoreLabelBMFont"},
      // A translation is text: only "%d" takes a number, and never more than two.
      {"%s%n%x %d%% %d %d", "%s%n%x 47% 2 %d"},
      {"Lives %d", "Lives 47"},
  };
  // Set once for all cases. That works only because a failure adds nothing: otherwise the 3 points
  // would make it 50 and the next text would differ.
  SetInt("StageSteps", 47);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Cleared each time, or the case without an entry would find the translation of the case
    // before.
    gm::International::ms_TransMap.clear();
    if (c.translation) gm::International::ms_TransMap[S("lastScoreLabelBMFont")] = S(c.translation);
    Play(2);
    SetInt("StageStepsCurStage", 3);
    ASSERT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_FAILED), 1);
    EXPECT_EQ(ScoreText(panel->m_pFailGroup), c.shown);
    EXPECT_TRUE(panel->m_pFailGroup->isVisible());
    EXPECT_FALSE(panel->m_pSuccessGroup->isVisible());
    EXPECT_EQ(Int("StageSteps"), 47);  // a failure adds nothing
  }
}

TEST_F(ResultPanels, RetryStartsTheSameStageAgain) {
  Play(2);
  ASSERT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_FAILED), 1);
  game.Frame();
  // Finishing pauses the game, so these updates come from Play. A count above 0 is needed for the
  // 0 after the retry to prove anything.
  ASSERT_GT(Mgr()->m_pCurStage->m_llUpdateCount, 0);
  Press(Widget(panel->m_pFailGroup, "retryButton"));
  ExpectHidden();
  EXPECT_EQ(Mgr()->m_nCurStageId, 2);
  ASSERT_NE(Mgr()->m_pCurStage, nullptr);
  EXPECT_EQ(Mgr()->m_pCurStage->m_llUpdateCount, 0);  // a new stage object
  // The load starts over with its full number of frames, even though the same stage was loaded a
  // moment ago.
  EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, GStageMgr::kLoadFrames);
  EXPECT_FALSE(Game()->isPaused());
  game.Frames(GStageMgr::kLoadFrames);
  EXPECT_TRUE(Mgr()->isStageLoadSuccess());

  // The same from the pause panel.
  game.Frame();
  Press(Widget(ui->m_pGroupTopRight, "PauseButton"));
  game.Frame();
  Press(Widget(panel->m_pPauseGroup, "retryButton"));
  ExpectHidden();
  EXPECT_EQ(Mgr()->m_nCurStageId, 2);
  EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, GStageMgr::kLoadFrames);
}

TEST_F(ResultPanels, NextGoesOnAndTheLastStageGoesBackToTheMenu) {
  // The last stage of our pack: the highest id with a record.
  int last = 1;
  while (Mgr()->getStageData(last + 1)) ++last;
  // At least two stages are needed, since the test begins on the one before the last.
  ASSERT_GT(last, 1);
  Play(last - 1);
  ASSERT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_SUCCESS), 1);
  game.Frame();
  Press(Widget(panel->m_pSuccessGroup, "nextButton"));
  ExpectHidden();
  EXPECT_EQ(Mgr()->m_nCurStageId, last);
  game.Frames(GStageMgr::kLoadFrames + 1);
  ASSERT_TRUE(Mgr()->isStageLoadSuccess());

  // Created after the first press on next, so only the press on the last stage is counted.
  EventCounter back(QZ_BATTLE_MENU_BACK);
  ASSERT_EQ(Mgr()->finishStage(GAME_STAGE_FINISH_SUCCESS), 1);
  game.Frame();
  Press(Widget(panel->m_pSuccessGroup, "nextButton"));
  ExpectHidden();
  game.Frame();
  EXPECT_EQ(testsupport::GameHarness::CurrentStateId(), EGS_Main);
  EXPECT_EQ(back.count, 1);
}

TEST_F(ResultPanels, OnlyTheLiveLayerClearsThePointer) {
  BattleStageResultLayer* newer = BattleStageResultLayer::create();
  ASSERT_NE(newer, nullptr);
  // Our own reference has to be taken before the pool is emptied, or the new layer would go with
  // it.
  newer->retain();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(BattleStageResultLayer::sme, newer);
  // The extra reference carries the old layer through removeChild, so it is let go at the release
  // below. The fixture's panel must not be used after that.
  panel->retain();
  panel->getParent()->removeChild(panel, true);
  panel->release();
  EXPECT_EQ(BattleStageResultLayer::sme, newer);
  newer->release();
  // The layer that owns the pointer does clear it, so no stale address stays behind.
  EXPECT_EQ(BattleStageResultLayer::sme, nullptr);
}

// A pack without our layouts: the panels are empty, and a result still pauses the game.
TEST(ResultPanelsWithoutLayouts, AResultStillShowsTheLayerAndPauses) {
  testsupport::GameHarness game(stagetest::StagePack());
  ASSERT_TRUE(game.BootToMain());
  ASSERT_NE(game.MakeBattleScene(), nullptr);
  BattleStageResultLayer* panel = BattleStageResultLayer::sme;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_pPanel, nullptr);
  // The group object exists even without a layout, only empty, so code that shows or hides it
  // needs no null check.
  EXPECT_EQ(panel->m_pPauseGroup->getChildrenCount(), 0u);
  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(1), 1);
  // No frame runs between starting and finishing, so a result is accepted without waiting for the
  // load.
  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->finishStage(GAME_STAGE_FINISH_FAILED), 1);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(TSingleton<G>::Instance()->isPaused());
  panel->ShowPauseUI();
  EXPECT_TRUE(panel->isVisible());

  // Each panel's missing animation is said once.
  game.log().Clear();
  BattleStageResultLayer* another = BattleStageResultLayer::create();
  ASSERT_NE(another, nullptr);
  // One for each of the three panels.
  EXPECT_EQ(game.log().Count("Action null..."), 3);
  for (const char* file :
       {"NormalStagePauseLayer", "NormalStageResultFailLayer", "NormalStageResultSuccessLayer"}) {
    EXPECT_EQ(game.log().Count(std::string("Layout data/Export/") + file +
                               ".json not loaded: cannot read the file"),
              1)
        << file;
  }
  // Frees the extra layer while the harness still exists.
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
