#pragma once
// A screen-sized node that can take single touches. Its touch registration is live only while the
// layer is in the running scene.

#include "engine/nodes/Node.h"
#include "engine/touch/TouchDelegate.h"

namespace engine {

class Layer : public Node, public TouchDelegate {
 public:
  ENGINE_CREATE_FUNC(Layer)
  Layer();
  ~Layer() override;

  // Touch on: the layer registers (now when running, else when it enters) with its priority and
  // swallowing choice; off: it unregisters.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabled; }
  // Lower priorities are served first. Changing either re-registers a registered layer.
  void setTouchPriority(int priority);
  int getTouchPriority() const { return m_touchPriority; }
  void setSwallowsTouches(bool swallows);
  bool isSwallowsTouches() const { return m_swallowsTouches; }
  // Shorthand for the usual set-up of a touch layer.
  void registerSingleTouch(int priority, bool swallows);

  // Called to register with the dispatcher; the default uses the layer's priority and swallowing.
  virtual void registerWithTouchDispatcher();
  void unregisterWithTouchDispatcher();

  void onEnter() override;
  void onExit() override;

  bool isTouchActive() const override;
  long long getTouchDrawOrder() const override { return getDrawOrder(); }

 private:
  bool m_touchEnabled = false;
  int m_touchPriority = 0;
  bool m_swallowsTouches = true;
};

}  // namespace engine
