// The game singleton's logic frame in the headless game: the order of its steps, the fixed step
// every engine gets, the joystick and touch-layer refresh after a state change, and when the
// dialog steps outside a running game.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/App/G.h"
#include "Classes/App/GScene.h"
#include "Classes/App/HelloAdmob.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Screens/GTouchManager.h"
#include "Classes/Screens/HRocker.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/Stage/MyStageArrivalTerminal.h"
#include "Classes/World/CWizard.h"
#include "support/GameHarness.h"

namespace {

// Any key; the script commands let it go at the end of the frame.
const int kPressedKey = 7;

struct CountingTouchLayer : GTouchManager {
  int resumes = 0;
  void resume() override { ++resumes; }
};

// What the frame had done by the time the stage manager ran the stage.
struct StageStep {
  float dt;
  int adRemaining;
  int keyDown;
  int touchResumes;
};

struct ProbeStage : MyStageArrivalTerminal {
  explicit ProbeStage(const CountingTouchLayer* touch) : MyStageArrivalTerminal(1), touch(touch) {}
  void update(float dt) override {
    steps.push_back({dt, HelloAdmob::m_frameChangeAdCD.m_iRemaining,
                     TSingleton<CWizard>::Instance()->getKeyDown(), touch->resumes});
  }
  const CountingTouchLayer* touch;
  std::vector<StageStep> steps;
};

class GameSingletonFrame : public ::testing::Test {
 protected:
  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};

  static G* Game() { return TSingleton<G>::Instance(); }
  static CWizard* Wizard() { return TSingleton<CWizard>::Instance(); }
  static CNPCDialog* Dialog() { return TSingleton<CDialogManager>::Instance()->getDialog(); }
};

TEST_F(GameSingletonFrame, ARunningFrameStepsInOrderWithTheFixedStep) {
  ASSERT_TRUE(game.BootToMain());
  ASSERT_NE(game.MakeBattleScene(), nullptr);
  // The game never sets the touch layer's pointer nor makes a joystick; here both exist.
  auto* touch = GScene::MakeLayer<CountingTouchLayer>();
  touch->retain();
  GTouchManager::sme = touch;
  HRocker* rocker = GScene::MakeLayer<HRocker>();
  rocker->retain();
  rocker->stopRocker();
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  auto* stage = new ProbeStage(touch);  // the manager deletes it
  stages->m_pCurStage = stage;
  stages->m_frameLoad.stop();

  Game()->on_game_start();
  for (size_t frame = 0; frame < 3; ++frame) {
    HelloAdmob::m_frameChangeAdCD.start();
    const int adBefore = HelloAdmob::m_frameChangeAdCD.m_iRemaining;
    Wizard()->setKeyDown(kPressedKey);
    if (frame == 1) rocker->stopRocker();
    // The world hands the singleton 30; the stage still gets the fixed 33 ms.
    game.Frame();
    ASSERT_EQ(stage->steps.size(), frame + 1);
    const StageStep& step = stage->steps.back();
    EXPECT_FLOAT_EQ(step.dt, G::kLogicStep) << frame;
    // The advertising countdown went before the stage manager, the touch layer's refresh and the
    // script commands after it.
    EXPECT_EQ(step.adRemaining, adBefore - 1) << frame;
    EXPECT_EQ(step.touchResumes, frame == 0 ? 0 : 1) << frame;
    EXPECT_EQ(step.keyDown, kPressedKey) << frame;
    EXPECT_EQ(Wizard()->getKeyDown(), CWizard::kNoKey) << frame;
    // Only the first frame after the change restarted the joystick, without swallowing touches.
    EXPECT_EQ(rocker->IsStarted(), frame != 1) << frame;
    if (frame == 0) {
      EXPECT_FALSE(rocker->isSwallowsTouches());
    }
    if (frame == 1) rocker->startRocker(true);
  }
  EXPECT_EQ(touch->resumes, 1);
  EXPECT_TRUE(rocker->isSwallowsTouches());

  // The next change refreshes both again.
  Game()->SetGameState(GAME_STATE_RUNNING);
  game.Frame();
  EXPECT_EQ(touch->resumes, 2);
  EXPECT_FALSE(rocker->isSwallowsTouches());

  GTouchManager::sme = nullptr;
  touch->release();
  rocker->release();
}

TEST_F(GameSingletonFrame, OutsideARunningGameTheDialogStepsOnlyInDialogModeWithItsScreenShown) {
  ASSERT_TRUE(game.BootToMain());
  CNPCDialog* dialog = Dialog();
  // Entering the dialog mode starts the dialog's fade-in; the frame counter alone shows a step.
  auto enterDialogMode = [dialog] {
    Game()->SetGamePlayingMode(PLAYING_MODE_DIALOG);
    dialog->m_frameFadeIn.stop();
  };

  // The dialog screen comes with the battle scene: before it, nothing steps the dialog.
  ASSERT_EQ(NPCDialogLayer::sme, nullptr);
  enterDialogMode();
  int before = dialog->m_nFrameCount;
  game.Frame();
  EXPECT_EQ(dialog->m_nFrameCount, before);

  ASSERT_NE(game.MakeBattleScene(), nullptr);
  ASSERT_NE(NPCDialogLayer::sme, nullptr);
  struct Case {
    emGameState state;
    emGamePlayingMode mode;
    bool shown;
    bool steps;
  } cases[] = {
      {GAME_STATE_INIT, PLAYING_MODE_DIALOG, true, true},
      {GAME_STATE_IDLE, PLAYING_MODE_DIALOG, true, true},
      {GAME_STATE_INIT, PLAYING_MODE_DIALOG, false, false},
      {GAME_STATE_IDLE, PLAYING_MODE_DIALOG, false, false},
      {GAME_STATE_IDLE, PLAYING_MODE_NORMAL, true, false},
      {GAME_STATE_NEW, PLAYING_MODE_DIALOG, true, false},
  };
  for (const Case& c : cases) {
    Game()->SetGameState(c.state);
    if (c.mode == PLAYING_MODE_DIALOG)
      enterDialogMode();
    else
      Game()->SetGamePlayingMode(c.mode);
    NPCDialogLayer::sme->setVisible(c.shown);
    before = dialog->m_nFrameCount;
    game.Frame();
    EXPECT_EQ(dialog->m_nFrameCount - before, c.steps ? 1 : 0)
        << "state " << c.state << " mode " << c.mode << " shown " << c.shown;
  }
}

}  // namespace
