#pragma once
// The enemy fish (subkind 21): inside its search distance it swims with the other fish of its kind,
// drifts toward the hero and attacks the hero or a fish held in the hero's nets; outside it walks
// its spawn line's route. Its body only follows the fish.

#include "Classes/Sprite/CMonsterSpriteBasic.h"

class CMonsterFishEnemyShiFuYu : public CMonsterSpriteBasic {
 public:
  static const char* const kAttackSound;  // "data/res/sound/sample/ShiFuYuAttack (2).mp3"

  CMonsterFishEnemyShiFuYu(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterFishEnemyShiFuYu() override;

  int on_ai() override;
  // A bullet of another camp hurts the fish (its body's filter keeps bullets off, though).
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  int on_born(int, int, float x, float y) override;
  int on_attack() override;
  using CSprite::on_hurt;
  // Flocking with the fish of its subkind, else toward the hero.
  int on_ai_move() override;
  int on_ai_move_b2world() override;

  // The friendly fish's catch test; only the catchable branch runs it, which this fish never takes.
  int on_ai_check_netcatch();
  // The first of the hero and the held fish of another side within "mPAttackRange"; then attacks.
  int on_ai_check_attack();
};
