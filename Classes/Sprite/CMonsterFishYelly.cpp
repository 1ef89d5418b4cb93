/*
 * Floats a jellyfish on a physics body and lets the sprite trail it. The base frame comes first
 * and leads to on_ai, which pulls the sprite toward the body; after that logic_frame pushes the
 * body for the frames to come.
 */
#include "Classes/Sprite/CMonsterFishYelly.h"

#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"

CMonsterFishYelly::CMonsterFishYelly(long long id, int kind, int subkind, int extra,
                                     CEntityProperty* property)
    : CMonsterSpriteBasic(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = 30;
  m_frameMove.m_iPeriod = 30;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 30;
  m_fBoxWidth = 40.0f;
  m_fBoxHeight = 50.0f;
  m_fVerticalSpeedMax = 300.0f;
  m_fVerticalSpeedMin = 0.0f;
  m_bCatchable = 0;
}

CMonsterFishYelly::~CMonsterFishYelly() {}

int CMonsterFishYelly::on_born(int a, int b, float x, float y) {
  CMonsterSpriteBasic::on_born(a, b, x, y);
  // Reversed gravity: the world's pull lifts it.
  _makeBoxBody(0.0f, 5.0f, 0x10, 0x0F, 2, -1.0f, false);
  return 1;
}

int CMonsterFishYelly::logic_frame() {
  // A 0 from the base frame skips the pushes and the drift as well.
  if (!CMonsterSpriteBasic::logic_frame()) return 0;
  const bool pushFrame = m_nLogicFrame % kPushFrames == 0;
  // The lift is stronger below a height of 200, which helps a low jellyfish up.
  if (pushFrame) b2dApplyForce(0.0f, m_vPos.y < 200.0f ? 300.0f : 200.0f);
  CMapEngine* maps = TSingleton<CMapEngine>::Instance();
  // Half the map's width in pixels: 100 tiles of 64 give 3200, so with the slack of 80 the drift
  // rests between 3120 and 3280.
  const float middle = maps->m_TileSize.width * 0.5f * static_cast<float>(maps->m_nMapWidth);
  if (m_pBody && (m_vPos.x < middle - kMiddleSlack || m_vPos.x > middle + kMiddleSlack)) {
    // The body is set one pixel from the sprite toward the middle. The next on_ai covers half of
    // that gap, so the sprite drifts about half a pixel a frame.
    const float x = m_vPos.x < middle ? m_vPos.x + 1.0f : m_vPos.x - 1.0f;
    b2dSetTransform(vq::Vector3(x, b2dGetPosition().y, 0.0f));
  }
  if (pushFrame) _pushVerticalBand();
  return 1;
}

int CMonsterFishYelly::on_ai() {
  if (!CFactory::spc) return 0;
  on_ai_move_b2world();
  return 1;
}

int CMonsterFishYelly::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  const vq::Vector3 p = b2dGetPosition();
  // Averaging smooths sideways jolts: with the sprite at 100 and the body resting at 108, x
  // becomes 104, then 106, then 107.
  set_coord((m_vPos.x + p.x) * 0.5f, p.y);
  return 1;
}

int CMonsterFishYelly::on_b2begincontact(Contact contact) {
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  // A foreign bullet only pushes the jellyfish down; no hurt call is made.
  if (other && other->m_nType == TYPE_ATTACK && other->m_nCamp != m_nCamp) b2dApplyForce(0.0f, -20.0f);
  return 1;
}

int CMonsterFishYelly::on_b2endcontact(Contact) {
  return 1;
}

int CMonsterFishYelly::on_attack() {
  return _attackStep(nullptr, false, true);
}

int CMonsterFishYelly::on_ai_move() {
  return _flockFriendly();
}

int CMonsterFishYelly::on_ai_check_netcatch() {
  return _checkNetCatch(false);
}

int CMonsterFishYelly::on_ai_check_attack() {
  return _checkConeAttack(150.0f, 0.71f, true);
}
