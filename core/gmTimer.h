#pragma once
// The frame clock and the numbered timers. Ticked first in every world frame; each tick measures
// the frame on the monotonic clock and fires every timer that is due, catching up missed intervals.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/gmArray.h"
#include "core/gmDelegate.h"
#include "core/gmSingleton.h"

namespace gm {

class Timer {
 public:
  struct sTimerInfo;
  typedef TDelegate<sTimerInfo&> Listener;

  // One timer, handed to every listener when it fires.
  struct sTimerInfo {
    int id = 0;
    float interval = 0.0f;  // seconds, above 0
    float elapsed = 0.0f;   // summed frame deltas since creation
    int fireCount = 0;
    int repeat = -1;  // -1 for ever, N > 0 fires N times
    bool destroyed = false;
    TArray<Listener, true, true, 8> listeners;
    int listenerCount = 0;
  };

  // Nanoseconds since process start; tests install their own to make timing exact.
  typedef std::function<int64_t()> TimeSource;

  // The first timer id handed out.
  static const int kFirstTimerId = 1279;

  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Replaces the clock; an empty source restores the monotonic clock.
  static void SetTimeSource(TimeSource source);
  // Seconds since process start. Kept as a double so it does not lose precision over long uptimes.
  static double CurrentSeconds();
  // The same in single precision, for callers that only need short differences.
  static float CurrentTime() { return static_cast<float>(CurrentSeconds()); }

  // Starts the clock; the timers are kept.
  void Initialize();
  // Returns the new timer's id, or -1 for a bad interval or repeat count.
  int CreateTimer(float interval, int repeat);
  // False when the id is taken or the arguments are bad.
  bool CreateTimer(int id, float interval, int repeat);
  // The timer goes at the next tick that visits it.
  bool DestoryTimer(int id);
  bool RegisterListener(int id, const Listener& listener);
  // The removal takes effect at the next tick, so a listener may unregister itself while firing.
  bool UnregisterListener(int id, const Listener& listener);
  sTimerInfo* GetTimerInfo(int id);

  void Pause();
  void Continue();
  bool IsPaused() const { return m_bPaused; }
  void SetRate(float rate) { m_fRate = rate; }
  float GetRate() const { return m_fRate; }
  // Seconds between the two latest ticks (0 after Pause), unscaled.
  float GetDeltaTime() const { return m_fDelta; }
  // Seconds from Initialize to the latest tick.
  float GetElapsedTime() const { return m_fElapsed; }

  // One frame: measure, apply listener removals, fire due timers, drop finished ones.
  void Tick();
  // Empties the service; the next id is kept.
  void Destory();

 private:
  struct sPendingRemoval {
    int id;
    Listener listener;
  };

  static uint32_t NowMilliseconds();
  void _ApplyPendingRemovals();
  // Fires one timer for every interval it has passed; true when it has to go.
  bool _VisitTimer(sTimerInfo& timer);
  void _Clear();

  uint32_t m_uStart = 0;
  uint32_t m_uLastTick = 0;
  float m_fDelta = 0.0f;
  float m_fElapsed = 0.0f;
  bool m_bPaused = false;
  float m_fRate = 1.0f;
  int m_iNextId = kFirstTimerId;
  std::map<int, std::unique_ptr<sTimerInfo>> m_Timers;
  TArray<sPendingRemoval, true, true, 8> m_PendingRemovals;
  // A listener may call Destory() while its timer fires; the map is then emptied after the walk.
  bool m_bTicking = false;
  bool m_bClearAfterTick = false;
};

}  // namespace gm
