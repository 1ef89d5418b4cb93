#pragma once
// Named notifications, delivered at once to every observer of the name in the order they were
// added. An observer is identified by its target and the name; adding the same pair twice keeps
// the first. Observers may add or remove observers (themselves too) while a post runs: one removed
// during a post is not called any more, one added during a post waits for the next post.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
 public:
  using Callback = std::function<void(void* object)>;

  static NotificationCenter* getInstance();

  // sender filters the posts: when not null, only posts with that object reach the observer.
  void addObserver(const void* target, const std::string& name, Callback callback, void* sender = nullptr);
  void removeObserver(const void* target, const std::string& name);
  // Removes every observer of the target; returns how many.
  int removeAllObservers(const void* target);
  void postNotification(const std::string& name, void* object = nullptr);

  bool hasObserver(const void* target, const std::string& name) const;

 private:
  struct Observer {
    const void* target;
    std::string name;
    Callback callback;
    void* sender;
    bool removed;
  };

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace engine
