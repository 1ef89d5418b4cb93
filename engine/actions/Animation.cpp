/*
 * Plays a list of sprite frames on a sprite as a timed action. Whatever drives the clock, step for
 * endless animations or update for finite ones, the elapsed seconds end up in showFrameAt, which
 * turns them into a frame index and touches the sprite only when that index changes.
 * startWithTarget has to come first: it resets the remembered index and captures the frame that
 * stop may put back.
 */
#include "engine/actions/Animation.h"

#include <cfloat>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             int loops) {
  Animation* a = new Animation();
  for (SpriteFrame* f : frames) {
    if (!f) continue;
    f->retain();
    a->m_frames.push_back(f);
  }
  a->m_delay = delayPerUnit > 0 ? delayPerUnit : 0;
  a->m_loops = loops;
  a->autorelease();
  return a;
}

Animation::~Animation() {
  for (SpriteFrame* f : m_frames) f->release();
}

Animate* Animate::create(Animation* animation) {
  if (!animation) return nullptr;
  const bool endless = animation->getLoops() < 1;
  // The length is fixed here, while endless() reads the loop count live. Three frames at 0.2 s
  // with 2 loops give 1.2 s.
  Animate* a = new Animate(endless ? FLT_MAX : animation->getDuration() * float(animation->getLoops()));
  RefAssign(a->m_animation, animation);
  a->autorelease();
  return a;
}

Animate::~Animate() {
  RefClear(m_animation);
  RefClear(m_original);
}

bool Animate::endless() const {
  return m_animation->getLoops() < 1;
}

void Animate::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // No frame has index -1, so a restart sets frame 0 again even if it was the last one shown.
  m_shown = -1;
  Sprite* sprite = dynamic_cast<Sprite*>(target);
  SpriteFrame* original = sprite && m_animation->getRestoreOriginalFrame() ? sprite->displayFrame() : nullptr;
  RefAssign(m_original, original);
  showFrameAt(0);
}

void Animate::stop() {
  Sprite* sprite = dynamic_cast<Sprite*>(m_target);
  if (sprite && m_original && m_animation->getRestoreOriginalFrame()) sprite->setDisplayFrame(m_original);
  RefClear(m_original);
  FiniteTimeAction::stop();
}

void Animate::showFrameAt(double seconds) {
  Sprite* sprite = dynamic_cast<Sprite*>(m_target);
  const auto& frames = m_animation->getFrames();
  if (!sprite || frames.empty()) return;
  const double delay = m_animation->getDelayPerUnit();
  // The small addition absorbs rounding at frame borders: 0.4 s over a float delay of 0.1 gives
  // 3.99999994, which would otherwise floor to frame 3 instead of 4. A zero delay stays on frame
  // 0.
  long long index = delay > 0 ? (long long)std::floor(seconds / delay + 1e-6) : 0;
  const long long rounds = endless() ? -1 : m_animation->getLoops();
  const long long count = (long long)frames.size();
  // A finite animation holds its last frame at the end instead of wrapping to the first.
  if (rounds > 0 && index >= rounds * count) index = count - 1;
  const int i = int(index % count);
  if (i == m_shown) return;
  m_shown = i;
  sprite->setDisplayFrame(frames[i]);
}

void Animate::step(float dt) {
  if (!endless()) {
    FiniteTimeAction::step(dt);
    return;
  }
  m_elapsed += dt;
  showFrameAt(m_elapsed);
}

bool Animate::isDone() const {
  return !endless() && FiniteTimeAction::isDone();
}

void Animate::update(float t) {
  showFrameAt(double(t) * m_duration);
}

}  // namespace engine
