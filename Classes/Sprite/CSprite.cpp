/*
 * Implements the shared behaviour of map actors: a sprite's identity, position, status, model,
 * physics body, skill effects and floating damage numbers. A sprite gets its camp and speed from
 * its property's template, takes route and mask from its spawn line, and enters play through
 * on_born. Each logic frame then refreshes the skill effects, while hits queue a number and switch
 * to the hurt status. Position and status live in the sprite and are pushed to the model when
 * there is one, so the sprite also works without a model. Teardown may come through destroy(), the
 * destructor or both; flags and nulled pointers keep the work from being done twice.
 */
#include "Classes/Sprite/CSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/TemplateSkill.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Classes/World/CSpriteMask.h"
#include "Classes/World/CSpriteRoute.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "core/gmGameWorld.h"
#include "engine/base/Geometry.h"
#include "engine/log/Log.h"

namespace {

const char* const kModelFolder = "data/res/world2d/2dmodel/";
const char* const kSourcePath = "Classes/Sprite/CSprite";

vq::CCModel2dMgr& Models() {
  return TSingleton<vq::COmbrix>::Instance()->m_modelMgr;
}

// Models, routes and masks all use this test, so an empty name and "#" both mean that the request
// is ignored and whatever the sprite already holds stays.
bool IsNoName(const gm::TStringBase<char>& name) {
  return name.empty() || name == "#";
}

// Camps as the data files number them -> as sprites hold them.
int SideOfCamp(int camp) {
  if (camp == CAMP_FRIEND) return SIDE_HERO;
  if (camp == CAMP_ENEMY) return SIDE_ENEMY;
  return SIDE_OTHER;
}

// x strictly between x0 and x0 + w, y strictly between y0 and y0 + h.
bool StrictlyInside(const vq::Rectangle& r, float x, float y) {
  return r.x < x && x < r.x + r.width && r.y < y && y < r.y + r.height;
}

}  // namespace

CSpriteGoneListener::~CSpriteGoneListener() {
  // Takes the listener off the list even if it was never added, so no pointer to a dead listener
  // stays behind to be called.
  CSprite::RemoveGoneListener(this);
}

std::vector<CSpriteGoneListener*>& CSprite::_goneListeners() {
  static std::vector<CSpriteGoneListener*>* listeners = new std::vector<CSpriteGoneListener*>();
  return *listeners;
}

CSprite::CSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property)
    : m_llId(id),
      m_nType(kind),
      m_nJob(subkind),
      m_nExtra(extra),
      m_nExtraCopy(extra),
      m_pProperty(property) {
  // These only set the lengths of the countdowns; none of them is started here.
  m_frameBorn.m_iPeriod = 5;
  m_frameDie.m_iPeriod = 30;
  m_frameMove.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 30;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameHurt.m_iPeriod = 30;
  m_frameExtra.m_iPeriod = 30;
  m_strAction = "stand";
  // getTemplate is not virtual and reads only m_pProperty, which the initialiser list has already
  // set, so it can be called this early. A sprite without a property gets null and keeps the
  // default camp and run speed.
  CTemplate* tpl = getTemplate();
  if (tpl) m_nCamp = SideOfCamp(tpl->Camp);
  if (kind == TYPE_OGRE) {
    if (CTemplateOgre* ogre = dynamic_cast<CTemplateOgre*>(tpl))
      m_fRunSpeed = static_cast<float>(ogre->mRunSpeed);
  }
}

// Covers a sprite deleted without destroy(). After a destroy() both calls find nothing left to do.
// The stage manager is not told on this path, and the subclass part of the object is already gone
// when the listeners hear of it.
CSprite::~CSprite() {
  _notifyGone();
  _releaseOwned();
}

void CSprite::destroy() {
  if (m_bDestroyed) return;
  // Set before any outside call, so a destroy() reached again from the stage manager or a listener
  // returns at once.
  m_bDestroyed = true;
  // The stage manager and then the listeners are told while the effects, bars and body still
  // exist; the release has to stay last.
  TSingleton<GStageMgr>::Instance()->OnSpriteDestroy(this);
  _notifyGone();
  _releaseOwned();
}

