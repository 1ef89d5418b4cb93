// The main menu in the booted game with the game's own layout: the buttons by tag, the rate button,
// the settings row with its music and sound switches (kept across a restart), the recommendation
// icons' callback, the panels' placement on screens of other shapes, and a rebuilt menu that an old one's
// destruction must not forget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/App/GScene.h"
#include "Classes/App/MainScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Net/GNetTuiJianMgr.h"
#include "Classes/Screens/AboutLayer.h"
#include "Classes/Screens/MainLayer.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "core/gmInternational.h"
#include "core/gmSetting.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

typedef gm::TStringBase<char> S;
using testsupport::GameHarness;

const char* const kPress = "menu_press.mp3";
const int kFirstTicks = 3;

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override { BootToMenu(); }

  void BootToMenu() {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_TRUE(game.SettleScenes());
    // The main state's first ticks: its music request reads the saved switches.
    game.Frames(kFirstTicks);
    menu = MainLayer::sme;
    ASSERT_NE(menu, nullptr);
  }
  void Restart() {
    game.Shutdown();
    BootToMenu();
  }

  engine::ui::Widget* W(const char* name) const { return menu->m_pLayoutGroup->getWidgetByName(name); }
  // A finger down and up on the widget's centre.
  void Tap(const char* name) {
    engine::ui::Widget* w = W(name);
    ASSERT_NE(w, nullptr) << name;
    game.TapCentreOf(w);
  }
  bool Shown(const char* name) const { return W(name)->isVisible(); }
  // Which of the four switches show, as "mM sS" with a dash for a hidden one.
  std::string Row() const {
    std::string row;
    row += Shown("musicButton") ? 'm' : '-';
    row += Shown("musicMuteButton") ? 'M' : '-';
    row += ' ';
    row += Shown("soundButton") ? 's' : '-';
    row += Shown("soundMuteButton") ? 'S' : '-';
    return row;
  }
  int Presses() const {
    int n = 0;
    for (const std::string& call : game.audio()->calls()) n += call.find(kPress) != std::string::npos;
    return n;
  }
  static int Int(const char* key) { return GameHarness::WorldSetting().GetValueInt(S(key), -99); }
  std::string SavedSettings() const { return testsupport::ReadFile(game.writableFile("pack0/config.xml")); }

  GameHarness game;  // the game's own assets
  MainLayer* menu = nullptr;
};

TEST_F(MainMenu, IsBuiltFromItsLayoutWithTheRowClosed) {
  EXPECT_EQ(game.log().Count("MainLayer create"), 2);
  EXPECT_EQ(menu->getParent(), MainScene::GetLatest());
  ASSERT_NE(menu->m_pLayoutGroup, nullptr);
  EXPECT_EQ(menu->m_pLayoutGroup->getParent(), menu);
  EXPECT_EQ(menu->m_pTitleLabel, W("titleLabelBMFont"));
  EXPECT_EQ(menu->m_pContinueLabel, W("Button0Label"));
  EXPECT_EQ(menu->m_pSettingButtons, W("settingButtons"));
  EXPECT_EQ(Row(), "-- --");
  EXPECT_TRUE(Shown("settingButtons"));
  // The buttons' tags come from the layout.
  EXPECT_EQ(W("startButton")->getTag(), MainLayer::EMT_Start);
  EXPECT_EQ(W("aboutButton")->getTag(), MainLayer::EMT_About);
  EXPECT_EQ(W("moreButton")->getTag(), MainLayer::EMT_More);
  EXPECT_EQ(W("rateButton")->getTag(), MainLayer::EMT_Rate);
}

TEST_F(MainMenu, ThePanelsArePlacedByTheScreensShape) {
  // Frame sizes in window pixels; the design keeps 720 rows, so 960 x 640 shows 1080 x 720.
  struct Case {
    int width, height;
    float x;
  } cases[] = {{960, 640, 0}, {1280, 720, 100}, {1024, 768, -60}, {2400, 1080, 260}};
  for (const Case& c : cases) {
    game.Shutdown();
    game.UseFrameSize(c.width, c.height);
    BootToMenu();
    ASSERT_NE(MessageBoxLayer::sme, nullptr);
    for (engine::Node* panel : {W("Panel"), MessageBoxLayer::sme->m_pOkCancelGroup->getWidgetByName("Panel"),
                                MessageBoxLayer::sme->m_pOkGroup->getWidgetByName("Panel")}) {
      EXPECT_NEAR(panel->getPositionX(), c.x, 1e-3) << c.width;
      EXPECT_NEAR(panel->getPositionY(), 0, 1e-3) << c.width;
    }
  }
}

