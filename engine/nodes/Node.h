#pragma once
// The node tree: every visible thing is a node with children, drawn by z and then by order of
// arrival. Positions are in the parent's space, y up; rotation in degrees, positive clockwise.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Canvas;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  Node();
  ~Node() override;

  // Creation hook of every node class; false makes its creator hand back null.
  virtual bool init() { return true; }

  // --- tree ---
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  // First child with the tag, in child order; null when none.
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return m_children; }
  size_t getChildrenCount() const { return m_children.size(); }
  Node* getParent() const { return m_parent; }
  // Cleanup stops the child's actions and scheduled calls (the whole subtree).
  virtual void removeChild(Node* child, bool cleanup = true);
  // With release off the parent's reference goes to the caller, who releases it or adds the node
  // elsewhere (overlay screens move between scenes this way).
  void removeChild(Node* child, bool cleanup, bool release);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeFromParentAndCleanup(bool cleanup, bool release);
  // New z; the child also goes behind its new equals (a new order of arrival).
  virtual void reorderChild(Node* child, int zOrder);
  void sortAllChildren();

  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  int getZOrder() const { return m_zOrder; }
  // Own z; through the parent use reorderChild so that the order is kept.
  void setZOrder(int z);
  unsigned long long getOrderOfArrival() const { return m_orderOfArrival; }
  // Restarts the arrival counter (done after a batch has sorted its children).
  static void resetGlobalOrderOfArrival() { s_globalOrderOfArrival = 1; }

  // --- properties ---
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return m_position; }
  void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
  void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }

  // Fraction of the content size that sits on the position; (0.5, 0.5) is the centre.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return m_anchorPoint; }
  Vec2 getAnchorPointInPoints() const;
  // Scenes and layers keep their corner on the position but still turn about the anchor.
  void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return m_contentSize; }
  // The node's rectangle in its parent's space (axis aligned around the transformed content).
  Rect boundingBox() const;

  // Negative scales mirror.
  virtual void setScale(float s);
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  void setScale(float sx, float sy);
  // The x scale; callers use it only when both agree.
  float getScale() const { return m_scaleX; }
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }

  virtual void setRotation(float degrees);
  float getRotation() const { return m_rotation; }

  virtual void setVisible(bool visible);
  bool isVisible() const { return m_visible; }

  // Own opacity 0-255 and colour; the displayed ones include a cascading parent's.
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return m_realOpacity; }
  uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return m_realColor; }
  const Color3B& getDisplayedColor() const { return m_displayedColor; }
  // When on, children multiply their opacity / colour by this node's displayed one.
  void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
  bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
  void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
  bool isCascadeColorEnabled() const { return m_cascadeColor; }
  // Recomputes the displayed opacity and colour from the parent (visit does it every frame).
  void updateDisplayedFromParent();

  void setUserData(void* data) { m_userData = data; }
  void* getUserData() const { return m_userData; }
  // A retained object that lives as long as the node (or until replaced).
  void setUserObject(Ref* object) { RefAssign(m_userObject, object); }
  Ref* getUserObject() const { return m_userObject; }

  // --- transforms ---
  AffineTransform nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

  // --- life cycle ---
  // Called when the node joins (leaves) the running scene; recursive.
  virtual void onEnter();
  virtual void onExit();
  // Called when a transition into (out of) the node's scene finishes (starts).
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  bool isRunning() const { return m_running; }
  // Stops the actions and scheduled calls of the node and its subtree.
  virtual void cleanup();

  // --- actions and scheduled calls ---
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;
  // Per-frame calls of this node, by name; they stop with cleanup.
  void schedule(const std::string& name, std::function<void(float)> callback);
  void unschedule(const std::string& name);
  void unscheduleAllSelectors();
  bool isScheduled(const std::string& name) const;
  // Schedules update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate() { unschedule("update"); }
  // Called every frame after scheduleUpdate.
  virtual void update(float dt) {}
  // Holds (and restarts) this node's actions and scheduled calls; children are not affected.
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // --- drawing ---
  // Draws the node and its subtree; does nothing while invisible. Classes that replace it keep
  // the order: transform, children below zero, self, the rest.
  virtual void visit(Canvas* canvas, const AffineTransform& parentTransform);
  // Called by visit to draw the node itself with its world transform.
  virtual void draw(Canvas* canvas, const AffineTransform& transform) {}
  // Position of the node in the last drawing pass (higher = drawn later); -1 when never drawn.
  long long getDrawOrder() const { return m_drawOrder; }
  // Texture that a batching parent imposes on its children; null for plain nodes.
  virtual const class Texture2D* getBatchTexture() const { return nullptr; }

 protected:
  // Visits the listed children from index on: those with z below zero (negative) or all the rest.
  void visitChildren(Canvas* canvas, const AffineTransform& world, const std::vector<Node*>& list,
                     bool negative, size_t& index);
  void markDrawn();
  void detachChild(Node* child, bool cleanup, bool release);
  // The exit calls and cleanup of a child on its way out; it is no longer this node's.
  void leaveTree(Node* child, bool cleanup);
  std::string scheduleKey(const std::string& name) const;

  std::vector<Node*> m_children;
  Node* m_parent = nullptr;
  int m_tag = kInvalidTag;
  int m_zOrder = 0;
  unsigned long long m_orderOfArrival = 0;
  bool m_reorderDirty = false;

  Vec2 m_position;
  Vec2 m_anchorPoint;
  Size m_contentSize;
  bool m_ignoreAnchorPointForPosition = false;
  float m_scaleX = 1;
  float m_scaleY = 1;
  float m_rotation = 0;
  bool m_visible = true;
  uint8_t m_realOpacity = 255;
  uint8_t m_displayedOpacity = 255;
  Color3B m_realColor;
  Color3B m_displayedColor;
  bool m_cascadeOpacity = false;
  bool m_cascadeColor = false;
  void* m_userData = nullptr;
  Ref* m_userObject = nullptr;
  bool m_running = false;
  long long m_drawOrder = -1;
  std::vector<std::string> m_scheduledNames;

  static unsigned long long s_globalOrderOfArrival;
  static long long s_drawCounter;

  friend class Director;
};

// The usual creator: allocate, run init(), hand back autoreleased; null (and freed) on failure.
template <class T, class... Args>
T* CreateNode(Args&&... args) {
  T* node = new T(std::forward<Args>(args)...);
  if (node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// Declares `static T* create()` through CreateNode.
#define ENGINE_CREATE_FUNC(T)         \
  static T* create() {                \
    return ::engine::CreateNode<T>(); \
  }

}  // namespace engine
