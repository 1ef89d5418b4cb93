#include "engine/ui/LayoutGroup.h"

#include "engine/touch/Touch.h"

namespace engine {
namespace ui {

namespace {

// Widgets that may take a touch, in drawing order (later = nearer the front).
void CollectTouchable(Node* node, std::vector<Widget*>* out) {
  if (!node->isVisible()) return;
  node->sortAllChildren();
  const std::vector<Node*>& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getZOrder() < 0; ++i) CollectTouchable(children[i], out);
  Widget* self = dynamic_cast<Widget*>(node);
  if (self && self->isTouchEnabled() && self->isEnabled()) out->push_back(self);
  for (; i < children.size(); ++i) CollectTouchable(children[i], out);
}

Widget* FindByName(const Node* node, const std::string& name) {
  for (Node* child : node->getChildren()) {
    Widget* w = dynamic_cast<Widget*>(child);
    if (w && w->getName() == name) return w;
    if (Widget* below = FindByName(child, name)) return below;
  }
  return nullptr;
}

}  // namespace

LayoutGroup::LayoutGroup() = default;

LayoutGroup::~LayoutGroup() {
  RefClear(m_touched);
}

bool LayoutGroup::init() {
  registerSingleTouch(kTouchPriority, true);
  setTouchEnabled(true);
  return true;
}

Widget* LayoutGroup::getWidgetByName(const std::string& name) const {
  return FindByName(this, name);
}

Widget* LayoutGroup::widgetAt(const Vec2& worldPoint) const {
  std::vector<Widget*> touchable;
  CollectTouchable(const_cast<LayoutGroup*>(this), &touchable);
  for (auto it = touchable.rbegin(); it != touchable.rend(); ++it) {
    if ((*it)->hitTest(worldPoint)) return *it;
  }
  return nullptr;
}

template <class F>
void LayoutGroup::deliver(F phase, bool last) {
  Widget* widget = m_touched;
  if (!widget) return;
  widget->retain();  // the listener may take the widget (or this group) off the tree
  if (last) m_touched = nullptr;
  phase(widget);
  if (last) widget->release();
  widget->release();
}

void LayoutGroup::setTouchEnabled(bool enabled) {
  Layer::setTouchEnabled(enabled);
  if (!enabled) dropTouch();
}

void LayoutGroup::onExit() {
  Layer::onExit();
  dropTouch();
}

void LayoutGroup::dropTouch() {
  Widget* widget = m_touched;
  if (!widget) return;
  m_touched = nullptr;
  widget->onPressStateChanged(false);
  widget->release();
}

bool LayoutGroup::onTouchBegan(Touch* touch) {
  // A new touch of the same finger means we missed the end of the old one.
  if (m_touched && touch->getID() == m_touchId) dropTouch();
  if (!isVisible() || m_touched) return false;
  Widget* widget = widgetAt(touch->getLocation());
  if (!widget) return false;
  RefAssign(m_touched, widget);
  m_touchId = touch->getID();
  const Vec2 at = touch->getLocation();
  deliver([&](Widget* w) { w->touchBegan(at); }, false);
  return true;
}

void LayoutGroup::onTouchMoved(Touch* touch) {
  const Vec2 at = touch->getLocation();
  deliver([&](Widget* w) { w->touchMoved(at); }, false);
}

void LayoutGroup::onTouchEnded(Touch* touch) {
  const Vec2 at = touch->getLocation();
  deliver([&](Widget* w) { w->touchEnded(at); }, true);
}

void LayoutGroup::onTouchCancelled(Touch*) {
  deliver([](Widget* w) { w->touchCancelled(); }, true);
}

}  // namespace ui
}  // namespace engine
