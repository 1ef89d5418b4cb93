#pragma once
// The root of what the director shows. Its size is the design size.

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
 public:
  // Initialises the prepared scene (or a new plain one when none is given) and hands it back
  // autoreleased; null, with the scene freed, when its init() fails.
  static Scene* create(Scene* prepared = nullptr);
  Scene();

  // The scene whose layers take touches now: the director's running scene, none during a transition.
  static Scene* getActiveScene() { return s_active; }
  static void setActiveScene(Scene* scene) { s_active = scene; }

  // Size given to new scenes and layers; the director sets it to the design resolution.
  static void setDefaultContentSize(const Size& size) { s_defaultSize = size; }
  static const Size& getDefaultContentSize() { return s_defaultSize; }

  // True for transition scenes, which draw two scenes and never take touches.
  virtual bool isTransition() const { return false; }

 private:
  static Scene* s_active;
  static Size s_defaultSize;
};

}  // namespace engine
