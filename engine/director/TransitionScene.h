#pragma once
// A scene that shows the way from the outgoing scene to the incoming one, then hands over to it.

#include "engine/nodes/Scene.h"

namespace engine {

class TransitionScene : public Scene {
 public:
  ~TransitionScene() override;
  bool isTransition() const override { return true; }

  Scene* getInScene() const { return m_inScene; }
  Scene* getOutScene() const { return m_outScene; }
  float getDuration() const { return m_duration; }
  // 0 at the start, 1 when done.
  float getProgress() const { return m_duration > 0 ? m_elapsed / m_duration : 1; }
  bool isFinished() const { return m_finished; }

  // The director hands over the scene that was running (none on the first scene).
  void setOutScene(Scene* scene);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(Canvas* canvas, const AffineTransform& parentTransform) override;

 protected:
  TransitionScene() = default;
  bool initWithDuration(float duration, Scene* inScene);
  // Called each frame with the progress; places the two scenes.
  virtual void place(float progress) = 0;
  void step(float dt);

  Scene* m_inScene = nullptr;
  Scene* m_outScene = nullptr;
  float m_duration = 0;
  float m_elapsed = 0;
  bool m_finished = false;
};

// The incoming scene slides in from the right while the outgoing one slides out to the left.
class TransitionSlideInR : public TransitionScene {
 public:
  static constexpr float kDefaultDuration = 0.5f;
  // Autoreleased; null without a scene.
  static TransitionSlideInR* create(float duration, Scene* scene);

 protected:
  void place(float progress) override;
};

}  // namespace engine
