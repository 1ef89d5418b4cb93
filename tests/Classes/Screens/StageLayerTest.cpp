// The stage selection on the game's own layout, driven with touches: the page maths, the unlocked
// and locked buttons, the stage a button starts, the back and page buttons, and the screen's
// visibility across a rebuild of the main scene.

#include <gtest/gtest.h>

#include <string>

#include "Classes/App/MainScene.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/StageLayer.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmSetting.h"
#include "core/gmSingleton.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

typedef gm::TStringBase<char> S;

const char* const kPress = "playEffect data/res/sound/sample/menu_press.mp3";

class StageSelection : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  // The game up to its main menu, the stage selection opened as the start button opens it.
  void Open() {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_TRUE(game.SettleScenes());
    ASSERT_NE(StageLayer::sme, nullptr);
    StageLayer::sme->show();
    game.Frame();  // drawn once: the front-most screen takes the touches
  }

  static GStageMgr* Mgr() { return TSingleton<GStageMgr>::Instance(); }
  static void Unlock(int stage) {
    testsupport::GameHarness::WorldSetting().SetValueInt(S("StageProcess"), stage);
  }
  // A stage table of count stages on the game's first map, then the buttons refreshed.
  static void UseStages(int count) {
    std::string text;
    for (int id = 1; id <= count; ++id) {
      const std::string n = std::to_string(id);
      text += "START\nID:" + n + "\nNAME:stage" + n + "\nmName:stage" + n + "|mStageID:" + n +
              "|mMapId:stage1|mStageType:STAGE_TYPE_NORMAL\nEND\n";
    }
    text += "FILE_END\n";
    Mgr()->destroy();
    Mgr()->_parseStageTpl(text.data(), static_cast<int>(text.size()));
    StageLayer::sme->UpdateUI();
  }
  static engine::ui::Widget* Widget(const std::string& name) {
    return StageLayer::sme->m_pLayoutGroup->getWidgetByName(name);
  }
  static engine::ui::Widget* StageButton(int i) { return Widget("stageButton_" + std::to_string(i)); }
  static std::string Label(int i) {
    auto* label = dynamic_cast<engine::ui::LabelBMFontWidget*>(StageButton(i)->getChildByName("LabelBMFont"));
    return label ? label->getStringValue() : std::string("(no label)");
  }
  bool Tap(const std::string& name) { return game.TapCentreOf(Widget(name)); }
  int Presses() const {
    int n = 0;
    for (const std::string& call : game.audio()->calls()) n += call.rfind(kPress, 0) == 0;
    return n;
  }

  // What one page shows: for each of the ten buttons, hidden (0), open (255) or locked (200).
  void ExpectPage(int page, const int (&shown)[StageLayer::kStagesPerPage]) {
    EXPECT_EQ(StageLayer::sme->m_nPage, page);
    for (int i = 1; i <= StageLayer::kStagesPerPage; ++i) {
      SCOPED_TRACE("button " + std::to_string(i));
      engine::ui::Widget* button = StageButton(i);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->getTag(), i);
      EXPECT_EQ(Label(i), std::to_string(page * 10 + i));
      EXPECT_EQ(button->isVisible(), shown[i - 1] != 0);
      if (shown[i - 1]) {
        EXPECT_EQ(button->getOpacity(), shown[i - 1]);
      }
    }
  }

  testsupport::GameHarness game;  // the game's own assets: the layout and its pictures
};

TEST_F(StageSelection, TwelveUnlockedOfFifteenOverTwoPages) {
  UseStages(15);
  Unlock(12);
  StageLayer::sme->UpdateUI();
  const int open = 255, locked = 200;
  ExpectPage(0, {open, open, open, open, open, open, open, open, open, open});

  // Stage 11 has a template: the next page shows 11 and 12 open, 13 to 15 locked, the rest hidden.
  game.audio()->clear();
  ASSERT_TRUE(Tap("pagedownButton"));
  ExpectPage(1, {open, open, locked, locked, locked, 0, 0, 0, 0, 0});
  EXPECT_EQ(Presses(), 1);
  // No template 21: the next page stays.
  ASSERT_TRUE(Tap("pagedownButton"));
  ExpectPage(1, {open, open, locked, locked, locked, 0, 0, 0, 0, 0});
  // Back to the first page, where the previous page does nothing.
  ASSERT_TRUE(Tap("pageupButton"));
  ExpectPage(0, {open, open, open, open, open, open, open, open, open, open});
  ASSERT_TRUE(Tap("pageupButton"));
  EXPECT_EQ(StageLayer::sme->m_nPage, 0);
  EXPECT_EQ(Presses(), 4);
}

