#pragma once
// The ground monsters: patrol monsters (subkinds 70 to 72) and bosses (80 to 82). They patrol on the
// ground, are hurt by the hero landing on them or by a bullet of another camp, and die when they leave
// the map; a boss turns at the map's edges instead, and boss 81 shoots every 150 frames with a speed
// that follows that timer.

#include "Classes/Sprite/CMonsterPombleSpriteBasic.h"

class CMonsterPombleDaTou : public CMonsterPombleSpriteBasic {
 public:
  static const int kShootPeriod = 150;
  static const int kShootingBoss = 81;

  CMonsterPombleDaTou(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterPombleDaTou() override;

  // The base frame, then the shot timer while the walker thinks.
  int logic_frame() override;
  // Patrols, pushes down, and leaves the map by dying (a boss turns back).
  int on_ai() override;
  // Hurt by the hero landing from above or by a bullet of another camp.
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  int on_born(int a, int b, float x, float y) override;
  // A strike on the hero and what the nets hold of a third side within "mPAttackRange"; a
  // protection takes the strike instead (nothing calls it as yet).
  int on_attack() override;
  int on_ai_move_b2world() override;
  // Boss 81's speed falls with its shot timer.
  int on_ai_move_b2world_pombledir() override;
  using CMonsterPombleSpriteBasic::on_ai_move_b2world_pombledir;

  // Only clears the target: nothing is picked.
  void on_ai_check_attack_hurt();
  // The "mAttackSrcName" bullet forward and up; 0 when none was made.
  int MeetShoot();

  vq::DFrame m_frameShoot;
};
