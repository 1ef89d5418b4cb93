// A language change: the setting and the texts change at once, the scenes rebuild at the next tick.

#include <gtest/gtest.h>

#include "Classes/App/BattleScene.h"
#include "Classes/App/GScene.h"
#include "Classes/App/MainScene.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/MainLayer.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "core/gmInternational.h"
#include "core/gmSetting.h"
#include "engine/director/Director.h"
#include "support/GameHarness.h"

namespace {

const char* const kTable =
    "<International>\n"
    "<EN><T ID=\"start\" Value=\"Start\"/><T ID=\"only_en\" Value=\"English only\"/></EN>\n"
    "<CH><T ID=\"start\" Value=\"开始\"/></CH>\n"
    "</International>\n";

class ChangeLanguage : public ::testing::Test {
 protected:
  typedef gm::TStringBase<char> S;

  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};

  void SetUp() override { game.WritePackage("pack0/config/in.xml", kTable); }
  void BootToMain(int deviceLanguage = 0) {
    game.Boot(deviceLanguage);
    game.Frames(3);
    ASSERT_EQ(game.CurrentStateId(), EGS_Main);
  }
  static std::string Text(const char* key) { return gm::International::Get(S(key)).c_str(); }
};

TEST_F(ChangeLanguage, TheDeviceLanguageSetsTheLanguageAtEveryStartWhateverWasSaved) {
  struct Case {
    int device;
    int language;
    const char* start;
  } cases[] = {{0, 0, "Start"}, {1, 1, "开始"}, {2, 0, "Start"}, {7, 0, "Start"}};
  for (const Case& c : cases) {
    game.WritePackage("pack0/config.xml", "<Language>5</Language>\n");
    testsupport::WriteFile(game.writableFile("pack0/config.xml"), "<Language>5</Language>\n");
    BootToMain(c.device);
    EXPECT_EQ(game.WorldSetting().GetValueInt(S("Language"), -1), c.language) << c.device;
    EXPECT_EQ(Text("start"), c.start) << c.device;
    std::string saved = "<Language>" + std::to_string(c.language) + "</Language>";
    EXPECT_NE(testsupport::ReadFile(game.writableFile("pack0/config.xml")).find(saved), std::string::npos)
        << c.device;
    game.Shutdown();
    gm::International::ms_TransMap.clear();
  }
}

TEST_F(ChangeLanguage, TheMainStatesFirstEntryAsksTheDeviceAgain) {
  game.Boot(0);
  EXPECT_EQ(game.WorldSetting().GetValueInt(S("Language"), -1), 0);
  engine::Director::getInstance()->setCurrentLanguage(1);
  game.Frames(3);
  EXPECT_EQ(game.WorldSetting().GetValueInt(S("Language"), -1), 1);
  EXPECT_EQ(Text("start"), "开始");
  // Keys the new section lacks keep the first section's text.
  EXPECT_EQ(Text("only_en"), "English only");
}

TEST_F(ChangeLanguage, AButtonThatAsksForItIsNotFreedUnderItsOwnCallback) {
  BootToMain();
  MainLayer* asking = MainLayer::sme;
  ASSERT_NE(asking, nullptr);
  asking->retain();  // to look at it after its scene let it go
  asking->menuLanguageCallback(LANGUAGE_CHINESE);

  // The setting, its save and the texts at once; the screens not yet.
  EXPECT_EQ(game.WorldSetting().GetValueInt(S("Language"), -1), 1);
  EXPECT_NE(testsupport::ReadFile(game.writableFile("pack0/config.xml")).find("<Language>1</Language>"),
            std::string::npos);
  EXPECT_EQ(Text("start"), "开始");
  EXPECT_EQ(MainLayer::sme, asking);
  EXPECT_EQ(asking->getParent(), MainScene::GetLatest());
  EXPECT_TRUE(GScene::IsLocked());
  // While the rebuild waits the menu's buttons do nothing.
  asking->menuLanguageCallback(LANGUAGE_ENGLISH);
  EXPECT_EQ(game.WorldSetting().GetValueInt(S("Language"), -1), 1);

  game.Frame();
  EXPECT_FALSE(GScene::IsLocked());
  EXPECT_FALSE(GScene::IsRebuildPending());
  ASSERT_NE(MainLayer::sme, nullptr);
  EXPECT_NE(MainLayer::sme, asking);
  EXPECT_EQ(MainLayer::sme->GetBuiltLanguage(), LANGUAGE_CHINESE);
  EXPECT_EQ(MainLayer::sme->getParent(), MainScene::GetLatest());
  EXPECT_EQ(asking->getParent(), nullptr);
  asking->release();
}

