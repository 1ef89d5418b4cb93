#pragma once
// The entries the Java side calls, and the few functions that call it back.
//
// Threads: the renderer entries run on the frame thread. The others may come from any thread:
// events and volume keys go through the core's locked inbox to the next frame; everything that
// touches the world, the paths or the director waits for the frame lock, so it never overlaps a
// frame. The desktop launcher calls the functions of AndroidJNI directly, as the Java side would.

#include <signal.h>

#include <string>

namespace AndroidJNI {

// The renderer's initialisation with the surface size: the first launches the game, a later one
// (lost graphics context) only reloads the graphics and posts "event_come_to_foreground".
void RendererInit(int width, int height);
// One frame.
void Render();
void RendererPause();
void RendererResume();

void SetDefaultPath(const std::string& root);
void SetDefaultAssetPath(const std::string& root, const std::string& folder);
void SendGameEvent(const std::string& name, const std::string& parameter);
void SetUnzipPackProgress(int pack, float percent);
int GetPackFileAmount(int pack);
void SetRepairMode();
void BackKeyDown();
void KeyVolumeUp();
void KeyVolumeDown();
// Stops the frames first, then destroys the world; called during a frame it waits for its end.
void Done();
void SetApkPath(const std::string& path);

// How the crash handler reaches the Java side's crash hook; tests put in their own.
struct CrashHook {
  bool (*exists)();
  void (*call)();
};
void SetCrashHook(const CrashHook& hook);
CrashHook DefaultCrashHook();

}  // namespace AndroidJNI

extern "C" {
void StartUnzipSplashPackJNI();
void StartUnzipLoadingPackJNI();
void exitGame();
// The package path from the older activity entry, or null.
const char* getApkPath();
}

// Installs the crash handler for signals 4, 6, 7, 8, 11, 16 and 13, keeping each previous action.
void InitCrashReport();
// Logs, calls the Java crash hook, puts the previous action back and raises the signal again, so
// whatever was there before (a chained handler, the default, ignoring) still happens.
void android_sigaction(int signal, siginfo_t* info, void* context);
