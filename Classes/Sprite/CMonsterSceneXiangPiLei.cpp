/*
 * Turns the hero's nearness into a push: on_ai tests the search distance, on_ai_check_attack
 * filters and picks the target, and on_attack works out a point beyond the hero. The hero is not
 * moved here; CSPCEngine gets only the destination.
 */
#include "Classes/Sprite/CMonsterSceneXiangPiLei.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "core/gmAudio.h"

namespace {

const char* const kBumpSound = "data/res/sound/sample/XiangPiLeiAttack.mp3";
const char* const kBumpEffect = "changjing_XiangPilLeiAttack.sp2";

}  // namespace

CMonsterSceneXiangPiLei::CMonsterSceneXiangPiLei(long long id, int kind, int subkind, int extra,
                                                 CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(30, 10, 30, 1, 30);
}

CMonsterSceneXiangPiLei::~CMonsterSceneXiangPiLei() {}

int CMonsterSceneXiangPiLei::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(hero)) on_ai_check_attack();
  return 1;
}

int CMonsterSceneXiangPiLei::on_ai_check_attack() {
  // Cleared before the early returns, so a frame that stops at the ink test leaves no target from
  // an earlier one.
  m_pAttackTarget = nullptr;
  CSprite* hero = CFactory::spc;
  // An inked hero passes silently.
  if (!hero || hero->hasSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION)) return 0;
  if (!_searchAttackTarget(true)) return 0;
  return on_attack();
}

int CMonsterSceneXiangPiLei::on_attack() {
  CSprite* hero = m_pAttackTarget;
  if (!hero || !CMonsterSceneSpriteBasic::on_attack()) return 0;
  gm::Audio::Instance()->PlayAudioSound(kBumpSound, false);
  if (GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage)
    stage->m_GameEffect.playAnimationEffect(GStage::getShowLayer(), kBumpEffect, this, 1.0f, true, 0);
  // Twice as far again beyond the hero, seen from the bumper.
  const vq::Vector3 at = hero->m_vPos;
  // A bumper at x 100 and a hero at x 130 give 130 + 2 * 30 = 190. A hero exactly on the bumper
  // gets its own position as the target.
  const vq::Vector3 target(at.x + 2.0f * (at.x - m_vPos.x), at.y + 2.0f * (at.y - m_vPos.y),
                           at.z + 2.0f * (at.z - m_vPos.z));
  TSingleton<CSPCEngine>::Instance()->OnMoveToMapPoint(target);
  return 1;
}