// Each pointer is nulled after its release, which is what lets both destroy() and the destructor
// call this. The model is not touched here, because it belongs to the model registry.
void CSprite::_releaseOwned() {
  _clearSpriteBufferList();
  if (m_pHurtList) {
    m_pHurtList->destroy();
    delete m_pHurtList;
    m_pHurtList = nullptr;
  }
  if (m_pBloodBar) {
    m_pBloodBar->destroy();
    delete m_pBloodBar;
    m_pBloodBar = nullptr;
  }
  if (m_pBody) {
    // A world already gone took its bodies with it.
    if (CFactory::b2world) CFactory::DestroyBody(m_pBody);
    m_pBody = nullptr;
  }
  delete m_pRoute;
  m_pRoute = nullptr;
  delete m_pMask;
  m_pMask = nullptr;
}

// --- gone-listeners ---

void CSprite::AddGoneListener(CSpriteGoneListener* listener) {
  std::vector<CSpriteGoneListener*>& listeners = _goneListeners();
  // The search keeps each listener in the list once, so a single removal is enough to silence it.
  if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void CSprite::RemoveGoneListener(CSpriteGoneListener* listener) {
  std::vector<CSpriteGoneListener*>& listeners = _goneListeners();
  auto found = std::find(listeners.begin(), listeners.end(), listener);
  if (found != listeners.end()) listeners.erase(found);
}

void CSprite::_notifyGone() {
  if (m_bGoneTold) return;
  // Set before the walk, so a listener that destroys this sprite again does not start a second
  // round.
  m_bGoneTold = true;
  // A listener may add or remove listeners (itself included) while it is told, so walk a copy and
  // skip whoever left in the meantime.
  const std::vector<CSpriteGoneListener*>& live = _goneListeners();
  std::vector<CSpriteGoneListener*> told = live;
  for (CSpriteGoneListener* listener : told) {
    // Only the pointer is compared before the call, so a listener deleted during the walk is never
    // dereferenced. One added during the walk is not in the copy and does not hear of this sprite.
    if (std::find(live.begin(), live.end(), listener) != live.end()) listener->OnSpriteGone(this);
  }
}

// --- virtual operations ---

int CSprite::logic_frame() {
  ++m_nLogicFrame;
  _updateSpriteBufferList(0.0f);
  return 1;
}

void CSprite::setLineData(CLineData* line) {
  // The line is only pointed to, never freed here. Passing null clears the pointer but leaves the
  // route and mask already loaded.
  m_pLineData = line;
  if (!line) return;
  setRoute(line->Route);
  setMask(line->Mask);
}

void CSprite::hide() {
  // The flag changes before the model test, so draw() answers 0 for a hidden sprite even when it
  // has no model.
  m_bVisible = false;
  if (!m_pModel) return;
  m_pModel->setVisible(false);
  if (m_pHurtList) m_pHurtList->destroy();
  if (m_pBloodBar) {
    if (m_pBloodBar->m_pFirstBar) m_pBloodBar->m_pFirstBar->setVisible(false);
    if (m_pBloodBar->m_pSecondBar) m_pBloodBar->m_pSecondBar->setVisible(false);
  }
}

// Mirrors hide() for the flag, model and bars; the floating numbers dropped by hide() do not come
// back.
void CSprite::show() {
  m_bVisible = true;
  if (!m_pModel) return;
  m_pModel->setVisible(true);
  if (m_pBloodBar) {
    if (m_pBloodBar->m_pFirstBar) m_pBloodBar->m_pFirstBar->setVisible(true);
    if (m_pBloodBar->m_pSecondBar) m_pBloodBar->m_pSecondBar->setVisible(true);
  }
}

engine::Node* CSprite::getShowLayer() {
  if (!BattleLayer::sme) {
    engine::log::AssertFailed("CSprite#this->pShowLayer == NULL it will run error so return", kSourcePath,
                              "getShowLayer", 449);
    return nullptr;
  }
  return BattleLayer::sme;
}

// Effects are made on first use and then kept in the map, hidden or shown as needed. Answers 0
// when there is no template of that type or when the new effect has no skill; in both cases
// neither the map nor the bit mask has changed.
int CSprite::addSpriteBuffer(EmSpriteBufferType type) {
  auto found = m_mapBuffer.find(type);
  CSpriteBuffer* buffer = found == m_mapBuffer.end() ? nullptr : found->second;
  if (!buffer) {
    CTemplateSpriteBuffer* tpl = CDataStatic::sSkillGather.findFirst(
        [type](const CTemplateSpriteBuffer& r) { return r.Type == type; });
    if (!tpl) return 0;
    // Persistent, so the skill manager never ends the skill while the sprite still holds it.
    buffer = new CSpriteBuffer(getShowLayer(), this, tpl, true);
    if (!buffer->getSkill()) {
      buffer->destroy();
      delete buffer;
      return 0;
    }
    buffer->setVisiable(false);
    m_mapBuffer[type] = buffer;
  }
  // Each type is one bit. With types 1 and 4 switched on the mask is 5, and switching 4 off leaves
  // 1.
  m_nBufferMask |= type;
  // A reused effect still carries the state of its last run, so it is reset before it is shown
  // again.
  buffer->ResetData();
  buffer->setSpriteMaster(this);
  buffer->setVisiable(true);
  return 1;
}

int CSprite::delSpriteBuffer(EmSpriteBufferType type) {
  // The effect itself stays in the map, reset and hidden, so that addSpriteBuffer can reuse it.
  // Clearing a bit that is not set changes nothing.
  m_nBufferMask &= ~static_cast<int>(type);
  auto found = m_mapBuffer.find(type);
  if (found != m_mapBuffer.end() && found->second) {
    found->second->ResetData();
    found->second->setVisiable(false);
  }
  return 1;
}

bool CSprite::hasSpriteBuffer(EmSpriteBufferType type) {
  return (m_nBufferMask & type) != 0;
}

int CSprite::isSpriteInMask(vq::Vector3) {
  return 0;
}

int CSprite::on_singleclick(GTouchStack::GTouchData) {
  return 0;
}

int CSprite::on_doubleclick(GTouchStack::GTouchData) {
  return 0;
}

int CSprite::on_longtouchclick(GTouchStack::GTouchData) {
  return 0;
}

int CSprite::on_born(int, int, float x, float y) {
  // The position is set first, so the stage manager already finds the sprite in its place.
  set_coord(x, y);
  TSingleton<GStageMgr>::Instance()->OnSpriteBorn(this);
  return 1;
}

// Answers 0 when the hit is ignored: the sprite is dead or dying, or has no property block.
// Otherwise it enters the hurt status, even with no attacker or an unknown attacker type; those
// only go without a number. No health is subtracted here.
int CSprite::on_hurt(CSprite* attacker) {
  if (m_nStatus == STATUS_DIE || isDieFraming() || !m_pProperty) return 0;
  if (attacker && m_pHurtList) {
    bool known = true;
    int attack = 0;
    switch (attacker->m_nType) {
      case TYPE_OGRE:
        // A monster or hazard made without a template has no attack to show.
        known = attacker->m_pProperty != nullptr;
        if (known) attack = attacker->m_pProperty->m_PAttackUpper.getValue();
        break;
      case TYPE_ATTACK:
        // The cast is unchecked, so every sprite of TYPE_ATTACK must really be a CBulletSprite.
        // Its attack comes from the bullet's own field, not from a property block.
        attack = static_cast<CBulletSprite*>(attacker)->m_nAttack;
        break;
      case TYPE_SPC:
        // For this type the attack is read from the shared property module, not from the
        // attacker's own block.
        attack = TSingleton<CProModule>::Instance()->m_Property.m_PAttackUpper.getValue();
        break;
      default:
        known = false;
        break;
    }
    if (known)
      _queueHurtNumber(attacker, CFlyInfo::DISPLAY_DAMAGE, attack - m_pProperty->m_PDefence.getValue());
  }
  _enterHurt();
  return 1;
}

// --- plain operations ---

void CSprite::_queueHurtNumber(CSprite* attacker, int displayKind, int number) {
  // There is no null test here, so callers must check m_pHurtList and the attacker first.
  m_pHurtList->addElement(
      new CFlyInfo(getShowLayer(), attacker->m_nCamp, attacker->m_nType, displayKind, number, m_vPos));
}

void CSprite::_enterHurt() {
  // Both hit paths queue their number before coming here, so a hit during the hurt status still
  // shows one while the status and its countdown stay as they are.
  if (m_nStatus == STATUS_HURT) return;
  set_status(STATUS_HURT);
  m_frameHurt.start();
}

void CSprite::on_skill_hurt(CSprite* attacker, CTemplateSpriteBuffer* skill) {
  // Unlike on_hurt, a skill hit needs an attacker with a property block; without one it is ignored
  // altogether and the hurt status is not entered.
  if (m_nStatus == STATUS_DIE || isDieFraming() || !attacker || !skill) return;
  if (!m_pProperty || !attacker->m_pProperty) return;
  if (m_pHurtList) {
    int ma = attacker->m_pProperty->m_MAttackUpper.getValue();
    int md = m_pProperty->m_MDefence.getValue();
    int hit = static_cast<int>(static_cast<float>(ma) * skill->mAttackPer);
    // mBrokeDefendPer gives back a share of the defence: 0 subtracts all of it, 1 none. Magic
    // attack 100 with mAttackPer 1.5 gives a hit of 150; against defence 40 and a share of 0.25
    // the number is 110 + 10 = 120. Both casts drop the fraction, and the result is not clamped,
    // so a strong defence can make it negative.
    int number =
        static_cast<int>(static_cast<float>(hit - md) + static_cast<float>(md) * skill->mBrokeDefendPer);
    _queueHurtNumber(attacker, skill->mDamageType, number);
  }
  _enterHurt();
}

int CSprite::set_status(int status) {
  // Returning early keeps repeated calls with the same status from restarting the action each
  // time.
  if (status == m_nStatus) return 0;
  m_nStatus = status;
  // The status is already stored, so a sprite without a model still changes state and answers 1.
  if (!m_pModel) return 1;
  auto play = [this](const char* action) { m_pModel->play_action(action, 1.0f, nullptr, nullptr, 1, true); };
  switch (status) {
    case STATUS_STAND:
      m_pModel->change_looks("stand");
      play("stand");
      break;
    case STATUS_ATTACK:
      play("attack");
      m_pModel->change_looks("attack");
      break;
    case STATUS_MOVE:
      m_pModel->change_looks("move");
      play("move");
      break;
    case STATUS_DIE:
      play("die");
      break;
    case STATUS_HURT:
      m_pModel->change_looks("hurt");
      play("hurt");
      break;
    // Statuses without a case, such as STATUS_BORN and STATUS_SKILL, are stored but leave the
    // model as it is.
    default:
      break;
  }
  return 1;
}

void CSprite::set_coord(float x, float y) {
  m_vPos.x = x;
  m_vPos.y = y;
  if (m_pModel) m_pModel->setPosition(x, y);
}

void CSprite::set_coord(const vq::Vector3& p) {
  set_coord(p.x, p.y);
}

void CSprite::set_coord(const engine::Vec2& p) {
  set_coord(p.x, p.y);
}

void CSprite::set_coord_plus(const vq::Vector3& d) {
  set_coord(m_vPos.x + d.x, m_vPos.y + d.y);
}

void CSprite::setFaceDirection(float v) {
  if (v == 0.0f || !m_pModel) return;
  m_nFaceDirection = v < 0.0f ? -1 : 1;
  float mirror = 1.0f;
  if (CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate())) {
    bool artFacesLeft = tpl->mModelDirLeft == -1;
    // Mirrors when the art and the wanted direction differ. Art drawn facing left with v = 2 gives
    // direction 1, so the mirror is -1; the same art with v = -2 stays unmirrored. Without an ogre
    // template the model is never mirrored.
    if (artFacesLeft == (m_nFaceDirection == 1)) mirror = -1.0f;
  }
  const vq::Vector3& scale = m_pModel->getModelScale();
  // The absolute value drops the sign of an earlier mirroring, so calling this again with the same
  // direction does not flip the model back.
  m_pModel->setModelScale(mirror * std::fabs(scale.x), scale.y);
}

