#pragma once
// A layer of menu items that turns touches into item presses: a touch selects the item under it,
// moving onto another item selects that one, lifting activates the selected item. The menu takes
// a touch only when the item and every ancestor of it (the menu's included) are visible.

#include <vector>

#include "engine/menus/MenuItem.h"
#include "engine/nodes/Layer.h"

namespace engine {

class Menu : public Layer {
 public:
  // Menus are served before ordinary layers.
  static constexpr int kHandlerPriority = -128;

  // The items become children in order; null entries are skipped.
  static Menu* create(const std::vector<MenuItem*>& items = {});
  static Menu* createWithItem(MenuItem* item) { return create({item}); }

  void addChild(Node* child, int zOrder, int tag) override;
  using Node::addChild;
  void removeChild(Node* child, bool cleanup) override;
  using Node::removeChild;

  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }
  // The item a touch is on right now, or null.
  MenuItem* getSelectedItem() const { return m_selected; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  Menu() = default;
  bool initWithItems(const std::vector<MenuItem*>& items);
  // The front-most enabled item under the point whose whole chain of parents is visible. Puts the
  // children in drawing order first, as the next visit would.
  MenuItem* itemForTouch(Touch* touch);

 private:
  bool m_enabled = true;
  bool m_tracking = false;
  int m_touchId = -1;
  MenuItem* m_selected = nullptr;  // a child while set
};

}  // namespace engine