TEST_F(StageSelection, AButtonStartsItsTagPlusTenPerPageWhenUnlocked) {
  UseStages(15);
  struct Case {
    int process;
    bool starts;
  };
  for (const Case& c : {Case{12, false}, Case{13, true}}) {
    SCOPED_TRACE(c.process);
    Unlock(c.process);
    StageLayer::sme->m_nPage = 1;
    StageLayer::sme->UpdateUI();
    game.log().Clear();
    game.audio()->clear();
    ASSERT_TRUE(game.TapCentreOf(StageButton(3)));
    EXPECT_TRUE(game.log().Has("Load Stage 3"));
    EXPECT_EQ(Mgr()->m_pCurStage != nullptr, c.starts);
    if (c.starts) {
      EXPECT_EQ(Mgr()->m_nCurStageId, 13);
      EXPECT_EQ(Mgr()->m_frameLoad.m_iRemaining, GStageMgr::kLoadFrames);
    }
    // Stage buttons make no press sound.
    EXPECT_EQ(Presses(), 0);
  }
}

TEST_F(StageSelection, ATapOnStageOneGoesThroughTheLoadIntoTheBattle) {
  const int tapped = game.frame();
  ASSERT_TRUE(game.TapCentreOf(StageButton(1)));
  EXPECT_TRUE(game.log().Has("Load Stage 1"));
  ASSERT_NE(Mgr()->m_pCurStage, nullptr);
  EXPECT_EQ(Mgr()->m_nCurStageId, 1);
  // Ten frames of loading, the switch completing in the eleventh.
  EXPECT_TRUE(game.FramesUntil([] { return testsupport::GameHarness::CurrentStateId() == EGS_Battle; }, 12));
  EXPECT_EQ(game.frame() - tapped, GStageMgr::kLoadFrames + 1);
  EXPECT_TRUE(Mgr()->isStageLoadSuccess());
  EXPECT_EQ(Mgr()->m_pCurStage->getStageId(), 1);
  // Starting a stage leaves the screen and its flag as they were.
  EXPECT_TRUE(StageLayer::ms_bVisiable);
}

TEST_F(StageSelection, ALauncherTouchScriptStartsStageOne) {
  // The button's centre in window pixels from the top left, as the launcher's scripts give them.
  const engine::Vec2 at = testsupport::GameHarness::CentreOf(StageButton(1));
  const engine::ViewMapping& view = engine::TouchDispatcher::getInstance()->getViewMapping();
  const float x = at.x * view.scaleX + view.offsetX;
  const float y = view.frameHeight - (at.y * view.scaleY + view.offsetY);
  const std::string point = std::to_string(x) + " " + std::to_string(y) + "\n";

  std::string error;
  const int before = game.frame();
  EXPECT_FALSE(game.PlayTouchScript("# a tap\n1 down " + point + "2 lift " + point, &error));
  EXPECT_EQ(error, "line 3: expected FRAME down|move|up X Y [FINGER]");
  EXPECT_EQ(game.frame(), before);

  ASSERT_TRUE(game.PlayTouchScript("# a tap\n1 down " + point + "\n3 up " + point, &error));
  EXPECT_EQ(game.frame(), before + 3);
  EXPECT_TRUE(game.log().Has("Load Stage 1"));
  EXPECT_EQ(Mgr()->m_nCurStageId, 1);
}

TEST_F(StageSelection, WithoutAStoredProcessOnlyStageOneIsOpen) {
  game.Shutdown();
  // The writable copy of the settings is read first: one without "StageProcess".
  testsupport::WriteFile(game.writableFile("pack0/config.xml"), "<Language>0</Language>\n");
  Open();
  EXPECT_EQ(StageButton(1)->getOpacity(), 255);
  EXPECT_EQ(StageButton(2)->getOpacity(), 200);
  EXPECT_TRUE(StageButton(2)->isVisible());
  ASSERT_TRUE(game.TapCentreOf(StageButton(2)));
  EXPECT_TRUE(game.log().Has("Load Stage 2"));
  EXPECT_EQ(Mgr()->m_pCurStage, nullptr);
  ASSERT_TRUE(game.TapCentreOf(StageButton(1)));
  EXPECT_EQ(Mgr()->m_nCurStageId, 1);
}

