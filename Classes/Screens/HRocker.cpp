/*
 * Turns a finger position into a direction and strength for steering. A touch that begins on the
 * background sets m_bActive, moves then place the thumb, held within the radius, and
 * getRockerDeltaPosition reads the result back from the thumb's own position. Lifting or
 * cancelling clears m_bActive and sends the thumb home. rockerInit has to come before startRocker,
 * since it makes the sprites and sets the centre and radius.
 */
#include "Classes/Screens/HRocker.h"

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "engine/touch/Touch.h"

HRocker* HRocker::sme = nullptr;

HRocker* HRocker::createHRocker(const char* thumbImage, const char* backImage, const engine::Vec2& point) {
  HRocker* rocker = engine::CreateNode<HRocker>();
  if (!rocker) return nullptr;
  // The constructor made it sme.
  rocker->rockerInit(thumbImage, backImage, point);
  return rocker;
}

HRocker::HRocker() {
  sme = this;
}

HRocker::~HRocker() {
  // The game tests sme before every use, so it must never outlive the joystick.
  if (sme == this) sme = nullptr;
}

void HRocker::rockerInit(const char* thumbImage, const char* backImage, const engine::Vec2& point) {
  m_pBackground = backImage ? engine::Sprite::create(backImage) : nullptr;
  if (m_pBackground) {
    m_pBackground->setPosition(point);
    m_pBackground->setVisible(false);
    addChild(m_pBackground, kBackgroundZOrder, kBackgroundTag);
  }
  m_pThumb = thumbImage ? engine::Sprite::create(thumbImage) : nullptr;
  if (m_pThumb) {
    m_pThumb->setPosition(point);
    m_pThumb->setVisible(false);
    addChild(m_pThumb, kThumbZOrder, kThumbTag);
  }
  m_vCentre = point;
  m_fRadius = m_pBackground ? m_pBackground->getContentSize().width / 2.0f : 0.0f;
  setTouchEnabled(true);
}

void HRocker::startRocker(bool swallow) {
  m_bEnabled = true;
  if (m_pThumb) m_pThumb->setVisible(true);
  if (m_pBackground) m_pBackground->setVisible(true);
  registerSingleTouch(kTouchPriority, swallow);
}

void HRocker::stopRocker() {
  m_bEnabled = false;
  if (m_pThumb) m_pThumb->setVisible(false);
  if (m_pBackground) m_pBackground->setVisible(false);
  setTouchEnabled(false);
  // Puts the thumb home at once instead of animating it. Its actions are stopped first, because a
  // spring-back left from an earlier touch would go on moving it.
  if (m_bActive) {
    m_bActive = false;
    if (m_pThumb) {
      m_pThumb->stopAllActions();
      m_pThumb->setPosition(m_vCentre);
    }
  }
}

void HRocker::getRockerDeltaPosition(float* dx, float* dy) const {
  float x = 0.0f;
  float y = 0.0f;
  // With a radius of 60, a thumb 30 right of and 15 below the centre gives 0.5 and -0.25. The
  // radius test also keeps a joystick without a background from dividing by zero.
  if (m_bActive && m_pThumb && m_fRadius > 0.0f) {
    const engine::Vec2 offset = m_pThumb->getPosition() - m_vCentre;
    x = offset.x / m_fRadius;
    y = offset.y / m_fRadius;
  }
  if (dx) *dx = x;
  if (dy) *dy = y;
}

float HRocker::getRad(const engine::Vec2& from, const engine::Vec2& to) {
  const float distance = from.distance(to);
  // No direction between one point and itself.
  if (!(distance > 0.0f)) return 0.0f;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. acos covers
  // only 0 to pi, so the sign comes from y: from (0, 0) to (3, -4) the cosine is 0.6 and the
  // result about -0.927.
  const float cosine = std::fmax(-1.0f, std::fmin(1.0f, (to.x - from.x) / distance));
  const float rad = std::acos(cosine);
  return to.y < from.y ? -rad : rad;
}

engine::Vec2 HRocker::getAnglePosition(float r, float angle) {
  return engine::Vec2(r * std::cos(angle), r * std::sin(angle));
}

bool HRocker::onTouchBegan(engine::Touch* touch) {
  const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
  // The bounding box is a rectangle, so a touch in a corner outside the round picture counts too.
  // The onTouchMoved call that follows then brings the thumb to the finger, or to the rim, without
  // waiting for a move.
  if (m_pBackground && m_pBackground->boundingBox().containsPoint(at)) m_bActive = true;
  onTouchMoved(touch);
  return true;
}

void HRocker::onTouchMoved(engine::Touch* touch) {
  if (!m_bActive || !m_pThumb) return;
  const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
  if (m_vCentre.distance(at) < m_fRadius) {
    m_pThumb->setPosition(at);
  } else {
    // Past the rim the thumb keeps the finger's direction but stops at the radius: centre (100,
    // 100), radius 60 and finger (100, 200) put it at (100, 160).
    m_pThumb->setPosition(m_vCentre + getAnglePosition(m_fRadius, getRad(m_vCentre, at)));
  }
}

void HRocker::onTouchEnded(engine::Touch*) {
  if (m_bActive) _springBack();
}

void HRocker::onTouchCancelled(engine::Touch*) {
  // A cut-off touch must not leave the thumb pushed over.
  if (m_bActive) _springBack();
}

void HRocker::_springBack() {
  if (m_pThumb) {
    m_pThumb->stopAllActions();
    const engine::Vec2 home = m_pBackground ? m_pBackground->getPosition() : m_vCentre;
    m_pThumb->runAction(engine::MoveTo::create(kSpringBackTime, home));
  }
  // Cleared while the thumb is still travelling, so getRockerDeltaPosition reports 0 and 0 from
  // the moment of release.
  m_bActive = false;
}
