/*
 * Steps a bubble through birth, fall, hurt and death by frame countdowns, leaning on
 * CNPCSpriteBasic for the parts shared with other sprites. The starting hooks set a status and
 * start a countdown, and most of the end hooks return the bubble to standing. A fall is not left
 * to the physics body: each frame's position is worked out from the saved starting point and the
 * share of the countdown used up. on_die_end() deletes the object, so nothing may touch it after
 * that.
 */
#include "Classes/Sprite/CBubbleSpriteBasic.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CNPCSpriteBasic.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/tilemap/TMXTiledMap.h"

const char* const CBubbleSpriteBasic::kModelName = "bubble.2dm";

namespace {

const float kGravity = 9.8f;
const float kBodyDensity = 1.0f;
const float kBodyFriction = 1.0f;
const uint16_t kBodyCategory = 0x0001;
const uint16_t kBodyMask = 0xFFFF;
const int16_t kBodyGroup = 2;

}  // namespace

CBubbleSpriteBasic::CBubbleSpriteBasic(long long id, int kind, int subkind, int extra,
                                       CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  // The periods are counted in logic frames, so the fade-in lasts 30 of them and the fade-out 5.
  m_frameBorn.m_iPeriod = 30;
  m_frameMove.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 30;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameDie.m_iPeriod = 5;
  m_frameShake.m_iPeriod = kShakeFrames;
  m_frameFall.m_iPeriod = kFallFrames;
  setModelNameResource(TSingleton<CMapEngine>::Instance()->m_pTiledMap, kModelName);
  m_fBoxWidth = kSize;
  m_fBoxHeight = kSize;
}

CBubbleSpriteBasic::~CBubbleSpriteBasic() {}

int CBubbleSpriteBasic::logic_frame() {
  // Deleted when its dying ends.
  if (CNPCSpriteBasic::StepLife(*this) != CNPCSpriteBasic::LIFE_ON) return 0;
  // Its own countdown in place of the cooldown, which a bubble does not count.
  if (m_frameFall.running()) {
    m_frameFall.tick();
    on_fall_logic();
    if (m_frameFall.finished()) on_fall_end();
  }
  // The fall above runs even without model or property; the rest of the frame needs both.
  if (!m_pModel || !m_pProperty) return 0;
  if (m_pHurtList) m_pHurtList->update();
  // The pending numbers are stepped before this test, so they go on fading while a hurt bubble
  // skips its own behaviour.
  if (m_nStatus == STATUS_HURT) return 0;
  on_ai();
  return 1;
}

int CBubbleSpriteBasic::on_ai() {
  return 1;
}

int CBubbleSpriteBasic::on_b2begincontact(Contact) {
  return 1;
}

int CBubbleSpriteBasic::on_b2endcontact(Contact) {
  return 1;
}

int CBubbleSpriteBasic::on_born(int a, int b, float x, float y) {
  CSprite::on_born(a, b, x, y);
  if (m_pModel) {
    m_pModel->play_action("stand", 1.0f, nullptr, nullptr, 1, true);
    m_pModel->change_looks("looks");
  }
  setFaceDirection(1.0f);
  set_status(STATUS_BORN);
  m_frameShake.start();
  m_frameBorn.start();
  // A second birth keeps the body it has and stops here, with placement, looks and fade-in done
  // again.
  if (m_pBody) return 1;

  b2BodyDef def;
  def.type = b2_dynamicBody;
  // Sprites are placed in pixels, bodies in metres.
  def.position.Set(x / CFactory::kPixelsPerMetre, y / CFactory::kPixelsPerMetre);
  CNPCSpriteBasic::BoxFixture box;
  // Half sizes, hence the extra 2: a 64 pixel box reaches 32 pixels to each side of its centre,
  // then divided by the pixels per metre.
  box.halfWidth = m_fBoxWidth / (2 * CFactory::kPixelsPerMetre);
  box.halfHeight = m_fBoxHeight / (2 * CFactory::kPixelsPerMetre);
  box.density = kBodyDensity;
  box.friction = kBodyFriction;
  box.category = kBodyCategory;
  box.mask = kBodyMask;
  box.group = kBodyGroup;
  CNPCSpriteBasic::MakeBoxBody(*this, def, box);
  return 1;
}