TEST_F(StageSelection, AFingerThatSlidesOffAStageButtonStartsNothing) {
  const engine::Vec2 on = testsupport::GameHarness::CentreOf(StageButton(1));
  const engine::Vec2 off = on + engine::Vec2(0, -150);
  game.TouchDown(0, on);
  game.TouchMove(0, off);
  game.TouchUp(0, off);
  EXPECT_FALSE(game.log().Has("Load Stage 1"));
  EXPECT_EQ(Mgr()->m_pCurStage, nullptr);
}

TEST_F(StageSelection, BackHidesAndANewMainSceneKeepsWhatThePlayerLeft) {
  // Open on the second page: the main scene made at the next entry into the main state takes the
  // same screen and shows it again there.
  UseStages(15);
  ASSERT_TRUE(Tap("pagedownButton"));
  StageLayer* stages = StageLayer::sme;
  MainScene* next = MainScene::scene();
  ASSERT_NE(next, nullptr);
  engine::Director::getInstance()->replaceScene(next);
  ASSERT_TRUE(game.SettleScenes());
  game.Frame();
  EXPECT_EQ(StageLayer::sme, stages);
  EXPECT_EQ(stages->getParent(), next);
  EXPECT_TRUE(stages->isVisible());
  EXPECT_EQ(stages->m_nPage, 1);
  EXPECT_EQ(Label(1), "11");

  // Back: hidden, flag cleared, its widgets take no more touches.
  game.audio()->clear();
  ASSERT_TRUE(Tap("backButton"));
  EXPECT_EQ(Presses(), 1);
  EXPECT_FALSE(stages->isVisible());
  EXPECT_FALSE(StageLayer::ms_bVisiable);
  EXPECT_FALSE(stages->m_pLayoutGroup->isVisible());
  EXPECT_FLOAT_EQ(Widget("backButton")->getContentSize().width, 120.0f);
  EXPECT_FLOAT_EQ(Widget("backButton")->getContentSize().height, 60.0f);
  ASSERT_TRUE(game.TapCentreOf(StageButton(1)));
  EXPECT_FALSE(game.log().Has("Load Stage 1"));
  // A language change rebuilds the main scene: the screen stays hidden.
  QZGameWorld::ChangeLanguage(LANGUAGE_ENGLISH);
  game.Frame();
  ASSERT_NE(StageLayer::sme, nullptr);
  EXPECT_FALSE(StageLayer::sme->isVisible());

  // A hide from the scene or the states keeps the flag, so a rebuild shows the screen again.
  StageLayer::sme->show();
  StageLayer::sme->hide();
  EXPECT_TRUE(StageLayer::ms_bVisiable);
  QZGameWorld::ChangeLanguage(LANGUAGE_ENGLISH);
  game.Frame();
  ASSERT_NE(StageLayer::sme, nullptr);
  EXPECT_TRUE(StageLayer::sme->isVisible());
}

TEST_F(StageSelection, ThePanelSitsByTheScreensShape) {
  struct Case {
    int width, height;
    float x;  // the panel's x from the visible origin
  };
  // 960 x 640 at 720 design pixels high shows 1080 x 720 (3:2); 1280 x 720 is 16:9, above 1.775;
  // 1440 x 720 (2:1) shows 1440, and the 1280 row sits in its middle.
  for (const Case& c : {Case{960, 640, 0.0f}, Case{1280, 720, 100.0f}, Case{1440, 720, 180.0f}}) {
    SCOPED_TRACE(c.width);
    game.UseFrameSize(c.width, c.height);
    StageLayer* fresh = StageLayer::create();
    ASSERT_NE(fresh, nullptr);
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::ui::Widget* panel = fresh->m_pLayoutGroup->getWidgetByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getPosition().x, origin.x + c.x);
    EXPECT_FLOAT_EQ(panel->getPosition().y, origin.y);
  }
}

}  // namespace
