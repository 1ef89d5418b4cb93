/*
 * Finds windmills in the engine centre's ogre list by job and object group, and resumes or pauses
 * them; nearness is measured from the home position.
 */
#include "Classes/Sprite/CNPCSpriteFengCheSwitch.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CMonsterSceneFengChe.h"
#include "Classes/World/CSpriteEngineCenter.h"

CNPCSpriteFengCheSwitch::CNPCSpriteFengCheSwitch(long long id, int kind, int subkind, int extra,
                                                 CEntityProperty* property)
    : CNPCSpriteSwitchBasic(id, kind, subkind, extra, property) {}

CNPCSpriteFengCheSwitch::~CNPCSpriteFengCheSwitch() {}

bool CNPCSpriteFengCheSwitch::isActive() {
  return _isHeroWithin(m_vHomePos, m_fActiveRadius);
}

void CNPCSpriteFengCheSwitch::_switchGroup(const CLineData::String& group, bool on) {
  for (CSprite* sprite : CSpriteEngineCenter::ogre) {
    // The line is tested before its group is read, as a sprite may have none.
    if (!sprite || sprite == this || sprite->m_nJob != JOB_SCENE_FENGCHE || !sprite->m_pLineData ||
        sprite->m_pLineData->A_ObjectGroup != group)
      continue;
    // The job is only a number, so the cast confirms the class before a windmill method is called.
    CMonsterSceneFengChe* windmill = dynamic_cast<CMonsterSceneFengChe*>(sprite);
    if (!windmill) continue;
    if (on) {
      windmill->resumeAction();
    } else {
      windmill->pauseAction();
    }
  }
}
