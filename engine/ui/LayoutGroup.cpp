/*
 * Finds the widget under a new touch and remembers it by finger id in m_touched until that touch
 * ends, is cancelled or is dropped. Later phases go to the remembered widget through deliver,
 * without another search, so a finger that slides off still reports to the widget it started on.
 * The map owns a reference to the widgets it holds, and whoever removes an entry must release it.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/touch/Touch.h"

namespace engine {
namespace ui {

namespace {

// Widgets that may take a touch, in drawing order (later = nearer the front).
void CollectTouchable(Node* node, std::vector<Widget*>* out) {
  // A hidden node hides its whole subtree from touches, whereas a disabled widget below is left
  // out itself but its children are still collected.
  if (!node->isVisible()) return;
  // The z order must be settled first: the loops rely on children with negative z, which lie
  // behind their parent, coming before the rest.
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
    // Descends through plain nodes as well, unlike Widget::getChildByName, which does not look
    // below a child that is no widget.
    if (Widget* below = FindByName(child, name)) return below;
  }
  return nullptr;
}

}  // namespace

LayoutGroup::LayoutGroup() = default;

LayoutGroup::~LayoutGroup() {
  for (auto& held : m_touched) {
    if (held.second) held.second->release();
  }
}

bool LayoutGroup::init() {
  registerSingleTouch(kTouchPriority, true);
  setTouchEnabled(true);
  return true;
}

Widget* LayoutGroup::getWidgetByName(const std::string& name) const {
  return FindByName(this, name);
}

bool LayoutGroup::isTouchable(const Widget* widget) const {
  if (!widget || !isTouchEnabled() || !isTouchActive()) return false;
  if (!widget->isTouchEnabled() || !widget->isEnabled()) return false;
  const Node* node = widget;
  while (node && node != this) node = node->getParent();
  if (!node) return false;  // another group's
  // Starts over at the widget and goes past the group up to the top, so a hidden ancestor of the
  // group counts too.
  for (node = widget; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

Widget* LayoutGroup::widgetAt(const Vec2& worldPoint) const {
  std::vector<Widget*> touchable;
  // The cast is needed because collecting sorts the children in place.
  CollectTouchable(const_cast<LayoutGroup*>(this), &touchable);
  for (auto it = touchable.rbegin(); it != touchable.rend(); ++it) {
    if ((*it)->hitTest(worldPoint)) return *it;
  }
  return nullptr;
}

template <class F>
void LayoutGroup::deliver(const Touch* touch, F phase, bool last) {
  auto it = m_touched.find(touch->getID());
  if (it == m_touched.end()) return;
  Widget* widget = it->second;
  // Removed before the phase runs, so a listener that causes dropTouches cannot release this
  // widget a second time. The map's reference passes to this call, which is why the last phase
  // releases twice.
  if (last) m_touched.erase(it);
  if (!widget) return;
  widget->retain();  // the listener may take the widget (or this group) off the tree
  phase(widget);
  if (last) widget->release();
  widget->release();
}

void LayoutGroup::setTouchEnabled(bool enabled) {
  Layer::setTouchEnabled(enabled);
  if (!enabled) dropTouches();
}

void LayoutGroup::onExit() {
  Layer::onExit();
  dropTouches();
}

void LayoutGroup::dropTouches() {
  std::map<int, Widget*> touched;
  // Emptied first, so calls made from the press change find no touches held. The listeners are not
  // called.
  touched.swap(m_touched);
  for (auto& held : touched) {
    if (!held.second) continue;
    held.second->onPressStateChanged(false);
    held.second->release();
  }
}

void LayoutGroup::dropTouch(int id) {
  auto it = m_touched.find(id);
  if (it == m_touched.end()) return;
  Widget* widget = it->second;
  m_touched.erase(it);
  if (!widget) return;
  widget->onPressStateChanged(false);
  widget->release();
}

bool LayoutGroup::onTouchBegan(Touch* touch) {
  // A new touch of the same finger means we missed the end of the old one.
  dropTouch(touch->getID());
  if (!isVisible()) return false;
  Widget* widget = widgetAt(touch->getLocation());
  if (!widget) return false;
  // If finger 0 holds a button and finger 1 lands on it, finger 1 is stored with null. Its later
  // phases then find no widget in deliver, and lifting it leaves finger 0's press untouched.
  for (const auto& held : m_touched) {
    if (held.second == widget) {
      // Pressed already: this finger gets nothing, and nothing below gets it either.
      m_touched[touch->getID()] = nullptr;
      return true;
    }
  }
  widget->retain();
  m_touched[touch->getID()] = widget;
  const Vec2 at = touch->getLocation();
  deliver(
      touch, [&](Widget* w) { w->touchBegan(at); }, false);
  return true;
}

void LayoutGroup::onTouchMoved(Touch* touch) {
  const Vec2 at = touch->getLocation();
  deliver(
      touch, [&](Widget* w) { w->touchMoved(at); }, false);
}

void LayoutGroup::onTouchEnded(Touch* touch) {
  const Vec2 at = touch->getLocation();
  deliver(
      touch, [&](Widget* w) { w->touchEnded(at); }, true);
}

void LayoutGroup::onTouchCancelled(Touch* touch) {
  deliver(
      touch, [](Widget* w) { w->touchCancelled(); }, true);
}

}  // namespace ui
}  // namespace engine
