#include "Classes/Sprite/CMonsterSceneDaTou.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "core/gmAudio.h"

namespace {

const char* const kStrikeSound = "data/res/sound/sample/ShuiCiAttack.mp3";
const char* const kProtectionSound = "data/res/sound/sample/ScoreStar.mp3";
const char* const kProtectionEffect = "shengji.sp2";

}  // namespace

CMonsterSceneDaTou::CMonsterSceneDaTou(long long id, int kind, int subkind, int extra,
                                       CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(30, 10, 10, 150, 30);
}

CMonsterSceneDaTou::~CMonsterSceneDaTou() {}

int CMonsterSceneDaTou::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(hero)) on_ai_check_attack();
  // It keeps walking while it strikes.
  on_ai_move_grid();
  return 1;
}

int CMonsterSceneDaTou::on_ai_check_attack() {
  if (!_searchAttackTarget(false)) return 0;
  return on_attack();
}

int CMonsterSceneDaTou::on_attack() {
  if (!CMonsterSceneSpriteBasic::on_attack()) return 0;
  gm::Audio* audio = gm::Audio::Instance();
  audio->PlayAudioSound(kStrikeSound, false);
  for (CSprite* target : _candidatesInRange(false)) {
    if (target->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN)) {
      // The protection takes this strike and is used up.
      audio->PlayAudioSound(kProtectionSound, false);
      if (GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage)
        stage->m_GameEffect.playAnimationEffect(GStage::getShowLayer(), kProtectionEffect,
                                                vq::Vector3(m_vPos.x, m_vPos.y, 0.0f), 1.0f, true, 0);
      target->delSpriteBuffer(BUFFER_TYPE_LIUBIANDUN);
    } else {
      target->addSpriteBuffer(BUFFER_TYPE_OOP);
      target->on_hurt(this);
    }
  }
  return 1;
}
