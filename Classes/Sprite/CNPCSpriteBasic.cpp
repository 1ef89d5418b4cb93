/*
 * Steps the stage objects that take hits without dying of them, and offers the same life rules to
 * other sprites through static helpers that take a CSprite. StepLife counts down birth, death and
 * the timed states and reports how far the sprite got; _logicStep goes on to the hurt numbers and
 * on_ai only when that is LIFE_ON. Hooks such as on_move and on_die delegate to the Start helpers,
 * which set a status together with its countdown. Activation and movement both measure from
 * CFactory::spc, and without that hero an object is inactive and MoveBy adds no step.
 */
#include "Classes/Sprite/CNPCSpriteBasic.h"

#include <box2d/box2d.h>

#include <climits>
#include <cmath>

#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "core/gmAudio.h"
#include "core/gmGameWorld.h"
#include "core/gmSetting.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

// MoveBy: vertical steps count three times, and nothing moves within this distance.
const float kMoveByVerticalFactor = 3.0f;
const float kMoveByDeadZone = 50.0f;

void PlayLooping(vq::CCModel2d* model, const char* action) {
  model->play_action(action, 1.0f, nullptr, nullptr, 1, true);
}

// One frame off a running countdown; true in the frame it reaches 0.
bool TickEnds(vq::DFrame& frame) {
  if (!frame.running()) return false;
  frame.tick();
  return frame.finished();
}

}  // namespace

CNPCSpriteBasic::CNPCSpriteBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  if (CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate())) {
    engine::Node* map = TSingleton<CMapEngine>::Instance()->m_pTiledMap;
    setModelNameResource(map, tpl->mModelName);
  }
  m_fActiveRadius = kActiveRadius;
  m_fBoxWidth = kWidth;
  m_fBoxHeight = kHeight;
  // Whatever the template says: stage objects belong to nobody.
  m_nCamp = SIDE_OTHER;
}

CNPCSpriteBasic::~CNPCSpriteBasic() {}

// --- the step ---

int CNPCSpriteBasic::logic_frame() {
  return _logicStep(nullptr);
}

CNPCSpriteBasic::LifeStep CNPCSpriteBasic::StepLife(CSprite& sprite) {
  // Qualified so that the base step runs; for an object of this class a virtual call would come
  // back through _logicStep into StepLife.
  sprite.CSprite::logic_frame();
  // The first frame ends before any countdown is ticked, so a birth started earlier loses nothing
  // to it.
  if (sprite.m_nLogicFrame <= 1) return LIFE_FIRST_FRAME;
  if (sprite.m_frameBorn.running()) {
    sprite.m_frameBorn.tick();
    sprite.on_born_logic();
    if (sprite.m_frameBorn.finished()) sprite.on_born_end();
  }
  // Death returns before the other countdowns, so an unfinished move, attack or hurt cannot put
  // STATUS_STAND over STATUS_DIE.
  if (sprite.m_frameDie.running()) {
    sprite.m_frameDie.tick();
    sprite.on_die_logic();
    if (!sprite.m_frameDie.finished()) return LIFE_DYING;
    sprite.on_die_end();
    return LIFE_ENDED;
  }
  if (TickEnds(sprite.m_frameMove)) sprite.on_move_end();
  if (TickEnds(sprite.m_frameAttack)) sprite.on_attack_end();
  if (TickEnds(sprite.m_frameHurt)) sprite.on_hurt_end();
  return LIFE_ON;
}

int CNPCSpriteBasic::_logicStep(bool* ended) {
  const LifeStep life = StepLife(*this);
  // The method returns 0 for several reasons, so ended singles out the one case in which the
  // object no longer exists. It may be null, as logic_frame passes it.
  if (ended) *ended = life == LIFE_ENDED;
  // Once ended, the object is deleted: from here on nothing of it may be read.
  if (life != LIFE_ON) return 0;
  m_frameCoolDown.tick();

  // A line naming no template ("#" or unknown) gives an object that never reaches on_ai here.
  if (!m_pProperty) return 0;
  if (m_pModel) m_pModel->updateZOrderInTileMap(0.0f, true);
  _updateHurtNumbers();
  if (m_nStatus == STATUS_HURT) return 0;
  on_ai();
  return 1;
}

