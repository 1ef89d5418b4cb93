#pragma once
// A windmill switch: each time the hero comes near it, it flips between on and off and resumes (on)
// or pauses (off) every windmill that shares its A_ObjectGroup. It starts in the state its line's
// Value0 names ("true": on). Staying near does not flip it again; leaving and coming back does.

#include "Classes/Sprite/CNPCSpriteSwitchBasic.h"

class CNPCSpriteFengCheSwitch : public CNPCSpriteSwitchBasic {
 public:
  CNPCSpriteFengCheSwitch(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteFengCheSwitch() override;

  // A hero exists and is within 50 of the home position.
  bool isActive() override;

 protected:
  // The group's windmills resumed (on) or paused (off).
  void _switchGroup(const CLineData::String& group, bool on) override;
};
