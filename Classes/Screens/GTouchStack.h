#pragma once
// The touch-click recogniser: touches on the world of a running stage become single, double and
// long clicks on the sprites and the stage. It keeps the last three touch starts and is driven by
// one repeating core timer of 0.05 s: a touch on a sprite waits six ticks for a second touch before
// it counts as a single click, a touch on empty ground is a single click at once.

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"
#include "core/gmTimer.h"

namespace engine {
struct Vec2;
}

class GTouchStack : public TSingleton<GTouchStack> {
 public:
  // One touch start, handed by value to the click hooks.
  struct GTouchData {
    vq::Vector3 m_vMapPos;     // map pixels, z 0
    vq::Vector3 m_vScreenPos;  // visible-area coordinates, origin bottom-left, z 0
    float m_fTime = 0.0f;      // seconds of the core timer when the touch started
  };

  static constexpr int kHistory = 3;
  static constexpr float kTimerInterval = 0.05f;  // s
  // A touch hits a sprite within this many pixels of its position on each axis.
  static constexpr float kHitHalfSize = 25.0f;
  // A second touch this soon (s) and this close (pixels) to the first is a double click.
  static constexpr float kDoubleClickTime = 0.25f;
  static constexpr float kDoubleClickDistance = 5.0f;
  // Ticks an armed single click waits for a double click.
  static constexpr int kSingleDelayTicks = 6;
  // Moving the armed tick this far back cancels it.
  static constexpr int kCancelTicks = 100;
  // A touch held this long (s) and lifted this close (pixels) is a long touch.
  static constexpr float kLongTouchTime = 1.0f;
  static constexpr float kLongTouchDistance = 5.0f;

  // History at the current time, all positions zero, and the timer started.
  GTouchStack();
  GTouchStack(const GTouchStack&) = delete;
  GTouchStack& operator=(const GTouchStack&) = delete;

  // A touch started at a screen point; nothing without the battle host layer.
  void PushTouchBegan(const engine::Vec2& point);
  // A touch ended at a screen point: a long touch when it was held long enough in one place.
  void PushTouchEnd(const engine::Vec2& point);

  // The core timer's listener, every 0.05 s: fires an armed single click once it is due.
  void _updateTimer(gm::Timer::sTimerInfo& info);
  // Every sprite that is not dying, the hero engine's move target when none took it, then the stage.
  void _SingleClick(GTouchData data);
  // Every sprite that is not dying, then the stage.
  void _DoubleClick(GTouchData data);
  void _LongTouch(GTouchData data);
  // Creates and listens to the recogniser's timer unless the core timer still runs it (a new game
  // world starts the timers afresh).
  void _startTimer();

  GTouchData m_aTouchData[kHistory];  // newest first
  // Sprites that took the current click; their handlers read and raise these.
  int m_nSingleConsumed = 0;
  int m_nDoubleConsumed = 0;
  int m_nLongConsumed = 0;
  int m_nTimerId = -1;
  int m_nSingleTick = 0;  // tick at which the pending single click was armed
  int m_nDoubleTick = 0;  // tick of the last double click
  int m_nTick = 0;        // timer ticks so far
};