void CSprite::setScale(float sx, float sy) {
  if (!m_pModel) return;
  m_pModel->setModelScale(sx, sy);
  m_fScaleX = sx;
}

// Multiplies the current scale, unlike the two-argument form, which replaces it: calling this
// twice with 2 makes the model four times as large. A negative x scale left by mirroring stays
// negative.
void CSprite::setScale(float s) {
  if (!m_pModel) return;
  const vq::Vector3& scale = m_pModel->getModelScale();
  float sx = scale.x * s;
  m_pModel->setModelScale(sx, scale.y * s);
  m_fScaleX = sx;
}

void CSprite::_checkSpritePositionToGridCenter() {
  // The fraction is dropped first, then the cell start is found: 130 becomes 130 / 64 * 64 + 32 =
  // 160. Since division goes toward zero, whole values from -63 to 63 all land on 32.
  int x = static_cast<int>(m_vPos.x) / kCellSize * kCellSize + kCellSize / 2;
  int y = static_cast<int>(m_vPos.y) / kCellSize * kCellSize + kCellSize / 2;
  set_coord(static_cast<float>(x), static_cast<float>(y));
}

void CSprite::fly_to_coord(float x, float y) {
  set_coord(x, y);
  // Stopped so that a move step in progress does not go on running its countdown after the jump.
  m_frameMove.stop();
  _checkSpritePositionToGridCenter();
}

