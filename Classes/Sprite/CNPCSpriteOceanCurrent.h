#pragma once
// A current of the water stages: while it is shown it pushes the hero with its spawn line's force
// whenever the hero's centre is strictly inside the line's rectangle. Its body, a box of half the
// line's size held in place every frame, collides with the hero and the bullets.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class CNPCSpriteOceanCurrent : public CNPCSpriteBasic {
 public:
  // Physics of the current's box.
  static constexpr float kBodyRadius = 0.01f;
  static constexpr float kBodyDensity = 5.0f;
  static constexpr unsigned short kBodyCategory = 0x0008;
  static constexpr unsigned short kBodyMask = 0x0014;
  static constexpr short kBodyGroup = 3;
  // A line narrower or lower than this gives no box: the current stays inert.
  static constexpr int kMinLineSize = 2;

  CNPCSpriteOceanCurrent(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteOceanCurrent() override;

  // The base step; when on_ai ran, the body is put back under the current.
  int logic_frame() override;
  // The push on every shown, living hero inside the line's rectangle; nothing while hidden.
  int on_ai() override;
  // Logs a hero or a bullet coming in.
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  // The base birth with "action" and "looks", its size from the line and its body.
  int on_born(int, int, float x, float y) override;
  // Never.
  bool isActive() override;

 private:
  bool m_bInert = false;  // a line too small for a box, or a force that is no number
};
