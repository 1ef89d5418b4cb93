/*
 * Pushes heroes from on_ai by testing them against the line's rectangle, not by physics contacts,
 * which are only logged. on_born derives the box from the line and decides whether the current is
 * inert. logic_frame then puts the body back at m_vPos after each step in which on_ai ran.
 */
#include "Classes/Sprite/CNPCSpriteOceanCurrent.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "engine/log/Log.h"

CNPCSpriteOceanCurrent::CNPCSpriteOceanCurrent(long long id, int kind, int subkind, int extra,
                                               CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {}

CNPCSpriteOceanCurrent::~CNPCSpriteOceanCurrent() {}

int CNPCSpriteOceanCurrent::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  _bornAs("looks");
  if (!m_pLineData) return 1;
  const CLineData& line = *m_pLineData;
  // Integer halving drops the odd pixel: 65 gives 32, and 1 would give 0, which the minimum size
  // below rules out.
  m_fBoxWidth = static_cast<float>(line.width / 2);
  m_fBoxHeight = static_cast<float>(line.height / 2);

  if (!std::isfinite(line.vForce.x) || !std::isfinite(line.vForce.y)) {
    LOGI("current %s at %d,%d: force %f,%f is not a number, it pushes nothing", line.A_ObjectName.c_str(),
         line.x, line.y, line.vForce.x, line.vForce.y);
    // There is no return here: a current with a bad force still gets its body and only loses its
    // push.
    m_bInert = true;
  }
  // A box without area has no mass: Box2D would assert or divide by zero.
  if (line.width < kMinLineSize || line.height < kMinLineSize) {
    LOGI("current %s at %d,%d: line %dx%d is too small for a box, it stays inert", line.A_ObjectName.c_str(),
         line.x, line.y, line.width, line.height);
    m_bInert = true;
    return 1;
  }
  // A repeated birth keeps the body it already has.
  if (m_pBody) return 1;

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x / CFactory::kPixelsPerMetre, y / CFactory::kPixelsPerMetre);
  def.angle = 0.0f;
  def.awake = true;
  def.allowSleep = true;
  def.fixedRotation = false;
  // A dynamic body would otherwise fall under the world's gravity.
  def.gravityScale = 0.0f;
  BoxFixture box;
  box.halfWidth = m_fBoxWidth / (2 * CFactory::kPixelsPerMetre);
  box.halfHeight = m_fBoxHeight / (2 * CFactory::kPixelsPerMetre);
  box.radius = kBodyRadius;
  box.density = kBodyDensity;
  box.category = kBodyCategory;
  box.mask = kBodyMask;
  box.group = kBodyGroup;
  MakeBoxBody(*this, def, box);
  return 1;
}

int CNPCSpriteOceanCurrent::logic_frame() {
  const int ran = CNPCSpriteBasic::logic_frame();
  // Held in place, so that nothing that bumps into it makes it drift.
  if (ran == 1) b2dSetTransform(m_vPos);
  return ran;
}

bool CNPCSpriteOceanCurrent::isActive() {
  return false;
}

int CNPCSpriteOceanCurrent::on_ai() {
  if (!m_bVisible) return 1;
  CNPCSpriteBasic::on_ai();
  if (m_bInert || !m_pLineData) return 1;
  for (CSprite* sprite : CFactory::ms_localSpriteGather.ofType(TYPE_SPC)) {
    // Hidden and dying heroes are passed over, so the force does not move them during the death
    // fade.
    if (!sprite->m_bVisible || sprite->m_nStatus == STATUS_DIE || sprite->isDieFraming() ||
        sprite->m_nType != TYPE_SPC)
      continue;
    // The force is applied anew each frame the hero is inside, so the push ends on the first frame
    // outside.
    if (isSpriteInMyLineDataRect(sprite, false)) sprite->b2dApplyForce(m_pLineData->vForce);
  }
  return 1;
}

int CNPCSpriteOceanCurrent::on_b2begincontact(Contact contact) {
  // The current may be either side of the contact, so the other sprite is whichever one is not
  // this.
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  if (!other) return 1;
  const int id = static_cast<int>(other->m_llId);
  if (other->m_nType == TYPE_SPC) engine::log::EngineLog("!!!!SPC IN OCCEAN %d", id);
  if (other->m_nType == TYPE_ATTACK) engine::log::EngineLog("!!!!BULLET IN OCCEAN %d", id);
  return 1;
}

int CNPCSpriteOceanCurrent::on_b2endcontact(Contact) {
  return 1;
}
