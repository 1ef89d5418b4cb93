/*
 * Hands calls from any thread to the draining one by swapping the whole queue out under the lock,
 * which keeps the lock short.
 */
#include "core/gmInbox.h"

#include <utility>

namespace gm {

Inbox& Inbox::Instance() {
  static Inbox inbox;
  return inbox;
}

void Inbox::Post(Call call) {
  // Invoking an empty std::function throws, so it is never queued.
  if (!call) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.push_back(std::move(call));
}

int Inbox::Drain() {
  std::vector<Call> calls;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    calls.swap(m_calls);
  }
  // Run outside the lock so a call may post again without deadlocking.
  for (Call& call : calls) call();
  return static_cast<int>(calls.size());
}

int Inbox::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_calls.size());
}

void Inbox::Clear() {
  // Declared before the lock, so the dropped calls are destroyed after the mutex is released.
  std::vector<Call> calls;
  std::lock_guard<std::mutex> lock(m_mutex);
  calls.swap(m_calls);
}

}  // namespace gm
