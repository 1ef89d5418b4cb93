/*
 * Carries calls both ways between Java and the game. The exported functions at the end convert
 * their Java arguments and pass them to the AndroidJNI functions. There RendererInit launches the
 * game once, Render runs one director frame under g_frameLock, and Done takes the world down,
 * after the frame if one is running. Volume keys and game events are posted rather than run on the
 * calling thread. The crash handler reports to Java, then passes the signal on to the action it
 * had replaced.
 */
#include "jni/mainAndroidJNI.h"

#include <jni.h>

#include <list>
#include <mutex>
#include <thread>

#include "Classes/App/AppDelegate.h"
#include "core/gmArchive.h"
#include "core/gmAudio.h"
#include "core/gmGameEvent.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/log/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "jni/AndroidApp.h"

using engine::JniHelper;

namespace {

// Held by every frame and by every entry that touches the world, the roots or the director.
// Recursive because a Java method called during a frame may call straight back into an entry.
std::recursive_mutex g_frameLock;
// This flag and the next are read and written under g_frameLock. The lock is recursive and lets
// the frame's own thread in again, so the flag is what tells a nested call from a fresh one.
bool g_inFrame = false;
bool g_doneAfterFrame = false;
// Null until the first RendererInit and not deleted here, so a non-null value means the game has
// been launched.
AppDelegate* g_delegate = nullptr;
// Every package path handed over, never freed: a pointer from getApkPath stays valid for good.
std::list<std::string> g_apkPaths;

const float kVolumeStep = 0.1f;

// The crash handler's own state; the signals in the order they are installed.
const int kCrashSignals[] = {SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, 16, SIGPIPE};
const int kCrashSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);
// Slot i holds the action that was in place for kCrashSignals[i], so both arrays must keep the
// same order and length.
struct sigaction g_previous[kCrashSignalCount];
// This stores two function pointers and makes no call into Java, so it can run while the library
// loads.
AndroidJNI::CrashHook g_crashHook = AndroidJNI::DefaultCrashHook();

const char* const kCrashClass = "org/gm/lib/GlintmossCrashHandler";

// Callers hold g_frameLock and are outside mainLoop. The director is stopped while the world still
// exists, then the world is deleted.
void FinishDone() {
  engine::Director::getInstance()->stopAnimation();
  AndroidApp::Get().Destory();
}

// Both volumes follow the music volume; no clamping and no save, as the keys always did.
void SetBothVolumes(gm::Audio& audio, float volume) {
  audio.SetMusicVol(volume);
  audio.SetSoundVol(volume);
}

}  // namespace

