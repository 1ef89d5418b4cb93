// The story dialogs: reading a row and cutting its script, then our own pack's dialog played from a
// spawn line tap by tap, each answer down its own branch, finished into the progress and back to
// normal play; a dialog cleared while its question waits does not hold the next one.

#include <gtest/gtest.h>

#include <string>

#include "Classes/App/G.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/ui/gmMenuItemTextBtn.h"
#include "core/gmGameWorld.h"
#include "core/gmSingleton.h"
#include "engine/menus/MenuItemImage.h"
#include "engine/text/LabelBMFont.h"
#include "support/GameHarness.h"

namespace {

// Checks the story dialogs from the bottom up: script text cut into nodes by CDialogLine, rows
// picked from a file by LoadDialog, countdowns stepped by hand, and a whole dialog played with
// taps in a battle scene. The tests share one dialog object held by a singleton, so the fixtures
// reset it with FreshEngine before they play. The frame counts in the steps build on each other: a
// fade-in of 5 frames comes before the first line, and a tap counts once a cooldown of 15 frames
// has run out.
typedef gm::TStringBase<char> String;

CNPCDialog* Dialog() {
  return TSingleton<CDialogManager>::Instance()->getDialog();
}

CProModule* Progress() {
  return TSingleton<CProModule>::Instance();
}

struct NodeText {
  const char* command;
  const char* name;
  const char* text;
};

void ExpectNodes(const CDialogLine& line, std::initializer_list<NodeText> nodes) {
  // A failed count leaves this helper before getNode is asked for a node that is not there; the
  // calling test still goes on.
  ASSERT_EQ(line.getCount(), static_cast<int>(nodes.size()));
  int i = 0;
  for (const NodeText& want : nodes) {
    const CDialogLine::ContextNode* node = line.getNode(i++);
    EXPECT_STREQ(node->m_strCommand.c_str(), want.command) << "node " << i - 1;
    EXPECT_STREQ(node->m_strName.c_str(), want.name) << "node " << i - 1;
    EXPECT_STREQ(node->m_strText.c_str(), want.text) << "node " << i - 1;
  }
}

CDialogLine Row(const char* value, const char* type = "") {
  return CDialogLine(1, 0, String(), String(type), String(), String(value), 0, 0);
}

// The harness leaves the engine's countdowns as the last test left them.
void FreshEngine() {
  CNPCDialog* dialog = Dialog();
  dialog->destroy();
  dialog->clear();
  for (vq::DFrame* frame : {&dialog->m_frameScroll, &dialog->m_frameTouch, &dialog->m_frameFadeIn,
                            &dialog->m_frameFadeOut, &dialog->m_frameDramaFlip})
    frame->stop();
  // A blank means no answer yet, so lines gated by an answer are passed over until a test picks
  // one.
  dialog->m_cSelectAnswer = ' ';
}

TEST(DialogScript, LinesFieldsAndLineBreaks) {
  // A hash separates nodes and a bar separates the command, name and text within a node.
  ExpectNodes(Row("npc|Guard|Halt#spc|Me|Hello"), {{"npc", "Guard", "Halt"}, {"spc", "Me", "Hello"}});
  ExpectNodes(Row("npc|A|x##spc|B|y"), {{"npc", "A", "x"}, {"spc", "B", "y"}});
  ExpectNodes(Row("#"), {});
  ExpectNodes(Row(""), {});
  // The script holds a backslash and the letter n as two characters; cutting turns the pair into
  // one real line break.
  ExpectNodes(Row("One\\nTwo"), {{"", "", "One\nTwo"}});
  ExpectNodes(Row("\\nA"), {{"", "", "\nA"}});
  // The script here is a, two backslashes, n, b. The second backslash pairs with the n, and the
  // first stays in the text.
  ExpectNodes(Row("a\\\\nb"), {{"", "", "a\\\nb"}});
  // A line that ends with its second bar has two fields: all of it is text.
  ExpectNodes(Row("spc|Me|"), {{"", "", "spc|Me|"}});
  ExpectNodes(Row("spc||words"), {{"spc", "", "words"}});
  ExpectNodes(Row("npc|A|said|dropped"), {{"npc", "A", "said"}});
  // The commands split their texts again: every node keeps its own pieces.
  ExpectNodes(Row("sys||kill,a:hide,b#addchild||addmodel,0,60,1,x,y,z,0,0,255"),
              {{"sys", "", "kill,a:hide,b"}, {"addchild", "", "addmodel,0,60,1,x,y,z,0,0,255"}});
}

TEST(DialogScript, TypeAndSpeaker) {
  // Types are matched exactly, case included: "Whisper" with a capital falls back to a plain
  // dialog line.
  EXPECT_EQ(Row("", "whisper").m_nType, CDialogLine::LINE_WHISPER);
  EXPECT_EQ(Row("", "drama").m_nType, CDialogLine::LINE_DRAMA);
  EXPECT_EQ(Row("", "Whisper").m_nType, CDialogLine::LINE_DIALOG);
  EXPECT_EQ(CDialogLine(1, 0, String(), String(), String("spc"), String(), 0, 0).m_nSpeaker,
            CDialogLine::SPEAKER_SPC);
  EXPECT_EQ(CDialogLine(1, 0, String(), String(), String("npc"), String(), 0, 0).m_nSpeaker,
            CDialogLine::SPEAKER_NPC);
  EXPECT_EQ(CDialogLine(1, 0, String(), String(), String("x"), String(), 0, 0).m_nSpeaker,
            CDialogLine::SPEAKER_NONE);
}

class DialogFile : public ::testing::Test {
 protected:
  void SetUp() override { FreshEngine(); }
  bool Load(const std::string& text, int id) {
    game.WritePackage("pack0/dialog/.xml", text);
    return Dialog()->LoadDialog(id, CNPCDialog::CONTEXT_MAP);
  }
  // Members are built before SetUp runs, so the harness is already up when FreshEngine touches the
  // singletons.
  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};
};

