/*
 * Walks the grid on each on_ai and, while the hero is in search distance, also tries a strike. The
 * try runs from on_ai_check_attack through the base on_attack, which can refuse it, to a hit on
 * each candidate in range.
 */
#include "Classes/Sprite/CMonsterSceneDaTou.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/MonsterStates.h"
#include "Classes/World/CFactory.h"
#include "core/gmAudio.h"

namespace {

const char* const kStrikeSound = "data/res/sound/sample/ShuiCiAttack.mp3";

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
  // The strike comes before the step, so range is judged from the place held before this frame's
  // walk.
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
  // Played once per accepted attack, however many candidates the loop finds.
  gm::Audio::Instance()->PlayAudioSound(kStrikeSound, false);
  // A protection takes the strike and is used up.
  for (CSprite* target : _candidatesInRange(false)) MonsterStates::Strike(*this, *target);
  return 1;
}
