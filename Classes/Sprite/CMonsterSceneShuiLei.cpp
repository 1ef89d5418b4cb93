#include "Classes/Sprite/CMonsterSceneShuiLei.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteBuffer.h"
#include "core/gmAudio.h"

namespace {

const char* const kBlastSound = "data/res/sound/sample/Bom.mp3";
const char* const kBlastSkill = "BombPow";

}  // namespace

CMonsterSceneShuiLei::CMonsterSceneShuiLei(long long id, int kind, int subkind, int extra,
                                           CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(30, 10, 30, 20, 30);
}

CMonsterSceneShuiLei::~CMonsterSceneShuiLei() {}

int CMonsterSceneShuiLei::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(hero)) on_ai_check_attack();
  return 1;
}

int CMonsterSceneShuiLei::on_ai_check_attack() {
  // A caught fish alone never sets a mine off.
  if (!_searchAttackTarget(true)) return 0;
  return on_die();
}

int CMonsterSceneShuiLei::on_die() {
  gm::Audio::Instance()->PlayAudioSound(kBlastSound, false);
  // Already exploding: the blast hurts once.
  if (!CMonsterSceneSpriteBasic::on_die()) return 0;
  for (CSprite* target : _candidatesInRange(false)) target->on_hurt(this);
  // The skill's own hit check leaves camp 3 alone: the effect is only seen.
  TSingleton<CSpriteBufferEngine>::Instance()->PlaySkill(BattleLayer::sme, this, kBlastSkill, true);
  return 1;
}
