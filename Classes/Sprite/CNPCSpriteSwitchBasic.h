#pragma once
// What the current switch and the windmill switch share: the start state from the line's Value0
// ("true": on), one flip each time what isActive() looks for comes near (staying near does not flip it
// again; leaving and coming back does), and each flip's sound and looks. A subclass says what comes
// near it and what a flip does to the objects of its A_ObjectGroup.

#include "Classes/Sprite/CNPCSpriteBasic.h"
#include "Classes/World/CLineData.h"

class CNPCSpriteSwitchBasic : public CNPCSpriteBasic {
 public:
  static constexpr float kActiveRadius = 50.0f;
  static const char* const kSwitchSound;  // "data/res/sound/sample/Switch.mp3"

  CNPCSpriteSwitchBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property);

  // The line, and the start state from Value0 (switched at once, before the switch is listed).
  void setLineData(CLineData* line) override;
  // One flip per approach.
  int on_ai() override;
  int on_born(int, int, float x, float y) override;

  vq::Vector3 m_vHomePos;
  bool m_bSwitchOn = false;
  bool m_bPressed = false;  // set while pressed, so that one approach flips once

 protected:
  // Switches the objects of the group on or off; called at every flip, and once for the start state.
  virtual void _switchGroup(const CLineData::String& group, bool on) = 0;

 private:
  // The sound, the state and its looks, and the group switched.
  void _changeSwitchState(bool on);
};
