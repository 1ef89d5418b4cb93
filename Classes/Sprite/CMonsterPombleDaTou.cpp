/*
 * Adds shooting, edge handling and contact damage to the walking base class. The base frame calls
 * on_ai, which walks, presses the body down and checks the map's bounds; only when that frame
 * answers 1 does the shot timer advance. The timer drives two things for the shooting boss: the
 * moment of the shot and, through its remaining share, the walking speed. Damage to the walker
 * itself arrives through the contact callback.
 */
#include "Classes/Sprite/CMonsterPombleDaTou.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteRoute.h"
#include "core/gmAudio.h"

namespace {

const float kPushDown = -100.0f;  // on top of gravity, so walkers stay on the ground
const float kOutsideBelow = 64.0f;
const float kPi = 3.14159265358979f;
const char* const kStrikeSound = "data/res/sound/sample/ShuiCiAttack.mp3";

}  // namespace

CMonsterPombleDaTou::CMonsterPombleDaTou(long long id, int kind, int subkind, int extra,
                                         CEntityProperty* property)
    : CMonsterPombleSpriteBasic(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = 5;
  m_frameMove.m_iPeriod = 5;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 30;
  m_fBoxWidth = 25.0f;
  m_fBoxHeight = 25.0f;
  m_nMuzzleX = 5;
  m_nMuzzleY = -5;
  m_bCatchable = 0;
  m_frameShoot.m_iPeriod = kShootPeriod;
  m_frameShoot.start();
}

CMonsterPombleDaTou::~CMonsterPombleDaTou() {}

int CMonsterPombleDaTou::on_born(int a, int b, float x, float y) {
  CMonsterPombleSpriteBasic::on_born(a, b, x, y);
  // A route's walls count, its tiles do not (no walker walks a route as yet).
  if (m_pRoute) {
    // Set on the route after the base birth, and only when a route exists.
    m_pRoute->m_bLookAhead = 1;
    m_pRoute->m_bTileTest = 0;
  }
  return 1;
}

int CMonsterPombleDaTou::logic_frame() {
  // The base answers 0 while the walker is dying, hurt or far from the hero, so the shot timer
  // stands still then and resumes where it stopped.
  if (!CMonsterPombleSpriteBasic::logic_frame()) return 0;
  m_frameShoot.tick();
  if (m_frameShoot.finished()) {
    // Restarted for every subkind, although only boss 81 fires.
    m_frameShoot.start();
    if (m_nJob == kShootingBoss) {
      MeetShoot();
      // The shot comes first, so it leaves in the old facing. 50 of the 101 remainders turn the
      // boss, a little under half.
      if (GSeed::Next() % 101 <= 49) m_nFaceDirection = -m_nFaceDirection;
    }
  }
  return 1;
}

int CMonsterPombleDaTou::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(TSingleton<CSPCEngine>::Instance()->m_pSpc)) on_ai_check_attack_hurt();
  on_ai_move_b2world_pombledir();
  b2dApplyForce(0.0f, kPushDown);
  CMapEngine* map = TSingleton<CMapEngine>::Instance();
  const float mapWidth = static_cast<float>(map->m_nMapWidth) * map->m_TileSize.width;
  // Tested after the walk, on the new position. With 100 tiles of 64 the right bound is 6400.
  if (m_vPos.x <= 0.0f || m_vPos.y <= kOutsideBelow || m_vPos.x >= mapWidth) {
    if (isBoss()) {
      m_nFaceDirection = -m_nFaceDirection;
    } else {
      // This begins the death; the walker is deleted later, when its die countdown ends, so the
      // rest of this frame may still use it.
      on_die();
    }
  }
  return 1;
}

void CMonsterPombleDaTou::on_ai_check_attack_hurt() {
  m_pAttackTarget = nullptr;
}

