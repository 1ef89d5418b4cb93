#include "Classes/Sprite/CNPCSpriteFengCheSwitch.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CMonsterSceneFengChe.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmStringParas.h"

const char* const CNPCSpriteFengCheSwitch::kSwitchSound = "data/res/sound/sample/Switch.mp3";

CNPCSpriteFengCheSwitch::CNPCSpriteFengCheSwitch(long long id, int kind, int subkind, int extra,
                                                 CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {
  m_fActiveRadius = kActiveRadius;
}

CNPCSpriteFengCheSwitch::~CNPCSpriteFengCheSwitch() {}

void CNPCSpriteFengCheSwitch::setLineData(CLineData* line) {
  if (!line) return;
  CNPCSpriteBasic::setLineData(line);
  m_bSwitchOn = gm::StringParas::String2Bool(line->Value0);
  // Reaches only the windmills of the group spawned before this switch.
  _changeSwitchState(m_bSwitchOn);
}

int CNPCSpriteFengCheSwitch::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  // Over the state looks of the first switching; they come back at the first flip.
  _bornAs("looks");
  m_vHomePos = m_vPos;
  return 1;
}

bool CNPCSpriteFengCheSwitch::isActive() {
  return _isHeroWithin(m_vHomePos, m_fActiveRadius);
}

int CNPCSpriteFengCheSwitch::on_ai() {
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

void CNPCSpriteFengCheSwitch::_changeSwitchState(bool on) {
  _playSound(kSwitchSound);
  m_bSwitchOn = on;
  _changeLooks(on ? "green" : "red");
  if (!m_pLineData || m_pLineData->A_ObjectGroup.empty()) return;
  const CLineData::String& group = m_pLineData->A_ObjectGroup;
  for (CSprite* sprite : CSpriteEngineCenter::ogre) {
    if (!sprite || sprite == this || sprite->m_nJob != JOB_SCENE_FENGCHE || !sprite->m_pLineData ||
        sprite->m_pLineData->A_ObjectGroup != group)
      continue;
    CMonsterSceneFengChe* windmill = dynamic_cast<CMonsterSceneFengChe*>(sprite);
    if (!windmill) continue;
    if (on) {
      windmill->resumeAction();
    } else {
      windmill->pauseAction();
    }
  }
}
