#pragma once
// A windmill switch: each time the hero comes near it, it flips between on and off and resumes (on)
// or pauses (off) every windmill that shares its A_ObjectGroup. It starts in the state its line's
// Value0 names ("true": on). Staying near does not flip it again; leaving and coming back does.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class CNPCSpriteFengCheSwitch : public CNPCSpriteBasic {
 public:
  static constexpr float kActiveRadius = 50.0f;
  static const char* const kSwitchSound;  // "data/res/sound/sample/Switch.mp3"

  CNPCSpriteFengCheSwitch(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteFengCheSwitch() override;

  // The line, and the start state from Value0 (switched at once, before the switch is listed).
  void setLineData(CLineData* line) override;
  // One flip per approach.
  int on_ai() override;
  int on_born(int, int, float x, float y) override;
  // A hero exists and is within 50 of the home position.
  bool isActive() override;

  vq::Vector3 m_vHomePos;
  bool m_bSwitchOn = false;
  bool m_bPressed = false;  // set while pressed, so that one approach flips once

 private:
  // The sound, the state and its looks, and the group's windmills resumed or paused.
  void _changeSwitchState(bool on);
};
