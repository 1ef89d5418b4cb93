#pragma once
// What the touch dispatcher asks of a handler. Layers implement it; the dispatcher knows nothing
// of nodes, so the handler itself says whether it may take touches now and where it stands.

namespace engine {

class Touch;

class TouchDelegate {
 public:
  virtual ~TouchDelegate() = default;

  // Called when a touch starts; true claims it (and, when swallowing, hides it from the rest).
  virtual bool onTouchBegan(Touch* touch) { return false; }
  // Called for a claimed touch as it moves.
  virtual void onTouchMoved(Touch* touch) {}
  // Called for a claimed touch when it is lifted.
  virtual void onTouchEnded(Touch* touch) {}
  // Called for a claimed touch that is cut off (window lost, handler removed mid-touch is not told).
  virtual void onTouchCancelled(Touch* touch) {}

  // False while the handler must not be offered touches (its layer is not in the running scene).
  virtual bool isTouchActive() const { return true; }
  // Draw position of the handler in the last frame; higher is nearer the front. Breaks ties between
  // equal priorities. Negative when it was not drawn.
  virtual long long getTouchDrawOrder() const { return -1; }
};

}  // namespace engine
