/*
 * Moves widget properties along key frames. play() gives the root widget an action whose steps
 * advance a clock and call applyAt, which looks up the widget of a track by name and writes the
 * values found for that time. The action retains the animation, while the animation keeps just a
 * plain pointer back to its current action in m_playing. The registry holds a reference to the
 * animations it lists and hands them their root in add; without a root, play and applyAt do
 * nothing. When the root is destroyed, forgetRoot takes it away again and drops the list.
 */
#include "engine/ui/LayoutAnimation.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/nodes/Action.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// Steps one play of an animation on its root widget.
class LayoutAnimationAction : public Action {
 public:
  // Retained for the life of the action, so a play still running keeps its animation alive after
  // the registry has released it.
  explicit LayoutAnimationAction(LayoutAnimation* animation) : m_animation(animation) {
    m_animation->retain();
  }
  ~LayoutAnimationAction() override { m_animation->release(); }
  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    m_elapsed = 0;
    // Shows the starting values at once instead of waiting for the first step.
    m_animation->applyAt(0);
  }
  void step(float dt) override {
    // Capped so that the last step lands exactly on the final keys: 0.98 + 0.05 with a duration of
    // 1 gives 1, and isDone then holds.
    m_elapsed = std::min(m_elapsed + dt, m_animation->getDuration());
    m_animation->applyAt(m_elapsed);
  }
  bool isDone() const override { return m_elapsed >= m_animation->getDuration(); }
  void stop() override {
    // An action that has already been replaced must not clear the pointer to its successor.
    if (m_animation->m_playing == this) m_animation->m_playing = nullptr;
    Action::stop();
  }

 private:
  LayoutAnimation* m_animation;  // retained
  float m_elapsed = 0;
};

LayoutAnimation::LayoutAnimation(std::string name, std::vector<AnimationTrack> tracks)
    : m_name(std::move(name)), m_tracks(std::move(tracks)) {
  for (AnimationTrack& track : m_tracks) {
    // ValueAt stops at the first later key, so it depends on this order. The sort is stable: of
    // two keys with the same time, the one listed later stays later and wins from that time on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    // The longest track decides: tracks ending at 1 and 2.5 seconds give 2.5. Tracks without keys
    // leave it at 0.
    if (!track.keys.empty()) m_duration = std::max(m_duration, track.keys.back().time);
  }
}

void LayoutAnimation::play() {
  if (!m_root) return;
  stop();
  auto* action = new LayoutAnimationAction(this);
  m_playing = action;
  m_root->runAction(action);
  action->release();  // the action manager holds it now
}

void LayoutAnimation::stop() {
  // The pointer is cleared below even without a root, so isPlaying is false after any stop.
  if (m_playing && m_root) m_root->stopAction(m_playing);
  m_playing = nullptr;
}

namespace {

float FieldValue(const AnimationKey& k, int field) {
  switch (field) {
    case AnimationKey::kX:
      return k.x;
    case AnimationKey::kY:
      return k.y;
    case AnimationKey::kScaleX:
      return k.scaleX;
    case AnimationKey::kScaleY:
      return k.scaleY;
    case AnimationKey::kRotation:
      return k.rotation;
    case AnimationKey::kOpacity:
      return k.opacity;
    default:
      return k.visible ? 1.0f : 0.0f;
  }
}

// The field's value at t, from the keys that set it; false when no key does.
bool ValueAt(const std::vector<AnimationKey>& keys, int field, float t, float* out) {
  const AnimationKey* before = nullptr;
  const AnimationKey* after = nullptr;
  // Keys that do not set the field are passed over, so a value runs straight across them to the
  // next key that does.
  for (const AnimationKey& k : keys) {
    if (!(k.fields & field)) continue;
    if (k.time <= t) {
      before = &k;
    } else {
      after = &k;
      break;
    }
  }
  if (!before && !after) return false;
  if (!before) before = after;  // ahead of the first key: its value
  // The time test also catches the case where before was just set to after, which would divide by
  // zero below. Visibility holds the earlier key's value until the next key is reached.
  if (!after || field == AnimationKey::kVisible || after->time <= before->time) {
    *out = FieldValue(*before, field);
    return true;
  }
  // With x = 10 at 0 s and x = 30 at 2 s, t = 0.5 gives f = 0.25 and x = 15.
  const float f = (t - before->time) / (after->time - before->time);
  *out = FieldValue(*before, field) + (FieldValue(*after, field) - FieldValue(*before, field)) * f;
  return true;
}

}  // namespace