TEST_F(DialogFile, RowsByIdFirstMatchAndEveryLoadKept) {
  // The element names differ on purpose: rows are found by ID, whatever their tag. A byte order
  // mark, a comment and a row without an ID must not disturb the search, and of the two rows with
  // ID 3 the first one wins.
  const std::string file =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- c --><XML_STORY>"
      "<A ID=\"3\" Value=\"npc|X|first\" Value_En=\"npc|X|first en\" SkipAble=\"1\"/>"
      "<B ID=\"3\" Value=\"npc|X|second\"/><C Value=\"npc|X|no id\"/></XML_STORY>";
  ASSERT_TRUE(Load(file, 3));
  ASSERT_NE(Dialog()->m_pCurLine, nullptr);
  const bool english = gm::GameWorld::HasInstance() && gm::GameWorld::Instance()->IsLanguageEnglish();
  EXPECT_STREQ(Dialog()->m_pCurLine->getNode(0)->m_strText.c_str(), english ? "first en" : "first");
  EXPECT_EQ(Dialog()->m_pCurLine->m_nSkipAble, 1);
  EXPECT_TRUE(Dialog()->LoadDialog(3, CNPCDialog::CONTEXT_MAP));
  // Loading the same id again adds a second line instead of reusing the first, so two good loads
  // count two.
  EXPECT_EQ(Dialog()->getCount(), 2);
  EXPECT_FALSE(Dialog()->LoadDialog(4, CNPCDialog::CONTEXT_MAP));
  EXPECT_EQ(Dialog()->m_pCurLine, nullptr);
}

// Covers a tag left open, a wrong root element and an empty file. check_dialog must then leave the
// game in normal play, or the player would be stuck in a dialog with no line.
TEST_F(DialogFile, BrokenFilesLoadNothing) {
  for (const char* text :
       {"<XML_STORY><A ID=\"2\" Value=\"x\"></XML_STORY>", "<OTHER><A ID=\"2\"/></OTHER>", ""}) {
    game.WritePackage("pack0/dialog/.xml", text);
    // Cleared per round, so that front and back below are lines of this file and not of the one
    // before.
    game.log().Clear();
    CLineData line;
    line.A_nType = TYPE_DIALOG;
    line.Dialog.push_back(2);
    CSpriteEngineCenter::check_dialog(&line);
    EXPECT_EQ(Dialog()->m_pCurLine, nullptr) << text;
    EXPECT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_NORMAL) << text;
    // The reader's own line, at most one naming the file, and the caller's.
    std::vector<std::string> lines = game.log().Texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "try open file : pack0/dialog/.xml");
    EXPECT_EQ(lines.back(), "load dialog 2 error");
    EXPECT_LE(lines.size(), 3u) << text;
  }
}