TEST_F(MainMenu, TextsComeFromTheStringTable) {
  auto text = [this](const char* name) {
    return static_cast<engine::ui::LabelBMFontWidget*>(W(name))->getStringValue();
  };
  // A key the table lacks shows as it is.
  EXPECT_EQ(text("titleLabelBMFont"), gm::International::Get(S("MainTitle")).c_str());
  gm::International::ms_TransMap[S("MainTitle")] = S("Tolvane");
  gm::International::ms_TransMap[S("ContinueGame")] = S("Play");
  gm::International::ms_TransMap[S("About")] = S("About us");
  gm::International::ms_TransMap[S("More")] = S("More games");
  menu->UpdateUI();
  EXPECT_EQ(text("titleLabelBMFont"), "Tolvane");
  EXPECT_EQ(text("Button0Label"), "Play");
  EXPECT_EQ(text("aboutLabelBMFont"), "About us");
  EXPECT_EQ(text("moreLabelBMFont"), "More games");
}

TEST_F(MainMenu, StartOpensTheStageSelection) {
  ASSERT_NE(StageLayer::sme, nullptr);
  ASSERT_FALSE(StageLayer::sme->isVisible());
  const int presses = Presses();
  Tap("startButton");
  EXPECT_EQ(Presses(), presses + 1);
  EXPECT_TRUE(StageLayer::sme->isVisible());
  EXPECT_TRUE(StageLayer::ms_bVisiable);
}

TEST_F(MainMenu, AboutOpensTheAboutPanelOnlyWhenThereIsOne) {
  // None is made by the game: the tap sounds and does nothing.
  ASSERT_EQ(AboutLayer::sme, nullptr);
  const int presses = Presses();
  Tap("aboutButton");
  EXPECT_EQ(Presses(), presses + 1);
  EXPECT_FALSE(StageLayer::sme->isVisible());

  AboutLayer* about = GScene::MakeLayer<AboutLayer>();
  ASSERT_NE(about, nullptr);
  MainScene::GetLatest()->addChild(about, 60);
  about->hide();
  Tap("aboutButton");
  EXPECT_TRUE(about->isVisible());
}

TEST_F(MainMenu, MoreAndHomeOnlySound) {
  for (const char* name : {"moreButton", "HomeButton", "rankButton"}) {
    const int presses = Presses();
    Tap(name);
    EXPECT_EQ(Presses(), presses + 1) << name;
    EXPECT_FALSE(StageLayer::sme->isVisible()) << name;
    EXPECT_EQ(Int("GoPingFenDone"), 0) << name;
  }
}

TEST_F(MainMenu, WhileTheScenesRebuildTheMenuActionsWait) {
  QZGameWorld::ChangeLanguage(LANGUAGE_ENGLISH);
  ASSERT_TRUE(GScene::IsLocked());
  menu->menuStartCallback(W("startButton"), engine::ui::TouchEventType::kEnded);
  EXPECT_FALSE(StageLayer::sme->isVisible());
  // The rate button does not wait.
  menu->menuRateCallback(W("rateButton"), engine::ui::TouchEventType::kEnded);
  EXPECT_EQ(Int("GoPingFenDone"), 1);
}

TEST_F(MainMenu, RateOpensTheRatingPageAndRecordsIt) {
  engine::log::Capture cap;
  Tap("rateButton");
  // Without the Java side the page cannot open; the attempt is logged.
  EXPECT_EQ(cap.Count("can not found jni method Main::Login GotoGooglePlayPage"), 1);
  EXPECT_EQ(Int("GoPingFenDone"), 1);
  EXPECT_NE(SavedSettings().find("<GoPingFenDone>1</GoPingFenDone>"), std::string::npos);
  // Tag 3 on another button is the same action.
  menu->m_pLayoutGroup->getWidgetByName("moreButton")->setTag(MainLayer::EMT_Rate);
  Tap("moreButton");
  EXPECT_EQ(cap.Count("can not found jni method Main::Login GotoGooglePlayPage"), 2);
}

TEST_F(MainMenu, TheSettingsRowOpensClosesAndSwitches) {
  Tap("settingButtons");
  EXPECT_EQ(Row(), "m- s-");
  Tap("settingButtons");
  EXPECT_EQ(Row(), "-- --");
  Tap("settingButtons");

  const int presses = Presses();
  Tap("musicButton");
  EXPECT_EQ(Presses(), presses + 1);
  EXPECT_TRUE(MusicManager::GetMusicMute());
  EXPECT_FALSE(MusicManager::IsPlaying());
  EXPECT_EQ(Row(), "-M s-");

  Tap("soundButton");
  EXPECT_TRUE(MusicManager::GetSoundMute());
  EXPECT_EQ(Row(), "-M -S");

  Tap("musicMuteButton");
  EXPECT_FALSE(MusicManager::GetMusicMute());
  EXPECT_TRUE(MusicManager::GetSoundMute());
  EXPECT_EQ(Row(), "m- -S");
}

