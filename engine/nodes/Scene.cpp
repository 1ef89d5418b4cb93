/*
 * Builds scene roots that take the shared default size, keep their corner on the position and
 * still turn about their centre.
 */
#include "engine/nodes/Scene.h"

namespace engine {

Scene* Scene::s_active = nullptr;
Size Scene::s_defaultSize(1280, 720);

Scene::Scene() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(s_defaultSize);
}

Scene* Scene::create(Scene* prepared) {
  Scene* scene = prepared ? prepared : new Scene();
  if (!scene->init()) {
    scene->release();
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

}  // namespace engine
