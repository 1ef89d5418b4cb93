#pragma once
// Actions that happen at once, on their first frame.

#include <functional>

#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 protected:
  ActionInstant() : FiniteTimeAction(0) {}
};

// Calls the function once.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  void update(float t) override;
  void startWithTarget(Node* target) override;

 protected:
  explicit CallFunc(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}

 private:
  std::function<void(Node*)> m_fn;
  bool m_called = false;
};

// Calls the function once with the node the action runs on.
class CallFuncN : public CallFunc {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);

 private:
  using CallFunc::CallFunc;
};

}  // namespace engine
