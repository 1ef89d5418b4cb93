#pragma once
// The application delegate: configures the director and the file search, makes the game world on
// the first launch and forwards the background and foreground hooks. It is also the director's
// per-frame hook, the only place where a logic frame of the game runs.

#include "engine/director/LoopHandler.h"

class CCLoopHander : public engine::LoopHandler {
 public:
  // Ticks the game world; does nothing once the world is gone (a frame may still be drawn after
  // the Java side's done call).
  void myLoop() override;
};

class AppDelegate : public CCLoopHander {
 public:
  static constexpr int kDesignWidth = 1280;
  static constexpr int kDesignHeight = 720;
  static constexpr int kWorldWidth = 960;
  static constexpr int kWorldHeight = 640;

  AppDelegate();
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The live delegate, or null.
  static AppDelegate* sharedApplication() { return ms_pInstance; }

  // Runs the application: the launch hook. Answers what it answered.
  bool run();
  // Director, view and file search; the world once per process; then the world's launch hook.
  virtual bool applicationDidFinishLaunching();
  // Stops the frames and the music, then the world's background hook.
  virtual void applicationDidEnterBackground();
  // Starts the frames and the music again, then the world's foreground hook.
  virtual void applicationWillEnterForeground();

 private:
  static AppDelegate* ms_pInstance;
};