TEST_F(MainMenu, TheSwitchesSurviveARestart) {
  Tap("settingButtons");
  Tap("musicButton");
  Tap("soundButton");
  const std::string saved = SavedSettings();
  EXPECT_NE(saved.find("<MusicMute>1</MusicMute>"), std::string::npos);
  EXPECT_NE(saved.find("<SoundMute>1</SoundMute>"), std::string::npos);

  Restart();
  EXPECT_EQ(Row(), "-- --");
  // The row reads the saved store.
  Tap("settingButtons");
  EXPECT_EQ(Row(), "-M -S");
  EXPECT_TRUE(MusicManager::GetMusicMute());
  EXPECT_TRUE(MusicManager::GetSoundMute());

  Tap("musicMuteButton");
  Restart();
  Tap("settingButtons");
  EXPECT_EQ(Row(), "m- -S");
}

TEST_F(MainMenu, ARowValueOtherThanZeroOrOneShowsTheMuteButton) {
  GameHarness::WorldSetting().SetValueInt(S("MusicMute"), 2);
  Tap("settingButtons");
  EXPECT_EQ(Row(), "-M s-");
}

TEST_F(MainMenu, TheBuiltInRecommendationIconsOpenTheirStorePage) {
  static std::vector<std::string> links;
  links.clear();
  void (*saved)(const S&) = GNetTuiJianMgr::ms_pfnGoStore;
  GNetTuiJianMgr::ms_pfnGoStore = [](const S& link) { links.push_back(link.c_str()); };

  menu->menuTuiJianCallback(nullptr);
  engine::Node* icon = engine::Node::create();
  for (int tag : {0, 50, -1, 1, 49}) {
    icon->setTag(tag);
    menu->menuTuiJianCallback(icon);
  }
  GNetTuiJianMgr::ms_pfnGoStore = saved;
  // Slot 49 holds no game.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], "market://details?id=com.qm.brinehopper");
}

TEST_F(MainMenu, AnOldMenuGoingLaterLeavesTheNewOneReachable) {
  menu->retain();
  // A language change rebuilds the scene with a new menu; the old one goes only when let go.
  QZGameWorld::ChangeLanguage(LANGUAGE_ENGLISH);
  game.Frame();
  MainLayer* rebuilt = MainLayer::sme;
  ASSERT_NE(rebuilt, nullptr);
  ASSERT_NE(rebuilt, menu);
  menu->release();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(MainLayer::sme, rebuilt);
  // The new one clears the pointer when it goes itself.
  rebuilt->retain();
  MainScene::GetLatest()->removeChild(rebuilt, true);
  rebuilt->release();
  EXPECT_EQ(MainLayer::sme, nullptr);
}

class MainMenuLayouts : public ::testing::Test {
 protected:
  GameHarness game{GameHarness::ScratchPackage()};
};

TEST_F(MainMenuLayouts, WithoutTheSettingsButtonTheSwitchesDoNothing) {
  game.WritePackage("data/Export/MainLayer.json",
                    R"({"root": {"kind": "container", "name": "Panel", "width": 1080, "height": 720,
                        "children": [
                          {"kind": "button", "name": "musicButton", "x": 200, "y": 100, "width": 80, "height": 80},
                          {"kind": "button", "name": "startButton", "tag": 0, "x": 500, "y": 300, "width": 80, "height": 80}
                        ]}})");
  engine::log::Capture cap;
  ASSERT_TRUE(game.BootToMain());
  ASSERT_TRUE(game.SettleScenes());
  MainLayer* menu = MainLayer::sme;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_pSettingButtons, nullptr);
  engine::ui::Widget* music = menu->m_pLayoutGroup->getWidgetByName("musicButton");
  ASSERT_NE(music, nullptr);
  // The row is not set up: the button keeps its layout's look and takes no listener.
  EXPECT_TRUE(music->isVisible());
  EXPECT_FALSE(music->hasTouchEventListener());
  game.TapCentreOf(music);
  EXPECT_FALSE(MusicManager::GetMusicMute());
  // Its missing animation and labels are skipped.
  EXPECT_GE(cap.Count("Action null..."), 1);
  EXPECT_EQ(menu->m_pTitleLabel, nullptr);
  ASSERT_TRUE(game.TapCentreOf(menu->m_pLayoutGroup->getWidgetByName("startButton")));
  EXPECT_TRUE(StageLayer::sme->isVisible());
}

}  // namespace
