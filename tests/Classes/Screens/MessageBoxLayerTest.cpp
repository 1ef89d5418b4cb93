// The message box over the booted game's main menu, with the game's own layouts and injected
// touches: the two boxes and their texts, the pause that only HideUI() or a handler ends, the close
// button that cancels once per touch, the rating prompt, and a second box that an old one's
// destruction must not forget.

#include <gtest/gtest.h>

#include <string>

#include "Classes/App/G.h"
#include "Classes/App/GScene.h"
#include "Classes/Screens/MainLayer.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "core/gmInternational.h"
#include "core/gmSetting.h"
#include "core/gmSingleton.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

// Boots the real game for each test and drives the message box that the boot left in its static
// pointer, through the show calls, injected taps or direct callback calls. Results are read from
// the box's groups, from the pause flag and state of the shared G object, from the recorded audio
// calls and from an Opener standing in for the code that asked the question. A test shows a box
// first and installs handlers or looks up widgets afterwards, since the lookups go to the group
// shown last. Counts in the Opener and the audio record add up over a test.
typedef gm::TStringBase<char> S;
using engine::ui::TouchEventType;
using testsupport::GameHarness;

const char* const kPress = "menu_press.mp3";
// Logged when the rating page cannot open for want of the Java side; counting it shows that the
// attempt was made.
const char* const kRatingPageTried = "can not found jni method Main::Login GotoGooglePlayPage";

// The opener of a box: counts what the box calls back, and resumes the game when asked to.
class Opener : public engine::Ref {
 public:
  void OnOk(engine::Ref* sender, TouchEventType type) { Note(&ok, sender, type); }
  void OnCancel(engine::Ref* sender, TouchEventType type) { Note(&cancel, sender, type); }
  void OnCheck(engine::Ref* sender, TouchEventType type) { Note(&check, sender, type); }

  int ok = 0, cancel = 0, check = 0;
  engine::Ref* sender = nullptr;
  TouchEventType type = TouchEventType::kBegan;
  // Off by default, so a pause that ends while this is false was ended by the box and not by its
  // opener.
  bool resumes = false;

 private:
  // Counts accumulate, while sender and type keep the last call only.
  void Note(int* count, engine::Ref* from, TouchEventType phase) {
    ++*count;
    sender = from;
    type = phase;
    if (resumes) TSingleton<G>::Instance()->on_game_resume();
  }
};

G* Game() {
  return TSingleton<G>::Instance();
}

class MessageBoxes : public ::testing::Test {
 protected:
  // The last check matters to the whole suite: the game starts unpaused, so a pause seen later
  // comes from the box.
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_TRUE(game.SettleScenes());
    box = MessageBoxLayer::sme;
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(Game()->isPaused());
  }

  // An empty check text leaves the check box and its label hidden.
  void ShowOkCancel(const char* check = "") {
    box->ShowMessageBoxOkCancel(0, S("Quit the stage?"), S("Stage 3"), S("Yes"), S("No"), S(check));
  }
  void ShowOk(const char* check = "") {
    box->ShowMessageBoxOk(0, S("Saved."), S("Done"), S("Fine"), S(check));
  }
  // The handlers as an opener sets them: after releaseResoures() and the show call.
  void Listen() {
    // Later show calls keep these handlers, so a test listens once for several boxes.
    box->m_OkHandler.Set(&opener, &Opener::OnOk);
    box->m_CancelHandler.Set(&opener, &Opener::OnCancel);
    box->m_CheckHandler.Set(&opener, &Opener::OnCheck);
  }
  // Both groups use the same widget names, so a lookup must go through the group shown last to
  // reach the right button.
  engine::ui::LayoutGroup* Shown() const { return box->m_pLayoutGroup; }
  engine::ui::Widget* W(const char* name) const { return Shown()->getWidgetByName(name); }
  // The cast is unchecked: the name must be that of a bitmap font label in the shown group.
  std::string Text(const char* name) const {
    return static_cast<engine::ui::LabelBMFontWidget*>(W(name))->getStringValue();
  }
  // A frame first, as the player sees the box before touching it (touches go to what was drawn).
  void Tap(const char* name) {
    ASSERT_NE(W(name), nullptr) << name;
    game.Frame();
    game.TapCentreOf(W(name));
  }
  // A total since the boot, matched by file name within each call. Tests compare it with a count
  // taken just before the tap.
  int Presses() const {
    int n = 0;
    for (const std::string& call : game.audio()->calls()) n += call.find(kPress) != std::string::npos;
    return n;
  }
  // The flag and the state must agree; a game that is flagged as paused but still in the running
  // state fails here.
  static bool Paused() { return Game()->isPaused() && Game()->getGameState() == GAME_STATE_IDLE; }
  // The fallback of -99 is neither 0 nor 1, so a missing key cannot pass for a flag that is stored
  // as 0.
  static int Int(const char* key) { return GameHarness::WorldSetting().GetValueInt(S(key), -99); }

  GameHarness game;  // the game's own assets
  MessageBoxLayer* box = nullptr;
  Opener opener;
};

