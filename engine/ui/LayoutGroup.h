#pragma once
// The layer that hosts a loaded layout's widgets and hands them their touches: the front-most
// visible, enabled, touch-taking widget under a touch gets BEGAN, then MOVED while the finger moves,
// then ENDED when it is lifted over the widget or CANCELED when lifted elsewhere. Touches that start
// on no widget pass on to the layers below. Several fingers work at once, each on its own widget; a
// widget already held by one finger ignores the others that land on it (they are kept from the
// layers below all the same).

#include <map>

#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class LayoutGroup : public Layer {
 public:
  // Where every screen puts its groups.
  static constexpr int kZOrder = 1;
  static constexpr int kTag = 100;
  // Ahead of the battle layer (0, swallowing) and behind the click recogniser (-2, passing on).
  static constexpr int kTouchPriority = -1;

  ENGINE_CREATE_FUNC(LayoutGroup)
  LayoutGroup();
  ~LayoutGroup() override;
  bool init() override;

  void addWidget(Widget* widget) { addChild(widget); }
  // The first widget of that name in the whole tree, depth first; null when none.
  Widget* getWidgetByName(const std::string& name) const;
  // True when a finger on the widget would reach it now: this group takes touches in the running
  // scene, and the widget of this group is shown (with everything it sits in), enabled and taking
  // touches. Another group drawn over it is not looked at.
  bool isTouchable(const Widget* widget) const;

  // Switching touch off, or leaving the running scene, ends a touch in progress without telling the
  // widget: the dispatcher stops sending its phases, and the group must be ready for the next one.
  void setTouchEnabled(bool enabled) override;
  void onExit() override;

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 private:
  Widget* widgetAt(const Vec2& worldPoint) const;
  // Hands a phase to the widget the touch holds, if any; the widget may be removed by its listener
  // meanwhile.
  template <class F>
  void deliver(const Touch* touch, F phase, bool last);

  // Forgets the widgets held, whose phases will not come any more.
  void dropTouches();
  void dropTouch(int id);

  // The widget each finger holds (retained), or null for a finger that landed on a held widget.
  std::map<int, Widget*> m_touched;
};

}  // namespace ui
}  // namespace engine
