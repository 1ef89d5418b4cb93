#pragma once
// Actions that take a set time. They run in real frame time: each frame adds the director's frame
// time (1/60 s) to the elapsed time.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return m_duration; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  // Shows the action at progress t (0 to 1).
  virtual void update(float t) = 0;

 protected:
  explicit FiniteTimeAction(float duration) : m_duration(duration > 0 ? duration : 0) {}
  float m_duration;
  double m_elapsed = 0;
};

using ActionInterval = FiniteTimeAction;

// Does nothing for its time.
class DelayTime : public FiniteTimeAction {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}

 private:
  using FiniteTimeAction::FiniteTimeAction;
};

class MoveTo : public FiniteTimeAction {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveTo(float duration, const Vec2& p) : FiniteTimeAction(duration), m_end(p) {}
  Vec2 m_start;
  Vec2 m_end;
};

class MoveBy : public MoveTo {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;

 private:
  MoveBy(float duration, const Vec2& d) : MoveTo(duration, Vec2()), m_delta(d) {}
  Vec2 m_delta;
};

// Turns by the angle (degrees, positive clockwise) from where the node stands.
class RotateBy : public FiniteTimeAction {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateBy(float duration, float degrees) : FiniteTimeAction(duration), m_angle(degrees) {}
  float m_angle;
  float m_start = 0;
};

class ScaleTo : public FiniteTimeAction {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  ScaleTo(float duration, float sx, float sy) : FiniteTimeAction(duration), m_endX(sx), m_endY(sy) {}
  float m_endX, m_endY;
  float m_startX = 1, m_startY = 1;
};

// Opacity from where it is to the given value.
class FadeTo : public FiniteTimeAction {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float duration, uint8_t to) : FiniteTimeAction(duration), m_to(to) {}
  uint8_t m_from = 255;
  uint8_t m_to;
};

// From transparent to opaque.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  void startWithTarget(Node* target) override;

 private:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// From opaque to transparent.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  void startWithTarget(Node* target) override;

 private:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// The actions one after the other; several may finish within one frame.
class Sequence : public FiniteTimeAction {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  template <class... A>
  static Sequence* create(FiniteTimeAction* first, A*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  explicit Sequence(float duration) : FiniteTimeAction(duration) {}
  std::vector<FiniteTimeAction*> m_actions;
  size_t m_current = 0;
  double m_currentStart = 0;
  bool m_currentStarted = false;
};

// Repeats the action without end; time left over from one round goes into the next.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  FiniteTimeAction* getInnerAction() const { return m_inner; }

 private:
  RepeatForever() = default;
  FiniteTimeAction* m_inner = nullptr;
  double m_elapsed = 0;
};

}  // namespace engine
