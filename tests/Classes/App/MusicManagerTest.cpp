// The background music: slots from the settings group and the music configuration, the requests of
// the states, the switches and the volume, and what a restart reads back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameState_Main.h"
#include "Classes/Screens/MainLayer.h"
#include "core/gmAudio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/GameHarness.h"

namespace {

const char* const kConfig =
    "<Group Name=\"BGMusic\">\n"
    "\t<LoginMusic>music/login.wav</LoginMusic>\n"
    "\t<MainCityMusic>music/main.wav</MainCityMusic>\n"
    "\t<BattleMusic>music/battle.wav</BattleMusic>\n"
    "</Group>\n";

const char* const kMusicConfig =
    "<?xml version=\"1.0\"?>\n"
    "<Group>\n"
    "\t<NewMusic name=\"MainCityMusic\" src=\"music/main2.wav\" keeptime=\"250\"><param "
    "a=\"1\"/></NewMusic>\n"
    "\t<NewMusic name=\"FunctionMusic\" src=\"music/function.wav\"/>\n"
    "\t<NewMusic name=\"NoSuchSlot\" src=\"music/none.wav\" keeptime=\"9\"/>\n"
    "</Group>\n"
    "<Group><NewMusic name=\"BattleMusic\" src=\"music/second-group.wav\"/></Group>\n";

class Music : public ::testing::Test {
 protected:
  typedef gm::TStringBase<char> S;

  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};

  void SetUp() override {
    game.WritePackage("pack0/config.xml", kConfig);
    game.WritePackage("pack0/config/musicconfig.xml", kMusicConfig);
  }
  static MusicManager* Manager() { return TSingleton<MusicManager>::Instance(); }
  // Music started at all, whatever the file.
  int AnyMusicStarts() const {
    return static_cast<int>(std::count_if(game.audio()->calls().begin(), game.audio()->calls().end(),
                                          [](const std::string& c) { return c.rfind("playMusic", 0) == 0; }));
  }
};

TEST_F(Music, TheConfigurationOverridesTheSettingsGroup) {
  game.Boot();
  Manager()->PlayMainStateMusic(true);
  EXPECT_EQ(Manager()->GetCurBgMusic(), "music/main2.wav");
  EXPECT_EQ(game.MusicStarts("music/main2.wav"), 1);
  EXPECT_EQ(Manager()->GetBgMusicType(), MusicManager::EBMT_MainState);
  // Slots the file names keep their group file or get one; unknown names and later groups are ignored.
  EXPECT_EQ(Manager()->GetSlotFile(MusicManager::EBMT_DefaultFunction), "music/function.wav");
  EXPECT_EQ(Manager()->GetSlotFile(MusicManager::EBMT_Battle), "music/battle.wav");
  EXPECT_EQ(Manager()->GetSlotFile(MusicManager::EBMT_Login), "music/login.wav");
  EXPECT_EQ(Manager()->GetKeepTime(S("music/main2.wav")), 250);
  EXPECT_EQ(Manager()->GetKeepTime(S("music/function.wav")), -1);
  EXPECT_EQ(Manager()->GetKeepTime(S("music/none.wav")), -1);
}

TEST_F(Music, UnforcedRequestsPlayOnlyInTheirOwnState) {
  game.Boot();
  game.Frames(3);
  ASSERT_EQ(game.CurrentStateId(), EGS_Main);
  game.audio()->clear();
  Manager()->PlayBattleMusic(false);
  EXPECT_EQ(AnyMusicStarts(), 0);
  EXPECT_EQ(Manager()->GetBgMusicType(), MusicManager::EBMT_Battle);
  Manager()->PlayLoginMusic(false);
  EXPECT_EQ(AnyMusicStarts(), 0);
  Manager()->PlayMainStateMusic(false);
  EXPECT_EQ(game.MusicStarts("music/main2.wav"), 1);
  // The same music again finds it playing.
  Manager()->PlayMainStateMusic(true);
  Manager()->PlayMainStateMusic(false);
  EXPECT_EQ(AnyMusicStarts(), 1);
  Manager()->PlayBattleMusic(true);
  Manager()->PlayBattleMusic(true);
  EXPECT_EQ(game.MusicStarts("music/battle.wav"), 1);
}

TEST_F(Music, ASlotEqualToTheLoginSlotDoesNotReadTheConfiguration) {
  game.WritePackage("pack0/config.xml", "<Group Name=\"BGMusic\"><BattleMusic>b.wav</BattleMusic></Group>\n");
  game.Boot();
  // Main and login slots are both empty: nothing plays and the file is not read.
  Manager()->PlayMainStateMusic(true);
  EXPECT_EQ(AnyMusicStarts(), 0);
  EXPECT_EQ(Manager()->GetKeepTime(S("music/main2.wav")), -1);
  // The battle slot differs from the login slot: now it is read.
  Manager()->PlayBattleMusic(true);
  EXPECT_EQ(Manager()->GetKeepTime(S("music/main2.wav")), 250);
  EXPECT_EQ(game.MusicStarts("b.wav"), 1);
}

