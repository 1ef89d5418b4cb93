#pragma once
// Per-frame callbacks by key. The director runs it once per frame with the frame time; actions,
// transitions, particles and HTTP responses all hook in here.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;

  // Actions run before everything else of the same frame.
  static constexpr int kPrioritySystem = -100;

  static Scheduler* getInstance();

  // Registers (or replaces) the callback under key. An owner groups the keys of one object so that
  // its cleanup and pause reach them all. Lower priorities run first, equal ones in order of arrival.
  void schedule(const std::string& key, Callback callback, const void* owner = nullptr, int priority = 0);
  void unschedule(const std::string& key);
  void unscheduleAllForOwner(const void* owner);
  bool isScheduled(const std::string& key) const;

  void pauseOwner(const void* owner);
  void resumeOwner(const void* owner);

  // The whole scheduler; while paused update() runs nothing.
  void setPaused(bool paused) { m_paused = paused; }
  bool isPaused() const { return m_paused; }

  // Runs every callback once. Callbacks may schedule and unschedule freely: a new one first runs
  // next frame, a removed one not again.
  void update(float dt);

  // Forgets everything; for tests and the director's end.
  void clear();

 private:
  struct Entry {
    std::string key;
    Callback callback;
    const void* owner;
    int priority;
    unsigned long long serial;
    bool paused;
    bool removed;
  };
  Entry* find(const std::string& key);
  const Entry* find(const std::string& key) const;
  void compact();

  std::vector<Entry> m_entries;
  unsigned long long m_serial = 0;
  bool m_paused = false;
  bool m_updating = false;
};

}  // namespace engine
