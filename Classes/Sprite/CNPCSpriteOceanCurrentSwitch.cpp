/*
 * Tests for a hero or gas bottle near home and shows or hides the group's objects; hiding a
 * current also stops its push, since its on_ai returns early while it is not visible.
 */
#include "Classes/Sprite/CNPCSpriteOceanCurrentSwitch.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CSpriteEngineCenter.h"

CNPCSpriteOceanCurrentSwitch::CNPCSpriteOceanCurrentSwitch(long long id, int kind, int subkind, int extra,
                                                           CEntityProperty* property)
    : CNPCSpriteSwitchBasic(id, kind, subkind, extra, property) {}

CNPCSpriteOceanCurrentSwitch::~CNPCSpriteOceanCurrentSwitch() {}

bool CNPCSpriteOceanCurrentSwitch::isActive() {
  // Without a hero, a gas bottle does not count either.
  if (!_spc()) return false;
  if (_isHeroWithin(m_vHomePos, m_fActiveRadius)) return true;
  for (CSprite* sprite : CSpriteEngineCenter::ogre) {
    if (sprite && sprite->m_pLineData && sprite->m_nJob == JOB_GASBOTTLE &&
        _distance(sprite->m_vPos, m_vHomePos) <= kGasBottleRadius)
      return true;
  }
  return false;
}

void CNPCSpriteOceanCurrentSwitch::_switchGroup(const CLineData::String& group, bool on) {
  for (CSprite* sprite : CSpriteEngineCenter::npc) {
    // The switch skips itself, or it would vanish with its own group. No job is tested, so objects
    // other than currents are switched too.
    if (!sprite || sprite == this || !sprite->m_pLineData || sprite->m_pLineData->A_ObjectGroup != group)
      continue;
    if (on) {
      sprite->show();
    } else {
      sprite->hide();
    }
  }
}
