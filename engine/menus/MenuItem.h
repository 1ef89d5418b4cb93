#pragma once
// Menu items: a node a menu can select and activate. An item calls back its target with itself
// as the sender (callbacks read the item's tag); the target is not retained.

#include <functional>

#include "engine/nodes/Node.h"

namespace engine {

class MenuItem;
using MenuHandler = void (Ref::*)(Ref* sender);
// A member function of a Ref class as a menu handler.
#define ENGINE_MENU_SELECTOR(method) static_cast<::engine::MenuHandler>(&method)

class MenuItem : public Node {
 public:
  static MenuItem* create(Ref* target, MenuHandler selector);
  static MenuItem* create(std::function<void(Ref*)> callback);

  // The target must outlive the item or be cleared with setTarget(nullptr, nullptr).
  void setTarget(Ref* target, MenuHandler selector);
  void setCallback(std::function<void(Ref*)> callback) { m_callback = std::move(callback); }
  Ref* getTarget() const { return m_target; }

  // Called when a touch ends on the item: runs the callback.
  virtual void activate();
  // Called when a touch comes onto (leaves) the item.
  virtual void selected() { m_selected = true; }
  virtual void unselected() { m_selected = false; }
  bool isSelected() const { return m_selected; }

  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }

  // Whether a point in world space falls on the item's content (scale and rotation included).
  bool containsWorldPoint(const Vec2& world) const;

 protected:
  MenuItem() = default;
  bool initWithTarget(Ref* target, MenuHandler selector);

 private:
  Ref* m_target = nullptr;
  MenuHandler m_selector = nullptr;
  std::function<void(Ref*)> m_callback;
  bool m_enabled = true;
  bool m_selected = false;
};

}  // namespace engine
