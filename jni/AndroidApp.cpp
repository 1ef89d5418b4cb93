/*
 * Links the game's application interface to the Java side. Initialize takes over the world and
 * Destory deletes it, while exit, link, unpacking and network requests go out as static Java
 * calls. Unpacking progress comes the other way, into atomic slots that frames read without a
 * lock.
 */
#include "jni/AndroidApp.h"

#include <algorithm>

#include "engine/jni/JniHelper.h"
#include "jni/mainAndroidJNI.h"

namespace {

AndroidApp g_app;

// The answer starts as false, so a call that leaves it unwritten counts as not connected.
bool AskNetwork(const char* method) {
  bool answer = false;
  engine::JniHelper::callStaticBooleanMethod("com/gm/lib/Velomir", method, &answer);
  return answer;
}

}  // namespace

std::atomic<bool> AndroidApp::ms_bRepairMode{false};

AndroidApp::AndroidApp() {
  // Before C++20 a default-constructed atomic has no defined value, so the slots are stored
  // explicitly.
  for (auto& p : m_fUnzipProgress) p.store(0.0f);
}

AndroidApp::~AndroidApp() = default;

AndroidApp& AndroidApp::Get() {
  return g_app;
}

bool AndroidApp::Initialize(int argc, char** argv, gm::GameWorld* world, int width, int height) {
  InitCrashReport();
  m_iWidth = width;
  m_iHeight = height;
  if (!world) world = new gm::GameWorld();
  m_pWorld = world;
  // The flag is read just here, so repair mode must be set before this call. The repair branch
  // returns false whatever the world answers.
  if (!ms_bRepairMode.load()) return m_pWorld->Initialize(argc, argv);
  char repair[] = "repair";
  char minusOne[] = "-1";
  char* args[] = {repair, minusOne, nullptr};
  m_pWorld->Initialize(2, args);
  return false;
}

void AndroidApp::Destory() {
  if (!m_pWorld) return;
  m_pWorld->Destory();
  delete m_pWorld;
  m_pWorld = nullptr;
}

void AndroidApp::Exit() {
  // exchange hands back the old value, so one caller alone gets through, and none after
  // SetExiting.
  if (m_bExiting.exchange(true)) return;
  exitGame();
}

void AndroidApp::OpenURL(const gm::TStringBase<char>& url) {
  engine::JniHelper::callStaticVoidMethod("org/gm/lib/GlintmossActivity", "openURL", url.c_str());
}

float AndroidApp::GetUnzipPackProgress(int pack) {
  if (pack < 0 || pack >= kPackCount) return 1.0f;
  // A stored 50 reads as 0.5.
  return m_fUnzipProgress[pack].load() * 0.01f;
}

void AndroidApp::SetUnzipPackProgress(int pack, float percent) {
  if (pack < 0 || pack >= kPackCount) return;
  // NaN would pass both comparisons of a clamp; count it as nothing unpacked.
  if (!(percent >= 0.0f)) percent = 0.0f;
  m_fUnzipProgress[pack].store(std::min(percent, 100.0f));
}

int AndroidApp::GetPackFileAmount(int pack) {
  if (pack < 0 || pack >= kPackCount) return 3000;
  return m_iFileAmount[pack];
}

void AndroidApp::StartUnzipPack(int pack) {
  if (pack == 0) StartUnzipSplashPackJNI();
  if (pack == 1) StartUnzipLoadingPackJNI();
}

bool AndroidApp::IsWifiConnect() {
  return AskNetwork("isWifiConnect");
}

bool AndroidApp::Is3GConnect() {
  return AskNetwork("is3GConnect");
}

bool AndroidApp::Is2GConnect() {
  return AskNetwork("is2GConnect");
}
