#pragma once
// A bumper: stands still and, every frame an un-inked hero is in range, bumps it: its sound and
// effect, and a tap-to-move target for the hero beyond the hero, seen from the bumper.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneXiangPiLei : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneXiangPiLei(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneXiangPiLei() override;

  // Bumps the hero when it is near. 0 without a hero.
  int on_ai() override;
  // The base attack, then the sound, the effect and the hero engine's new target.
  int on_attack() override;
  int on_ai_move_b2world() override { return 0; }

  // Only an un-inked hero is bumped.
  int on_ai_check_attack();
};