TEST_F(ChangeLanguage, TheRunningSceneIsRebuiltLastSoItKeepsTheSharedOverlays) {
  engine::log::Capture cap;
  BootToMain();
  MainScene* main = MainScene::GetLatest();
  // Only the main scene: the battle scene is not made for it.
  QZGameWorld::ChangeLanguage(LANGUAGE_CHINESE);
  game.Frame();
  EXPECT_EQ(BattleScene::GetLatest(), nullptr);
  EXPECT_EQ(cap.Count("BattleScene create"), 0);
  EXPECT_EQ(MessageBoxLayer::sme->getParent(), main);

  // Both scenes, the main one showing: the message box stays in the main scene.
  BattleScene* battle = BattleScene::scene();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(MessageBoxLayer::sme->getParent(), battle);
  MessageBoxLayer* box = MessageBoxLayer::sme;
  QZGameWorld::ChangeLanguage(LANGUAGE_ENGLISH);
  game.Frame();
  EXPECT_EQ(MessageBoxLayer::sme, box);
  EXPECT_EQ(box->getParent(), main);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(NPCDialogLayer::sme->getParent(), battle);

  // The battle showing: the box ends up in the battle scene.
  engine::Director::getInstance()->pushScene(battle);
  game.Frame();
  ASSERT_EQ(game.RunningScene(), battle);
  QZGameWorld::ChangeLanguage(LANGUAGE_CHINESE);
  game.Frame();
  // The main scene's rebuild empties it, the box with it, and makes the box again; the battle
  // scene's then takes that one.
  ASSERT_NE(MessageBoxLayer::sme, nullptr);
  EXPECT_EQ(MessageBoxLayer::sme->getParent(), battle);
  for (engine::Node* child : main->getChildren()) EXPECT_EQ(dynamic_cast<MessageBoxLayer*>(child), nullptr);
  EXPECT_EQ(cap.Count("BattleScene create"), 1);
}

TEST(GameStringTable, BothLanguagesHaveATextForEveryKeyTheGameShows) {
  testsupport::GameHarness game;  // the game's own package
  const char* const keys[] = {
      // main menu, about panel, message boxes, dialog answers, result panel, battle controls
      "MainTitle", "ContinueGame", "About", "More", "AboutContext", "GoPingFenPlease", "Ok", "Cancel", "Yes",
      "No", "lastScoreLabelBMFont", "BattleUIProcessLabel",
      // the stage tips: the first stage's lessons, each stage's task (stage 4 and 7 share the
      // time-limit one), the clock and the finish
      "stage1TipHello", "stage1TipMoveLeftRight", "stage1TipMoveUpDown", "stage1TipTryCatchFish",
      "stage1TipTryTickFish", "stage1TipGood", "stage1TipTask", "stage2TipTask", "stage3TipTask",
      "stage5TipTask", "stage6TipTask", "stage7TipTask", "stage8TipTask", "stage7TipTaskTimeCount",
      "stage finish,find and get the key to get the way out."};
  for (const char* section : {"EN", "CH"}) {
    gm::International::ms_TransMap.clear();
    gm::International::Load(gm::TStringBase<char>("pack0/config/in.xml"), gm::TStringBase<char>(section));
    for (const char* key : keys) {
      // Some English texts are their keys ("About"): the entry itself must be there.
      auto entry = gm::International::ms_TransMap.find(gm::TStringBase<char>(key));
      ASSERT_NE(entry, gm::International::ms_TransMap.end()) << section << " " << key;
      EXPECT_FALSE(entry->second.empty()) << section << " " << key;
    }
  }
  gm::International::ms_TransMap.clear();
}

TEST_F(ChangeLanguage, WithoutScenesOnlyTheLockIsSetAndCleared) {
  GScene::OnChangeLanguage();
  EXPECT_FALSE(GScene::IsLocked());
  EXPECT_FALSE(GScene::IsRebuildPending());
  GScene::ApplyPendingChangeLanguage();
  EXPECT_EQ(MainScene::GetLatest(), nullptr);
}

}  // namespace
