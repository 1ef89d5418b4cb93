#include "Classes/Sprite/CNPCSpriteSwitchBasic.h"

#include "core/gmStringParas.h"

const char* const CNPCSpriteSwitchBasic::kSwitchSound = "data/res/sound/sample/Switch.mp3";

CNPCSpriteSwitchBasic::CNPCSpriteSwitchBasic(long long id, int kind, int subkind, int extra,
                                             CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {
  m_fActiveRadius = kActiveRadius;
}

void CNPCSpriteSwitchBasic::setLineData(CLineData* line) {
  if (!line) return;
  CNPCSpriteBasic::setLineData(line);
  m_bSwitchOn = gm::StringParas::String2Bool(line->Value0);
  // Reaches only the objects of the group spawned before this switch.
  _changeSwitchState(m_bSwitchOn);
}

int CNPCSpriteSwitchBasic::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  // Over the state looks of the first switching; they come back at the first flip.
  _bornAs("looks");
  m_vHomePos = m_vPos;
  return 1;
}

int CNPCSpriteSwitchBasic::on_ai() {
  CNPCSpriteBasic::on_ai();
  if (!isActive()) {
    m_bPressed = false;
    return 1;
  }
  if (!m_bPressed) {
    m_bPressed = true;
    _changeSwitchState(!m_bSwitchOn);
  }
  return 1;
}

void CNPCSpriteSwitchBasic::_changeSwitchState(bool on) {
  _playSound(kSwitchSound);
  m_bSwitchOn = on;
  _changeLooks(on ? "green" : "red");
  if (!m_pLineData || m_pLineData->A_ObjectGroup.empty()) return;
  _switchGroup(m_pLineData->A_ObjectGroup, on);
}
