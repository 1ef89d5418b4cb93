/*
 * Each AI frame tests the hero against the search distance, lets _searchAttackTarget supply
 * m_pAttackTarget and hands that to on_attack. The base attack is the gate: when it refuses, no
 * sound, effect or buffer follows. The grid step comes last and does not depend on the attack's
 * outcome.
 */
#include "Classes/Sprite/CMonsterSceneWuZei.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "core/gmAudio.h"

namespace {

const char* const kInkSound = "data/res/sound/sample/WuZeiAttack.mp3";
const char* const kInkEffect = "changjing_WuZeiMoZhi.sp2";

}  // namespace

CMonsterSceneWuZei::CMonsterSceneWuZei(long long id, int kind, int subkind, int extra,
                                       CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(30, 10, 30, 120, 30);
}

CMonsterSceneWuZei::~CMonsterSceneWuZei() {}

int CMonsterSceneWuZei::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(hero)) on_ai_check_attack();
  on_ai_move_grid();
  return 1;
}

int CMonsterSceneWuZei::on_ai_check_attack() {
  if (!_searchAttackTarget(true)) return 0;
  return on_attack();
}

int CMonsterSceneWuZei::on_attack() {
  // Copied to a local before the base attack runs, so the effects and the buffer below reach the
  // same sprite that is tested for null here.
  CSprite* hero = m_pAttackTarget;
  if (!hero || !CMonsterSceneSpriteBasic::on_attack()) return 0;
  gm::Audio::Instance()->PlayAudioSound(kInkSound, false);
  if (GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage) {
    stage->m_GameEffect.playAnimationEffect(GStage::getShowLayer(), kInkEffect, this, 1.0f, true, 0);
    stage->m_GameEffect.playAnimationEffect(GStage::getShowLayer(), kInkEffect, hero, 1.0f, true, 0);
  }
  hero->addSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION);
  return 1;
}
