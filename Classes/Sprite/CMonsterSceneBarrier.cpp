/*
 * Drives a mask-shaped wall along its line's route and moves the hero ahead of it. Route and mask
 * must be in place from setLineData before on_ai can act. Each on_ai first takes a route step,
 * then looks one step further and offers that displacement to the hero through Move; a refusal
 * ends in _crushHero. The attack methods form a separate path that on_ai does not enter.
 */
#include "Classes/Sprite/CMonsterSceneBarrier.h"

#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteMask.h"
#include "Classes/World/CSpriteRoute.h"
#include "engine/log/Log.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

const int kBornPeriod = 30;
const int kDiePeriod = 10;
const int kMovePeriod = 30;
const int kAttackPeriod = 30;
const int kCoolDownPeriod = 30;

}  // namespace

CMonsterSceneBarrier::CMonsterSceneBarrier(long long id, int kind, int subkind, int extra,
                                           CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(kBornPeriod, kDiePeriod, kMovePeriod, kAttackPeriod, kCoolDownPeriod);
}

CMonsterSceneBarrier::~CMonsterSceneBarrier() {}

// Callers test this before they dereference m_pRoute or m_pMask, so the null checks must stay
// ahead of isValid and m_pTpl.
bool CMonsterSceneBarrier::_isInert() const {
  return !m_pRoute || !m_pRoute->isValid() || !m_pMask || !m_pMask->m_pTpl;
}

void CMonsterSceneBarrier::setLineData(CLineData* line) {
  CMonsterSceneSpriteBasic::setLineData(line);
  if (!line) return;
  setModelNameResource(TSingleton<CMapEngine>::Instance()->m_pTiledMap, line->Value0);
  if (_isInert())
    LOGI("CMonsterSceneBarrier: line without route or mask (route %s, mask %s), the wall stands inert",
         line->Route.c_str(), line->Mask.c_str());
}

int CMonsterSceneBarrier::isSpriteInMask(vq::Vector3 point) {
  if (_isInert()) return 0;
  // The mask is asked in coordinates relative to the wall: with the wall at (100, 50), map point
  // (110, 45) becomes (10, -5).
  return m_pMask->isPointInMask(vq::Vector3(point.x - m_vPos.x, point.y - m_vPos.y, point.z - m_vPos.z)) ? 1
                                                                                                         : 0;
}

int CMonsterSceneBarrier::on_ai_move_route() {
  if (!m_pRoute) return on_ai_move();
  const long long frame = m_nLogicFrame;
  m_pRoute->checkRoute(frame);
  // The route alone decides where a wall goes: no wall test.
  m_pRoute->checkMeetRouteEndReverse(frame);
  return _stepAlongRoute();
}

int CMonsterSceneBarrier::on_ai() {
  CSprite* spc = CFactory::spc;
  if (!spc) return 0;
  if (_isInert()) return 1;
  on_ai_move_route();

  SpriteRoutePixNode* current = m_pRoute->getCurrPixNode();
  SpriteRoutePixNode* next = m_pRoute->getNextPixNode();
  if (!current || !next) return 1;
  const float factor = m_pRoute->m_fSpeedFactor;
  // Nodes at x 10 and 12 with a speed factor of 1 give s.x = 2.
  const vq::Vector3 s((next->m_vPoint.x - current->m_vPoint.x) * factor,
                      (next->m_vPoint.y - current->m_vPoint.y) * factor,
                      (next->m_vPoint.z - current->m_vPoint.z) * factor);
  // The hero as seen from where the wall stands after its next step.
  const vq::Vector3 heroPoint = spc->getObstructCheckPosition();
  // Moving the hero back by s equals moving the mask forward by s. With the wall at x 100, s.x = 2
  // and the hero at x 90, the mask is asked about -12.
  const vq::Vector3 p(heroPoint.x - m_vPos.x - s.x, heroPoint.y - m_vPos.y - s.y,
                      heroPoint.z - m_vPos.z - s.z);
  if (!m_pMask->isPointInMask(p)) return 1;
  CCharacterSprite* hero = dynamic_cast<CCharacterSprite*>(spc);
  // Move both tries and performs the push, so it must run once only.
  if (hero && !hero->Move(s.x, s.y)) _crushHero(hero);
  return 1;
}

int CMonsterSceneBarrier::on_ai_check_attack() {
  if (!_searchAttackTarget(false)) return 0;
  return on_attack();
}

int CMonsterSceneBarrier::on_attack() {
  // A 0 from the base ends the attack before a target is touched.
  if (!CMonsterSceneSpriteBasic::on_attack()) return 0;
  for (CSprite* target : _candidatesInRange(false)) {
    target->addSpriteBuffer(BUFFER_TYPE_OOP);
    target->on_hurt(this);
  }
  return 1;
}
