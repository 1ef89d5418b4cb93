#pragma once
// Frame animation: sprite frames shown one after the other on a sprite.

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
 public:
  static constexpr int kLoopForever = -1;

  // Frames are retained; null ones are skipped. Autoreleased.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                           int loops = 1);
  ~Animation() override;

  const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
  float getDelayPerUnit() const { return m_delay; }
  // Times the frames run; kLoopForever (or below 1) for no end.
  int getLoops() const { return m_loops; }
  void setLoops(int loops) { m_loops = loops; }
  // When on, a finished (or stopped) animation puts back the frame the sprite had before.
  void setRestoreOriginalFrame(bool on) { m_restore = on; }
  bool getRestoreOriginalFrame() const { return m_restore; }
  // One round of the frames, in seconds.
  float getDuration() const { return m_delay * float(m_frames.size()); }

 private:
  Animation() = default;
  std::vector<SpriteFrame*> m_frames;
  float m_delay = 0;
  int m_loops = 1;
  bool m_restore = false;
};

// Runs an animation on a sprite. Frame i shows from i * delay on; endless animations never finish,
// finite ones leave the last frame unless they restore the original.
class Animate : public FiniteTimeAction {
 public:
  static Animate* create(Animation* animation);
  ~Animate() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override;
  void update(float t) override;
  Animation* getAnimation() const { return m_animation; }

 private:
  explicit Animate(float duration) : FiniteTimeAction(duration) {}
  void showFrameAt(double seconds);
  bool endless() const;

  Animation* m_animation = nullptr;
  SpriteFrame* m_original = nullptr;
  int m_shown = -1;
};

}  // namespace engine
