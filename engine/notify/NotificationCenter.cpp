/*
 * Keeps one ordered list of observers and calls the matching ones synchronously inside
 * postNotification. Entries are shared pointers, so a post's snapshot and the list see the same
 * removed flag, which both removal methods set before erasing.
 */
#include "NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter s;
  return &s;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback,
                                     void* sender) {
  if (hasObserver(target, name) || !callback) return;
  m_observers.push_back(
      std::make_shared<Observer>(Observer{target, name, std::move(callback), sender, false}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
  for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
    if ((*it)->target == target && (*it)->name == name) {
      (*it)->removed = true;
      m_observers.erase(it);
      return;
    }
  }
}

int NotificationCenter::removeAllObservers(const void* target) {
  // A stable partition keeps the survivors in the order they were added and leaves the removed
  // entries intact behind them, so they can still be flagged and counted.
  auto keep =
      std::stable_partition(m_observers.begin(), m_observers.end(),
                            [target](const std::shared_ptr<Observer>& o) { return o->target != target; });
  int count = static_cast<int>(m_observers.end() - keep);
  for (auto it = keep; it != m_observers.end(); ++it) (*it)->removed = true;
  m_observers.erase(keep, m_observers.end());
  return count;
}

void NotificationCenter::postNotification(const std::string& name, void* object) {
  // Walk a snapshot: callbacks may change the list under us.
  std::vector<std::shared_ptr<Observer>> snapshot;
  for (const auto& o : m_observers) {
    // A post with a null object reaches just the observers added without a sender.
    if (o->name == name && (o->sender == nullptr || o->sender == object)) snapshot.push_back(o);
  }
  // The snapshot also keeps a callback alive while it runs, even if it removes its own observer.
  for (const auto& o : snapshot) {
    if (!o->removed) o->callback(object);
  }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
  return std::any_of(m_observers.begin(), m_observers.end(), [&](const std::shared_ptr<Observer>& o) {
    return o->target == target && o->name == name;
  });
}

}  // namespace engine
