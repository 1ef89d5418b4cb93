/*
 * Tests each frame whether the hero has passed this object, then either ends the stage or moves
 * the hero to linked objects. A frame in which isActive says no arms the object and ends on_ai
 * there. A teleporter therefore fires once per crossing, not on every frame the hero stays to its
 * right.
 */
#include "Classes/Sprite/CTransmitSpriteBasic.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"

CTransmitSpriteBasic::CTransmitSpriteBasic(long long id, int kind, int subkind, int extra,
                                           CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {
  m_fActiveRadius = kActiveRadius;
}

CTransmitSpriteBasic::~CTransmitSpriteBasic() {}

int CTransmitSpriteBasic::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  _bornAs("looks");
  return 1;
}

bool CTransmitSpriteBasic::isActive() {
  CSprite* hero = _spc();
  return hero && hero->m_vPos.x > m_vPos.x;
}

int CTransmitSpriteBasic::on_ai() {
  CNPCSpriteBasic::on_ai();
  // Without a hero isActive is false too, so the object arms then as well.
  if (!isActive()) {
    m_bArmed = true;
    return 1;
  }
  if (m_nJob == JOB_TRANSFER_PASS) {
    // Asked every frame the hero stays past the goal; the stage manager ignores the repeats while
    // the result panel shows.
    GStageMgr* stages = TSingleton<GStageMgr>::Instance();
    if (stages->m_pCurStage && stages->m_pCurStage->isStageFinished())
      stages->finishStage(GAME_STAGE_FINISH_SUCCESS);
    return 1;
  }
  // Two empty groups would compare equal and link unrelated points, so a point without a group
  // never teleports.
  if (m_nJob == JOB_TRANSFER_HOME && m_bArmed && m_pLineData && !m_pLineData->A_ObjectGroup.empty())
    _teleport();
  return 1;
}

void CTransmitSpriteBasic::_teleport() {
  const CLineData::String& group = m_pLineData->A_ObjectGroup;
  for (CSprite* sprite : CSpriteEngineCenter::transmit) {
    if (!sprite || sprite == this || !sprite->m_pLineData || sprite->m_pLineData->A_ObjectGroup != group)
      continue;
    // Both ends are disarmed before the hero moves. A partner left armed could send the hero
    // straight back once he stands to its right.
    m_bArmed = false;
    if (CTransmitSpriteBasic* partner = dynamic_cast<CTransmitSpriteBasic*>(sprite))
      partner->m_bArmed = false;
    // The hero lands on the centre of the cell that holds the partner's line point.
    if (CSprite* hero = _engineHero())
      hero->fly_to_coord(static_cast<float>(sprite->m_pLineData->x),
                         static_cast<float>(sprite->m_pLineData->y));
  }
}