// The engine's countdowns and branches on a scratch dialog file (a screen without pictures).
class DialogSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshEngine();
    // Both runs hold 50000 lines that pass without a tap, long enough that one nested call per
    // line would risk running out of stack.
    std::string longScript, longModelRun;
    for (int i = 0; i < 50000; ++i) longScript += "npc|A|@1x#";
    for (int i = 0; i < 50000; ++i) longModelRun += "addchild||runnextline#";
    game.WritePackage("pack0/dialog/.xml",
                      "<XML_STORY>"
                      "<R ID=\"3\" Value=\"npc|A|one#addchild||addmodel,0,60,1,x,y,z,0,0,255#npc|A|two\"/>"
                      "<R ID=\"4\" Value=\"sys||skipdialog#npc|A|still\"/>"
                      "<R ID=\"5\" SkipAble=\"1\" Value=\"sys||skipdialog#npc|A|gone\"/>"
                      "<R ID=\"6\" Type=\"drama\" Value=\"npc|A|@1no#npc|A|@#npc|A|yes\"/>"
                      "<R ID=\"7\" Value=\"" +
                          longScript +
                          "npc|A|end\"/>"
                          "<R ID=\"8\" Value=\"addchild||addmodel,0,999999,1\"/>"
                          "<R ID=\"9\" Value=\"selectbox|Q||\"/>"
                          "<R ID=\"10\" Type=\"whisper\" Value=\"selectbox|Q||\"/>"
                          "<R ID=\"11\" Value=\"" +
                          longModelRun +
                          "npc|A|end\"/>"
                          "</XML_STORY>");
    screen = NPCDialogLayer::create();
    ASSERT_NE(screen, nullptr);
  }
  // The scroll mode is set before the load, and the playing mode is switched by hand because these
  // tests go around check_dialog, which does it in the game.
  void Play(int id, int mode = 0) {
    Dialog()->setScroolData(mode, vq::Vector3());
    ASSERT_TRUE(Dialog()->LoadDialog(id, CNPCDialog::CONTEXT_MAP));
    TSingleton<G>::Instance()->SetGamePlayingMode(PLAYING_MODE_DIALOG);
  }
  void Step(int frames) {
    // Calls update directly instead of running game frames, so one step is exactly one tick of the
    // countdowns.
    for (int i = 0; i < frames; ++i) Dialog()->update();
  }
  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};
  NPCDialogLayer* screen = nullptr;
};

TEST_F(DialogSteps, ScrollPhaseThenFadeIn) {
  for (int mode : {0, 1}) {
    FreshEngine();
    Play(6, mode);
    // Mode 1 needs 20 frames more than mode 0 before the first line. Stopping one frame short, at
    // 24 or 4, pins the exact frame on which the index leaves -1.
    const int frames = mode == 1 ? 25 : 5;
    Step(frames - 1);
    EXPECT_EQ(Dialog()->m_nContextIndex, -1) << mode;
    Step(1);
    // Before any answer both gated lines are passed over, "@" alone too; drama plays as dialog.
    EXPECT_EQ(Dialog()->m_nContextIndex, 2) << mode;
  }
}

TEST_F(DialogSteps, ModelLineAdvancesByItself) {
  Play(3);
  Step(5 + 15);
  screen->menuBackgroundCallback(nullptr);
  ASSERT_EQ(Dialog()->m_nContextIndex, 1);
  EXPECT_EQ(Dialog()->m_frameDramaFlip.m_iRemaining, 60);
  Step(59);
  screen->menuBackgroundCallback(nullptr);
  EXPECT_EQ(Dialog()->m_nContextIndex, 1) << "taps wait for the countdown";
  Step(1);
  EXPECT_EQ(Dialog()->m_nContextIndex, 2);

  FreshEngine();
  Play(8);
  Step(5);
  // Row 8 asks for 999999 frames; the period is capped, so a bad script cannot hold the dialog
  // that long.
  EXPECT_EQ(Dialog()->m_frameDramaFlip.m_iPeriod, CNPCDialog::kMaxDramaFlipFrames);
}

TEST_F(DialogSteps, SkipOnlyWhereAllowed) {
  Play(4);
  Step(5);
  EXPECT_EQ(Dialog()->m_nContextIndex, 1);
  EXPECT_FALSE(Dialog()->m_frameFadeOut.running());
  FreshEngine();
  Play(5);
  Step(5);
  // Row 5 allows skipping: the fade-out starts at once, and its 5 frames end in normal play.
  EXPECT_TRUE(Dialog()->m_frameFadeOut.running());
  Step(5);
  EXPECT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_NORMAL);
}

