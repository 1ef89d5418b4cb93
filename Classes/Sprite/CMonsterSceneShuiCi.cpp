/*
 * Strikes all targets in range at once: on_ai checks the hero's distance, on_ai_check_attack needs
 * one target to begin, and on_attack then gathers the whole list again.
 */
#include "Classes/Sprite/CMonsterSceneShuiCi.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CFactory.h"
#include "core/gmAudio.h"

namespace {

const char* const kStrikeSound = "data/res/sound/sample/ShuiCiAttack.mp3";

}  // namespace

CMonsterSceneShuiCi::CMonsterSceneShuiCi(long long id, int kind, int subkind, int extra,
                                         CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(30, 10, 30, 30, 30);
}

CMonsterSceneShuiCi::~CMonsterSceneShuiCi() {}

int CMonsterSceneShuiCi::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(hero)) on_ai_check_attack();
  return 1;
}

int CMonsterSceneShuiCi::on_ai_check_attack() {
  if (!_searchAttackTarget(false)) return 0;
  return on_attack();
}

int CMonsterSceneShuiCi::on_attack() {
  // The base refuses while the 30-frame countdown runs, so this line keeps the sound and the hits
  // from repeating in every frame a target stays in range.
  if (!CMonsterSceneSpriteBasic::on_attack()) return 0;
  gm::Audio::Instance()->PlayAudioSound(kStrikeSound, false);
  // Everything in range is struck, not only the target that set it off.
  for (CSprite* target : _candidatesInRange(false)) {
    target->addSpriteBuffer(BUFFER_TYPE_OOP);
    target->on_hurt(this);
  }
  return 1;
}