namespace AndroidJNI {

void RendererInit(int width, int height) {
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  engine::Director* director = engine::Director::getInstance();
  if (g_delegate) {
    // The graphics context was lost and made again: the game stays as it is.
    director->resetGraphics();
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground", nullptr);
    return;
  }
  // The size is set before run(), so the launch code already finds it in the director.
  director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  // The pointer is assigned before run(), so a RendererInit that comes back in during the launch
  // takes the branch above instead of launching twice.
  g_delegate = new AppDelegate();
  g_delegate->run();
}

void Render() {
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  // A Java call made inside mainLoop can come back here on the same thread and pass the lock.
  // Without this test it would start a second frame inside the first.
  if (g_inFrame) return;
  g_inFrame = true;
  engine::Director::getInstance()->mainLoop();
  g_inFrame = false;
  // Done was called during the frame and left its work for here, where mainLoop has returned and
  // no longer uses the world. The flag is cleared first, so one request gives one teardown.
  if (g_doneAfterFrame) {
    g_doneAfterFrame = false;
    FinishDone();
  }
}

void RendererPause() {
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  // Before the launch there is no delegate, and the pause is dropped.
  if (g_delegate) g_delegate->applicationDidEnterBackground();
}

void RendererResume() {
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  if (g_delegate) g_delegate->applicationWillEnterForeground();
}

void SetDefaultPath(const std::string& root) {
  LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeSetDefaultPath\n");
  // An empty root keeps the path set earlier, and returns without waiting for a frame.
  if (root.empty()) return;
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  gm::Archive::SetResourceRootPath(root.c_str());
  LOGI("%s", root.c_str());
}

void SetDefaultAssetPath(const std::string& root, const std::string& folder) {
  LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeSetDefaultAssetPath\n");
  if (root.empty() || folder.empty()) return;
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  gm::Archive::SetAssetRootPath(root.c_str(), folder.c_str());
  LOGI("%s %s", root.c_str(), folder.c_str());
}

void SendGameEvent(const std::string& name, const std::string& parameter) {
  gm::GameEventSystem::PostEventByNameFromAnyThread(name, parameter);
}

void SetUnzipPackProgress(int pack, float percent) {
  // No frame lock is needed: the progress slots are atomic, so an unpacking thread never waits
  // here for a frame.
  AndroidApp::Get().SetUnzipPackProgress(pack, percent);
}

int GetPackFileAmount(int pack) {
  return AndroidApp::Get().GetPackFileAmount(pack);
}

void SetRepairMode() {
  // This sets the flag and nothing more. AndroidApp::Initialize reads it, so a call after that
  // does not change the running world.
  AndroidApp::ms_bRepairMode.store(true);
}

void BackKeyDown() {
  LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeOnBackKeyDown\n");
}

void KeyVolumeUp() {
  // The volume is read when the posted function runs, not when the key is pressed, so quick
  // presses add up: two from 0.5 ask for 0.7.
  gm::Audio::PostFromAnyThread([](gm::Audio& audio) {
    float volume = audio.GetMusicVol();
    LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeKeyVolumeUp %f\n", volume);
    // The limit is tested before the step, so 0.95 still goes to about 1.05 and the next press
    // does nothing. The sound volume takes the same value: music at 0.4 and sound at 0.9 both
    // become 0.5.
    if (volume < 1.0f) SetBothVolumes(audio, volume + kVolumeStep);
  });
}

void KeyVolumeDown() {
  gm::Audio::PostFromAnyThread([](gm::Audio& audio) {
    float volume = audio.GetMusicVol();
    LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeKeyVolumeUpDown %f\n", volume);
    // As with the up key, the test comes before the step: 0.05 goes to about -0.05, and further
    // presses then change nothing.
    if (volume > 0.0f) SetBothVolumes(audio, volume - kVolumeStep);
  });
}

void Done() {
  LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeDone\n");
  // Set before waiting for the lock, so a frame still running on another thread can already see
  // IsExiting, and Exit no longer opens its dialog.
  AndroidApp::Get().SetExiting();
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  // Inside a frame (a Java call made by the frame called back) the world is still on the stack.
  if (g_inFrame) {
    // Render sees this once mainLoop returns and calls FinishDone itself. Until then the world
    // still exists, although Done has returned to its caller.
    g_doneAfterFrame = true;
    return;
  }
  FinishDone();
}

void SetApkPath(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  // A list never moves its elements when it grows. In a vector, adding a path could move the
  // strings and break pointers already given out.
  g_apkPaths.push_back(path);
}

void SetCrashHook(const CrashHook& hook) {
  g_crashHook = hook;
}

CrashHook DefaultCrashHook() {
  CrashHook hook;
  hook.exists = [] {
    engine::JniMethodInfo info;
    // Looks the method up before any call, so the crash handler skips the Java hook when the class
    // or method is not found.
    if (!JniHelper::getStaticMethodInfo(info, kCrashClass, "onJniException", "()V")) return false;
    // The lookup leaves a local class reference behind. JNI frees those when a native method
    // returns to Java, which a crashing thread may not do, so it is released here.
    info.env->DeleteLocalRef(info.classID);
    return true;
  };
  hook.call = [] { JniHelper::callStaticVoidMethod(kCrashClass, "onJniException"); };
  return hook;
}

}  // namespace AndroidJNI

// --- calls into the Java side ---

extern "C" void StartUnzipSplashPackJNI() {
  JniHelper::callStaticVoidMethod("com/qm/frowlet/VelomirA", "unzipSplashAsserts");
}

extern "C" void StartUnzipLoadingPackJNI() {
  JniHelper::callStaticVoidMethod("com/tessi/velomir/VelomirA", "unzipSecondAsserts");
}

extern "C" void exitGame() {
  JniHelper::callStaticVoidMethod("org/gm/lib/Velomir", "ShowExitGameDialog");
}

extern "C" const char* getApkPath() {
  std::lock_guard<std::recursive_mutex> lock(g_frameLock);
  // The latest path wins. The lock covers reading the list, and the caller may use the pointer
  // after it is released.
  return g_apkPaths.empty() ? nullptr : g_apkPaths.back().c_str();
}

// --- crash reporting ---

#define CRASH_LOG() LOGI("%s,%d,%s\n", "android_sigaction", __LINE__, "jni/mainAndroidJNI")

void InitCrashReport() {
  struct sigaction action {};
  action.sa_sigaction = android_sigaction;
  sigemptyset(&action.sa_mask);
  // SA_SIGINFO selects the three-argument handler. SA_NODEFER is left out, so the signal being
  // handled stays blocked meanwhile, which the raise in the handler relies on.
  action.sa_flags = SA_SIGINFO;
  for (int i = 0; i < kCrashSignalCount; ++i) {
    // Installed twice, the saved action would be our own: a crash would then raise itself forever.
    struct sigaction current {};
    // With a null new action, sigaction changes nothing and reports the current one.
    sigaction(kCrashSignals[i], nullptr, &current);
    // The flag is tested first because sa_sigaction may share storage with sa_handler and has
    // meaning only with SA_SIGINFO. Skipping the signal also keeps the action saved by the first
    // installation.
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == android_sigaction) continue;
    sigaction(kCrashSignals[i], &action, &g_previous[i]);
  }
}

