/*
 * Measures each frame on a millisecond clock and fires the listeners of the timers that are due.
 * Tick takes the delta, applies the queued listener removals, walks the timer map and only then
 * erases the finished timers, so a listener may create or destroy timers while the walk is under
 * way. For the same reason DestoryTimer only sets a flag, and Destory flags the whole map when a
 * listener calls it. Initialize has to come before the first Tick, or the first delta runs from
 * clock value 0.
 */
#include "core/gmTimer.h"

#include <chrono>
#include <vector>

namespace gm {

namespace {

Timer::TimeSource& Source() {
  static Timer::TimeSource source;
  return source;
}

std::chrono::steady_clock::time_point ProcessStart() {
  static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return start;
}

// Touch the start at load time so "since process start" means what it says.
const std::chrono::steady_clock::time_point g_forceStart = ProcessStart();

int64_t NowNanoseconds() {
  if (Source()) return Source()();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              ProcessStart())
      .count();
}

// Millisecond differences wrap modulo 2^32 and are read unsigned.
float Seconds(uint32_t from, uint32_t to) {
  // Unsigned subtraction keeps the difference right across a wrap: from 4294967290 to 10 gives 16
  // ms, hence 0.016.
  return static_cast<float>(static_cast<uint32_t>(to - from) / 1000.0);
}

bool ValidTimer(float interval, int repeat) {
  // _VisitTimer divides by the interval, so 0 is refused; NaN fails the comparison as well.
  return interval > 0.0f && (repeat == -1 || repeat > 0);
}

}  // namespace

Timer::Timer() = default;

Timer::~Timer() {
  _Clear();
}

void Timer::SetTimeSource(TimeSource source) {
  // Leaves the last tick of a running Timer as it was, so call Initialize after a switch or the
  // next delta mixes two clocks.
  Source() = std::move(source);
}

double Timer::CurrentSeconds() {
  return static_cast<double>(NowNanoseconds()) * 1e-9;
}

uint32_t Timer::NowMilliseconds() {
  return static_cast<uint32_t>(NowNanoseconds() / 1000000);
}

void Timer::Initialize() {
  m_uStart = m_uLastTick = NowMilliseconds();
  m_fDelta = 0.0f;
  m_fElapsed = 0.0f;
  m_bPaused = false;
  m_fRate = 1.0f;
}

int Timer::CreateTimer(float interval, int repeat) {
  // Checked before the loop, where a refusal must mean a taken id: a bad argument would be refused
  // for every id and the loop would never end.
  if (!ValidTimer(interval, repeat)) return -1;
  for (;;) {
    int id = m_iNextId++;
    if (CreateTimer(id, interval, repeat)) return id;
  }
}

bool Timer::CreateTimer(int id, float interval, int repeat) {
  if (!ValidTimer(interval, repeat) || m_Timers.count(id) != 0) return false;
  std::unique_ptr<sTimerInfo> timer(new sTimerInfo);
  timer->id = id;
  timer->interval = interval;
  timer->repeat = repeat;
  m_Timers[id] = std::move(timer);
  return true;
}

bool Timer::DestoryTimer(int id) {
  sTimerInfo* timer = GetTimerInfo(id);
  if (!timer) return false;
  // The id stays taken until a tick erases the entry, so CreateTimer refuses it until then.
  timer->destroyed = true;
  return true;
}

bool Timer::RegisterListener(int id, const Listener& listener) {
  sTimerInfo* timer = GetTimerInfo(id);
  if (!timer || timer->listeners.contains(listener)) return false;
  timer->listeners.push_back(listener);
  timer->listenerCount = timer->listeners.count();
  return true;
}

bool Timer::UnregisterListener(int id, const Listener& listener) {
  sTimerInfo* timer = GetTimerInfo(id);
  if (!timer || !timer->listeners.contains(listener)) return false;
  m_PendingRemovals.push_back(sPendingRemoval{id, listener});
  return true;
}

Timer::sTimerInfo* Timer::GetTimerInfo(int id) {
  auto it = m_Timers.find(id);
  return it == m_Timers.end() ? nullptr : it->second.get();
}

void Timer::Pause() {
  m_bPaused = true;
  m_fDelta = 0.0f;
}

void Timer::Continue() {
  m_bPaused = false;
}

void Timer::Tick() {
  if (m_bPaused) return;

  uint32_t now = NowMilliseconds();
  m_fDelta = Seconds(m_uLastTick, now);
  m_uLastTick = now;
  m_fElapsed = Seconds(m_uStart, now);

  _ApplyPendingRemovals();

  std::vector<int> finished;
  m_bTicking = true;
  // Timers made by listeners land later in the map and are still visited in this walk.
  for (auto it = m_Timers.begin(); it != m_Timers.end(); ++it) {
    if (_VisitTimer(*it->second)) finished.push_back(it->first);
  }
  m_bTicking = false;

  for (int id : finished) m_Timers.erase(id);
  if (m_bClearAfterTick) _Clear();
}

void Timer::_ApplyPendingRemovals() {
  for (const sPendingRemoval& removal : m_PendingRemovals) {
    sTimerInfo* timer = GetTimerInfo(removal.id);
    // The timer may have been erased since the removal was queued.
    if (!timer) continue;
    while (timer->listeners.erase(removal.listener)) {
    }
    timer->listenerCount = timer->listeners.count();
  }
  m_PendingRemovals.clear();
}

bool Timer::_VisitTimer(sTimerInfo& timer) {
  if (timer.destroyed) return true;

  timer.elapsed += m_fDelta;
  // Counted from the summed time, not per frame: interval 0.5 and elapsed 1.6 give 3 due, so with
  // 1 firing done two more follow now.
  const int due = static_cast<int>(timer.elapsed / timer.interval);
  // One firing per interval passed, all in this tick. Walk by index: a listener may add another.
  while (timer.fireCount < due) {
    ++timer.fireCount;
    for (int i = 0; i < timer.listeners.count(); ++i) {
      // A copy, because a listener that registers another one can make the array reallocate during
      // the call.
      Listener listener = timer.listeners[i];
      if (listener.hasStub()) listener(timer);
    }
  }

  if (timer.destroyed) return true;
  // Tested only after the catch-up, as the game always did.
  if (timer.repeat != -1 && timer.fireCount >= timer.repeat) {
    timer.listeners.clear();
    timer.listenerCount = 0;
    return true;
  }
  return false;
}

void Timer::Destory() {
  m_fDelta = 0.0f;
  m_fElapsed = 0.0f;
  m_bPaused = false;
  m_fRate = 1.0f;
  if (m_bTicking) {
    // Called by a listener: stop every timer now, free them once the walk is over.
    for (auto& entry : m_Timers) entry.second->destroyed = true;
    // The clearing after the walk also drops timers that listeners create later in this tick.
    m_bClearAfterTick = true;
    return;
  }
  _Clear();
}

void Timer::_Clear() {
  m_Timers.clear();
  m_PendingRemovals.clear();
  m_bClearAfterTick = false;
}

}  // namespace gm
