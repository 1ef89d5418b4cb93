#pragma once
// The layer that hosts a loaded layout's widgets and hands them their touches: the front-most
// visible, enabled, touch-taking widget under a touch gets BEGAN, then MOVED while the finger moves,
// then ENDED when it is lifted over the widget or CANCELED when lifted elsewhere. Touches that start
// on no widget pass on to the layers below.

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
  // Hands a phase to the touched widget; the widget may be removed by its listener meanwhile.
  template <class F>
  void deliver(F phase, bool last);

  // Forgets the touched widget, whose phases will not come any more.
  void dropTouch();

  Widget* m_touched = nullptr;  // retained while a touch is on it
  int m_touchId = 0;
};

}  // namespace ui
}  // namespace engine
