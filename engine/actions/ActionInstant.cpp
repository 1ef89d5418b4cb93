/*
 * Runs a stored function once per start: starting clears the called flag, and the first update
 * sets it and makes the call.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
  CallFunc* c = new CallFunc([fn = std::move(fn)](Node*) {
    if (fn) fn();
  });
  c->autorelease();
  return c;
}

void CallFunc::startWithTarget(Node* target) {
  ActionInstant::startWithTarget(target);
  m_called = false;
}

void CallFunc::update(float) {
  if (m_called) return;
  // Set before the call, so an update made from inside the function does not call it again.
  m_called = true;
  if (m_fn) m_fn(m_target);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  CallFuncN* c = new CallFuncN(std::move(fn));
  c->autorelease();
  return c;
}

}  // namespace engine
