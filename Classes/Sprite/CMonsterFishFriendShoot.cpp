/*
 * Runs a fish of the hero's side whose behaviour hangs on m_bCatchedByNet. While free it moves and
 * then tests for a catch in the same frame; once caught it no longer moves itself and only looks
 * for targets, provided m_bAttackWhenCatched is set. Movement, catching and attacking are done by
 * shared base helpers, to which this class hands its own numbers and sound.
 */
#include "Classes/Sprite/CMonsterFishFriendShoot.h"

#include "Classes/World/CFactory.h"

const char* const CMonsterFishFriendShoot::kAttackSound = "data/res/sound/sample/BlueFishAttack.mp3";

CMonsterFishFriendShoot::CMonsterFishFriendShoot(long long id, int kind, int subkind, int extra,
                                                 CEntityProperty* property)
    : CMonsterSpriteBasic(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = 30;
  m_frameMove.m_iPeriod = 30;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 20;
  m_nCamp = SIDE_HERO;
  m_nMuzzleX = 5;
  m_nMuzzleY = -5;
  m_fBoxWidth = 20.0f;
  m_fBoxHeight = 20.0f;
  m_bCatchable = 1;
}

CMonsterFishFriendShoot::~CMonsterFishFriendShoot() {}

int CMonsterFishFriendShoot::on_born(int a, int b, float x, float y) {
  CMonsterSpriteBasic::on_born(a, b, x, y);
  // A point body: it meets the hero and the currents, and is left where the world takes it.
  _makeBoxBody(0.0f, 0.0f, 4, 0x18, -1, 1.0f, true);
  return 1;
}

int CMonsterFishFriendShoot::on_ai() {
  if (!CFactory::spc) return 0;
  if (!m_bCatchedByNet) {
    on_ai_move_route();
    // Tested after the move, so the catch is judged from this frame's position.
    on_ai_check_netcatch();
  } else if (m_bAttackWhenCatched) {
    on_ai_check_attack();
  }
  return 1;
}

int CMonsterFishFriendShoot::on_ai_move() {
  return _flockFriendly();
}

int CMonsterFishFriendShoot::on_ai_check_netcatch() {
  return _checkNetCatch(true);
}

int CMonsterFishFriendShoot::on_ai_check_attack() {
  // A cosine of 0.6 corresponds to an angle of about 53 degrees.
  return _checkConeAttack(kTargetRange, kTargetCos, false);
}

int CMonsterFishFriendShoot::on_attack() {
  return _attackStep(kAttackSound, true, true);
}

int CMonsterFishFriendShoot::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  const vq::Vector3 p = b2dGetPosition();
  set_coord(p.x, p.y);
  return 1;
}