vq::Vector3 CSprite::getObstructCheckPosition() const {
  return vq::Vector3(m_vPos.x + m_vObstructOffset.x, m_vPos.y + m_vObstructOffset.y,
                     m_vPos.z + m_vObstructOffset.z);
}

CTemplate* CSprite::getTemplate() const {
  return m_pProperty ? m_pProperty->GetTemplate() : nullptr;
}

bool CSprite::isDieFraming() const {
  return m_frameDie.running();
}

int CSprite::draw() const {
  // Either the status or a running die countdown is enough to stop drawing, whatever the visible
  // flag says.
  if (m_nStatus == STATUS_DIE || isDieFraming()) return 0;
  return m_bVisible ? 1 : 0;
}

bool CSprite::isPointInMyBox(vq::Vector3 p, float halfWidth, float halfHeight) const {
  // The edges count as inside here, unlike in the spawn line rectangle tests.
  return std::fabs(p.x - m_vPos.x) <= halfWidth && std::fabs(p.y - m_vPos.y) <= halfHeight;
}

bool CSprite::isSpriteInMyLineDataRect(CSprite* other, bool fromMe) const {
  // With radius 0 the five tested points fall together on the centre.
  return isSpriteCircleCoverMyLineDataRect(other, 0.0f, fromMe);
}

