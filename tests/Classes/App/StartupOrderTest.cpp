// The start-up of the whole program through the renderer's entry, frame by frame. It runs in a
// process of its own: the first renderer initialisation happens once per process.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/App/G.h"
#include "Classes/App/MainScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameState_Splash.h"
#include "Classes/App/QZGameWorld.h"
#include "core/gmArchive.h"
#include "core/gmGameState.h"
#include "core/gmSingleton.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "jni/mainAndroidJNI.h"
#include "support/TestSupport.h"

namespace {

int CurrentStateId() {
  gm::GameState* state = gm::GameState::GetCurrentState();
  return state ? state->GetID() : -1;
}

// What one frame left behind.
struct FrameRecord {
  std::vector<std::string> lines;
  int state;
  bool switching;
  bool musicPlaying;
  engine::Scene* running;
};

TEST(StartupOrder, FromTheFirstRendererInitialisationToTheMainMusic) {
  testsupport::TempDir data;
  // As the launcher hands the roots over: the game's own package, a fresh writable folder.
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  engine::FileUtils::getInstance()->setWritablePath(data.path());
  AndroidJNI::SetDefaultPath(data.path());
  engine::Director* director = engine::Director::getInstance();
  ASSERT_TRUE(director->openView(960, 640, engine::Director::Display::kNull));
  auto* audio = new engine::RecordingAudioBackend();
  engine::SimpleAudio::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));

  engine::log::Capture cap;
  AndroidJNI::RendererInit(960, 640);
  // Launch: the world exists, initialised, with its states; the game singleton is set up and has
  // marked the splash done; nothing has been entered yet.
  ASSERT_TRUE(QZGameWorld::IsInitialized());
  ASSERT_NE(QZGameState_Splash::Get(), nullptr);
  EXPECT_TRUE(QZGameState_Splash::Get()->IsDone());
  EXPECT_EQ(TSingleton<G>::Instance()->getGameState(), GAME_STATE_INIT);
  EXPECT_EQ(CurrentStateId(), -1);
  EXPECT_TRUE(gm::GameState::IsStateChanging());
  EXPECT_TRUE(cap.Has("QZGameWorld Created"));
  EXPECT_TRUE(cap.Has("Game Initialize Success"));
  EXPECT_FALSE(cap.Has("------------------Game Start Splash------------------"));
  // The launch saved the settings store, with the language the device gave.
  EXPECT_NE(testsupport::ReadFile(data.file("pack0/config.xml")).find("<Language>0</Language>"),
            std::string::npos);

  std::map<int, FrameRecord> frames;
  for (int n = 1; n <= 8; ++n) {
    cap.Clear();
    AndroidJNI::Render();
    frames[n] = {cap.Texts(), CurrentStateId(), gm::GameState::IsStateChanging(), MusicManager::IsPlaying(),
                 director->getRunningScene()};
  }
  auto logged = [&frames](int n, const std::string& line) {
    for (const std::string& l : frames[n].lines)
      if (l == line) return true;
    return false;
  };

  // Frame 1: the splash state is entered and shows the splash scene.
  EXPECT_TRUE(logged(1, "------------------Game Start Splash------------------"));
  EXPECT_TRUE(logged(1, "SplashScene create"));
  EXPECT_EQ(frames[1].state, EGS_Splash);
  EXPECT_FALSE(frames[1].switching);
  EXPECT_NE(frames[1].running, nullptr);
  // Frame 2: the splash state asks for the main state.
  EXPECT_EQ(frames[2].state, EGS_Splash);
  EXPECT_TRUE(frames[2].switching);
  // Frame 3: the switch completes; the splash ends once and the main scene replaces the splash.
  EXPECT_EQ(frames[3].state, EGS_Main);
  EXPECT_FALSE(frames[3].switching);
  EXPECT_TRUE(logged(3, "GameInitialize OnSplashEnd Start"));
  EXPECT_TRUE(logged(3, "GameInitialize OnSplashEnd Success"));
  EXPECT_TRUE(logged(3, "MainScene create"));
  EXPECT_EQ(frames[3].running, MainScene::GetLatest());
  EXPECT_EQ(director->getSceneStackSize(), 1u);
  // From frame 4 the main music plays, started once.
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(frames[n].musicPlaying) << n;
  for (int n = 4; n <= 8; ++n) EXPECT_TRUE(frames[n].musicPlaying) << n;
  EXPECT_EQ(TSingleton<MusicManager>::Instance()->GetCurBgMusic(), "data/res/sound/music/main_city.wav");
  int starts = 0;
  for (const std::string& call : audio->calls())
    if (call == "playMusic data/res/sound/music/main_city.wav loop") ++starts;
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(TSingleton<G>::Instance()->getGameState(), GAME_STATE_INIT);

  // A lost graphics context: the second initialisation rebuilds nothing.
  gm::GameWorld* world = gm::GameWorld::Instance();
  engine::Scene* running = director->getRunningScene();
  gm::GameState* state = gm::GameState::GetCurrentState();
  size_t calls = audio->calls().size();
  cap.Clear();
  AndroidJNI::RendererInit(960, 640);
  AndroidJNI::Render();
  EXPECT_EQ(gm::GameWorld::Instance(), world);
  EXPECT_EQ(gm::GameState::GetCurrentState(), state);
  EXPECT_FALSE(gm::GameState::IsStateChanging());
  EXPECT_EQ(director->getRunningScene(), running);
  for (const char* line : {"QZGameWorld Created", "Game Initialize Success", "*****G on_game_init",
                           "------------------Game Start Splash------------------", "SplashScene create",
                           "MainScene create", "GameInitialize OnSplashEnd Start"}) {
    EXPECT_FALSE(cap.Has(line)) << line;
  }
  EXPECT_EQ(audio->calls().size(), calls);
  EXPECT_TRUE(MusicManager::IsPlaying());

  AndroidJNI::Done();
  EXPECT_FALSE(gm::GameWorld::HasInstance());
}

}  // namespace
