#pragma once
// A turret: stands still and attacks what enters the rectangle of its spawn line (not a distance),
// by default with bullets from the template its own template names, every 10 to 30 frames.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneQiangDing : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneQiangDing(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneQiangDing() override;

  // Watches its rectangle when the hero is within the search distance. 0 without a hero.
  int on_ai() override;
  // The base attack with a freshly drawn countdown, then the attack of the template's kind.
  int on_attack() override;
  int on_ai_move_b2world() override { return 0; }

  // The first visible, living hero or caught fish whose circle touches the rectangle.
  int on_ai_check_attack();
  // A bullet from the template named by "mAttackSrcName", fired from the muzzle at the target.
  void on_attack_shoot();
  // A plain hit on the target.
  void on_attack_physical();
  // Kept for templates of kind 3: nothing.
  void on_attack_skill();
};
