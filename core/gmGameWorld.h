#pragma once
// The game layer: owns the world settings, starts and stops the core services and fixes the order
// of one frame. The game's own world derives from it.

#include <cstddef>

#include "core/gmFastList.h"
#include "core/gmInput.h"
#include "core/gmSetting.h"

namespace gm {

class GameWorld {
 public:
  // Frames the frame-rate figure averages over.
  static const int kFpsFrames = 60;

  GameWorld();
  // Destroys the settings store, which saves pending changes.
  virtual ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  static GameWorld* Instance() { return ms_pGame; }
  static bool HasInstance() { return ms_pGame != nullptr; }

  // Starts the timer service.
  virtual bool Initialize(int argc, char** argv);
  // Tears down the game states, the event system and the timer service, in that order.
  virtual void Destory();
  virtual Setting& GetSetting() { return m_Setting; }
  // One frame: the inbox of other threads' calls, timers, state machine, update hooks, events,
  // clean-up, input and the frame-rate figure.
  virtual void Tick();
  virtual void LogicCaptureInput() { m_bLogicCaptureInput = true; }
  virtual void LogicReleaseInput() { m_bLogicCaptureInput = false; }
  virtual bool IsLogicCaptureInput() { return m_bLogicCaptureInput; }
  virtual int GetGameVersion() { return 0; }
  virtual int GetResourceVersion() { return 0; }
  // World setting "Language" (default 0) equals 0.
  virtual bool IsLanguageEnglish();
  // Called once launching has finished.
  virtual void applicationDidFinishLaunching() {}
  // Called when the application goes to the background.
  virtual void applicationDidEnterBackground() {}
  // Called when the application returns to the foreground.
  virtual void applicationWillEnterForeground() {}

  // The latest frames-per-second figure.
  float GetFps() const { return m_fFps; }

 protected:
  // Sizes the event table and defines the core's standard events 0 to 14.
  virtual void _SetupEventSystem(int count);
  virtual void _Update() {}
  virtual void _StartupNewGO() {}
  virtual void _CleanupDestoryGO() {}
  virtual void _FixedUpdate() {}
  virtual void _LateUpdate() {}
  // Hands the message to the current game state.
  virtual void _LogicHandleInputMessage(const Input::Message& message);

  // Adds one frame time and returns frames per second over the last 60 frames.
  float _CalcFps(float frameSeconds);

 private:
  static GameWorld* ms_pGame;

  Setting m_Setting;
  bool m_bLogicCaptureInput = false;
  float m_fFps = 0.0f;
  TFastList<float, 20> m_FrameTimes;
};

}  // namespace gm