int CMonsterPombleDaTou::on_ai_move_b2world_pombledir() {
  if (m_nJob != kShootingBoss) return CMonsterPombleSpriteBasic::on_ai_move_b2world_pombledir();
  CTemplateOgre* tpl = getTemplate();
  if (!tpl) return 0;
  // Slows toward 0 over each shot cycle and is back at full speed after the shot.
  const float share =
      static_cast<float>(m_frameShoot.m_iRemaining) / static_cast<float>(m_frameShoot.m_iPeriod);
  // The cast drops the fraction. At a run speed of 4, 75 of 150 frames left give a step of 2, and
  // with 37 or fewer left the step is 0, so the boss stands before it fires.
  return on_ai_move_b2world_pombledir(static_cast<int>(share * static_cast<float>(tpl->mRunSpeed)));
}

int CMonsterPombleDaTou::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  const vq::Vector3 p = b2dGetPosition();
  set_coord(p.x, p.y);
  return 1;
}

// Answers 0 without a template or a bullet. A property's upper attack replaces the bullet's own
// value; without a property that value stays.
int CMonsterPombleDaTou::MeetShoot() {
  CTemplateOgre* tpl = getTemplate();
  if (!tpl) return 0;
  CBulletSprite* bullet = createAttackSpriteByTemplateName(tpl->mAttackSrcName);
  if (!bullet) return 0;
  if (m_pProperty) bullet->m_nAttack = m_pProperty->m_PAttackUpper.getValue();
  const float f = static_cast<float>(m_nFaceDirection);
  bullet->setFaceDirection(f);
  // Forward and up, length 4, turned by one degree per unit of facing.
  const float ux = 30.0f * f;
  const float uy = 10.0f;
  const float len = std::sqrt(ux * ux + uy * uy);
  // Facing 1 starts from (3.79, 1.26) and turns to about (3.77, 1.33); facing -1 mirrors x,
  // because the angle changes sign too. Both shots are raised slightly.
  const float a = f * kPi / 180.0f;
  const float vx = 4.0f * ux / len;
  const float vy = 4.0f * uy / len;
  const b2Vec2 v(vx * std::cos(a) - vy * std::sin(a), vx * std::sin(a) + vy * std::cos(a));
  bullet->fireTarget(m_vPos.x + 10.0f * f, m_vPos.y + 30.0f, m_pAttackTarget, v);
  return 1;
}

int CMonsterPombleDaTou::on_attack() {
  // A refused attack state stops here, before any sound or strike.
  if (!CMonsterPombleSpriteBasic::on_attack()) return 0;
  gm::Audio::Instance()->PlayAudioSound(kStrikeSound, false);
  CTemplateOgre* tpl = getTemplate();
  if (!tpl) return 1;
  const float range = static_cast<float>(tpl->mPAttackRange);
  // The hero, and what its nets hold of a side other than this walker's and the enemy's: every one
  // of them within reach at once.
  std::vector<CSprite*> targets = CFactory::ms_localSpriteGather.ofType(TYPE_SPC);
  for (CSprite* held : TSingleton<CSPCEngine>::Instance()->m_nets.m_arrCatched) {
    if (held && held->m_nType == TYPE_OGRE && held->m_nCamp != m_nCamp && held->m_nCamp != SIDE_ENEMY)
      targets.push_back(held);
  }
  // Key order makes the order of the strikes independent of the order in which the nets hold their
  // catch.
  for (CSprite* target : CFactory::ms_localSpriteGather.filedInKeyOrder(targets)) {
    if (target == this || _distanceTo(target->m_vPos) > range) continue;
    MonsterStates::Strike(*this, *target);
  }
  return 1;
}

int CMonsterPombleDaTou::on_b2begincontact(Contact contact) {
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  if (!other || other == this) return 1;
  // Landing means the hero is higher, and further away vertically than sideways: 10 across and 20
  // up hurts the walker, 20 across and 10 up does not.
  const bool heroFromAbove = other->m_nType == TYPE_SPC &&
                             std::fabs(m_vPos.x - other->m_vPos.x) < std::fabs(m_vPos.y - other->m_vPos.y) &&
                             other->m_vPos.y > m_vPos.y;
  const bool foreignBullet = other->m_nType == TYPE_ATTACK && other->m_nCamp != m_nCamp;
  if (heroFromAbove || foreignBullet) CSprite::on_hurt(other);
  return 1;
}

int CMonsterPombleDaTou::on_b2endcontact(Contact) {
  return 1;
}
