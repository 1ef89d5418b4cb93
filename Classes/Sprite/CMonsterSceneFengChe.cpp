/*
 * Turns a model endlessly and tests the hero against a mask rotated by the model's current angle.
 * setLineData sets the turn step and the turn time, which on_born reads once to start the
 * rotation. After that logic_frame looks one step ahead and pushes the hero along the arc,
 * independently of the attack that on_ai starts.
 */
#include "Classes/Sprite/CMonsterSceneFengChe.h"

#include <cmath>
#include <cstdlib>

#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteMask.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/actions/ActionInterval.h"
#include "engine/log/Log.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

const int kBornPeriod = 30;
const int kDiePeriod = 10;
const int kMovePeriod = 30;
const int kAttackPeriod = 1;
const int kCoolDownPeriod = 30;
const float kFullTurn = 360.0f;
const float kPi = 3.14159265358979f;

float Radians(float degrees) {
  return degrees * kPi / 180.0f;
}

// A text that is no number, or no finite one, gives 0.
float ParseTurnStep(const CLineData::String& text) {
  // strtof reads a leading number and ignores the rest, so "2abc" gives 2; end stays at begin when
  // nothing could be read.
  const char* begin = text.c_str();
  char* end = nullptr;
  const float v = std::strtof(begin, &end);
  if (end == begin || !std::isfinite(v)) return 0.0f;
  return v;
}

}  // namespace

CMonsterSceneFengChe::CMonsterSceneFengChe(long long id, int kind, int subkind, int extra,
                                           CEntityProperty* property)
    : CMonsterSceneSpriteBasic(id, kind, subkind, extra, property) {
  _setHazardPeriods(kBornPeriod, kDiePeriod, kMovePeriod, kAttackPeriod, kCoolDownPeriod);
}

CMonsterSceneFengChe::~CMonsterSceneFengChe() {}

bool CMonsterSceneFengChe::_isInert() const {
  return !m_pMask || !m_pMask->m_pTpl || !m_pModel;
}

bool CMonsterSceneFengChe::_turns() const {
  return m_fTurnStep != 0.0f && std::isfinite(m_fTurnStep);
}

void CMonsterSceneFengChe::setLineData(CLineData* line) {
  CMonsterSceneSpriteBasic::setLineData(line);
  if (!line) return;
  setModelNameResource(TSingleton<CMapEngine>::Instance()->m_pTiledMap, line->Value0);
  m_fTurnStep = ParseTurnStep(line->Value1);
  // The step must be parsed first, since _turns guards this division. A v of 2 gives 6 seconds a
  // turn, and a v of -3 gives -4, whose sign on_born uses as the direction.
  m_fTurnTime = _turns() ? kTurnTimeFactor / m_fTurnStep : 0.0f;
  if (!m_pMask || !m_pMask->m_pTpl || !m_pModel)
    LOGI("CMonsterSceneFengChe: line without mask or model (mask %s), the windmill stands inert",
         line->Mask.c_str());
  else if (!_turns())
    LOGI("CMonsterSceneFengChe: turning value \"%s\" is no number but 0, the windmill stands",
         line->Value1.c_str());
}

int CMonsterSceneFengChe::on_born(int a, int b, float x, float y) {
  CMonsterSceneSpriteBasic::on_born(a, b, x, y);
  if (!m_pModel) return 1;
  m_pModel->play_action("action", 1.0f, nullptr, nullptr, 1, true);
  if (_turns()) {
    // A negative v turns the other way round, at the same pace as its size.
    const float degrees = m_fTurnTime < 0.0f ? -kFullTurn : kFullTurn;
    // The duration must be positive, so the sign goes into the degrees: a time of -4 becomes -360
    // degrees in 4 seconds.
    m_pModel->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(std::fabs(m_fTurnTime), degrees)));
  }
  return 1;
}

float CMonsterSceneFengChe::_angle() const {
  const float r = m_pModel ? m_pModel->getRotation() : 0.0f;
  const float turns = r / kFullTurn;
  // floor rounds downwards, so negative rotations wrap correctly too: -90 is -0.25 turns, less -1
  // leaves 0.75, which is 270.
  return (turns - std::floor(turns)) * kFullTurn;
}

bool CMonsterSceneFengChe::_isInMaskTurned(float dx, float dy, float degrees) const {
  const float a = Radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  // At 90 degrees the offset (10, 0) is looked up in the mask at (0, 10). The push in logic_frame
  // turns by the opposite sign, so a hero carried one step keeps the same spot in the mask; change
  // both signs together or neither.
  return m_pMask->isPointInMask(vq::Vector3(c * dx - s * dy, c * dy + s * dx, 0.0f));
}

int CMonsterSceneFengChe::isSpriteInMask(vq::Vector3 point) {
  if (_isInert()) return 0;
  return _isInMaskTurned(point.x - m_vPos.x, point.y - m_vPos.y, _angle()) ? 1 : 0;
}

int CMonsterSceneFengChe::logic_frame() {
  if (!CMonsterSceneSpriteBasic::logic_frame()) return 0;
  CSprite* spc = CFactory::spc;
  // Standing blades push nothing (and a push of v = 0 would be a zero move anyway).
  if (!spc || _isInert() || !_turns()) return 1;

  const vq::Vector3 heroPoint = spc->getObstructCheckPosition();
  const float dx = heroPoint.x - m_vPos.x;
  const float dy = heroPoint.y - m_vPos.y;
  // The blades one step further on do not reach the hero: nothing to push.
  if (!_isInMaskTurned(dx, dy, _angle() + m_fTurnStep)) return 1;

  // The push is the offset turned by -v, less the offset itself. With v = 2 and the hero at (100,
  // 0) it is about (-0.06, -3.49), so it grows with the distance from the hub.
  const float c = Radians(-m_fTurnStep);
  const float pushX = std::cos(c) * dx - std::sin(c) * dy - dx;
  const float pushY = std::cos(c) * dy + std::sin(c) * dx - dy;
  CCharacterSprite* hero = dynamic_cast<CCharacterSprite*>(spc);
  if (!hero || hero->Move(pushX, pushY)) return 1;
  // Blocked at its own length: the push is tried once more at twice the length.
  if (!hero->Move(2.0f * pushX, 2.0f * pushY)) _crushHero(hero);
  return 1;
}

int CMonsterSceneFengChe::on_ai() {
  CSprite* spc = CFactory::spc;
  if (!spc) return 0;
  // This only drives the attack; the push in logic_frame does not wait for it.
  if (isTargetInSearchDistance(spc)) on_ai_check_attack();
  return 1;
}

int CMonsterSceneFengChe::on_ai_check_attack() {
  if (!_searchAttackTarget(true)) return 0;
  return on_attack();
}

void CMonsterSceneFengChe::pauseAction() {
  // Freezing the model's actions holds the rotation that _angle reads, while m_fTurnStep stays
  // set, so logic_frame still tests one step past the frozen angle.
  if (m_pModel) m_pModel->pauseSchedulerAndActions();
}

void CMonsterSceneFengChe::resumeAction() {
  if (m_pModel) m_pModel->resumeSchedulerAndActions();
}
