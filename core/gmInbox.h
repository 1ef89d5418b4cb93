#pragma once
// Calls that arrive on other threads (the Java side posting events by name, the volume keys) wait
// here until the frame thread drains them at the start of the world's tick. Only this queue is
// locked; everything it calls runs on the frame thread like the rest of the game logic.

#include <functional>
#include <mutex>
#include <vector>

namespace gm {

class Inbox {
 public:
  using Call = std::function<void()>;

  // The process-wide inbox.
  static Inbox& Instance();

  // Queues a call; safe from any thread. The call must carry its own copies of any text (the game's
  // strings are not shared across threads).
  void Post(Call call);
  // Runs every call queued so far, in posting order, on the calling thread; calls posted while
  // draining wait for the next drain. Returns how many ran.
  int Drain();
  int Count() const;
  // Drops every queued call without running it.
  void Clear();

 private:
  mutable std::mutex m_mutex;
  std::vector<Call> m_calls;
};

}  // namespace gm
