/*
 * Scans for a target in each frame the hero is near, and opens fire with one of three attacks.
 * on_ai leads to on_ai_check_attack, which stores the target in m_pAttackTarget and calls
 * on_attack; the shot and the plain hit read that field, so it must be set first. The base's
 * running attack countdown is what holds back the next attack, while the scan itself goes on.
 */
#include "Classes/Sprite/CMonsterSceneQiangDing.h"

#include <algorithm>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/World/CFactory.h"

namespace {

enum TurretAttack { kAttackPhysical = 1, kAttackShoot = 2, kAttackSkill = 3 };

}  // namespace

CMonsterSceneQiangDing::CMonsterSceneQiangDing(long long id, int kind, int subkind, int extra,
                                               CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(30, 10, 30, 20, 30);
}

CMonsterSceneQiangDing::~CMonsterSceneQiangDing() {}

int CMonsterSceneQiangDing::on_ai() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  if (isTargetInSearchDistance(hero)) on_ai_check_attack();
  return 1;
}

int CMonsterSceneQiangDing::on_ai_check_attack() {
  m_pAttackTarget = nullptr;
  for (CSprite* sprite : _targetPool(false)) {
    if (sprite == this) continue;
    bool candidate = sprite->m_nType == TYPE_SPC;
    // The nets are asked directly here, so a hazard whose own caught flag is set but which is not
    // in the nets does not qualify.
    if (!candidate && sprite->m_nType == TYPE_OGRE && sprite->m_nCamp != m_nCamp &&
        sprite->m_nCamp != SIDE_ENEMY)
      candidate = _isHeldInNet(sprite);
    if (!candidate || !sprite->m_bVisible || sprite->m_nStatus == STATUS_DIE || sprite->isDieFraming())
      continue;
    // The watched rectangle stays where the map put it.
    const float r = std::min(sprite->m_fBoxHeight, sprite->m_fBoxWidth);
    if (isSpriteCircleCoverMyLineDataRect(sprite, r, false)) {
      m_pAttackTarget = sprite;
      on_attack();
      // Answers 1 even when on_attack refused because the countdown still runs.
      return 1;
    }
  }
  return 0;
}

int CMonsterSceneQiangDing::on_attack() {
  if (!CMonsterSceneSpriteBasic::on_attack()) return 0;
  // The next shot after half to one and a half of the period, uniformly.
  const int period = m_frameAttack.m_iRemaining;
  const int lo = static_cast<int>(period * 0.5);
  const int hi = static_cast<int>(period * 1.5);
  m_frameAttack.m_iRemaining = lo + static_cast<int>(GSeed::Draw(static_cast<uint32_t>(hi - lo + 1)));
  CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate());
  switch (tpl ? tpl->mOgreType : 0) {
    case kAttackPhysical:
      on_attack_physical();
      break;
    case kAttackShoot:
      on_attack_shoot();
      break;
    case kAttackSkill:
      on_attack_skill();
      break;
    default:
      break;
  }
  return 1;
}

void CMonsterSceneQiangDing::on_attack_shoot() {
  CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate());
  if (!tpl) return;
  CBulletSprite* bullet = createAttackSpriteByTemplateName(tpl->mAttackSrcName);
  if (!bullet) return;
  if (m_pProperty) bullet->m_nAttack = m_pProperty->m_PAttackUpper.getValue();
  bullet->setFaceDirection(static_cast<float>(m_nFaceDirection));
  // A facing of -1 turns the muzzle offset (5, -5) into (-5, -5); the height is not mirrored.
  bullet->fireTarget(m_vPos.x + static_cast<float>(m_nFaceDirection * m_nMuzzleX),
                     m_vPos.y + static_cast<float>(m_nMuzzleY), m_pAttackTarget);
}

void CMonsterSceneQiangDing::on_attack_physical() {
  if (m_pAttackTarget) m_pAttackTarget->on_hurt(this);
}

void CMonsterSceneQiangDing::on_attack_skill() {}