bool CSprite::isSpriteCircleCoverMyLineDataRect(CSprite* other, float r, bool fromMe) const {
  if (!m_pLineData || !other) return false;
  // A copy, so moving its corner for fromMe leaves the spawn line's own rectangle unchanged. Width
  // and height stay those of the line.
  vq::Rectangle rect = m_pLineData->rect;
  if (fromMe) {
    rect.x = m_vPos.x;
    rect.y = m_vPos.y;
  }
  float cx = other->m_vPos.x;
  float cy = other->m_vPos.y;
  // Tests five points rather than a true circle. For a rectangle from 0 to 100 and a centre at x =
  // 105 with r = 10, the left point at 95 is inside as long as y is too.
  return StrictlyInside(rect, cx, cy) || StrictlyInside(rect, cx - r, cy) ||
         StrictlyInside(rect, cx + r, cy) || StrictlyInside(rect, cx, cy - r) ||
         StrictlyInside(rect, cx, cy + r);
}

void CSprite::b2dApplyForce(float fx, float fy) {
  // The last argument wakes a sleeping body; Box2D would otherwise ignore the force.
  if (m_pBody && m_pBody->GetType() == b2_dynamicBody) m_pBody->ApplyForceToCenter(b2Vec2(fx, fy), true);
}

void CSprite::b2dApplyForce(const vq::Vector3& f) {
  b2dApplyForce(f.x, f.y);
}

void CSprite::b2dApplyLinearImpulse(float ix, float iy) {
  if (m_pBody && m_pBody->GetType() == b2_dynamicBody)
    m_pBody->ApplyLinearImpulseToCenter(b2Vec2(ix, iy), true);
}

void CSprite::b2dSetLinearVelocity(float vx, float vy) {
  // Box2D wakes the body itself when the new speed is not 0.
  if (m_pBody && m_pBody->GetType() != b2_staticBody) m_pBody->SetLinearVelocity(b2Vec2(vx, vy));
}

void CSprite::b2dSetTransform(const vq::Vector3& p) {
  if (!m_pBody) return;
  // Positions are kept in map pixels while Box2D works in metres, so this divides and
  // b2dGetPosition multiplies by the same factor.
  CFactory::SetTransform(m_pBody, b2Vec2(p.x / CFactory::kPixelsPerMetre, p.y / CFactory::kPixelsPerMetre),
                         0.0f);
}

