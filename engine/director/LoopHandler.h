#pragma once
// The game's per-frame hook: the director calls it once per frame before the scheduler and the
// drawing, also while the scheduler is paused, never while the animation is stopped.

namespace engine {

class LoopHandler {
 public:
  virtual ~LoopHandler() = default;
  // Called once per drawn frame.
  virtual void myLoop() = 0;
};

}  // namespace engine