TEST_F(Music, AMissingConfigurationLeavesTheGroupFiles) {
  std::remove((game.scratchPackage() + "/pack0/config/musicconfig.xml").c_str());
  game.Boot();
  Manager()->PlayMainStateMusic(true);
  EXPECT_EQ(game.MusicStarts("music/main.wav"), 1);
}

TEST_F(Music, AWritableConfigurationWinsOverThePackagedOne) {
  testsupport::WriteFile(game.writableFile("pack0/config/musicconfig.xml"),
                         "<Group><NewMusic name=\"MainCityMusic\" src=\"music/download.wav\"/></Group>");
  game.Boot();
  Manager()->PlayMainStateMusic(true);
  EXPECT_EQ(game.MusicStarts("music/download.wav"), 1);
}

TEST_F(Music, AMalformedConfigurationMeansNoMusicAndTheGameGoesOn) {
  engine::log::Capture cap;
  game.WritePackage("pack0/config/musicconfig.xml",
                    "<Group><NewMusic name=\"MainCityMusic\" src=\"x.wav\"</Group>");
  game.Boot();
  // The main state asks for its music on every tick while none plays.
  game.Frames(12);
  EXPECT_EQ(game.CurrentStateId(), EGS_Main);
  EXPECT_EQ(AnyMusicStarts(), 0);
  EXPECT_FALSE(MusicManager::IsPlaying());
  int broken = 0;
  for (const std::string& line : cap.Texts())
    if (line.rfind("music config broken, no music : pack0/config/musicconfig.xml (", 0) == 0) ++broken;
  EXPECT_EQ(broken, 1);
  Manager()->PlayBattleMusic(true);
  EXPECT_EQ(AnyMusicStarts(), 0);
}

TEST_F(Music, WhileMutedNothingSoundsAndUnmutingRestartsTheMusic) {
  game.Boot();
  Manager()->PlayMainStateMusic(true);
  Manager()->SetMusicMute(true);
  EXPECT_FALSE(MusicManager::IsPlaying());
  EXPECT_TRUE(MusicManager::GetMusicMute());
  game.audio()->clear();
  Manager()->PlayBattleMusic(true);
  EXPECT_EQ(AnyMusicStarts(), 0);
  EXPECT_EQ(Manager()->GetBgMusicType(), MusicManager::EBMT_Battle);
  // Play itself notes the file but nothing sounds.
  Manager()->Play(S("music/other.wav"), true);
  EXPECT_EQ(Manager()->GetCurBgMusic(), "music/other.wav");
  EXPECT_EQ(AnyMusicStarts(), 0);
  Manager()->Play(S("music/main2.wav"), true);
  Manager()->SetMusicMute(false);
  EXPECT_EQ(game.MusicStarts("music/main2.wav"), 1);
  EXPECT_TRUE(MusicManager::IsPlaying());
}

TEST_F(Music, MuteAndVolumeSurviveARestart) {
  game.Boot();
  game.Frames(4);
  ASSERT_TRUE(MusicManager::IsPlaying());
  // The main menu's switches and the volume, each saved at once.
  MainLayer::sme->menuMusicCallback();
  MainLayer::sme->menuSoundCallback();
  Manager()->SetVol(0.25f);
  EXPECT_FALSE(MusicManager::IsPlaying());
  std::string saved = testsupport::ReadFile(game.writableFile("pack0/config.xml"));
  for (const char* line : {"<MusicMute>1</MusicMute>", "<SoundMute>1</SoundMute>",
                           "<MusicVol>0.250000</MusicVol>", "<SoundVol>0.250000</SoundVol>"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  }

  game.Shutdown();
  game.audio()->clear();
  game.Boot();
  EXPECT_FALSE(MusicManager::GetMusicMute());
  game.Frames(10);
  // The main state's first request read the store back: muted, so nothing plays.
  EXPECT_TRUE(MusicManager::GetMusicMute());
  EXPECT_TRUE(MusicManager::GetSoundMute());
  EXPECT_FLOAT_EQ(Manager()->GetVol(), 0.25f);
  EXPECT_FLOAT_EQ(gm::Audio::Instance()->GetMusicVol(), 0.25f);
  EXPECT_FLOAT_EQ(gm::Audio::Instance()->GetSoundVol(), 0.25f);
  EXPECT_EQ(AnyMusicStarts(), 0);
  // Unmuted, the main state starts its music on its next tick.
  MainLayer::sme->menuMusicCallback();
  game.Frame();
  EXPECT_EQ(game.MusicStarts("music/main2.wav"), 1);
}

TEST_F(Music, WithoutSavedValuesTheDefaultsApply) {
  game.Boot();
  EXPECT_FLOAT_EQ(Manager()->GetVol(), MusicManager::kInitialVolume);
  Manager()->PlayMainStateMusic(true);
  EXPECT_FLOAT_EQ(Manager()->GetVol(), MusicManager::kDefaultVolume);
  EXPECT_FALSE(MusicManager::GetMusicMute());
  EXPECT_FALSE(MusicManager::GetSoundMute());
}

}  // namespace
