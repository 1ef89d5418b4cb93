/*
 * Drives the application object through the same entry points Java would call, in a process with
 * no Java VM, and checks the state and log lines they leave. The app, director, audio and event
 * system are process-wide singletons, so what one test sets is still there for the next. Work
 * handed in from other threads is queued and takes effect in the next rendered frame, so the tests
 * render a frame before they look for it. Small observer and probe types count what the engine
 * sends out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "Classes/App/AppDelegate.h"
#include "core/gmAudio.h"
#include "core/gmGameEvent.h"
#include "core/gmGameWorld.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "jni/AndroidApp.h"
#include "jni/mainAndroidJNI.h"

namespace {

TEST(AndroidApp, UnzipProgressAndFileAmountsPerPack) {
  AndroidApp& app = AndroidApp::Get();
  // Percent becomes a fraction held within 0 to 1: 150 gives 1.0, -5 gives 0.0, and NaN counts as
  // 0. The last row of each pack also matters, since the checks after the loop expect 0.4 and 0.75
  // to be still there.
  struct Case {
    int pack;
    float percent;
    float fraction;  // of the same pack afterwards
  } cases[] = {{0, 150.0f, 1.0f}, {0, 40.0f, 0.4f}, {1, -5.0f, 0.0f}, {1, NAN, 0.0f}, {1, 75.0f, 0.75f}};
  for (const Case& c : cases) {
    AndroidJNI::SetUnzipPackProgress(c.pack, c.percent);
    EXPECT_FLOAT_EQ(app.GetUnzipPackProgress(c.pack), c.fraction) << c.pack << " " << c.percent;
  }
  // Pack 2 has no slot: setting it must leave packs 0 and 1 alone, and reading an unknown pack
  // such as 5 reports it as complete.
  AndroidJNI::SetUnzipPackProgress(2, 50.0f);
  EXPECT_FLOAT_EQ(app.GetUnzipPackProgress(0), 0.4f);
  EXPECT_FLOAT_EQ(app.GetUnzipPackProgress(1), 0.75f);
  EXPECT_FLOAT_EQ(app.GetUnzipPackProgress(5), 1.0f);
  EXPECT_EQ(AndroidJNI::GetPackFileAmount(0), 1000);
  EXPECT_EQ(AndroidJNI::GetPackFileAmount(1), 2500);
  EXPECT_EQ(AndroidJNI::GetPackFileAmount(7), 3000);
  EXPECT_EQ(AndroidJNI::GetPackFileAmount(-1), 3000);
}

TEST(AndroidApp, PackagePathPointerOutlivesTheNextPath) {
  // Null holds only until the first path is set, so nothing earlier in the process may have set
  // one.
  EXPECT_EQ(getApkPath(), nullptr);
  AndroidJNI::SetApkPath("/data/app/first.apk");
  const char* first = getApkPath();
  AndroidJNI::SetApkPath("/data/app/second.apk");
  // Reads through the old pointer after the path was replaced: the first string must keep both its
  // memory and its text.
  EXPECT_STREQ(first, "/data/app/first.apk");
  EXPECT_STREQ(getApkPath(), "/data/app/second.apk");
}

TEST(AndroidApp, ExitAsksForTheDialogOnce) {
  engine::log::Capture cap;
  AndroidApp::Get().Exit();
  AndroidApp::Get().Exit();
  // Without a VM the Java call leaves this line instead, so a count of one shows that the second
  // Exit never reached the call.
  EXPECT_EQ(cap.Count("JNI: no Java VM, org/gm/lib/Velomir.ShowExitGameDialog()V skipped"), 1);
  EXPECT_TRUE(AndroidApp::Get().IsExiting());
}

TEST(AndroidApp, PathEntriesLogAndIgnoreEmptyText) {
  engine::log::Capture cap;
  AndroidJNI::SetDefaultPath("");
  AndroidJNI::SetDefaultAssetPath("/pkg", "");
  EXPECT_EQ(cap.Texts(), (std::vector<std::string>{
                             "---------------Java_org_gm_lib_GlintmossLib_nativeSetDefaultPath\n",
                             "---------------Java_org_gm_lib_GlintmossLib_nativeSetDefaultAssetPath\n"}));
}

// Counts the notification the renderer's re-initialisation posts.
struct ForegroundObserver {
  int count = 0;
  ForegroundObserver() {
    engine::NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground",
                                                           [this](void*) { ++count; });
  }
  // The callback captures this object, so it must be unregistered before the object goes away.
  ~ForegroundObserver() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
};

struct EventProbe {
  int count = 0;
  int source = -1;
  std::string parameter;
  // Copies the event's fields so that the test can check them after dispatch; an event without
  // parameters leaves an empty string.
  void OnEvent(gm::GameEvent& e) {
    ++count;
    source = e.source;
    parameter = e.parameters.count() > 0 ? e.parameters[0].c_str() : "";
  }
};

// One process launches once, so the whole life runs in order in one test.
TEST(AndroidApp, LifeFromFirstInitialisationToDone) {
  engine::log::Capture cap;
  engine::Director* director = engine::Director::getInstance();

  // First initialisation: the delegate launches and makes the world once.
  AndroidJNI::RendererInit(960, 640);
  ASSERT_TRUE(gm::GameWorld::HasInstance());
  gm::GameWorld* world = gm::GameWorld::Instance();
  EXPECT_EQ(AndroidApp::Get().GetWorld(), world);
  EXPECT_TRUE(cap.Has("Game Initialize Success"));
  EXPECT_EQ(director->getLoopHandler(), AppDelegate::sharedApplication());
  EXPECT_EQ(director->getView().getDesignResolutionSize().width, 1280);
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
  EXPECT_EQ(AndroidApp::Get().Width(), 960);

  // Later initialisations only reload the graphics.
  int resets = 0;
  director->setGraphicsResetHook([&resets] { ++resets; });
  {
    ForegroundObserver foreground;
    cap.Clear();
    AndroidJNI::RendererInit(1024, 768);
    EXPECT_EQ(gm::GameWorld::Instance(), world);
    EXPECT_EQ(foreground.count, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(cap.Has("Game Initialize Success"));
    // The second call passed 1024, but the size is taken at the first initialisation only.
    EXPECT_EQ(AndroidApp::Get().Width(), 960);
  }
  // The hook refers to the local counter, so it must not outlive this test.
  director->setGraphicsResetHook(nullptr);

  // Events and volume keys from other threads wait for the next frame.
  auto* events = TSingleton<gm::GameEventSystem>::Instance();
  EventProbe probe;
  auto handler = gm::GameEventSystem::Handler::FromMethod<EventProbe, &EventProbe::OnEvent>(&probe);
  ASSERT_TRUE(events->RegisterHandler(gm::GE_VARIABLE_CHANGED, handler));
  // Unequal on purpose: volume up takes the music volume, 0.5 + 0.1 = 0.6, and writes it to both,
  // so sound ends at 0.6 and not at 0.3.
  gm::Audio::Instance()->SetMusicVol(0.5f);
  gm::Audio::Instance()->SetSoundVol(0.2f);
  std::thread other([] {
    AndroidJNI::SendGameEvent("GE_VARIABLE_CHANGED", "from java");
    AndroidJNI::SendGameEvent("no such event", "x");
    AndroidJNI::KeyVolumeUp();
  });
  // After the join all three calls have returned, so a count still at 0 proves that they only
  // queued their work.
  other.join();
  EXPECT_EQ(probe.count, 0);
  EXPECT_FLOAT_EQ(gm::Audio::Instance()->GetMusicVol(), 0.5f);
  cap.Clear();
  AndroidJNI::Render();
  EXPECT_EQ(probe.count, 1);
  EXPECT_EQ(probe.source, gm::eGameEventFromPlatform);
  EXPECT_EQ(probe.parameter, "from java");
  EXPECT_FLOAT_EQ(gm::Audio::Instance()->GetMusicVol(), 0.6f);
  EXPECT_FLOAT_EQ(gm::Audio::Instance()->GetSoundVol(), 0.6f);
  // The log was cleared after the join, so this line comes from the frame itself; it shows the
  // volume before the step.
  EXPECT_TRUE(cap.Has("---------------Java_org_gm_lib_GlintmossLib_nativeKeyVolumeUp 0.500000\n"));
  events->UnregisterHandler(gm::GE_VARIABLE_CHANGED, handler);

  // Volume keys at the ends change nothing; below zero is not clamped. The main state's first music
  // request (on its first tick) reads the saved volume into both, so let it pass first.
  for (int i = 0; i < 3; ++i) AndroidJNI::Render();
  // The limit is tested before the step of 0.1, not after it: 0.95 is still below 1 and goes to
  // 1.05, and 0.05 goes to -0.05.
  struct Key {
    bool up;
    float before;
    float after;
  } keys[] = {{true, 1.0f, 1.0f}, {false, 0.0f, 0.0f}, {false, 0.05f, -0.05f}, {true, 0.95f, 1.05f}};
  for (const Key& k : keys) {
    gm::Audio::Instance()->SetMusicVol(k.before);
    gm::Audio::Instance()->SetSoundVol(0.3f);
    k.up ? AndroidJNI::KeyVolumeUp() : AndroidJNI::KeyVolumeDown();
    AndroidJNI::Render();
    EXPECT_NEAR(gm::Audio::Instance()->GetMusicVol(), k.after, 1e-6) << k.before;
    // When the key does nothing, sound keeps its own 0.3; otherwise it takes the new music volume.
    EXPECT_NEAR(gm::Audio::Instance()->GetSoundVol(), k.before == k.after ? 0.3f : k.after, 1e-6);
  }

  // In the background no frame runs.
  unsigned long long frames = director->getTotalFrames();
  AndroidJNI::RendererPause();
  AndroidJNI::Render();
  EXPECT_EQ(director->getTotalFrames(), frames);
  AndroidJNI::RendererResume();
  AndroidJNI::Render();
  // Exactly one more frame: the one skipped during the pause is not made up.
  EXPECT_EQ(director->getTotalFrames(), frames + 1);

  // Done from another thread while frames run: the frames stop, then the world goes.
  std::atomic<bool> stop{false};
  std::thread frameThread([&stop] {
    while (!stop.load()) AndroidJNI::Render();
  });
  std::thread javaThread([] { AndroidJNI::Done(); });
  // Joined before the stop flag is set, so frames keep being requested until the done call has
  // returned.
  javaThread.join();
  stop.store(true);
  frameThread.join();
  EXPECT_FALSE(gm::GameWorld::HasInstance());
  EXPECT_EQ(AndroidApp::Get().GetWorld(), nullptr);
  EXPECT_FALSE(director->isAnimating());
  EXPECT_TRUE(AndroidApp::Get().IsExiting());
  EXPECT_TRUE(cap.Has("---------------Java_org_gm_lib_GlintmossLib_nativeDone\n"));
  // A frame drawn after the done call finds no world and does nothing.
  AndroidJNI::Render();
  AppDelegate::sharedApplication()->myLoop();
}

// Runs after the life above: a second application object takes over the singleton.
TEST(AndroidApp, RepairModeStillInitialisesTheWorldWithItsArguments) {
  struct ProbeWorld : gm::GameWorld {
    std::vector<std::string>* args;
    explicit ProbeWorld(std::vector<std::string>* a) : args(a) {}
    bool Initialize(int argc, char** argv) override {
      for (int i = 0; i < argc; ++i) args->push_back(argv[i]);
      return true;
    }
  };
  // Repair mode passes its own two arguments although argc is 0, and the answer is false even
  // though the world's Initialize returned true.
  struct Case {
    bool repair;
    bool answer;
    std::vector<std::string> args;
  } cases[] = {{false, true, {}}, {true, false, {"repair", "-1"}}};
  for (const Case& c : cases) {
    AndroidApp app;
    AndroidApp::ms_bRepairMode.store(c.repair);
    std::vector<std::string> args;
    EXPECT_EQ(app.Initialize(0, nullptr, new ProbeWorld(&args), 960, 640), c.answer);
    EXPECT_EQ(args, c.args);
    app.Destory();
    EXPECT_EQ(app.GetWorld(), nullptr);
    // Called again on purpose: it must cope with the world already being gone.
    app.Destory();
  }
  // The flag is static and would otherwise carry over into later tests.
  AndroidApp::ms_bRepairMode.store(false);
}

}  // namespace