TEST_F(MessageBoxes, AreBuiltHiddenFromBothLayouts) {
  EXPECT_EQ(game.log().Count("MessageBoxLayer create"), 1);
  EXPECT_FALSE(box->isVisible());
  for (engine::ui::LayoutGroup* group : {box->m_pOkCancelGroup, box->m_pOkGroup}) {
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getParent(), box);
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(group->isTouchEnabled());
  }
  // Each group has its own "Panel"; the member points to the one in the OK group.
  EXPECT_EQ(box->m_pPanel, box->m_pOkGroup->getWidgetByName("Panel"));
  // The launcher's 960 x 640 view shows 1080 x 720 of the design.
  EXPECT_EQ(box->m_VisibleSize.width, 1080);
  // The height stays at 720 and the width follows the frame's shape: 720 x 960 / 640 = 1080.
  EXPECT_EQ(box->m_VisibleSize.height, 720);
}

TEST_F(MessageBoxes, AnOkBoxShowsItsTextsAndPausesTheGame) {
  // The second pass shows the box over the one still open, so the check box has to come back after
  // the first pass hid it.
  for (const char* check : {"", "Do not ask again"}) {
    ShowOk(check);
    ASSERT_EQ(Shown(), box->m_pOkGroup);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(Shown()->isVisible());
    EXPECT_TRUE(Shown()->isTouchEnabled());
    EXPECT_FALSE(box->m_pOkCancelGroup->isVisible());
    EXPECT_EQ(Text("titleLabelBMFont"), "Done");
    EXPECT_EQ(Text("messageLabelBMFont"), "Saved.");
    EXPECT_EQ(Text("confirmLabelBMFont"), "Fine");
    // The OK call takes no cancel text, so this label is filled from the string table.
    EXPECT_EQ(Text("cancelLabelBMFont"), gm::International::Get(S("Cancel")).c_str());
    const bool withCheck = *check != 0;
    EXPECT_EQ(W("checkCheckBox")->isVisible(), withCheck) << check;
    EXPECT_EQ(W("checkLabel")->isVisible(), withCheck) << check;
    if (withCheck) {
      EXPECT_EQ(Text("checkLabel"), check);
    }
    EXPECT_TRUE(Paused());
    EXPECT_EQ(box->m_AutoHide.m_iPeriod, MessageBoxLayer::kAutoHideFrames);
    // No frame runs between the show and this check, so the countdown still holds its full period,
    // also when the box is shown again.
    EXPECT_EQ(box->m_AutoHide.m_iRemaining, MessageBoxLayer::kAutoHideFrames);
  }
}

TEST_F(MessageBoxes, ShowingOneBoxClosesTheOther) {
  ShowOkCancel("Remember");
  ASSERT_EQ(Shown(), box->m_pOkCancelGroup);
  EXPECT_EQ(Text("cancelLabelBMFont"), "No");
  EXPECT_EQ(Text("checkLabel"), "Remember");
  ShowOk();
  EXPECT_FALSE(box->m_pOkCancelGroup->isVisible());
  // Invisible is not enough: the group that gives way must stop taking touches too.
  EXPECT_FALSE(box->m_pOkCancelGroup->isTouchEnabled());
  EXPECT_TRUE(box->m_pOkGroup->isVisible());
  ShowOkCancel();
  EXPECT_FALSE(box->m_pOkGroup->isVisible());
  EXPECT_TRUE(box->m_pOkCancelGroup->isVisible());
  // Closing one box to show the other must not resume the game on the way.
  EXPECT_TRUE(Paused());
}

TEST_F(MessageBoxes, ConfirmWithoutAHandlerClosesTheBoxAndLeavesTheGamePaused) {
  ShowOk();
  const int presses = Presses();
  Tap("confirm_Button");
  EXPECT_EQ(Presses(), presses + 1);
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(box->m_pOkGroup->isVisible());
  EXPECT_TRUE(Paused());
}

