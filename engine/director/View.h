#pragma once
// The window's frame in pixels and the design resolution drawn into it. With the fixed-height
// policy the design height always fills the frame and the visible width follows its aspect.

#include "engine/base/Geometry.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

enum class ResolutionPolicy { kFixedHeight, kFixedWidth, kShowAll, kExactFit };

class View {
 public:
  // The frame the design resolution is laid out for: the policy decides the design space anew.
  void setFrameSize(float width, float height);
  // The window took another size after the screens were laid out: the design space stays as it is
  // and is fitted whole into the new frame, centred, with bars where the shapes differ (an
  // exact-fit view stretches instead).
  void resizeFrame(float width, float height);
  const Size& getFrameSize() const { return m_frame; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return m_design; }
  ResolutionPolicy getResolutionPolicy() const { return m_policy; }
  // The design size with the policy applied (fixed height widens or narrows it).
  const Size& getAdjustedDesignSize() const { return m_adjusted; }

  // The part of the design space the frame shows, and where it starts.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }

  // Design coordinates (y up) to frame pixels (y down), and the reverse for touches.
  AffineTransform designToFrame() const;
  ViewMapping touchMapping() const;
  // The frame pixels (y down) that show the design space; the rest of the frame is the bars.
  Rect shownRect() const;

 private:
  void update();
  // Frame pixels left of and below the design space when the view letterboxes it.
  Vec2 letterboxOffset() const;
  Size m_frame{1280, 720};
  Size m_design{1280, 720};
  ResolutionPolicy m_policy = ResolutionPolicy::kFixedHeight;
  float m_scaleX = 1;
  float m_scaleY = 1;
  Size m_adjusted{1280, 720};
};

}  // namespace engine
