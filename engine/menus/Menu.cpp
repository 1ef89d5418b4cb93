/*
 * Follows one touch at a time from touch-down to release and activates the item it ends on. A
 * touch that begins on an item sets m_tracking and m_touchId; later events with another ID are
 * dropped. Moves repeat the hit test in itemForTouch() and shift m_selected, which lifting hands
 * to activate(). removeChild() on the selected item and onExit() end tracking early, so the rest
 * of the touch is ignored.
 */
#include "Menu.h"

#include "engine/log/Log.h"
#include "engine/touch/Touch.h"

namespace engine {

namespace {

// The node and everything above it are visible.
bool VisibleChain(const Node* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

}  // namespace

Menu* Menu::create(const std::vector<MenuItem*>& items) {
  Menu* menu = new Menu();
  menu->initWithItems(items);
  menu->autorelease();
  return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  registerSingleTouch(kHandlerPriority, true);
  setTouchEnabled(true);
  int z = 0;
  for (MenuItem* item : items) {
    // z advances for non-null entries alone: {A, null, B} gives A order 0 and B order 1, so B is
    // tested first where they overlap.
    if (item) addChild(item, z++);
  }
  return true;
}

void Menu::addChild(Node* child, int zOrder, int tag) {
  GM_ASSERT_RETURN(dynamic_cast<MenuItem*>(child), "Menu only takes menu items");
  Layer::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
  // Forget the item before the base class releases it, which may destroy it.
  if (child == m_selected) {
    m_selected = nullptr;
    m_tracking = false;
  }
  Layer::removeChild(child, cleanup);
}

MenuItem* Menu::itemForTouch(Touch* touch) {
  // Front-most first: the reverse of drawing order.
  sortAllChildren();
  const std::vector<Node*>& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    MenuItem* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isEnabled() && VisibleChain(item) && item->containsWorldPoint(touch->getLocation())) {
      return item;
    }
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  if (m_tracking || !m_enabled || !VisibleChain(this)) return false;
  m_selected = itemForTouch(touch);
  if (!m_selected) return false;
  m_tracking = true;
  m_touchId = touch->getID();
  m_selected->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (!m_tracking || touch->getID() != m_touchId) return;
  MenuItem* now = itemForTouch(touch);
  // Between items, now is null; tracking goes on, so sliding back onto an item selects it again.
  if (now == m_selected) return;
  if (m_selected) m_selected->unselected();
  m_selected = now;
  if (m_selected) m_selected->selected();
}

void Menu::onTouchEnded(Touch* touch) {
  if (!m_tracking || touch->getID() != m_touchId) return;
  m_tracking = false;
  MenuItem* item = m_selected;
  // Clear the state before activate(), so a callback finds the menu idle.
  m_selected = nullptr;
  if (!item) return;
  item->unselected();
  // The callback may remove this menu; keep it until we are done.
  retain();
  item->activate();
  release();
}

void Menu::onTouchCancelled(Touch* touch) {
  if (!m_tracking || touch->getID() != m_touchId) return;
  m_tracking = false;
  if (m_selected) m_selected->unselected();
  m_selected = nullptr;
}

void Menu::onExit() {
  if (m_tracking && m_selected) m_selected->unselected();
  m_tracking = false;
  m_selected = nullptr;
  Layer::onExit();
}

}  // namespace engine
