#pragma once
// A pickup star, collected by dying when the hero comes within range: a coin (51) adds one to the
// stage's steps, a protection star (61) gives the hero buffer 4, a life star (60) is only removed.
// Far from the hero it is hidden and frozen.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneScoreStar : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneScoreStar(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneScoreStar() override;

  static const char* const kCoinSound;
  static const char* const kProtectionSound;

  // Frozen and hidden while far from the hero, else the base frame. 0 without a hero.
  int logic_frame() override;
  // Collected when the hero is within the search distance and range. 0 without a hero.
  int on_ai() override;
  // The base birth, then its own action and looks at 0.8 of the size, on its cell centre.
  int on_born(int, int, float x, float y) override;
  // The subkind's gift (on every call), then the base death.
  int on_die() override;
  int on_ai_move_b2world() override { return 0; }

  // Only the hero collects a star.
  int on_ai_check_attack();
};