TEST_F(DialogSteps, EmptyQuestionStillAsks) {
  // Rows 9 and 10 put the same question as dialog and as whisper. Its third bar matters: with two
  // bars the line would be cut as plain text, not as a selectbox with an empty text.
  for (int id : {9, 10}) {
    FreshEngine();
    Play(id);
    Step(5);
    EXPECT_TRUE(Dialog()->m_bWaitSelect) << id;
  }
}

TEST_F(DialogSteps, LongRunsOfLinesThatGoOnByThemselves) {
  for (int id : {7, 11}) {
    FreshEngine();
    Play(id);
    Step(5);
    // Indexes start at 0, so the line after 50000 skipped ones is 50000. It is reached within the
    // same 5 frames as a short dialog.
    EXPECT_EQ(Dialog()->m_nContextIndex, 50000) << id;
  }
}

// Our pack's dialog 2, played from a spawn line of the battle.
class PackDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_NE(game.MakeBattleScene(), nullptr);
    game.SettleScenes();
    // The layer the battle scene made is used, since that is the one the taps reach.
    screen = NPCDialogLayer::sme;
    ASSERT_NE(screen, nullptr);
    english = gm::GameWorld::HasInstance() && gm::GameWorld::Instance()->IsLanguageEnglish();
    Progress()->LoadSPCData(0, true);
    // A dialog already recorded as finished would be passed over by the spawn line, so the record
    // starts empty.
    Progress()->m_DialogModule.clear();
    FreshEngine();
  }

  // One game frame; the engine is stepped by hand when the game's state does not step it.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      const int before = Dialog()->m_nFrameCount;
      game.Frame();
      // An unchanged frame count shows that game.Frame did not update the dialog. Without this
      // check a frame could count twice, and a cooldown of 15 would be gone after 8 steps.
      if (Dialog()->m_nFrameCount == before &&
          TSingleton<G>::Instance()->getGamePlayingMode() == PLAYING_MODE_DIALOG)
        Dialog()->update();
    }
  }
  void Spawn() {
    // Plays the part of a battle spawn line: check_dialog loads the dialog and switches the
    // playing mode, unless the progress already holds its id.
    CLineData line;
    line.A_nType = TYPE_DIALOG;
    line.Dialog.push_back(2);
    line.Value0 = "0";
    CSpriteEngineCenter::check_dialog(&line);
  }
  // A finger on the full-screen button.
  void Tap() { EXPECT_TRUE(game.TapCentreOf(screen->m_pTouchButton)); }
  static bool InDialog() { return TSingleton<G>::Instance()->getGamePlayingMode() == PLAYING_MODE_DIALOG; }
  std::string Npc() const { return screen->m_pNpcLabel->getString(); }
  bool Has(const std::string& text, const char* en, const char* ch) const {
    return text.find(english ? en : ch) != std::string::npos;
  }

  testsupport::GameHarness game;
  NPCDialogLayer* screen = nullptr;
  bool english = false;
};

