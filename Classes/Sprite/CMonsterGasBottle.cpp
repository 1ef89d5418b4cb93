/*
 * Keeps a bottle, its physics body and a particle plume together. Birth creates the plume and the
 * body; each frame on_ai takes the height from the body, then logic_frame moves the plume and
 * applies the periodic pushes. The bottle keeps its own x, which in this class only a foreign
 * bullet's contact changes. The plume is owned here and is released on rebirth, in destroy and in
 * the destructor.
 */
#include "Classes/Sprite/CMonsterGasBottle.h"

#include <cmath>

#include "Classes/Sprite/GSeed.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/GameEffect.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/particles/ParticleSystem.h"

const char* const CMonsterGasBottle::kGasEffect = "Poisongas.plist";

CMonsterGasBottle::CMonsterGasBottle(long long id, int kind, int subkind, int extra,
                                     CEntityProperty* property)
    : CMonsterSpriteBasic(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = 30;
  m_frameMove.m_iPeriod = 30;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 30;
  m_fBoxWidth = 40.0f;
  m_fBoxHeight = 50.0f;
  m_fVerticalSpeedMax = 0.0f;
  m_fVerticalSpeedMin = -300.0f;
  m_bCatchable = 0;
  if (m_pModel) {
    // A slight tilt from the seed's upper half.
    GSeed::Step();
    // Scales the upper 16 bits to a range of 0 to 1.5; a value of 32768 gives about 0.75.
    m_pModel->setRot(static_cast<float>(GSeed::Get() >> 16) * 1.5f / 65535.0f);
  }
}

CMonsterGasBottle::~CMonsterGasBottle() {
  _releaseGas();
}

void CMonsterGasBottle::destroy() {
  CMonsterSpriteBasic::destroy();
  _releaseGas();
}

// Clearing the pointer makes repeated calls harmless, which is needed because destroy and the
// destructor both come here.
void CMonsterGasBottle::_releaseGas() {
  if (!m_pGasNode) return;
  m_pGasNode->destroy();
  delete m_pGasNode;
  m_pGasNode = nullptr;
}

int CMonsterGasBottle::on_born(int a, int b, float x, float y) {
  CMonsterSpriteBasic::on_born(a, b, x, y);
  // A second birth would otherwise leak the plume of the first.
  _releaseGas();
  ParticlesEffectNode* gas = new ParticlesEffectNode(kGasEffect);
  if (gas->isValid()) {
    gas->play(getShowLayer());
    gas->getSystem()->setPosition(x, y);
    gas->getSystem()->setZOrder(static_cast<int>(y));
    m_pGasNode = gas;
  } else {
    // An effect that failed to load is dropped; the bottle then lives without a plume, which is
    // why logic_frame tests the pointer.
    delete gas;
  }
  _makeBoxBody(0.0f, 20.0f, 0x10, 0x0F, 2, -1.0f, false);
  b2dApplyForce(0.0f, -201.0f);
  b2dApplyLinearImpulse(0.0f, -201.0f);
  return 1;
}

int CMonsterGasBottle::logic_frame() {
  if (!CMonsterSpriteBasic::logic_frame()) return 0;
  if (m_pGasNode && m_pGasNode->getSystem())
    m_pGasNode->getSystem()->setPosition(m_vPos.x, m_vPos.y + kGasOffsetY);
  if (m_nLogicFrame % kPushFrames == 0) {
    if (m_bBodyFree) b2dApplyForce(200.0f, -10.0f);
    _pushVerticalBand();
  }
  return 1;
}

int CMonsterGasBottle::on_ai() {
  if (!CFactory::spc) return 0;
  on_ai_move_b2world();
  return 1;
}

int CMonsterGasBottle::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  // Only the height comes from the body. Writing the position back afterwards discards whatever
  // sideways way the body had made.
  vq::Vector3 candidate(m_vPos.x, b2dGetPosition().y, 0.0f);
  if (checkIsPositionInObstructTile(candidate, 0, 0) == 0) {
    set_coord(candidate.x, candidate.y);
    b2dSetTransform(m_vPos);
  } else {
    _stopBody();
  }
  return 1;
}

int CMonsterGasBottle::on_b2begincontact(Contact contact) {
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  if (!other || other->m_nType != TYPE_ATTACK || other->m_nCamp == m_nCamp) return 1;
  const float dx = m_vPos.x - other->m_vPos.x, dy = m_vPos.y - other->m_vPos.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // A bullet at the very same point gives no direction, and dividing by d would fail.
  if (d <= 0.0f) return 1;
  // The push is the sideways part of a 5 pixel shove away from the bullet: with dx 3 and dy 4, d
  // is 5 and the bottle moves 3 pixels. Only the sprite moves; the body gets the new x in a later
  // on_ai_move_b2world.
  vq::Vector3 candidate(m_vPos.x + 5.0f * dx / d, m_vPos.y, 0.0f);
  // A result of 2 is accepted for this sideways step, while on_ai_move_b2world goes ahead only on
  // 0.
  const int blocked = checkIsPositionInObstructTile(candidate, 0, 0);
  if (blocked == 0 || blocked == 2) set_coord(candidate.x, m_vPos.y);
  return 1;
}

int CMonsterGasBottle::on_b2endcontact(Contact) {
  return 1;
}

int CMonsterGasBottle::on_attack() {
  return _attackStep(nullptr, false, true);
}

int CMonsterGasBottle::on_ai_move() {
  return _flockFriendly();
}

int CMonsterGasBottle::on_ai_check_netcatch() {
  return _checkNetCatch(false);
}

int CMonsterGasBottle::on_ai_check_attack() {
  return _checkConeAttack(150.0f, 0.71f, true);
}
