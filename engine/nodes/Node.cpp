/*
 * Implements the scene tree: ownership of children, transforms, enter and exit events, and
 * drawing. A parent retains its children, and they point back to it without retaining it.
 * addChild() and the removal methods keep m_parent and m_children in step and send events when the
 * parent is running. visit() works from the top down, refreshing inherited colour and opacity,
 * sorting children when m_reorderDirty is set and drawing them around the node itself. Actions and
 * timed callbacks live in ActionManager and Scheduler under this node's address, so cleanup() and
 * the destructor must withdraw them there.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/nodes/Action.h"

namespace engine {

// Shared by all nodes; breaks ties between siblings of equal z-order.
unsigned long long Node::s_globalOrderOfArrival = 1;
long long Node::s_drawCounter = 0;

Node* Node::create() {
  return CreateNode<Node>();
}

Node::Node() {}

Node::~Node() {
  // A node can go without cleanup (removed with cleanup off, then released): nothing may keep
  // stepping it.
  ActionManager::getInstance()->removeAllActionsFromTarget(this);
  Scheduler::getInstance()->unscheduleAllForOwner(this);
  RefClear(m_userObject);
  for (Node* child : m_children) {
    // A child retained elsewhere outlives this node and must not point back to it.
    child->m_parent = nullptr;
    child->release();
  }
}

void Node::addChild(Node* child) {
  // A null child passes through to the assertion in the full overload.
  addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  GM_ASSERT_RETURN(child != nullptr, "Argument must be non-nil");
  GM_ASSERT_RETURN(child->m_parent == nullptr, "child already added. It can't be added again");
  GM_ASSERT_RETURN(child != this, "a node cannot be its own child");
  child->retain();
  child->m_zOrder = zOrder;
  child->m_tag = tag;
  child->m_orderOfArrival = s_globalOrderOfArrival++;
  child->m_parent = this;
  m_children.push_back(child);
  m_reorderDirty = true;
  // In a running tree the child enters at once, with no transition to wait for.
  if (m_running) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : m_children)
    if (child->m_tag == tag) return child;
  return nullptr;
}

void Node::leaveTree(Node* child, bool cleanup) {
  if (m_running) {
    // Exit and cleanup run while m_parent is still set, so the child's handlers can reach its
    // parent.
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  child->m_parent = nullptr;
}

void Node::detachChild(Node* child, bool cleanup, bool release) {
  if (std::find(m_children.begin(), m_children.end(), child) == m_children.end()) return;
  leaveTree(child, cleanup);
  // Its exit calls may have added or removed siblings: find it again rather than trust an old place.
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  m_children.erase(it);
  // Without release, the reference taken by addChild() passes to the caller.
  if (release) child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  detachChild(child, cleanup, true);
}

void Node::removeChild(Node* child, bool cleanup, bool release) {
  detachChild(child, cleanup, release);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  Node* child = getChildByTag(tag);
  if (child) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  std::vector<Node*> children;
  // Swapping the list out keeps the loop steady when exit handlers add children; those stay in the
  // new list.
  children.swap(m_children);
  for (Node* child : children) {
    leaveTree(child, cleanup);
    child->release();
  }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // Goes through the parent's removeChild(), so Menu can drop its selection. This node may be
  // destroyed on return.
  if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup, bool release) {
  if (m_parent) m_parent->removeChild(this, cleanup, release);
}

void Node::reorderChild(Node* child, int zOrder) {
  if (!child || child->m_parent != this) return;
  child->m_zOrder = zOrder;
  // A fresh arrival number puts the child last among equals: A, B, C all at 0 become B, C, A after
  // reordering A to 0.
  child->m_orderOfArrival = s_globalOrderOfArrival++;
  m_reorderDirty = true;
}

void Node::setZOrder(int z) {
  if (m_parent)
    m_parent->reorderChild(this, z);
  else
    m_zOrder = z;
}

void Node::sortAllChildren() {
  if (!m_reorderDirty) return;
  std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
    return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder : a->m_orderOfArrival < b->m_orderOfArrival;
  });
  m_reorderDirty = false;
}

void Node::setPosition(const Vec2& p) {
  m_position = p;
}
void Node::setAnchorPoint(const Vec2& anchor) {
  m_anchorPoint = anchor;
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
  m_ignoreAnchorPointForPosition = ignore;
}
void Node::setContentSize(const Size& size) {
  m_contentSize = size;
}
Vec2 Node::getAnchorPointInPoints() const {
  return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

Rect Node::boundingBox() const {
  // Own content only, in the parent's space; children are not counted.
  return RectApplyTransform(Rect(0, 0, m_contentSize.width, m_contentSize.height), nodeToParentTransform());
}

void Node::setScale(float s) {
  setScale(s, s);
}
void Node::setScaleX(float s) {
  m_scaleX = s;
}
void Node::setScaleY(float s) {
  m_scaleY = s;
}
void Node::setScale(float sx, float sy) {
  setScaleX(sx);
  setScaleY(sy);
}
void Node::setRotation(float degrees) {
  m_rotation = degrees;
}
void Node::setVisible(bool visible) {
  m_visible = visible;
}

void Node::setOpacity(uint8_t opacity) {
  m_realOpacity = opacity;
  updateDisplayedFromParent();
}

void Node::setColor(const Color3B& color) {
  m_realColor = color;
  updateDisplayedFromParent();
}

void Node::updateDisplayedFromParent() {
  m_displayedOpacity = m_realOpacity;
  m_displayedColor = m_realColor;
  // The parent's displayed values already include its ancestors', so one level is enough once the
  // parent is up to date, as in the top-down pass of visit(). Real 128 under displayed 128 gives
  // 128 * 128 / 255 = 64.
  if (!m_parent) return;
  if (m_parent->m_cascadeOpacity)
    m_displayedOpacity = uint8_t(m_realOpacity * m_parent->m_displayedOpacity / 255);
  if (m_parent->m_cascadeColor) {
    const Color3B& p = m_parent->m_displayedColor;
    m_displayedColor = Color3B(uint8_t(m_realColor.r * p.r / 255), uint8_t(m_realColor.g * p.g / 255),
                               uint8_t(m_realColor.b * p.b / 255));
  }
}

AffineTransform Node::nodeToParentTransform() const {
  // Scale and turn about the anchor, then put the anchor (or, ignoring it, the corner) on the position.
  const Vec2 anchor = getAnchorPointInPoints();
  // With size 200x100, anchor (0.5, 0.5) and position (300, 200), unscaled and unrotated, the
  // corner lands on (200, 150); when the anchor is ignored, place becomes (400, 250) and the
  // corner lands on (300, 200).
  Vec2 place = m_position;
  if (m_ignoreAnchorPointForPosition) place = place + anchor;
  return AffineTransform::translation(-anchor.x, -anchor.y)
      .concat(AffineTransform::scale(m_scaleX, m_scaleY))
      .concat(AffineTransform::rotationDegrees(m_rotation))
      .concat(AffineTransform::translation(place.x, place.y));
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
  return t;
}

void Node::onEnter() {
  // Set before the children enter: one added by a handler then enters through addChild(), and the
  // copied list does not enter it twice.
  m_running = true;
  std::vector<Node*> children = m_children;
  for (Node* child : children) child->onEnter();
}

void Node::onExit() {
  // Cleared first, so a child added during exit is not entered.
  m_running = false;
  std::vector<Node*> children = m_children;
  for (Node* child : children) child->onExit();
}

void Node::onEnterTransitionDidFinish() {
  std::vector<Node*> children = m_children;
  for (Node* child : children) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  std::vector<Node*> children = m_children;
  for (Node* child : children) child->onExitTransitionDidStart();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  for (Node* child : m_children) child->cleanup();
}

Action* Node::runAction(Action* action) {
  GM_ASSERT_RETURN(action != nullptr, "Argument must be non-nil", nullptr);
  ActionManager::getInstance()->addAction(action, this, false);
  return action;
}

void Node::stopAllActions() {
  ActionManager::getInstance()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
  ActionManager::getInstance()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
  ActionManager::getInstance()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
  return ActionManager::getInstance()->getActionByTag(tag, const_cast<Node*>(this));
}
size_t Node::numberOfRunningActions() const {
  return ActionManager::getInstance()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

std::string Node::scheduleKey(const std::string& name) const {
  char prefix[32];
  // The address keeps equal names apart, so two nodes can both schedule "update".
  std::snprintf(prefix, sizeof prefix, "node:%p:", static_cast<const void*>(this));
  return prefix + name;
}

void Node::schedule(const std::string& name, std::function<void(float)> callback) {
  Scheduler::getInstance()->schedule(scheduleKey(name), std::move(callback), this);
  // The action manager's paused list records the node's state; a callback added while paused has
  // to wait too.
  if (ActionManager::getInstance()->isTargetPaused(this)) Scheduler::getInstance()->pauseOwner(this);
}

void Node::unschedule(const std::string& name) {
  Scheduler::getInstance()->unschedule(scheduleKey(name));
}
void Node::unscheduleAllSelectors() {
  Scheduler::getInstance()->unscheduleAllForOwner(this);
}
bool Node::isScheduled(const std::string& name) const {
  return Scheduler::getInstance()->isScheduled(scheduleKey(name));
}
void Node::scheduleUpdate() {
  // Captures this without retaining it; the destructor's unscheduling keeps the callback from
  // outliving the node.
  schedule("update", [this](float dt) { update(dt); });
}

void Node::pauseSchedulerAndActions() {
  ActionManager::getInstance()->pauseTarget(this);
  Scheduler::getInstance()->pauseOwner(this);
}

void Node::resumeSchedulerAndActions() {
  ActionManager::getInstance()->resumeTarget(this);
  Scheduler::getInstance()->resumeOwner(this);
}

void Node::markDrawn() {
  m_drawOrder = ++s_drawCounter;
}

void Node::visitChildren(Canvas* canvas, const AffineTransform& world, const std::vector<Node*>& list,
                         bool negative, size_t& index) {
  while (index < list.size()) {
    Node* child = list[index];
    // The list is sorted, so the first z of 0 or more ends this pass, and index carries over to
    // the next. With z -1, 0, 2, the first pass visits -1 and the second 0 and 2.
    if (negative && child->m_zOrder >= 0) return;
    // Skips a child removed earlier in this pass.
    if (child->m_parent == this) child->visit(canvas, world);
    ++index;
  }
}

void Node::visit(Canvas* canvas, const AffineTransform& parentTransform) {
  if (!m_visible) return;
  // Comes before the children are visited, since they read these displayed values.
  updateDisplayedFromParent();
  const AffineTransform world = nodeToParentTransform().concat(parentTransform);
  sortAllChildren();
  // A child may remove itself while visited; hold the list steady for this pass.
  std::vector<Node*> hold = m_children;
  for (Node* n : hold) n->retain();
  size_t index = 0;
  visitChildren(canvas, world, hold, true, index);
  markDrawn();
  draw(canvas, world);
  visitChildren(canvas, world, hold, false, index);
  for (Node* n : hold) n->release();
}

}  // namespace engine
