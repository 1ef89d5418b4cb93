/*
 * Carries a shot from its making by template name to its deletion.
 * createAttackSpriteByTemplateName() makes it and puts it on the attack list; fireTarget() then
 * gives it a place and a physics body through on_born() and pushes that body. From then on the
 * body leads: logic_frame() copies its position into the sprite and turns the picture along the
 * path. Touching an ogre of another camp or running out of life starts the dying, which fades the
 * shot and ends in on_die_end(), where it deletes itself. BeginDeath(), StepDeath() and
 * HitFirstSpriteInReach() work on whatever sprite they are given.
 */
#include "Classes/Sprite/CBulletSprite.h"

#include <algorithm>
#include <cmath>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "engine/log/Log.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

const int kBornPeriod = 5;
const int kStatePeriod = 30;  // move, skill state and attack
const float kDensity = 15.0f;
const float kFriction = 0.2f;
const float kRestitution = 0.8f;
const uint16_t kCategory = 0x0001;
// Box2D lets two fixtures meet when each one's mask accepts the other's category, so by the mask a
// shot meets categories 0x0004 and 0x0008. An equal positive group overrides this, so two shots,
// both in group 1, do collide.
const uint16_t kMask = 0x000C;
const int16_t kGroup = 1;
// The old proximity hit reached from 10 pixels below the shot to its height above.
const float kReachBelow = -10.0f;
const float kRadiansToDegrees = 57.29578f;

// Null when the sprite has no template or one of another class, so callers have to test the
// result.
CTemplateOgre* OgreTemplate(const CSprite* sprite) {
  return dynamic_cast<CTemplateOgre*>(sprite->getTemplate());
}

float Clamped(float cosine) {
  // Rounding can push a ratio slightly past 1, and acos() would then give no number.
  return std::max(-1.0f, std::min(1.0f, cosine));
}

}  // namespace

CBulletSprite::CBulletSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = kBornPeriod;
  m_frameMove.m_iPeriod = kStatePeriod;
  m_frameCoolDown.m_iPeriod = kStatePeriod;
  m_frameAttack.m_iPeriod = kStatePeriod;
  m_frameDie.m_iPeriod = kDiePeriod;
  m_frameLife.m_iPeriod = kLifePeriod;
  if (CTemplateOgre* tpl = OgreTemplate(this)) {
    setModelNameResource(TSingleton<CMapEngine>::Instance()->m_pTiledMap, tpl->mModelName);
    m_frameLife.m_iPeriod = kLifeWithTemplate;
    // Life starts with the making of the shot; on_born() below starts just the birth countdown.
    m_frameLife.start();
  }
  m_fBoxWidth = kSize;
  m_fBoxHeight = kSize;
}

CBulletSprite::~CBulletSprite() {}

void CBulletSprite::destroy() {
  CSprite::destroy();
}

CBulletSprite* createAttackSpriteByTemplateName(const gm::TStringBase<char>& name) {
  CFactory* factory = TSingleton<CFactory>::Instance();
  const long long id = factory->creat_new_id();
  CTemplateOgre* tpl = CDataStatic::sOgreGather.findByNameEn(name);
  // An ID of -1 counts as no template at all.
  if (!tpl || tpl->getID() == -1) {
    LOGI("createAttackSpriteByTemplateName: no template named %s", name.c_str());
    return nullptr;
  }
  // Every shooter comes here, so only a bullet template may make a shot.
  if (tpl->Type != TYPE_ATTACK || tpl->Job != JOB_FISH_BULLET) {
    LOGI("createAttackSpriteByTemplateName: %s is not a bullet (kind %d, subkind %d)", name.c_str(),
         tpl->Type, tpl->Job);
    return nullptr;
  }
  CSprite* sprite = factory->create_sprite(id, tpl->getID(), tpl->Type, tpl->Job, 0);
  CBulletSprite* bullet = dynamic_cast<CBulletSprite*>(sprite);
  if (!bullet) {
    // The factory made a sprite of another class; nobody else holds it yet, so it is given back
    // here.
    if (sprite) factory->del(sprite);
    return nullptr;
  }
  // The shot now belongs to this list's cycle and deletes itself when its dying ends, so the
  // caller must not delete it. It gets its body only when it is fired.
  CSpriteEngineCenter::attack.addElement(bullet);
  return bullet;
}

void CBulletSprite::fireTarget(float x, float y, CSprite* target, b2Vec2 v) {
  m_pAttackTarget = target;
  // Must come before the push, because it makes the body on which the force and the impulse act.
  // The force works over the next physics step, the impulse changes the velocity at once.
  on_born(0, 0, x, y);
  b2dApplyForce(v.x, v.y);
  b2dApplyLinearImpulse(v.x, v.y);
}

