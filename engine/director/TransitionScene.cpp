/*
 * Keeps an outgoing and an incoming scene on screen together while step() moves them, then lets
 * the director hand over. setOutScene() has to come before onEnter(), which announces the exit of
 * the one, enters the other and schedules step(). Once m_finished is set, the director makes the
 * incoming scene the running one.
 */
#include "engine/director/TransitionScene.h"

#include "engine/director/Director.h"

namespace engine {

TransitionScene::~TransitionScene() {
  RefClear(m_inScene);
  RefClear(m_outScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
  if (!inScene) return false;
  m_duration = duration > 0 ? duration : 0;
  RefAssign(m_inScene, inScene);
  return true;
}

void TransitionScene::setOutScene(Scene* scene) {
  RefAssign(m_outScene, scene);
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  m_elapsed = 0;
  m_finished = false;
  if (m_outScene) m_outScene->onExitTransitionDidStart();
  m_inScene->onEnter();
  // The director draws straight after onEnter(), before any step, so both scenes must be in place
  // now.
  place(0);
  schedule("transition", [this](float dt) { step(dt); });
}

void TransitionScene::step(float dt) {
  if (m_finished) return;
  m_elapsed += dt;
  // A duration of 0 ends here on the first step.
  if (m_elapsed >= m_duration) {
    m_elapsed = m_duration;
    m_finished = true;
    unschedule("transition");
    place(1);
    // The scenes go back where they belong before the incoming one takes over.
    m_inScene->setPosition(Vec2());
    if (m_outScene) m_outScene->setPosition(Vec2());
    return;
  }
  place(getProgress());
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (m_finished) return;  // the director handed the scenes over already
  // Cut short: either scene may be shown again later, so it must not stay slid aside.
  m_inScene->setPosition(Vec2());
  if (m_outScene) m_outScene->setPosition(Vec2());
  m_inScene->onExit();
  if (m_outScene) m_outScene->onExit();
}

// Reached when the transition is dropped before its end. The incoming scene is cleaned up with it,
// unless the stack holds that scene too.
void TransitionScene::cleanup() {
  Scene::cleanup();
  Director* d = Director::getInstance();
  for (size_t i = 0; i < d->getSceneStackSize(); ++i)
    if (d->getSceneStackAt(i) == m_inScene) return;
  if (!m_finished) m_inScene->cleanup();
}

void TransitionScene::visit(Canvas* canvas, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  if (m_outScene) m_outScene->visit(canvas, parentTransform);
  m_inScene->visit(canvas, parentTransform);
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
  TransitionSlideInR* t = new TransitionSlideInR();
  if (!t->initWithDuration(duration, scene)) {
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

// With a width of 1280 and progress 0.25 the incoming scene stands at x 960 and the outgoing one
// at -320, edge to edge.
void TransitionSlideInR::place(float progress) {
  const float width = Director::getInstance()->getWinSize().width;
  m_inScene->setPosition(Vec2(width * (1 - progress), 0));
  if (m_outScene) m_outScene->setPosition(Vec2(-width * progress, 0));
}

}  // namespace engine
