#pragma once
// A current switch: each time the hero, or a gas bottle, comes near it, it flips between on and off
// and shows (on) or hides (off) every stage object that shares its A_ObjectGroup. It starts in the
// state its line's Value0 names ("true": on). Staying near does not flip it again; leaving and
// coming back does.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class CNPCSpriteOceanCurrentSwitch : public CNPCSpriteBasic {
 public:
  static constexpr float kActiveRadius = 50.0f;
  static constexpr float kGasBottleRadius = 100.0f;
  static const char* const kSwitchSound;  // "data/res/sound/sample/Switch.mp3"

  CNPCSpriteOceanCurrentSwitch(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteOceanCurrentSwitch() override;

  // The line, and the start state from Value0 (switched at once, before the switch is listed).
  void setLineData(CLineData* line) override;
  // One flip per approach.
  int on_ai() override;
  int on_born(int, int, float x, float y) override;
  // A hero exists, and it is within 50 or a gas bottle within 100 of the home position.
  bool isActive() override;

  vq::Vector3 m_vHomePos;
  bool m_bSwitchOn = false;
  bool m_bPressed = false;  // set while pressed, so that one approach flips once

 private:
  // The sound, the state and its looks, and the group shown or hidden.
  void _changeSwitchState(bool on);
};