void CBulletSprite::fireTarget(float x, float y, CSprite* target) {
  b2Vec2 v(0.0f, 0.0f);
  if (target) {
    const float dx = target->m_vPos.x - x;
    const float dy = target->m_vPos.y - y;
    const float dz = target->m_vPos.z;
    // The target's z lengthens the distance but gets no share of the push, so a raised target gets
    // a weaker one in the plane. With dx 30, dy 40 and z 0 the length is 50, and x and y get 0.6
    // and 0.8 of kAimedSpeed.
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A target at the very starting point leaves the push at zero instead of dividing by 0.
    if (length > 0.0f) v.Set(kAimedSpeed * dx / length, kAimedSpeed * dy / length);
  } else {
    LOGI("CBulletSprite::fireTarget: no target, the shot only drops");
  }
  fireTarget(x, y, target, v);
}

void CBulletSprite::Move(int dx) {
  set_coord(m_vPos.x + static_cast<float>(dx), m_vPos.y);
}

void CBulletSprite::on_ai_move() {
  Move(m_nFaceDirection);
}

int CBulletSprite::on_born(int a, int b, float x, float y) {
  CSprite::on_born(a, b, x, y);
  if (m_pModel) {
    m_pModel->play_action("action", 1.0f, nullptr, nullptr, 1, true);
    m_pModel->change_looks("looks");
  }
  setFaceDirection(static_cast<float>(m_nFaceDirection));
  if (CTemplateOgre* tpl = OgreTemplate(this)) setScale(tpl->mModelScale, tpl->mModelScale);
  set_status(STATUS_BORN);
  m_frameBorn.start();
  _makeBody();
  return 1;
}

void CBulletSprite::_makeBody() {
  // A second birth throws the old body away.
  if (m_pBody) {
    CFactory::DestroyBody(m_pBody);
    m_pBody = nullptr;
  }
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(m_vPos.x / CFactory::kPixelsPerMetre, m_vPos.y / CFactory::kPixelsPerMetre);
  def.fixedRotation = false;
  def.allowSleep = true;
  def.awake = true;
  def.enabled = true;
  // This is Box2D's own flag for continuous collision between two dynamic bodies; without it that
  // check is made against bodies that are not dynamic.
  def.bullet = false;
  def.linearDamping = 0.0f;
  def.angularDamping = 0.0f;
  def.gravityScale = 1.0f;
  // The shape is a circle, so the box width alone decides its size.
  const float radius = m_fBoxWidth / (2.0f * CFactory::kPixelsPerMetre);
  CFactory::CreateSpriteBody(this, def, [radius](b2Body* body) {
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fixture;
    // A pointer to a local is enough, since CreateFixture() copies the shape.
    fixture.shape = &circle;
    fixture.density = kDensity;
    fixture.friction = kFriction;
    fixture.restitution = kRestitution;
    fixture.isSensor = false;
    fixture.filter.categoryBits = kCategory;
    fixture.filter.maskBits = kMask;
    fixture.filter.groupIndex = kGroup;
    body->CreateFixture(&fixture);
  });
}

int CBulletSprite::logic_frame() {
  CSprite::logic_frame();
  // Up to a frame count of 1 just the base step runs; birth, life and movement wait for a later
  // frame.
  if (m_nLogicFrame <= 1) return 0;
  // Not clamped: a dying bullet's life runs on below 0.
  --m_frameLife.m_iRemaining;

  if (m_frameBorn.running()) {
    m_frameBorn.tick();
    on_born_logic();
    if (m_frameBorn.finished()) on_born_end();
  }
  // The bullet may be gone after this.
  if (StepDeath(this)) return 0;

  // These are merely counted down; unlike birth and death, their end calls no hook here.
  for (vq::DFrame* countdown : {&m_frameMove, &m_frameAttack, &m_frameHurt}) countdown->tick();
  // Starts the dying but does not leave: the shot still moves in this frame, and the fade begins
  // with the next one.
  if (m_frameLife.m_iRemaining < 1) on_die();
  if (m_pModel) m_pModel->updateZOrderInTileMap(0.0f, true);
  on_ai_move_b2world();
  return 1;
}

int CBulletSprite::on_born_logic() {
  if (m_pModel) m_pModel->setColor(1.0f, 1.0f, 1.0f, 1.0f - m_frameBorn.fraction());
  return 1;
}

