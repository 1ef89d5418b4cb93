/*
 * Runs a hostile fish that steers itself and drags its physics body along. Each on_ai pass finds
 * the hero, moves the fish by flocking or along its route, looks for something to attack, and
 * finally writes the fish's position into the body. Flocking and attacking are tried only within
 * search distance. The attack check stores its pick in m_pAttackTarget before it calls on_attack,
 * and clears that pick at the start of every check.
 */
#include "Classes/Sprite/CMonsterFishEnemyShiFuYu.h"

#include <cmath>
#include <vector>

#include "Classes/Logic/Template.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/World/CFactory.h"

const char* const CMonsterFishEnemyShiFuYu::kAttackSound = "data/res/sound/sample/ShiFuYuAttack (2).mp3";

namespace {

const float kHeroStepMin = 30.0f;
const float kDirectionStepMin = 20.0f;

// Held in the hero's nets: asked of the nets, never of the sprite's class.
bool IsHeldInNets(const CSprite* sprite) {
  const CDefendNets& nets = TSingleton<CSPCEngine>::Instance()->m_nets;
  for (const CSprite* held : nets.m_arrCatched)
    if (held == sprite) return true;
  return false;
}

}  // namespace

CMonsterFishEnemyShiFuYu::CMonsterFishEnemyShiFuYu(long long id, int kind, int subkind, int extra,
                                                   CEntityProperty* property)
    : CMonsterSpriteBasic(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = 30;
  m_frameMove.m_iPeriod = 30;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 20;
  m_nCamp = SIDE_ENEMY;
  m_nMuzzleX = 5;
  m_nMuzzleY = -5;
  m_fBoxWidth = 25.0f;
  m_fBoxHeight = 25.0f;
  m_bCatchable = 0;
}

CMonsterFishEnemyShiFuYu::~CMonsterFishEnemyShiFuYu() {}

int CMonsterFishEnemyShiFuYu::on_born(int a, int b, float x, float y) {
  CMonsterSpriteBasic::on_born(a, b, x, y);
  _makeBoxBody(1.0f, 1.0f, 0x10, 0x0F, 2, 1.0f, false);
  return 1;
}

int CMonsterFishEnemyShiFuYu::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  // The constructor sets m_bCatchable to 0, so the search-distance test below normally decides
  // between flocking and the route.
  if (m_bCatchable) {
    if (!m_bCatchedByNet) {
      on_ai_move_route();
      on_ai_check_netcatch();
    } else if (m_bAttackWhenCatched) {
      on_ai_check_attack();
    }
  } else if (isTargetInSearchDistance(TSingleton<CSPCEngine>::Instance()->m_pSpc)) {
    on_ai_move();
    on_ai_check_attack();
    setFaceDirection(hero->m_vPos.x - m_vPos.x);
  } else {
    on_ai_move_route();
  }
  // The body never moves the fish; it only follows.
  if (m_pBody) b2dSetTransform(m_vPos);
  return 1;
}

// Steers by the vector v from the fish to the average position of its neighbours. With neighbours
// at x 100 and 140 and the fish at 90, v.x is 120 - 90 = 30; that is beyond the box width of 25,
// so it closes up and returns before the hero is considered.
int CMonsterFishEnemyShiFuYu::on_ai_move() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  const std::vector<CSprite*> flock = _neighbours(true);
  if (flock.empty()) {
    MoveBy(vq::Vector3(), false, true, kHeroStepMin, kDirectionStepMin);
    return 1;
  }
  vq::Vector3 v;
  for (CSprite* s : flock) {
    v.x += s->m_vPos.x;
    v.y += s->m_vPos.y;
  }
  v.x = v.x / static_cast<float>(flock.size()) - m_vPos.x;
  v.y = v.y / static_cast<float>(flock.size()) - m_vPos.y;
  if (std::sqrt(v.x * v.x + v.y * v.y) > m_fBoxWidth) {
    MoveBy(v, true, false, kHeroStepMin, kDirectionStepMin);
    return 1;
  }
  // Close to the flock: lean toward the hero on each axis where it lies away from the flock.
  const float hx = hero->m_vPos.x - m_vPos.x;
  // The step is skipped when flock and hero lie on the same side of this axis. Both axes are
  // tested on their own, so one call can make two moves; hy is read after the first one, while v
  // keeps its old value.
  if (!((v.x >= 0.0f && hx > 0.0f) || (v.x < 0.0f && hx < 0.0f)))
    MoveBy(v, true, true, kHeroStepMin, kDirectionStepMin);
  const float hy = hero->m_vPos.y - m_vPos.y;
  if (!((v.y >= 0.0f && hy > 0.0f) || (v.y < 0.0f && hy < 0.0f)))
    MoveBy(v, true, true, kHeroStepMin, kDirectionStepMin);
  return 1;
}

int CMonsterFishEnemyShiFuYu::on_ai_check_netcatch() {
  return _checkNetCatch(true);
}

int CMonsterFishEnemyShiFuYu::on_ai_check_attack() {
  m_pAttackTarget = nullptr;
  CTemplateOgre* tpl = getTemplate();
  // Without a template the range is 0, so only a target at the fish's exact position would pass.
  const float range = tpl ? static_cast<float>(tpl->mPAttackRange) : 0.0f;
  // Only the hero and what the nets hold can pass the test below; the hero listing alone is in key
  // order already.
  const CSpriteGather& sprites = CFactory::ms_localSpriteGather;
  std::vector<CSprite*> pool = sprites.ofType(TYPE_SPC);
  const size_t heroes = pool.size();
  for (CSprite* held : TSingleton<CSPCEngine>::Instance()->m_nets.m_arrCatched)
    if (held) pool.push_back(held);
  // Held fish are appended in the nets' order, so the merged pool has to be sorted again: the loop
  // stops at the first match, and the order decides who is attacked.
  if (pool.size() != heroes) pool = sprites.filedInKeyOrder(pool);
  for (CSprite* s : pool) {
    if (s == this) continue;
    const bool candidate =
        s->m_nType == TYPE_SPC || (s->m_nType == TYPE_OGRE && s->m_nCamp != m_nCamp &&
                                   s->m_nCamp != SIDE_OTHER && s->canBeCaughtByNet() && IsHeldInNets(s));
    if (!candidate || _distanceTo(s->m_vPos) > range) continue;
    m_pAttackTarget = s;
    on_attack();
    return 1;
  }
  return 0;
}

int CMonsterFishEnemyShiFuYu::on_attack() {
  return _attackStep(kAttackSound, true, false);
}

int CMonsterFishEnemyShiFuYu::on_b2begincontact(Contact contact) {
  // The contact may list this fish as either sprite, so the other one is picked by comparison.
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  if (other && other->m_nType == TYPE_ATTACK && other->m_nCamp != m_nCamp) CSprite::on_hurt(other);
  return 1;
}

int CMonsterFishEnemyShiFuYu::on_b2endcontact(Contact) {
  return 1;
}

// Copies body to fish, the opposite direction to the last step of on_ai.
int CMonsterFishEnemyShiFuYu::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  const vq::Vector3 p = b2dGetPosition();
  set_coord(p.x, p.y);
  return 1;
}