int CBubbleSpriteBasic::on_born_logic() {
  // The remaining share falls as the countdown runs, so one minus it fades in; on_die_logic() uses
  // the share itself and fades out.
  CNPCSpriteBasic::SetAlpha(*this, 1.0f - m_frameBorn.fraction());
  return 1;
}

int CBubbleSpriteBasic::on_born_end() {
  return 1;
}

int CBubbleSpriteBasic::on_die() {
  if (!CNPCSpriteBasic::StartDying(*this)) return 0;
  on_die_effect();
  return 1;
}

int CBubbleSpriteBasic::on_die_logic() {
  CNPCSpriteBasic::SetAlpha(*this, m_frameDie.fraction());
  return 1;
}

int CBubbleSpriteBasic::on_die_end() {
  // Off the list before it is deleted, or the list would keep a pointer to a dead bubble.
  CSpriteEngineCenter::bubble.removeElement(this);
  TSingleton<CFactory>::Instance()->del(this);
  return 1;
}

int CBubbleSpriteBasic::on_move() {
  return CNPCSpriteBasic::StartTimedStatus(*this, m_frameMove, STATUS_MOVE);
}

int CBubbleSpriteBasic::on_move_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CBubbleSpriteBasic::on_attack() {
  return CNPCSpriteBasic::StartTimedStatus(*this, m_frameAttack, STATUS_ATTACK);
}

int CBubbleSpriteBasic::on_attack_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CBubbleSpriteBasic::on_hurt() {
  return CNPCSpriteBasic::StartHurt(*this);
}

int CBubbleSpriteBasic::on_hurt_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CBubbleSpriteBasic::on_shake() {
  set_status(STATUS_SHAKE);
  m_frameShake.start();
  // The one status hook that leaves the shake status, so the one that plays it.
  if (m_pModel) m_pModel->play_action("shake", 1.0f, nullptr, nullptr, 0, true);
  return 1;
}

int CBubbleSpriteBasic::on_shake_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CBubbleSpriteBasic::on_fall(float distance) {
  // The whole fall is measured from this point, so it must be saved before the first step. A call
  // during a fall starts a new one from the height reached. The distance must not be negative,
  // because on_fall_logic() takes its square root.
  m_vHomePos = m_vPos;
  m_fFallDistance = distance;
  set_status(STATUS_FALL);
  m_frameFall.start();
  return 1;
}

int CBubbleSpriteBasic::on_fall_logic() {
  // A free fall that covers the distance in exactly the fall's frames.
  const float t = std::sqrt(2.0f * m_fFallDistance / kGravity);
  const float period = static_cast<float>(m_frameFall.m_iPeriod);
  // The share of the fall already done, from 0 to 1; the period must not be 0.
  const float k = (period - static_cast<float>(m_frameFall.m_iRemaining)) / period;
  // As t * t is 2 * distance / gravity, gravity cancels out and the drop is distance * k * k. For
  // 36 pixels after 10 of 15 frames that is 36 * 4 / 9 = 16 pixels.
  set_coord(m_vHomePos.x, m_vHomePos.y - 0.5f * kGravity * (t * k) * (t * k));
  return 1;
}

int CBubbleSpriteBasic::on_fall_end() {
  set_status(STATUS_STAND);
  // Sets the exact end point, so rounding in the square root leaves no remainder.
  set_coord(m_vHomePos.x, m_vHomePos.y - m_fFallDistance);
  return 1;
}

void CBubbleSpriteBasic::MoveBy(vq::Vector3 direction, bool alongDirection, bool towardHero) {
  set_coord_plus(CNPCSpriteBasic::MoveByStep(*this, direction, alongDirection, towardHero));
}