void CNPCSpriteBasic::_updateHurtNumbers() {
  if (!m_pHurtList) return;
  m_pHurtList->update();
  for (CFlyInfo* info : *m_pHurtList) {
    info->setPosion(this);
    // Age 1 makes a number count once. Neither its camp nor its display kind is tested, so unlike
    // in CMonsterSpriteBasic every number in the list is subtracted.
    if (info->m_nAge != 1) continue;
    // Hit points never end a stage object.
    m_pProperty->m_nCurHP -= info->m_nNumber;
    if (m_pProperty->m_nCurHP < 0) m_pProperty->m_nCurHP = 0;
  }
}

int CNPCSpriteBasic::on_ai() {
  return 1;
}

int CNPCSpriteBasic::on_b2begincontact(Contact) {
  return 1;
}

int CNPCSpriteBasic::on_b2endcontact(Contact) {
  return 1;
}

// --- birth and death ---

int CNPCSpriteBasic::on_born(int a, int b, float x, float y) {
  CSprite::on_born(a, b, x, y);
  if (m_pModel) {
    PlayLooping(m_pModel, "stand");
    m_pModel->change_looks("looks");
  }
  setScale(1.0f, 1.0f);
  setFaceDirection(1.0f);
  set_status(STATUS_BORN);
  m_frameBorn.start();
  return 1;
}

// Unlike on_born, this sets no status and starts no countdown, so it brings no fade-in, and the
// base on_born is not called either.
void CNPCSpriteBasic::_bornAs(const char* looks) {
  if (m_pModel) {
    PlayLooping(m_pModel, "action");
    m_pModel->change_looks(looks);
  }
  setScale(1.0f, 1.0f);
  setFaceDirection(1.0f);
}

void CNPCSpriteBasic::_changeLooks(const char* looks) {
  if (m_pModel) m_pModel->change_looks(looks);
}

int CNPCSpriteBasic::on_born_logic() {
  // Mirror of on_die_logic: at a fraction of 0.25, birth shows alpha 0.75 and death 0.25.
  SetAlpha(*this, 1.0f - m_frameBorn.fraction());
  return 1;
}

int CNPCSpriteBasic::on_born_end() {
  return 1;
}

int CNPCSpriteBasic::on_die() {
  return StartDying(*this);
}

int CNPCSpriteBasic::on_die_logic() {
  SetAlpha(*this, m_frameDie.fraction());
  return 1;
}

int CNPCSpriteBasic::on_die_end() {
  // The running pass has already taken its next node, so leaving the list here is safe.
  CSpriteEngineCenter::npc.removeElement(this);
  // Both lists must drop the pointer before the factory deletes the object, and nothing may touch
  // it after del.
  CSpriteEngineCenter::transmit.removeElement(this);
  TSingleton<CFactory>::Instance()->del(this);
  return 1;
}

// --- status hooks ---

int CNPCSpriteBasic::on_move() {
  return StartTimedStatus(*this, m_frameMove, STATUS_MOVE);
}

int CNPCSpriteBasic::on_move_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CNPCSpriteBasic::on_attack() {
  return StartTimedStatus(*this, m_frameAttack, STATUS_ATTACK);
}

int CNPCSpriteBasic::on_attack_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CNPCSpriteBasic::on_hurt() {
  return StartHurt(*this);
}

int CNPCSpriteBasic::on_hurt_end() {
  set_status(STATUS_STAND);
  return 1;
}

// --- the shared status changes ---

int CNPCSpriteBasic::StartTimedStatus(CSprite& sprite, vq::DFrame& countdown, int status) {
  // A running countdown refuses, so calling on_move or on_attack every frame does not restart it.
  // STATUS_HURT is not refused here.
  if (sprite.m_nStatus == STATUS_DIE || sprite.isDieFraming() || countdown.running()) return 0;
  sprite.set_status(status);
  countdown.start();
  return 1;
}

int CNPCSpriteBasic::StartHurt(CSprite& sprite) {
  if (sprite.m_nStatus == STATUS_DIE || sprite.m_nStatus == STATUS_HURT || sprite.isDieFraming()) return 0;
  sprite.set_status(STATUS_HURT);
  sprite.m_frameHurt.start();
  return 1;
}

int CNPCSpriteBasic::StartDying(CSprite& sprite) {
  if (sprite.m_nStatus == STATUS_DIE || sprite.isDieFraming()) return 0;
  sprite.set_status(STATUS_DIE);
  sprite.m_frameDie.start();
  // The bars are hidden at once, while the model itself fades over the countdown.
  if (CBloodBar* bar = sprite.m_pBloodBar) {
    if (bar->m_pFirstBar) bar->m_pFirstBar->setVisible(false);
    if (bar->m_pSecondBar) bar->m_pSecondBar->setVisible(false);
  }
  return 1;
}

