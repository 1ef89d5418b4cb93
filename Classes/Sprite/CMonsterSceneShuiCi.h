#pragma once
// A water spike: stands still and strikes everything in range (the hero and caught fish) at most
// every 30 frames while the hero is near. It ignores the hero's protection.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneShuiCi : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneShuiCi(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneShuiCi() override;

  // Strikes when the hero is within the search distance. 0 without a hero.
  int on_ai() override;
  // The base attack, then the strike sound and a hit flash and a hit on every target in range.
  int on_attack() override;
  int on_ai_move_b2world() override { return 0; }

  // The hazard target rule; a target found starts the attack.
  int on_ai_check_attack();
};