void android_sigaction(int signal, siginfo_t* info, void* context) {
  // Java is told before the signal is passed on, since the previous action may end the process.
  if (g_crashHook.exists && g_crashHook.exists()) {
    CRASH_LOG();
    g_crashHook.call();
  }
  CRASH_LOG();
  for (int i = 0; i < kCrashSignalCount; ++i) {
    // Finds the slot of this signal: SIGSEGV is at index 4, so g_previous[4] is put back. A signal
    // outside the table is logged and not raised again.
    if (kCrashSignals[i] != signal) continue;
    // The signal stays blocked until this handler returns; then the previous action receives it.
    sigaction(signal, &g_previous[i], nullptr);
    raise(signal);
    break;
  }
  // Still reached after raise, because the blocked signal is only pending. The handler is now
  // removed for this signal, so a later one goes straight to the previous action until
  // InitCrashReport runs again.
  CRASH_LOG();
}

// --- the entries of the Java side ---

namespace {

std::string Read(JNIEnv* env, jstring text) {
  return JniHelper::jstring2string(env, text);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  // One bridge serves the engine and its plug-ins alike.
  JniHelper::setJavaVM(vm);
  // The version tells the virtual machine which JNI level the library needs; loading fails if it
  // does not support it.
  return JNI_VERSION_1_4;
}

// The engine's renderer.
JNIEXPORT void JNICALL Java_org_tolvane_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h) {
  AndroidJNI::RendererInit(w, h);
}
JNIEXPORT void JNICALL Java_org_tolvane_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
  AndroidJNI::Render();
}
JNIEXPORT void JNICALL Java_org_tolvane_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
  AndroidJNI::RendererPause();
}
JNIEXPORT void JNICALL Java_org_tolvane_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
  AndroidJNI::RendererResume();
}

JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeTest(JNIEnv* env, jclass, jstring text) {
  Read(env, text);
  engine::log::EngineLog("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
}
JNIEXPORT jint JNICALL Java_org_gm_lib_GlintmossLib_nativeCheckSafeFinish(JNIEnv*, jclass) {
  return 1;
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeSendGameEvent(JNIEnv* env, jclass, jstring name,
                                                                        jstring parameter) {
  // Both texts are copied into native strings first, because the Java references are valid only
  // during this call while the event is handled later.
  std::string eventName = Read(env, name);
  std::string eventParameter = Read(env, parameter);
  AndroidJNI::SendGameEvent(eventName, eventParameter);
}
JNIEXPORT jint JNICALL Java_org_gm_lib_GlintmossLib_nativeGetPackFileAmount(JNIEnv*, jclass, jint pack) {
  return AndroidJNI::GetPackFileAmount(pack);
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeSetUnzipPackProgress(JNIEnv*, jclass, jint pack,
                                                                               jfloat percent) {
  AndroidJNI::SetUnzipPackProgress(pack, percent);
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeReload(JNIEnv*, jclass) {
  LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeReload\n");
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeResize(JNIEnv*, jclass) {
  LOGI("---------------Java_org_gm_lib_GlintmossLib_nativeResize\n");
}
// Empty on purpose of the frame flow: frames come through the EngineRenderer entry above, and a
// call here adds none.
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeRender(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeDone(JNIEnv*, jclass) {
  AndroidJNI::Done();
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeSetRepairMode(JNIEnv*, jclass) {
  AndroidJNI::SetRepairMode();
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeSetDefaultPath(JNIEnv* env, jclass, jstring root) {
  AndroidJNI::SetDefaultPath(Read(env, root));
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeSetDefaultAssetPath(JNIEnv* env, jclass,
                                                                              jstring root, jstring folder) {
  std::string rootText = Read(env, root);
  std::string folderText = Read(env, folder);
  AndroidJNI::SetDefaultAssetPath(rootText, folderText);
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeOnBackKeyDown(JNIEnv*, jclass) {
  AndroidJNI::BackKeyDown();
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeSendAPKVersion(JNIEnv* env, jclass, jint,
                                                                         jstring version) {
  Read(env, version);
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeKeyVolumeUp(JNIEnv*, jclass) {
  AndroidJNI::KeyVolumeUp();
}
JNIEXPORT void JNICALL Java_org_gm_lib_GlintmossLib_nativeKeyVolumeDown(JNIEnv*, jclass) {
  AndroidJNI::KeyVolumeDown();
}

// Older exports the Java side still declares.
JNIEXPORT void JNICALL Java_com_kovar_lib_KovarRenderer_nativeRender(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_kovar_lib_KovarRenderer_nativeOnPause(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_kovar_lib_KovarRenderer_nativeOnResume(JNIEnv*, jclass) {}
// This entry supplies the path that getApkPath returns.
JNIEXPORT void JNICALL Java_com_kovar_lib_KovarActivity_nativeSetPaths(JNIEnv* env, jclass, jstring path) {
  AndroidJNI::SetApkPath(Read(env, path));
}

}  // extern "C"
