#pragma once
// The on-screen joystick: a thumb that follows a touch inside a round background and springs back
// when the finger lifts. Nothing in the game creates one, so sme stays null and its users, which
// test it first, do nothing.

#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

class HRocker : public engine::Layer {
 public:
  // Touch priority while started: after the touch layer (-2), before the battle layer (0).
  static constexpr int kTouchPriority = -1;
  static constexpr int kThumbTag = 0;
  static constexpr int kThumbZOrder = 1;
  static constexpr int kBackgroundTag = 1;
  static constexpr int kBackgroundZOrder = 0;
  // How long the thumb takes to spring back to the centre (seconds).
  static constexpr float kSpringBackTime = 0.08f;

  // The live joystick, or null. Cleared when that joystick goes.
  static HRocker* sme;

  // A joystick with its thumb and background at point, hidden until started; null when the layer
  // cannot be made.
  static HRocker* createHRocker(const char* thumbImage, const char* backImage, const engine::Vec2& point);

  // Becomes sme.
  HRocker();
  ~HRocker() override;
  HRocker(const HRocker&) = delete;
  HRocker& operator=(const HRocker&) = delete;

  // Both sprites at point, hidden; the radius is half the background's width. A picture that does
  // not load leaves its sprite out (no background: the joystick never takes a touch).
  void rockerInit(const char* thumbImage, const char* backImage, const engine::Vec2& point);
  // Shows both sprites and takes single touches (priority -1), swallowing them when swallow is set.
  void startRocker(bool swallow);
  // Hides both sprites and stops taking touches; a touch in progress is dropped, since its end will
  // not reach us any more.
  void stopRocker();
  bool IsStarted() const { return m_bEnabled; }
  bool IsActive() const { return m_bActive; }

  // While a touch is on: the thumb's offset from the centre as a share of the radius (so each lies
  // within -1..1); otherwise 0 and 0.
  void getRockerDeltaPosition(float* dx, float* dy) const;

  // The direction from one point to the other in radians, negative when the target lies below;
  // 0 when the two points are the same.
  static float getRad(const engine::Vec2& from, const engine::Vec2& to);
  // The point (r cos angle, r sin angle).
  static engine::Vec2 getAnglePosition(float r, float angle);

  // A touch that begins on the background takes the thumb; every touch is claimed.
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  // The thumb springs back to the centre.
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;

  engine::Sprite* getThumb() const { return m_pThumb; }
  engine::Sprite* getBackground() const { return m_pBackground; }
  const engine::Vec2& getCentre() const { return m_vCentre; }
  float getRadius() const { return m_fRadius; }

 private:
  void _springBack();

  bool m_bActive = false;  // a touch that began on the background is in progress
  engine::Vec2 m_vCentre;
  float m_fRadius = 0.0f;
  bool m_bEnabled = false;                  // between startRocker and stopRocker
  engine::Sprite* m_pThumb = nullptr;       // a child, or null
  engine::Sprite* m_pBackground = nullptr;  // a child, or null
};
