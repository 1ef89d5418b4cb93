#pragma once
// A current switch: each time the hero, or a gas bottle, comes near it, it flips between on and off
// and shows (on) or hides (off) every stage object that shares its A_ObjectGroup. It starts in the
// state its line's Value0 names ("true": on). Staying near does not flip it again; leaving and
// coming back does.

#include "Classes/Sprite/CNPCSpriteSwitchBasic.h"

class CNPCSpriteOceanCurrentSwitch : public CNPCSpriteSwitchBasic {
 public:
  static constexpr float kGasBottleRadius = 100.0f;

  CNPCSpriteOceanCurrentSwitch(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteOceanCurrentSwitch() override;

  // A hero exists, and it is within 50 or a gas bottle within 100 of the home position.
  bool isActive() override;

 protected:
  // The group's objects shown (on) or hidden (off).
  void _switchGroup(const CLineData::String& group, bool on) override;
};
