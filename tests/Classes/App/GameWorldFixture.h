#pragma once
// Boots the real game the way the launcher does: the delegate's launch makes a QZGameWorld, and
// every frame goes through the director's main loop. The package is either the game's own assets/
// or a scratch folder a test fills; settings and saves go to a scratch writable folder. Audio is
// recorded, the canvas draws nothing, and everything is torn down between tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/App/AppDelegate.h"
#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/StageLayer.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmApplication.h"
#include "core/gmArchive.h"
#include "core/gmAudio.h"
#include "core/gmGameState.h"
#include "core/gmInternational.h"
#include "core/gmSingleton.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/render/NullCanvas.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace apptest {

// Owns the world it is handed, as the platform's application object does.
class TestApp : public gm::Application {
 public:
  ~TestApp() override { Destory(); }
  bool Initialize(int argc, char** argv, gm::GameWorld* world, int, int) override {
    m_pWorld = world;
    return world->Initialize(argc, argv);
  }
  void Run() override {}
  void Destory() override {
    if (!m_pWorld) return;
    m_pWorld->Destory();
    delete m_pWorld;
    m_pWorld = nullptr;
  }
  void Exit() override {}
  bool IsExiting() override { return false; }
  void OpenURL(const gm::TStringBase<char>&) override {}
  int Width() override { return 960; }
  int Height() override { return 640; }

 private:
  gm::GameWorld* m_pWorld = nullptr;
};

class GameWorldFixture : public ::testing::Test {
 protected:
  typedef gm::TStringBase<char> S;

  void SetUp() override {
    UsePackage(package.path());
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setCanvas(std::unique_ptr<engine::Canvas>(new engine::NullCanvas(960, 640)));
    audio = new engine::RecordingAudioBackend();
    engine::SimpleAudio::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(audio));
    gm::Audio::Instance()->Initialize();
    gm::International::ms_TransMap.clear();
    StageLayer::ms_bVisiable = false;
    // Without a settings file the store would take no values at all.
    WritePackage("pack0/config.xml", "<Language>0</Language>\n");
  }

  void TearDown() override { ShutDown(); }

  // The game's own packaged files instead of the scratch package.
  void UseGameAssets() { UsePackage(testsupport::SourcePath("assets")); }

  // A file of the scratch package.
  void WritePackage(const std::string& name, const std::string& text) {
    testsupport::WriteFile(package.file(name), text);
  }

  // Renderer's first initialisation: the delegate launches and makes the world.
  void Boot(int deviceLanguage = 0) {
    engine::Director::getInstance()->setCurrentLanguage(deviceLanguage);
    app.reset(new TestApp());
    delegate.reset(new AppDelegate());
    delegate->run();
    frame = 0;
  }

  // One drawn frame, and with it one logic frame.
  void Frame() {
    engine::Director::getInstance()->mainLoop();
    ++frame;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Frames until cond holds, at most limit; true when it held.
  template <class Cond>
  bool FramesUntil(Cond cond, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return true;
      Frame();
    }
    return cond();
  }

  static int CurrentStateId() {
    gm::GameState* state = gm::GameState::GetCurrentState();
    return state ? state->GetID() : -1;
  }
  // How often the music file was started (looping), as the audio player saw it.
  int MusicStarts(const std::string& file) const {
    int n = 0;
    for (const std::string& call : audio->calls())
      if (call == "playMusic " + file + " loop") ++n;
    return n;
  }
  static gm::Setting& WorldSetting() { return gm::GameWorld::Instance()->GetSetting(); }
  static engine::Scene* RunningScene() { return engine::Director::getInstance()->getRunningScene(); }

  // Everything back to a fresh process, so that the next boot starts from nothing.
  void ShutDown() {
    if (!app) return;
    TSingleton<GStageMgr>::Instance()->clearCurStage();
    engine::Director::getInstance()->reset();
    QZGameWorld::_ResetProcessState();
    TSingleton<G>::Instance()->destroy();
    app.reset();
    delegate.reset();
    // The player of a fresh process: no switches, full volumes.
    gm::Audio::Instance()->Initialize();
    gm::Audio::Instance()->SetMusicVol(1.0f);
    gm::Audio::Instance()->SetSoundVol(1.0f);
  }

  testsupport::TempDir sd;
  testsupport::TempDir package;
  engine::RecordingAudioBackend* audio = nullptr;  // owned by the audio player
  std::unique_ptr<TestApp> app;
  std::unique_ptr<AppDelegate> delegate;
  int frame = 0;

 private:
  void UsePackage(const std::string& root) {
    gm::Archive::ResetRoots();
    gm::Archive::SetResourceRootPath(S(sd.path().c_str()));
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(root);
    engine::FileUtils::getInstance()->setWritablePath(sd.path());
  }
};

}  // namespace apptest