TEST_F(MessageBoxes, ConfirmAndCancelCallTheirHandlersOnceAndResumeNothing) {
  ShowOkCancel();
  box->releaseResoures();
  Listen();
  Tap("confirm_Button");
  EXPECT_EQ(opener.ok, 1);
  EXPECT_EQ(opener.cancel, 0);
  // The handler is given the box as its sender, not the button that was tapped.
  EXPECT_EQ(opener.sender, box);
  EXPECT_EQ(opener.type, TouchEventType::kEnded);
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(Paused());

  // No second Listen(): the handlers set for the first box must still be there.
  ShowOkCancel();
  Tap("cancelButton");
  EXPECT_EQ(opener.cancel, 1);
  EXPECT_EQ(opener.ok, 1);
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(Paused());

  // A handler that ends the pause does it itself.
  opener.resumes = true;
  ShowOkCancel();
  Tap("confirm_Button");
  EXPECT_EQ(opener.ok, 2);
  EXPECT_FALSE(Game()->isPaused());
  EXPECT_EQ(Game()->getGameState(), GAME_STATE_RUNNING);

  // Emptied handlers, or one without a target, are not called.
  box->releaseResoures();
  // Only the callback is filled in. The target stays empty after the release, so the tap must
  // leave the count at 2.
  box->m_OkHandler.m_pCallback = static_cast<MessageBoxLayer::Callback>(&Opener::OnOk);
  ShowOkCancel();
  Tap("confirm_Button");
  EXPECT_EQ(opener.ok, 2);
}

TEST_F(MessageBoxes, HideUIResumesTheGameAndHideDoesNot) {
  ShowOk();
  box->hide();
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(Paused());
  ShowOkCancel();
  // Two shows came before this and one HideUI() ends the pause, so pauses are not counted.
  box->HideUI();
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(box->m_pOkCancelGroup->isTouchEnabled());
  EXPECT_FALSE(Game()->isPaused());
  EXPECT_EQ(Game()->getGameState(), GAME_STATE_RUNNING);
}

TEST_F(MessageBoxes, TheCheckBoxKeepsTheBoxOpen) {
  ShowOk("Do not ask again");
  Listen();
  const int presses = Presses();
  Tap("checkCheckBox");
  EXPECT_EQ(Presses(), presses + 1);
  EXPECT_EQ(opener.check, 1);
  EXPECT_EQ(opener.ok + opener.cancel, 0);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(Paused());
}

TEST_F(MessageBoxes, TheBackgroundTakesTapsAndDoesNothing) {
  ShowOk();
  Listen();
  // Off the box's panel, over the menu's settings button.
  engine::ui::Widget* settings = MainLayer::sme->m_pLayoutGroup->getWidgetByName("settingButtons");
  ASSERT_NE(settings, nullptr);
  const int presses = Presses();
  game.Frame();
  game.TapCentreOf(settings);
  EXPECT_EQ(Presses(), presses);
  // A tap that fell through to the menu would have opened the settings row and shown this button.
  EXPECT_FALSE(MainLayer::sme->m_pMusicButton->isVisible());
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(opener.ok + opener.cancel + opener.check, 0);
}

TEST_F(MessageBoxes, OneTouchOnTheCloseButtonCancelsOnceAtItsStart) {
  ShowOkCancel();
  Listen();
  const int presses = Presses();
  // Taken while the box is open, because the rest of the touch is sent to the same place after the
  // box has closed.
  const engine::Vec2 at = GameHarness::CentreOf(W("closeButton"));
  game.Frame();
  game.TouchDown(0, at);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(opener.cancel, 1);
  // The handler is told kEnded although the finger has only just gone down.
  EXPECT_EQ(opener.type, TouchEventType::kEnded);
  game.TouchMove(0, at + engine::Vec2(2, 0));
  game.TouchUp(0, at + engine::Vec2(2, 0));
  EXPECT_EQ(opener.cancel, 1);
  // Unlike confirm, the close button makes no press sound.
  EXPECT_EQ(Presses(), presses);
  EXPECT_TRUE(Paused());

  // Whatever phases reach it, one touch is one cancel.
  ShowOkCancel();
  engine::ui::Widget* close = W("closeButton");
  // Calling the callback directly skips the touch dispatch, so all four phases arrive. The count
  // may go only from 1 to 2.
  for (TouchEventType phase :
       {TouchEventType::kBegan, TouchEventType::kMoved, TouchEventType::kEnded, TouchEventType::kCanceled})
    box->menuBackCallback(close, phase);
  EXPECT_EQ(opener.cancel, 2);
  EXPECT_EQ(opener.ok, 0);
}

