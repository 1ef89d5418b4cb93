/*
 * Works out how design units map to frame pixels. update() lays the design space out anew for a
 * frame, design size or policy, while resizeFrame() only fits the existing layout into another
 * frame. Drawing, touches and the bars are all derived from the resulting m_adjusted and the two
 * scales, so they agree with each other.
 */
#include "engine/director/View.h"

#include <algorithm>

namespace engine {

void View::setFrameSize(float width, float height) {
  // Sizes of zero or less are ignored, because sizes and scales serve as divisors elsewhere.
  if (width <= 0 || height <= 0) return;
  m_frame = Size(width, height);
  update();
}

void View::resizeFrame(float width, float height) {
  if (width <= 0 || height <= 0) return;
  m_frame = Size(width, height);
  const float sx = width / m_adjusted.width, sy = height / m_adjusted.height;
  if (m_policy == ResolutionPolicy::kExactFit) {
    m_scaleX = sx;
    m_scaleY = sy;
  } else {
    m_scaleX = m_scaleY = std::min(sx, sy);
  }
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) return;
  m_design = Size(width, height);
  m_policy = policy;
  update();
}

// For a 1280x720 design in a 1024x768 frame: fixed height scales by 1.067 and gives 960x720, fixed
// width by 0.8 and gives 1280x960, show all by 0.8 and keeps 1280x720, exact fit uses 0.8 across
// and 1.067 up.
void View::update() {
  m_adjusted = m_design;
  const float sx = m_frame.width / m_design.width, sy = m_frame.height / m_design.height;
  switch (m_policy) {
    case ResolutionPolicy::kFixedHeight:
      // The design height fills the frame; the width is whatever the aspect gives.
      m_scaleX = m_scaleY = sy;
      m_adjusted.width = m_frame.width / sy;
      break;
    case ResolutionPolicy::kFixedWidth:
      m_scaleX = m_scaleY = sx;
      m_adjusted.height = m_frame.height / sx;
      break;
    case ResolutionPolicy::kShowAll:
      m_scaleX = m_scaleY = std::min(sx, sy);
      break;
    case ResolutionPolicy::kExactFit:
      m_scaleX = sx;
      m_scaleY = sy;
      break;
  }
}

Size View::getVisibleSize() const {
  return Size(std::min(m_adjusted.width, m_frame.width / m_scaleX),
              std::min(m_adjusted.height, m_frame.height / m_scaleY));
}

Vec2 View::getVisibleOrigin() const {
  const Size v = getVisibleSize();
  return Vec2((m_adjusted.width - v.width) / 2, (m_adjusted.height - v.height) / 2);
}

Vec2 View::letterboxOffset() const {
  // Letterboxing (show all) centres the design space in the frame.
  return Vec2((m_frame.width - m_adjusted.width * m_scaleX) / 2,
              (m_frame.height - m_adjusted.height * m_scaleY) / 2);
}

AffineTransform View::designToFrame() const {
  const Vec2 offset = letterboxOffset();
  // The negative scale turns y over. In update()'s show-all example the offset is 96, so design y
  // 0 lands at 672 and y 720 at 96.
  return AffineTransform::make(m_scaleX, 0, 0, -m_scaleY, offset.x, m_frame.height - offset.y);
}

ViewMapping View::touchMapping() const {
  ViewMapping m;
  m.scaleX = m_scaleX;
  m.scaleY = m_scaleY;
  const Vec2 offset = letterboxOffset();
  m.offsetX = offset.x;
  m.offsetY = offset.y;
  m.frameWidth = m_frame.width;
  m.frameHeight = m_frame.height;
  return m;
}

Rect View::shownRect() const {
  const Vec2 offset = letterboxOffset();
  const float w = m_adjusted.width * m_scaleX, h = m_adjusted.height * m_scaleY;
  return Rect(offset.x, m_frame.height - offset.y - h, w, h);
}

}  // namespace engine
