/*
 * Ties a node's touch registration to its time in the scene. The setters store the choice and go
 * to the dispatcher when the layer is running or already registered; onEnter() registers from the
 * stored values and onExit() unregisters.
 */
#include "engine/nodes/Layer.h"

#include "engine/nodes/Scene.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

Layer::Layer() {
  // Position places the corner, while scale and rotation still work about the centre.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Scene::getDefaultContentSize());
}

Layer::~Layer() {
  // The dispatcher must not keep a pointer to a destroyed layer.
  TouchDispatcher::getInstance()->removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
  if (m_touchEnabled == enabled) return;
  m_touchEnabled = enabled;
  if (!m_running) return;
  if (enabled)
    registerWithTouchDispatcher();
  else
    unregisterWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
  m_touchPriority = priority;
  if (TouchDispatcher::getInstance()->isRegistered(this)) registerWithTouchDispatcher();
}

void Layer::setSwallowsTouches(bool swallows) {
  m_swallowsTouches = swallows;
  if (TouchDispatcher::getInstance()->isRegistered(this)) registerWithTouchDispatcher();
}

void Layer::registerSingleTouch(int priority, bool swallows) {
  m_touchPriority = priority;
  m_swallowsTouches = swallows;
  // Already on and running needs a fresh registration, since setTouchEnabled(true) would return
  // early.
  if (m_touchEnabled && m_running)
    registerWithTouchDispatcher();
  else
    setTouchEnabled(true);
}

void Layer::registerWithTouchDispatcher() {
  TouchDispatcher::getInstance()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::unregisterWithTouchDispatcher() {
  TouchDispatcher::getInstance()->removeDelegate(this);
}

void Layer::onEnter() {
  if (m_touchEnabled) registerWithTouchDispatcher();
  Node::onEnter();
}

void Layer::onExit() {
  if (m_touchEnabled) unregisterWithTouchDispatcher();
  Node::onExit();
}

bool Layer::isTouchActive() const {
  if (!m_running) return false;
  const Node* root = this;
  while (root->getParent()) root = root->getParent();
  // Running under another root does not count as active.
  return root == Scene::getActiveScene();
}

}  // namespace engine