TEST_F(MessageBoxes, TheRatingPromptOpensTheRatingPageOnceAndResumes) {
  engine::log::Capture cap;
  box->showIOSPingFenMessage();
  ASSERT_TRUE(box->isVisible());
  ASSERT_EQ(Shown(), box->m_pOkCancelGroup);
  EXPECT_EQ(Text("messageLabelBMFont"), gm::International::Get(S("GoPingFenPlease")).c_str());
  EXPECT_EQ(Text("titleLabelBMFont"), "");
  EXPECT_EQ(Text("confirmLabelBMFont"), gm::International::Get(S("Ok")).c_str());
  EXPECT_EQ(Text("cancelLabelBMFont"), gm::International::Get(S("Cancel")).c_str());
  EXPECT_FALSE(W("checkCheckBox")->isVisible());
  EXPECT_TRUE(Paused());

  Tap("confirm_Button");
  EXPECT_EQ(cap.Count(kRatingPageTried), 1);
  EXPECT_EQ(Int("GoPingFenDone"), 1);
  // Reads the file on disk, since the value above could be right in memory without having been
  // saved.
  EXPECT_NE(
      testsupport::ReadFile(game.writableFile("pack0/config.xml")).find("<GoPingFenDone>1</GoPingFenDone>"),
      std::string::npos);
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(Game()->isPaused());
  EXPECT_EQ(Game()->getGameState(), GAME_STATE_RUNNING);

  // Asked once: nothing shows and nothing pauses.
  box->showIOSPingFenMessage();
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(Game()->isPaused());
}

TEST_F(MessageBoxes, CancellingTheRatingPromptLeavesTheGamePaused) {
  // Handlers of an earlier box are dropped by the prompt.
  Listen();
  box->showIOSPingFenMessage();
  Tap("cancelButton");
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(Paused());
  EXPECT_EQ(opener.cancel, 0);
  // Only confirming sets the flag. It stays 0 here, and it is the 1 that keeps the prompt from
  // showing again.
  EXPECT_EQ(Int("GoPingFenDone"), 0);
  // Its own cancel handler, which it does not install, would resume.
  box->menuMessageBoxIOSPingFenCancelCallback(box);
  EXPECT_FALSE(Game()->isPaused());
}

TEST_F(MessageBoxes, AnOldBoxGoingLaterLeavesTheNewOneReachable) {
  MessageBoxLayer* second = GScene::MakeLayer<MessageBoxLayer>();
  ASSERT_NE(second, nullptr);
  // The second box has no parent, so without this reference the first clearing of the pool would
  // destroy it along with the old box.
  second->retain();
  ASSERT_EQ(MessageBoxLayer::sme, second);
  box->getParent()->removeChild(box, true);
  engine::AutoreleasePool::getInstance()->clear();
  // The old box's destructor may clear the pointer only while it still points to itself.
  EXPECT_EQ(MessageBoxLayer::sme, second);
  second->release();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(MessageBoxLayer::sme, nullptr);
  // The fixture's pointer would otherwise refer to the box destroyed above.
  box = nullptr;
}

class MessageBoxWithoutLayouts : public ::testing::Test {
 protected:
  GameHarness game{GameHarness::ScratchPackage()};
};

TEST_F(MessageBoxWithoutLayouts, ShowsAnEmptyLayerAndStillPauses) {
  engine::log::Capture cap;
  ASSERT_TRUE(game.BootToMain());
  MessageBoxLayer* box = MessageBoxLayer::sme;
  ASSERT_NE(box, nullptr);
  box->ShowMessageBoxOk(0, S("m"), S("t"), S("c"), S("check"));
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(Game()->isPaused());
  // The capture began before the boot, so other layers may have logged the same line; hence at
  // least one, not exactly one.
  EXPECT_GE(cap.Count("Action null..."), 1);
  // With no layout there is no button to tap, so the pause has to be ended by this call.
  box->HideUI();
  EXPECT_FALSE(Game()->isPaused());
}

}  // namespace
