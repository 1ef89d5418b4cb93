/*
 * Turns frame time into progress from 0 to 1 and applies it to the target node. A timed action's
 * step adds the frame time and hands the progress to update, which blends from a start value to an
 * end value; startWithTarget sets that start value, so it has to run before update. Sequence and
 * RepeatForever hold other actions and drive them through update, except that RepeatForever steps
 * an action of zero length.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace engine {

namespace {
// Frame times add up in float steps; a 1 s action must end on frame 60, not 61.
constexpr double kTimeEpsilon = 1e-5;

template <class T>
T* Autoreleased(T* action) {
  action->autorelease();
  return action;
}
}  // namespace

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_elapsed = 0;
}

void FiniteTimeAction::step(float dt) {
  m_elapsed += dt;
  // A finished action gets exactly 1, so it lands on its end value; a zero duration counts as done
  // at once and is never divided by.
  update(isDone() ? 1.0f : float(m_elapsed / m_duration));
}

bool FiniteTimeAction::isDone() const {
  return m_elapsed + kTimeEpsilon >= m_duration;
}

DelayTime* DelayTime::create(float duration) {
  return Autoreleased(new DelayTime(duration));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return Autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_start = target->getPosition();
}

void MoveTo::update(float t) {
  if (m_target) m_target->setPosition(m_start + (m_end - m_start) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return Autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
  MoveTo::startWithTarget(target);
  // Worked out at each start, after the base has read m_start: from x 10 with a delta of 5 the end
  // is 15, and under RepeatForever the next round goes from 15 to 20.
  m_end = m_start + m_delta;
}

RotateBy* RotateBy::create(float duration, float degrees) {
  return Autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_start = target->getRotation();
}

void RotateBy::update(float t) {
  if (m_target) m_target->setRotation(m_start + m_angle * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
  return Autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
  return Autoreleased(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_startX = target->getScaleX();
  m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (m_target) m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return Autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_from = target->getOpacity();
}

void FadeTo::update(float t) {
  // The added 0.5 makes the cast round to nearest: half way from 0 to 255 is 127.5, stored as 128.
  if (m_target) m_target->setOpacity(uint8_t(m_from + (float(m_to) - float(m_from)) * t + 0.5f));
}

FadeIn* FadeIn::create(float duration) {
  return Autoreleased(new FadeIn(duration));
}

void FadeIn::startWithTarget(Node* target) {
  FadeTo::startWithTarget(target);
  // Replaces the opacity the base just read, so the fade begins at 0 whatever the node showed.
  m_from = 0;
}

FadeOut* FadeOut::create(float duration) {
  return Autoreleased(new FadeOut(duration));
}

void FadeOut::startWithTarget(Node* target) {
  FadeTo::startWithTarget(target);
  m_from = 255;
}

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* a : actions)
    if (a) total += a->getDuration();
  Sequence* s = new Sequence(total);
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    a->retain();
    s->m_actions.push_back(a);
  }
  return Autoreleased(s);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence::~Sequence() {
  for (FiniteTimeAction* a : m_actions) a->release();
}

void Sequence::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // No child starts here: each starts in update when its turn comes, so it reads the node as the
  // previous child left it.
  m_current = 0;
  m_currentStart = 0;
  m_currentStarted = false;
}

void Sequence::stop() {
  if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
  m_currentStarted = false;
  FiniteTimeAction::stop();
}

void Sequence::update(float t) {
  // With two children of 0.5 s, t 0.6 finishes the first, then starts the second and shows it at
  // 0.1 / 0.5 = 0.2.
  const double now = double(t) * m_duration;
  while (m_current < m_actions.size()) {
    Node* target = m_target;
    if (!target) return;  // a called function stopped us
    FiniteTimeAction* a = m_actions[m_current];
    if (!m_currentStarted) {
      a->startWithTarget(target);
      m_currentStarted = true;
    }
    const double end = m_currentStart + a->getDuration();
    // The test on t lets the remaining children finish at t 1 even if rounding leaves now short of
    // the summed end.
    if (t < 1.0f && now + kTimeEpsilon < end) {
      const double into = now - m_currentStart;
      // The tolerance can end a child slightly early, which would give the next one a tiny
      // negative time.
      a->update(into < kTimeEpsilon ? 0.0f : float(into / a->getDuration()));
      return;
    }
    a->update(1.0f);
    a->stop();
    m_currentStarted = false;
    m_currentStart = end;
    ++m_current;
  }
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) return nullptr;
  RepeatForever* r = new RepeatForever();
  RefAssign(r->m_inner, action);
  return Autoreleased(r);
}

RepeatForever::~RepeatForever() {
  RefClear(m_inner);
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  m_elapsed = 0;
  m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
  m_inner->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  const double d = m_inner->getDuration();
  // The loop below would never end with a zero duration, since it would subtract nothing, so such
  // an action runs one round per frame.
  if (d <= 0) {
    m_inner->step(dt);
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    return;
  }
  m_elapsed += dt;
  // Whole rounds that ended in this frame finish, then the next round starts with the rest.
  while (m_target && m_elapsed + kTimeEpsilon >= d) {
    m_inner->update(1.0f);
    m_inner->stop();
    // With rounds of 0.5 s and 1.2 s elapsed, two rounds end and 0.2 s is left, shown as progress
    // 0.4; the floor at 0 covers a round that the tolerance ended early.
    m_elapsed = std::max(0.0, m_elapsed - d);
    m_inner->startWithTarget(m_target);
  }
  if (m_target) m_inner->update(float(m_elapsed / d));
}

}  // namespace engine