TEST_F(PackDialog, EachAnswerItsBranchThenFinishedOnce) {
  // Tag 0 answers yes and tag 1 answers no, both in one scene, so the second round also shows what
  // the first leaves behind.
  for (int tag : {0, 1}) {
    SCOPED_TRACE(tag);
    Progress()->m_DialogModule.clear();
    Spawn();
    ASSERT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_DIALOG);
    EXPECT_TRUE(screen->isVisible());
    Step(5);
    if (tag == 1) {
      // The cooldown of the tap that ended the last dialog has 10 frames left, and it only runs
      // while a dialog plays: this first line waits for a tap.
      EXPECT_EQ(Dialog()->m_nContextIndex, -1);
      // The finishing tap started 15 frames and the fade-out used 5 of them, which leaves these
      // 10.
      Step(10);
      Tap();
    }
    EXPECT_TRUE(screen->m_pNpcLabel->isVisible());
    EXPECT_TRUE(Has(Npc(), "reef", "礁石"));
    // Refused during the cooldown, taken after it.
    Tap();
    EXPECT_EQ(Dialog()->m_nContextIndex, 0);
    Step(15);
    Tap();
    EXPECT_TRUE(screen->m_pSpcLabel->isVisible());
    EXPECT_FALSE(screen->m_pNpcLabel->isVisible());
    Step(15);
    Tap();
    EXPECT_TRUE(Dialog()->m_bWaitSelect);
    EXPECT_TRUE(screen->m_pYesButton->isVisible());
    EXPECT_TRUE(Has(Npc(), "pearl", "珍珠"));
    // 20 frames are more than the cooldown of 15, so the refusal that follows can come only from
    // the waiting question.
    Step(20);
    Tap();
    EXPECT_EQ(Dialog()->m_nContextIndex, 2) << "a waiting question takes no taps";
    EXPECT_TRUE(game.TapCentreOf(tag == 0 ? screen->m_pYesButton : screen->m_pNoButton));
    EXPECT_FALSE(screen->m_pYesButton->isVisible());
    if (tag == 0) {
      EXPECT_EQ(Dialog()->m_nContextIndex, 3);
      EXPECT_TRUE(Has(Npc(), "Thank", "谢谢"));
    } else {
      EXPECT_EQ(Dialog()->m_nContextIndex, 4);
      EXPECT_TRUE(Has(Npc(), "careful", "小心"));
    }
    // The gate mark is for the engine and must be cut off before the text is shown.
    EXPECT_EQ(Npc().find('@'), std::string::npos);
    // Answering records nothing yet; the id enters the progress when the finish command runs.
    EXPECT_FALSE(Progress()->m_DialogModule.hasDialogID(2));
    Step(15);
    Tap();  // the finish command
    EXPECT_EQ(Progress()->m_DialogModule.getCount(), 1);
    Step(5);
    EXPECT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_NORMAL);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(Dialog()->m_nDialogID, -1);
    // Played: the spawn line passes it over.
    Spawn();
    EXPECT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_NORMAL);
  }
  EXPECT_EQ(Progress()->m_DialogModule.getCount(), 1);
  // Played once more past the spawn line's check, its finish command adds nothing.
  ASSERT_TRUE(Dialog()->LoadDialog(2, CNPCDialog::CONTEXT_MAP));
  // LoadDialog alone does not start play, and check_dialog would refuse a finished id, so the mode
  // is set here.
  TSingleton<G>::Instance()->SetGamePlayingMode(PLAYING_MODE_DIALOG);
  // The limit of 10 rounds makes a stuck dialog fail at the check below instead of looping
  // forever.
  for (int i = 0; i < 10 && InDialog(); ++i) {
    Step(15);
    if (Dialog()->m_bWaitSelect)
      game.TapCentreOf(screen->m_pYesButton);
    else
      Tap();
  }
  Step(5);
  EXPECT_FALSE(InDialog());
  EXPECT_EQ(Progress()->m_DialogModule.getCount(), 1);
  ASSERT_NE(Progress()->SaveSPCData(0), 0);
  // The list is emptied between saving and loading, so the id found at the end can only come from
  // the save.
  Progress()->m_DialogModule.clear();
  Progress()->LoadSPCData(0, false);
  EXPECT_TRUE(Progress()->m_DialogModule.hasDialogID(2));
}

TEST_F(PackDialog, ClearedWhileAskingDoesNotHoldTheNext) {
  Spawn();
  Step(5);
  for (int i = 0; i < 2; ++i) {
    Step(15);
    Tap();
  }
  ASSERT_TRUE(Dialog()->m_bWaitSelect);
  // Clears the map in the middle of the question, with no answer given and the finish command
  // never reached. The id is therefore not recorded, and the same spawn line can start the dialog
  // again.
  TSingleton<GStageMgr>::Instance()->clearMapData();
  Step(20);
  Spawn();
  ASSERT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_DIALOG);
  Step(5);
  EXPECT_EQ(Dialog()->m_nContextIndex, 0);
  EXPECT_TRUE(Has(Npc(), "reef", "礁石"));
  // If the old question were still waiting, these taps would be refused and the yes button would
  // not come up again.
  for (int i = 0; i < 2; ++i) {
    Step(15);
    Tap();
  }
  EXPECT_TRUE(screen->m_pYesButton->isVisible());
  EXPECT_TRUE(game.TapCentreOf(screen->m_pYesButton));
  Step(15);
  Tap();
  Step(5);
  EXPECT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_NORMAL);
}

}  // namespace