void LayoutAnimation::applyAt(float t) const {
  if (!m_root) return;
  for (const AnimationTrack& track : m_tracks) {
    // The root is compared separately because getChildByName searches just below it. Names are
    // looked up again at each call, so a widget removed during a play is simply skipped.
    Widget* w = m_root->getName() == track.widget ? m_root : m_root->getChildByName(track.widget);
    if (!w) continue;
    float v = 0;
    // Starts from the current position, so a track that animates x alone leaves y as it is.
    Vec2 position = w->getPosition();
    if (ValueAt(track.keys, AnimationKey::kX, t, &v)) position.x = v;
    if (ValueAt(track.keys, AnimationKey::kY, t, &v)) position.y = v;
    w->setPosition(position);
    if (ValueAt(track.keys, AnimationKey::kScaleX, t, &v)) w->setScaleX(v);
    if (ValueAt(track.keys, AnimationKey::kScaleY, t, &v)) w->setScaleY(v);
    if (ValueAt(track.keys, AnimationKey::kRotation, t, &v)) w->setRotation(v);
    if (ValueAt(track.keys, AnimationKey::kOpacity, t, &v))
      w->setOpacity(uint8_t(std::clamp(v, 0.0f, 255.0f)));
    if (ValueAt(track.keys, AnimationKey::kVisible, t, &v)) w->setVisible(v != 0);
  }
}

LayoutAnimations* LayoutAnimations::getInstance() {
  static LayoutAnimations* instance = new LayoutAnimations();  // outlives every widget, exit included
  return instance;
}

void LayoutAnimations::add(const std::string& fileName, Widget* root,
                           const std::vector<LayoutAnimation*>& animations) {
  auto it = m_byFile.find(fileName);
  // The earlier load's animations are stopped on their old root before the list is replaced; that
  // tree then has no animations to play by name.
  if (it != m_byFile.end()) {
    for (LayoutAnimation* a : it->second) {
      a->stop();
      a->release();
    }
    m_byFile.erase(it);
  }
  std::vector<LayoutAnimation*>& list = m_byFile[fileName];
  for (LayoutAnimation* a : animations) {
    a->retain();
    a->setRoot(root);
    list.push_back(a);
  }
}

LayoutAnimation* LayoutAnimations::getAnimation(const std::string& fileName, const std::string& name) const {
  auto it = m_byFile.find(fileName);
  if (it == m_byFile.end()) return nullptr;
  for (LayoutAnimation* a : it->second) {
    if (a->getName() == name && a->getRoot()) return a;
  }
  return nullptr;
}

bool LayoutAnimations::playAnimation(const std::string& fileName, const std::string& name) {
  LayoutAnimation* a = getAnimation(fileName, name);
  if (!a) {
    LOGI("Action null...");
    return false;
  }
  a->play();
  return true;
}

void LayoutAnimations::forgetRoot(const Widget* root) {
  for (auto it = m_byFile.begin(); it != m_byFile.end();) {
    // Checking the first entry is enough, since add gives one root to the whole list. A tree whose
    // file was loaded again finds a different root here and leaves the newer list alone.
    if (!it->second.empty() && it->second.front()->getRoot() == root) {
      for (LayoutAnimation* a : it->second) {
        a->setRoot(nullptr);  // its plays die with the root's actions
        a->release();
      }
      it = m_byFile.erase(it);
    } else {
      ++it;
    }
  }
}

void LayoutAnimations::clear() {
  for (auto& entry : m_byFile) {
    for (LayoutAnimation* a : entry.second) {
      a->stop();
      a->release();
    }
  }
  m_byFile.clear();
}

}  // namespace ui
}  // namespace engine
