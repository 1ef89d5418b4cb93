#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

// Never freed: nodes unschedule themselves in their destructors, and some are released by other
// statics at exit, after a function-local scheduler would be gone.
Scheduler* Scheduler::getInstance() {
  static Scheduler* scheduler = new Scheduler();
  return scheduler;
}

Scheduler::Entry* Scheduler::find(const std::string& key) {
  for (Entry& e : m_entries)
    if (!e.removed && e.key == key) return &e;
  return nullptr;
}

const Scheduler::Entry* Scheduler::find(const std::string& key) const {
  for (const Entry& e : m_entries)
    if (!e.removed && e.key == key) return &e;
  return nullptr;
}

void Scheduler::schedule(const std::string& key, Callback callback, const void* owner, int priority) {
  if (!callback) return;
  // Replacing keeps no trace of the old entry; the new one queues at its priority like any arrival.
  unschedule(key);
  m_entries.push_back(Entry{key, std::move(callback), owner, priority, ++m_serial, false, false});
  // Sorting now would move entries under a running update; it sorts them when it ends.
  if (!m_updating) compact();
}

void Scheduler::unschedule(const std::string& key) {
  for (Entry& e : m_entries)
    if (e.key == key) e.removed = true;
  if (!m_updating) compact();
}

void Scheduler::unscheduleAllForOwner(const void* owner) {
  if (!owner) return;
  for (Entry& e : m_entries)
    if (e.owner == owner) e.removed = true;
  if (!m_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key) const {
  return find(key) != nullptr;
}

void Scheduler::pauseOwner(const void* owner) {
  for (Entry& e : m_entries)
    if (owner && e.owner == owner) e.paused = true;
}

void Scheduler::resumeOwner(const void* owner) {
  for (Entry& e : m_entries)
    if (owner && e.owner == owner) e.paused = false;
}

void Scheduler::update(float dt) {
  if (m_paused || m_updating) return;
  m_updating = true;
  const unsigned long long last = m_serial;
  // Index loop: callbacks may append entries.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].removed || m_entries[i].paused || m_entries[i].serial > last) continue;
    Callback cb = m_entries[i].callback;  // the callback may unschedule itself
    cb(dt);
  }
  m_updating = false;
  compact();
}

void Scheduler::compact() {
  m_entries.erase(
      std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
      m_entries.end());
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.serial < b.serial;
  });
}

void Scheduler::clear() {
  if (m_updating) {
    for (Entry& e : m_entries) e.removed = true;
    return;
  }
  m_entries.clear();
  m_paused = false;
}

}  // namespace engine
