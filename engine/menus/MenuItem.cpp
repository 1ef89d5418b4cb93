/*
 * Holds the destination of a press, a target with a member function or a std::function, and calls
 * it from activate() while the item is enabled.
 */
#include "MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Ref* target, MenuHandler selector) {
  MenuItem* item = new MenuItem();
  item->initWithTarget(target, selector);
  item->autorelease();
  return item;
}

MenuItem* MenuItem::create(std::function<void(Ref*)> callback) {
  MenuItem* item = create(nullptr, nullptr);
  item->setCallback(std::move(callback));
  return item;
}

bool MenuItem::initWithTarget(Ref* target, MenuHandler selector) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setTarget(target, selector);
  m_enabled = true;
  m_selected = false;
  return true;
}

void MenuItem::setTarget(Ref* target, MenuHandler selector) {
  m_target = target;
  m_selector = selector;
}

void MenuItem::activate() {
  if (!m_enabled) return;
  // Keep the item alive through a callback that removes its menu.
  retain();
  // With both set, the target's method runs before the callback.
  if (m_target && m_selector) (m_target->*m_selector)(this);
  if (m_callback) m_callback(this);
  release();
}

bool MenuItem::containsWorldPoint(const Vec2& world) const {
  const Size& size = getContentSize();
  // Moving the point into item space lets a plain rectangle from (0, 0) serve for turned or scaled
  // items.
  return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(world));
}

}  // namespace engine
