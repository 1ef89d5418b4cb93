/*
 * Runs a carry as a countdown. on_ai starts it through on_carry, logic_frame ticks it and moves
 * the object, and on_carry_end takes it home. m_pCarrier is set only while a hero holds the
 * object, and the gone listener is registered along with it; _releaseCarrier undoes both.
 */
#include "Classes/Sprite/CNPCSpriteInfection.h"

#include <cmath>

#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/World/CLineData.h"
#include "core/gmStringParas.h"

const char* const CNPCSpriteInfection::kPickUpSound = "data/res/sound/sample/Switch.mp3";

namespace {

// A scale below this means the object is already drawn small.
const float kSmallestCarryScale = 0.69f;

}  // namespace

void CNPCSpriteInfection::CarrierWatch::OnSpriteGone(CSprite* sprite) {
  // Only the pointer is cleared here: the countdown runs on, so on_carry_end still brings the
  // object home.
  if (sprite != m_pOwner->m_pCarrier) return;
  m_pOwner->m_pCarrier = nullptr;
  CSprite::RemoveGoneListener(this);
}

CNPCSpriteInfection::CNPCSpriteInfection(long long id, int kind, int subkind, int extra,
                                         CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {
  m_frameCarry.m_iPeriod = kCarryFrames;
}

CNPCSpriteInfection::~CNPCSpriteInfection() {
  _releaseCarrier();
}

void CNPCSpriteInfection::destroy() {
  _releaseCarrier();
  CNPCSpriteBasic::destroy();
}

void CNPCSpriteInfection::setLineData(CLineData* line) {
  CNPCSpriteBasic::setLineData(line);
  if (!line) return;
  const int seconds = gm::StringParas::String2Int32(line->Value0);
  // Zero or a negative number keeps the 200 frames set in the constructor.
  if (seconds > 0) m_frameCarry.m_iPeriod = CLineData::SecondsToFrames(seconds);
}

int CNPCSpriteInfection::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  _bornAs("looks");
  m_vHomePos = m_vPos;
  return 1;
}

bool CNPCSpriteInfection::isActive() {
  // From home, also while the object rides with the hero.
  return _isHeroWithin(m_vHomePos, m_fActiveRadius);
}

int CNPCSpriteInfection::on_ai() {
  CNPCSpriteBasic::on_ai();
  if (isActive()) on_carry();
  return 1;
}

void CNPCSpriteInfection::on_carry() {
  // on_ai comes here every frame the hero is near home; without this test the sound, scaling and
  // countdown would start over each time.
  if (m_frameCarry.running()) return;
  _playSound(kPickUpSound);
  const float scale = std::fabs(m_fScaleX);
  // At scale 1 the quotient 0.7 is above 0.69, so setScale gets 0.7; at scale 2 it is 0.35 and the
  // size is left alone.
  if (scale > 0.0f && kCarriedScale / scale > kSmallestCarryScale) setScale(kCarriedScale / scale);
  m_frameCarry.start();
  CCharacterSprite* hero = _heroOfEngine();
  if (!hero) return;
  hero->setCarrySprite(this);
  // The hero's own pointer shows whether it took the object; the second test avoids registering
  // the listener twice.
  if (hero->m_pCarrySprite == this && m_pCarrier != hero) {
    m_pCarrier = hero;
    CSprite::AddGoneListener(&m_watch);
  }
}

int CNPCSpriteInfection::logic_frame() {
  // After 0 the object may already be deleted, so no member is touched.
  if (CNPCSpriteBasic::logic_frame() == 0) return 0;
  if (m_frameCarry.running()) {
    m_frameCarry.tick();
    on_carry_logic();
    if (m_frameCarry.finished()) on_carry_end();
  }
  return 1;
}

void CNPCSpriteInfection::on_carry_logic() {
  if (CSprite* hero = _engineHero()) set_coord(hero->m_vPos);
}

void CNPCSpriteInfection::on_carry_end() {
  set_coord(m_vHomePos);
  const float scale = std::fabs(m_fScaleX);
  if (scale > 0.0f) setScale(1.0f / scale);
  _releaseCarrier();
}

int CNPCSpriteInfection::on_die() {
  const int started = CNPCSpriteBasic::on_die();
  // A dying object is carried no more: it fades where it is.
  if (started) _releaseCarrier();
  return started;
}

void CNPCSpriteInfection::_releaseCarrier() {
  m_frameCarry.stop();
  CSprite::RemoveGoneListener(&m_watch);
  // The member is cleared before the hero is called, so a nested release would find no carrier.
  CSprite* carrier = m_pCarrier;
  m_pCarrier = nullptr;
  if (CCharacterSprite* hero = dynamic_cast<CCharacterSprite*>(carrier)) hero->delCarrySprite(this);
}
