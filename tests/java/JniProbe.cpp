// Natives of the JVM test only: they reach the library's services the way the game's code does, so
// the test sees every kind of Java call made for real.

#include <jni.h>

#include <thread>

#include "Classes/App/GKCenter.h"
#include "Classes/App/HelloAdmob.h"
#include "Classes/App/QZChannelSDK.h"
#include "engine/jni/JniHelper.h"
#include "jni/AndroidApp.h"

extern "C" JNIEXPORT jint JNICALL Java_JniBridgeTest_probeServices(JNIEnv*, jclass) {
  int answers = 0;
  if (GKCenter::IsPad()) answers |= 1;
  if (GKCenter::IsNetworkEnable()) answers |= 2;
  if (GKCenter::IsGameCenterAuthenticationComplete()) answers |= 4;
  if (AndroidApp::Get().IsWifiConnect()) answers |= 8;
  GKCenter::OpenLeaderBoard("board-1");
  MyGKCenter::InsertCurrentScroeIntoLeaderboard(42);
  GKCenter::ShareText("share", "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80");
  GKCenter::GoGooglePlayDownload("market://details?id=com.example");
  HelloAdmob::Get()->showBannerAtOffsetToTop(12, 0);
  QZChannelSDK::Init();
  GKCenter::HideSplash();
  AndroidApp::Get().OpenURL("https://example.org/");
  if (!engine::JniHelper::callStaticVoidMethod("org/gm/lib/Velomir", "noSuchMethod")) answers |= 16;
  if (!engine::JniHelper::callStaticVoidMethod("no/such/Class", "noSuchMethod")) answers |= 32;
  return answers;
}

// A thread the VM did not start: attached on first use, detached when it ends. Many calls in one
// go would overflow the local frame if a reference were left behind.
extern "C" JNIEXPORT void JNICALL Java_JniBridgeTest_probeFromNativeThread(JNIEnv*, jclass, jint calls) {
  std::thread worker([calls] {
    for (int i = 0; i < calls; ++i) GKCenter::ShareText("native", "thread");
  });
  worker.join();
}