vq::Vector3 CSprite::b2dGetPosition() const {
  if (!m_pBody) return vq::Vector3();
  const b2Vec2& p = m_pBody->GetPosition();
  return vq::Vector3(p.x * CFactory::kPixelsPerMetre, p.y * CFactory::kPixelsPerMetre, 0.0f);
}

void CSprite::setModelNameResource(engine::Node* node, const String& name) {
  if (!node || IsNoName(name)) return;
  m_strModelName = name;
  if (m_pModel) {
    // The old model has to leave the registry before the pointer is dropped, because the registry
    // finds it by its parent and id. It is gone even if the new one then fails to load.
    Models().del(m_pModel->getParent(), m_pModel->getId());
    m_pModel = nullptr;
  }
  String path = String(kModelFolder) + name;
  vq::CCModel2d* model = Models().add(node, path);
  if (!model) return;
  if (!model->getModel().isValid()) {
    // A file that did not load leaves the sprite without a model.
    LOGI("CSprite model %s not loaded", path.c_str());
    Models().del(node, model->getId());
    return;
  }
  m_pModel = model;
  m_pModel->change_looks(m_strAction);
}

void CSprite::_load_bloodbar(bool first, bool second) {
  // The two flags count only when the bar is first made; later calls keep the existing bar and
  // just restyle it and refresh its title.
  if (!m_pBloodBar) m_pBloodBar = new CBloodBar(getShowLayer(), first, second);
  m_pBloodBar->setWidth(25.0f);
  m_pBloodBar->setHeight(3.0f);
  m_pBloodBar->setTitleOpacity(180);
  m_pBloodBar->setProcessBarOpacity(180);
  CTemplate* tpl = getTemplate();
  if (!tpl) return;
  gm::GameWorld* world = gm::GameWorld::Instance();
  // Without a world the setting's default, English, holds.
  bool english = !world || world->IsLanguageEnglish();
  m_pBloodBar->m_strTitle = english ? tpl->mName_En : tpl->mName;
  if (m_pBloodBar->m_pFirstBar) m_pBloodBar->m_pFirstBar->setTitle(m_pBloodBar->m_strTitle);
}

void CSprite::setRoute(const String& name) {
  if (IsNoName(name)) return;
  delete m_pRoute;
  m_pRoute = new CSpriteRoute(name);
  // An invalid route is dropped at once, so a non-null m_pRoute set here is one that reported
  // itself valid.
  if (!m_pRoute->isValid()) {
    delete m_pRoute;
    m_pRoute = nullptr;
  }
}

void CSprite::setMask(const String& name) {
  if (IsNoName(name)) return;
  delete m_pMask;
  m_pMask = new CSpriteMask(name);
}

void CSprite::_updateSpriteBufferList(float dt) {
  if (m_nBufferMask == 0) return;
  // delSpriteBuffer is a slot an actor may override, so the walk does not rely on the map staying put.
  std::vector<int> types;
  for (const auto& entry : m_mapBuffer) types.push_back(entry.first);
  for (int type : types) {
    if (!(m_nBufferMask & type)) continue;
    auto found = m_mapBuffer.find(type);
    if (found == m_mapBuffer.end() || !found->second) continue;
    CSpriteBuffer* buffer = found->second;
    if (buffer->isVisiable()) {
      buffer->update(dt);
      if (vq::CSkill* skill = buffer->getSkill()) skill->setPos(m_vPos.x, m_vPos.y);
    } else {
      // An effect that has stopped showing is found here on a later frame, and only then is its
      // bit cleared. The entry stays in the map for reuse.
      delSpriteBuffer(static_cast<EmSpriteBufferType>(type));
    }
  }
}

void CSprite::_clearSpriteBufferList() {
  m_nBufferMask = 0;
  std::map<int, CSpriteBuffer*> buffers;
  // The map is emptied before any effect is destroyed, so code that reaches back to this sprite
  // during the teardown finds no entry that is about to be freed.
  buffers.swap(m_mapBuffer);
  for (auto& entry : buffers) {
    if (!entry.second) continue;
    // The effects were made persistent, so the skill manager does not end their skills by itself;
    // they have to be removed by force here.
    entry.second->destroyAndForceDelSkill();
    delete entry.second;
  }
}
