#pragma once
// A grid biter: walks the map cell by cell and strikes everything in range at most every 150
// frames while the hero is near. A target's protection takes the strike in its place.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneDaTou : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneDaTou(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneDaTou() override;

  // Strikes when the hero is near, then walks one grid step. 0 without a hero.
  int on_ai() override;
  // The base attack, then the strike sound and, per target in range, its protection or a hit.
  int on_attack() override;
  int on_ai_move_b2world() override { return 0; }

  // The hazard target rule; a target found starts the attack.
  int on_ai_check_attack();
};