void CBulletSprite::on_ai_move_b2world() {
  if (!m_pBody) return;
  // Kept before set_coord() overwrites it, because the direction of travel is the difference
  // between the two positions.
  const vq::Vector3 old = m_vPos;
  const vq::Vector3 now = b2dGetPosition();
  set_coord(now.x, now.y);
  m_vPos.z = 0.0f;
  const float dx = now.x - old.x;
  const float dy = now.y - old.y;
  const float d = std::sqrt(dx * dx + dy * dy + old.z * old.z);

  CTemplateOgre* tpl = OgreTemplate(this);
  // A shot that has not moved keeps its rotation, and the divisions below never see a zero.
  if (!tpl || !m_pModel || d == 0.0f) return;
  // Here the angle is measured from the positive x axis, so a shot flying that way is not turned.
  // For dx 3 and dy 4 the cosine is 0.6 and the rotation about -53 degrees.
  if (tpl->mModelDirLeft == 1) {
    const float degrees = std::acos(Clamped(dx / d)) * kRadiansToDegrees;
    m_pModel->setRot(dy > 0.0f ? -degrees : degrees);
  } else if (tpl->mModelDirLeft == -1) {
    // The mirror case, measured from the negative x axis: the same dx 3 and dy 4 give a cosine of
    // -0.6 and a rotation of about 127 degrees. With a value other than 1 or -1 the picture is not
    // turned at all.
    const float degrees = std::acos(Clamped(-dx / d)) * kRadiansToDegrees;
    m_pModel->setRot(dy <= 0.0f ? -degrees : degrees);
  }
}

int CBulletSprite::on_b2begincontact(Contact contact) {
  // The shot may be on either side of the contact, so the other sprite is picked by comparison.
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  if (!other || other->m_nType != TYPE_OGRE || other->m_nCamp == m_nCamp) return 0;
  // Marks the shot as dying and no more; sprite and body go later, from logic_frame(), and not
  // while the contact is being handled.
  on_die();
  return 1;
}

int CBulletSprite::on_b2endcontact(Contact) {
  return 0;
}

int CBulletSprite::on_die() {
  return BeginDeath(this);
}

int CBulletSprite::on_die_logic() {
  if (m_pModel) m_pModel->setColor(1.0f, 1.0f, 1.0f, m_frameDie.fraction());
  return 1;
}

int CBulletSprite::on_die_end() {
  // Taken off the list first, since the deletion below would leave a dead pointer in it.
  CSpriteEngineCenter::attack.removeElement(this);
  TSingleton<CFactory>::Instance()->del(this);
  return 1;
}

int CBulletSprite::BeginDeath(CSprite* sprite) {
  // Contact and end of life can both ask for the death; the second request is refused, so the fade
  // does not start over.
  if (sprite->m_nStatus == STATUS_DIE) return 0;
  sprite->set_status(STATUS_DIE);
  sprite->m_frameDie.start();
  if (sprite->m_pHurtList) sprite->m_pHurtList->destroy();
  if (CBloodBar* bar = sprite->m_pBloodBar) {
    // Hidden and not destroyed, because the sprite and its bar live on through the fade.
    if (bar->m_pFirstBar) bar->m_pFirstBar->setVisible(false);
    if (bar->m_pSecondBar) bar->m_pSecondBar->setVisible(false);
  }
  return 1;
}

bool CBulletSprite::StepDeath(CSprite* sprite) {
  if (!sprite->m_frameDie.running()) return false;
  sprite->m_frameDie.tick();
  sprite->on_die_logic();
  // on_die_end() may delete the sprite, so this is its last use, and the true below tells the
  // caller to stop as well.
  if (sprite->m_frameDie.finished()) sprite->on_die_end();
  return true;
}

bool CBulletSprite::HitFirstSpriteInReach(CSprite* shot) {
  int targetKind;
  if (shot->m_nCamp == SIDE_ENEMY) {
    targetKind = TYPE_SPC;
  } else if (shot->m_nCamp == SIDE_HERO) {
    targetKind = TYPE_OGRE;
  } else {
    return false;
  }
  for (CSprite* sprite : CFactory::ms_localSpriteGather.ofType(targetKind)) {
    if (sprite == shot || sprite->m_nType != targetKind || !sprite->m_bVisible) continue;
    // Sprites already dying are passed over, so they do not use up the shot.
    if (sprite->m_nStatus == STATUS_DIE || sprite->isDieFraming()) continue;
    const float dy = sprite->m_vPos.y - shot->m_vPos.y;
    // The reach is one full box width to either side: with a width of 20 a sprite 19 pixels away
    // is hit and one at 20 is not. The lower height limit is included, the upper one is not.
    if (std::fabs(sprite->m_vPos.x - shot->m_vPos.x) < shot->m_fBoxWidth && dy >= kReachBelow &&
        dy < shot->m_fBoxHeight) {
      sprite->on_hurt(shot);
      // Leaves after the first hit, so a shot hurts at most one sprite per call.
      return true;
    }
  }
  return false;
}

int CBulletSprite::on_ai() {
  if (HitFirstSpriteInReach(this)) {
    on_die();
  } else if (m_pProperty && m_pProperty->m_nCurHP < 1) {
    on_die();
  }
  return 1;
}