void CNPCSpriteBasic::SetAlpha(CSprite& sprite, float alpha) {
  if (sprite.m_pModel) sprite.m_pModel->setColor(1.0f, 1.0f, 1.0f, alpha);
}

void CNPCSpriteBasic::MakeBoxBody(CSprite& sprite, const b2BodyDef& def, const BoxFixture& box) {
  CFactory::CreateSpriteBody(&sprite, def, [box](b2Body* body) {
    b2PolygonShape shape;
    shape.SetAsBox(box.halfWidth, box.halfHeight);
    // Replaces the polygon skin Box2D gives by default. CreateFixture clones the shape, so the
    // local one may go out of scope.
    shape.m_radius = box.radius;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = box.density;
    fixture.friction = box.friction;
    fixture.restitution = 0.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = box.category;
    fixture.filter.maskBits = box.mask;
    fixture.filter.groupIndex = box.group;
    body->CreateFixture(&fixture);
  });
}

// --- activation ---

bool CNPCSpriteBasic::isActive() {
  return _isHeroWithin(m_vPos, m_fActiveRadius);
}

CSprite* CNPCSpriteBasic::_spc() {
  return CFactory::spc;
}

CSprite* CNPCSpriteBasic::_engineHero() {
  // Reads the engine's own pointer, while the distance tests and MoveByStep use CFactory::spc
  // through _spc.
  return TSingleton<CSPCEngine>::Instance()->m_pSpc;
}

CCharacterSprite* CNPCSpriteBasic::_heroOfEngine() {
  return dynamic_cast<CCharacterSprite*>(_engineHero());
}

float CNPCSpriteBasic::_distance(const vq::Vector3& a, const vq::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool CNPCSpriteBasic::_isHeroWithin(const vq::Vector3& point, float radius) {
  CSprite* hero = _spc();
  // A hero at exactly the radius counts as inside; no hero counts as outside.
  return hero && _distance(hero->m_vPos, point) <= radius;
}

void CNPCSpriteBasic::_playSound(const char* path) {
  gm::Audio::Instance()->PlayAudioSound(path, false);
}

void CNPCSpriteBasic::_addToStageCounter(const char* key, int amount) {
  gm::GameWorld* world = gm::GameWorld::Instance();
  if (!world) return;
  gm::Setting& setting = world->GetSetting();
  // Summed in 64 bits so the clamp sees the true value: 2147483647 plus 1 is stored as 2147483647
  // instead of overflowing. A missing key counts from 0.
  const long long sum = static_cast<long long>(setting.GetValueInt(key, 0)) + amount;
  setting.SetValueInt(key, sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum)));
}

// --- MoveBy ---

vq::Vector3 CNPCSpriteBasic::MoveByStep(const CSprite& sprite, vq::Vector3 direction, bool alongDirection,
                                        bool towardHero) {
  CSprite* hero = _spc();
  if ((!alongDirection && !towardHero) || !hero) return vq::Vector3();
  const float speed = sprite.m_fRunSpeed;
  vq::Vector3 toHero;
  if (towardHero) {
    const float d = _distance(hero->m_vPos, sprite.m_vPos);
    if (d > kMoveByDeadZone) {
      toHero.x = (hero->m_vPos.x - sprite.m_vPos.x) * speed / d;
      // At speed 2 with the hero 60 away in x and 80 in y, d is 100 and the step is (1.2, 4.8):
      // the tripled y makes it longer than the run speed.
      toHero.y = kMoveByVerticalFactor * (hero->m_vPos.y - sprite.m_vPos.y) * speed / d;
    }
  }
  vq::Vector3 along;
  if (alongDirection) {
    const float length = _distance(direction, vq::Vector3());
    // The dead zone applies to the direction's length too, so a unit vector gives no step; pass a
    // vector longer than 50.
    if (length > kMoveByDeadZone) {
      along.x = direction.x * speed / length;
      along.y = kMoveByVerticalFactor * direction.y * speed / length;
    }
  }
  // The mean is taken even when one part fell in the dead zone, which halves the other.
  if (alongDirection && towardHero)
    return vq::Vector3((toHero.x + along.x) / 2, (toHero.y + along.y) / 2, 0.0f);
  return towardHero ? toHero : along;
}

void CNPCSpriteBasic::MoveBy(vq::Vector3 direction, bool alongDirection, bool towardHero) {
  set_coord_plus(MoveByStep(*this, direction, alongDirection, towardHero));
}
