#pragma once
// A sea mine: stands still and explodes once when the hero comes within range, hurting the hero
// and every caught fish in range, then fades out and is gone.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneShuiLei : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneShuiLei(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneShuiLei() override;

  // Explodes when the hero is within the search distance and range. 0 without a hero.
  int on_ai() override;
  // The blast: its sound on every call, then (once) the fade-out, the hits and the blast effect.
  int on_die() override;
  int on_ai_move_b2world() override { return 0; }

  // Only the hero sets a mine off.
  int on_ai_check_attack();
};
