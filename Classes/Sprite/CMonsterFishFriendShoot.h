#pragma once
// The friendly fish (subkind 11, the hero's side): it walks its route until the hero's nets catch
// it; held as the outermost fish of its direction it shoots at enemies beyond it, away from the
// hero. A double tap in the nets' edit state lets it go again.

#include "Classes/Sprite/CMonsterSpriteBasic.h"

class CMonsterFishFriendShoot : public CMonsterSpriteBasic {
 public:
  static const char* const kAttackSound;  // "data/res/sound/sample/BlueFishAttack.mp3"
  static constexpr float kTargetRange = 240.0f;
  static constexpr float kTargetCos = 0.6f;

  CMonsterFishFriendShoot(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterFishFriendShoot() override;

  int on_ai() override;
  int on_born(int, int, float x, float y) override;
  int on_attack() override;
  // Without a route: with the other monsters near it, else toward the hero.
  int on_ai_move() override;
  int on_ai_move_b2world() override;

  // Caught by the nets when close enough to a free site; answers 1 when caught now.
  int on_ai_check_netcatch();
  // The first enemy within range beyond the fish as seen from the hero; then attacks.
  int on_ai_check_attack();
};
