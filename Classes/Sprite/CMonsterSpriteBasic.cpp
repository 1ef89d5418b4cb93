/*
 * Runs a monster's life once per frame and supplies the attack, targeting and movement steps its
 * kinds combine. logic_frame counts down birth, death and the timed states, applies the damage
 * queued in m_pHurtList, and only then lets on_ai decide. The attack helpers share
 * m_pAttackTarget, which has to be set before on_attack so that _attackStep and _shoot can use it.
 * Some movers add a step to the sprite's position; the body follower takes over the Box2D position
 * instead, after an obstruct test. Net state lives in flags and a countdown that the catch test
 * reads.
 */
#include "Classes/Sprite/CMonsterSpriteBasic.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/Sprite/MonsterStates.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteRoute.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "core/gmAudio.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

const float kHeroStepMin = 30.0f;
const float kDirectionStepMin = 20.0f;
const float kRouteStep = 3.0f;
const float kTapHalfSize = 20.0f;
const float kCatchReach = 200.0f;

bool TickEnds(vq::DFrame& frame) {
  // A countdown that is not running reports false, so an end hook fires in the one frame its
  // countdown runs out and not in the idle frames after it.
  if (!frame.running()) return false;
  frame.tick();
  return frame.finished();
}

float Length(float x, float y, float z = 0.0f) {
  return std::sqrt(x * x + y * y + z * z);
}

CDefendNets& Nets() {
  return TSingleton<CSPCEngine>::Instance()->m_nets;
}

}  // namespace

CMonsterSpriteBasic::CMonsterSpriteBasic(long long id, int kind, int subkind, int extra,
                                         CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  m_nCamp = SIDE_ENEMY;
  m_fBoxWidth = 70.0f;
  m_frameHurt.m_iPeriod = 1;
  m_frameMove.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 30;
  m_frameNetImmune.m_iPeriod = kNetImmunePeriod;
  if (CTemplateOgre* tpl = getTemplate()) {
    setModelNameResource(TSingleton<CMapEngine>::Instance()->m_pTiledMap, tpl->mModelName);
    if (!m_pHurtList) m_pHurtList = new CHurtList();
  }
  hide();
}

CMonsterSpriteBasic::~CMonsterSpriteBasic() {}

void CMonsterSpriteBasic::destroy() {
  CSprite::destroy();
}

CTemplateOgre* CMonsterSpriteBasic::getTemplate() const {
  return dynamic_cast<CTemplateOgre*>(CSprite::getTemplate());
}

// --- the frame ---

int CMonsterSpriteBasic::logic_frame() {
  CSprite::logic_frame();
  // Without a property there is nothing to live on: it dies, and still counts its death down, so
  // that it leaves the monster list instead of staying listed for ever.
  if (!m_pProperty && !_isDying()) on_die();
  if (m_frameBorn.running()) {
    m_frameBorn.tick();
    on_born_logic();
    if (m_frameBorn.finished()) on_born_end();
  }
  // Death is handled before the other countdowns, so a move or attack that was still running
  // cannot reach its end hook while the fish dies.
  if (m_frameDie.running()) {
    m_frameDie.tick();
    on_die_logic();
    if (m_frameDie.finished()) on_die_end();  // deletes this fish
    return 0;
  }
  if (!m_pProperty) return 0;
  if (TickEnds(m_frameMove)) on_move_end();
  if (TickEnds(m_frameAttack)) on_attack_end();
  if (TickEnds(m_frameHurt)) on_hurt_end();
  m_frameCoolDown.tick();
  m_frameNetImmune.tick();

  if (m_pModel) {
    m_pModel->updateZOrderInTileMap(0.0f, true);
    // Numbers age and hit only while there is a model, because the list update reads the model's z
    // order. A true answer means the fish died of one, so the frame ends before on_ai.
    if (_updateHurtList()) return 0;
    // Catches hit points that fell below 1 by a path other than the hurt list; a death found here
    // pays no reward.
    if (m_pProperty->m_nCurHP < 1) on_die();
    if (_isDying()) return 0;
  }
  if (m_nStatus == STATUS_HURT) return 0;
  on_ai();
  return 1;
}

bool CMonsterSpriteBasic::_updateHurtList() {
  if (!m_pHurtList) return false;
  m_pHurtList->update();
  const int z = m_pModel->getZOrder();
  for (CFlyInfo* info : *m_pHurtList) {
    info->setPosion(this);
    info->setZOrder(z);
    const bool damage = info->m_nDisplayKind >= CFlyInfo::DISPLAY_DAMAGE &&
                        info->m_nDisplayKind <= CFlyInfo::DISPLAY_DAMAGE_RED;
    // A number hits on the first frame it shows, and never from the fish's own side.
    if (!damage || info->m_nAge != 1 || info->m_nCamp == m_nCamp) continue;
    // Clamped at zero: 5 hit points less a number of 8 give -3, stored as 0, and the test below
    // then starts the death.
    int hp = m_pProperty->m_nCurHP - info->m_nNumber;
    m_pProperty->m_nCurHP = hp < 0 ? 0 : hp;
    if (m_pProperty->m_nCurHP < 1) on_die();
    if (_isDying()) {
      _payKillReward(info->m_nCamp, info->m_nSourceKind);
      // Stopping here keeps one death from paying twice: the numbers left in the list are not
      // applied, and later frames leave logic_frame through the death branch.
      return true;
    }
  }
  return false;
}

void CMonsterSpriteBasic::_payKillReward(int camp, int sourceKind) {
  // Only the hero's own hits pay; a bullet's number does not.
  if (sourceKind != TYPE_SPC) return;
  CSPCEngine* engine = TSingleton<CSPCEngine>::Instance();
  const int exp = engine->OnMonterDie(this);
  if (exp < 1) return;
  CSprite* hero = engine->m_pSpc;
  if (!hero || !hero->m_pHurtList) return;
  hero->m_pHurtList->addElement(
      new CFlyInfo(getShowLayer(), camp, sourceKind, CFlyInfo::DISPLAY_EXP, exp, m_vPos));
}

void CMonsterSpriteBasic::setLineData(CLineData* line) {
  CSprite::setLineData(line);
}

int CMonsterSpriteBasic::on_ai() {
  return 1;
}

int CMonsterSpriteBasic::on_b2begincontact(Contact) {
  return 1;
}

int CMonsterSpriteBasic::on_b2endcontact(Contact) {
  return 1;
}

// --- clicks and nets ---

int CMonsterSpriteBasic::on_singleclick(GTouchStack::GTouchData) {
  return 0;
}

int CMonsterSpriteBasic::on_doubleclick(GTouchStack::GTouchData touch) {
  if (!isPointInMyBox(touch.m_vMapPos, kTapHalfSize, kTapHalfSize) || !m_bCatchedByNet) return 0;
  CDefendNets& nets = Nets();
  GTouchStack* touches = TSingleton<GTouchStack>::Instance();
  // One release per tap, whichever fish took it.
  if (!nets.m_bEditState || touches->m_nDoubleConsumed > 0) return 0;
  if (!nets.uncatchFish(this)) return 0;
  // Counted only after a release succeeded, so a fish the nets refuse leaves the tap open to
  // another fish.
  ++touches->m_nDoubleConsumed;
  return 1;
}

int CMonsterSpriteBasic::on_longtouchclick(GTouchStack::GTouchData) {
  return 0;
}

void CMonsterSpriteBasic::setCatchedByNet(bool catched) {
  m_bCatchedByNet = catched ? 1 : 0;
}

void CMonsterSpriteBasic::setUnCatchedByNet() {
  m_bCatchedByNet = 0;
  // logic_frame ticks this down, with the period of 100 set in the constructor, and _checkNetCatch
  // refuses the fish meanwhile when its caller asks for immunity. Without it a released fish could
  // be caught again at once.
  m_frameNetImmune.start();
}

// --- birth and death ---

int CMonsterSpriteBasic::on_born(int a, int b, float x, float y) {
  CSprite::on_born(a, b, x, y);
  if (m_pModel) {
    m_pModel->play_action("move", 1.0f, nullptr, nullptr, 1, true);
    m_pModel->change_looks("looks");
  }
  setFaceDirection(-1.0f);
  if (CTemplateOgre* tpl = getTemplate()) setScale(tpl->mModelScale, tpl->mModelScale);
  set_status(STATUS_BORN);
  // on_born_logic fades the fish in while this runs. The birth branch of logic_frame does not
  // return, so on_ai can already run during the fade.
  m_frameBorn.start();
  return 1;
}

int CMonsterSpriteBasic::on_born_logic() {
  return MonsterStates::FadeIn(*this);
}

int CMonsterSpriteBasic::on_born_end() {
  return 1;
}

int CMonsterSpriteBasic::on_die() {
  return MonsterStates::BeginDeath(*this);
}

int CMonsterSpriteBasic::on_die_logic() {
  return MonsterStates::FadeOut(*this);
}

int CMonsterSpriteBasic::on_die_end() {
  return MonsterStates::EndDeath(*this);
}

// --- state hooks ---

int CMonsterSpriteBasic::on_move() {
  return MonsterStates::Begin(*this, STATUS_MOVE, m_frameMove);
}

int CMonsterSpriteBasic::on_move_end() {
  return MonsterStates::Stand(*this);
}

int CMonsterSpriteBasic::on_attack() {
  return MonsterStates::Begin(*this, STATUS_ATTACK, m_frameAttack);
}

int CMonsterSpriteBasic::on_attack_end() {
  return MonsterStates::Stand(*this);
}

int CMonsterSpriteBasic::on_hurt() {
  return MonsterStates::Hurt(*this);
}

int CMonsterSpriteBasic::on_hurt_end() {
  return MonsterStates::Stand(*this);
}

// --- attacks ---

int CMonsterSpriteBasic::_attackStep(const char* sound, bool redraw, bool bothShoot) {
  // The qualified call starts the timed state without dispatching to a kind's override, so an
  // override may call _attackStep without recursing. A refusal ends the step before any sound or
  // strike.
  if (!CMonsterSpriteBasic::on_attack()) return 0;
  if (sound) gm::Audio::Instance()->PlayAudioSound(sound, false);
  if (redraw && m_frameAttack.running()) {
    // The pause before the next attack: uniform over half to one and a half of the countdown.
    const double r = m_frameAttack.m_iRemaining;
    const int lo = static_cast<int>(r * 0.5);
    const int hi = static_cast<int>(r * 1.5);
    // With 30 left, lo is 15 and hi 45, and the remainder by 31 adds 0 to 30, so both ends can
    // occur. Only the countdown in progress changes; m_iPeriod keeps its value for the next
    // attack.
    m_frameAttack.m_iRemaining = lo + static_cast<int>(GSeed::Next() % static_cast<uint32_t>(hi - lo + 1));
  }
  CTemplateOgre* tpl = getTemplate();
  // A missing template answers 0 although the attack state and the sound have already started.
  if (!tpl) return 0;
  switch (tpl->mOgreType) {
    case 2:
      _shoot();
      break;
    case 1:
      if (bothShoot) {
        _shoot();
      } else if (m_pAttackTarget) {
        m_pAttackTarget->on_hurt(static_cast<CSprite*>(this));
      }
      break;
    default:  // 3 (skill) and anything else: no attack
      break;
  }
  return 1;
}

bool CMonsterSpriteBasic::_shoot() {
  CTemplateOgre* tpl = getTemplate();
  if (!tpl) return false;
  CBulletSprite* bullet = createAttackSpriteByTemplateName(tpl->mAttackSrcName);
  if (!bullet) return false;
  if (m_pProperty) bullet->m_nAttack = m_pProperty->m_PAttackUpper.getValue();
  bullet->setFaceDirection(static_cast<float>(m_nFaceDirection));
  // The muzzle offset is mirrored by the facing: at x 100 with m_nMuzzleX 20, facing -1 fires from
  // 80 and facing 1 from 120. The vertical offset is not mirrored.
  bullet->fireTarget(m_vPos.x + static_cast<float>(m_nFaceDirection * m_nMuzzleX),
                     m_vPos.y + static_cast<float>(m_nMuzzleY), m_pAttackTarget);
  return true;
}

int CMonsterSpriteBasic::_checkConeAttack(float range, float minCos, bool ownCamp) {
  m_pAttackTarget = nullptr;
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  const vq::Vector3 out(m_vPos.x - hero->m_vPos.x, m_vPos.y - hero->m_vPos.y, m_vPos.z - hero->m_vPos.z);
  const float outLength = Length(out.x, out.y, out.z);
  // Standing exactly on the hero gives no direction and would divide by zero below.
  if (outLength <= 0.0f) return 0;
  for (CSprite* s : CFactory::ms_localSpriteGather.ofType(TYPE_OGRE)) {
    if (s == this || s->m_nType != TYPE_OGRE) continue;
    if (ownCamp ? s->m_nCamp == m_nCamp : s->m_nCamp == SIDE_HERO || s->m_nCamp == SIDE_OTHER) continue;
    const float dx = s->m_vPos.x - m_vPos.x, dy = s->m_vPos.y - m_vPos.y, dz = s->m_vPos.z - m_vPos.z;
    const float d = Length(dx, dy, dz);
    if (d >= range || d <= 0.0f) continue;
    // Cosine of the angle between the two directions. With the hero at x 0 and this fish at 100, a
    // sprite at 150 scores 1 and one at 50 scores -1.
    const float c = (dx * out.x + dy * out.y + dz * out.z) / (d * outLength);
    if (c <= minCos) continue;
    // The first match in list order wins, not the nearest. It is stored before on_attack because
    // the attack reads it, and the answer is 1 even when the attack is refused.
    m_pAttackTarget = s;
    on_attack();
    return 1;
  }
  return 0;
}

// --- movers ---

std::vector<CSprite*> CMonsterSpriteBasic::_neighbours(bool sameJob) const {
  std::vector<CSprite*> found;
  const float k = kAheadY;
  const CSpriteGather& sprites = CFactory::ms_localSpriteGather;
  for (CSprite* s : sameJob ? sprites.ofJob(m_nJob) : sprites.ofType(m_nType)) {
    if (s->m_llId == m_llId) continue;
    if (sameJob ? s->m_nJob != m_nJob : s->m_nType != m_nType) continue;
    const float dx = s->m_vPos.x - m_vPos.x, dy = s->m_vPos.y - m_vPos.y, dz = s->m_vPos.z - m_vPos.z;
    if (Length(dx, dy, dz) > kFlockRadius) continue;
    // Ahead along the fixed leftward direction, or off to the side more than along it.
    const float c = k * dy - dx;
    // kAheadY is so small that c is practically -dx and the other term dy. A neighbour at (-10, 0)
    // is ahead; (10, 20) is kept because 20 exceeds 10; (10, 5) is behind and dropped. A sprite on
    // the same spot gives c = 0 and is dropped too.
    const bool ahead = c > 0.0f || (c < 0.0f && std::fabs(k * dx + dy) > std::fabs(c));
    if (ahead) found.push_back(s);
  }
  return found;
}

int CMonsterSpriteBasic::_flockFriendly() {
  CSprite* hero = CFactory::spc;
  if (!hero) return 0;
  const std::vector<CSprite*> flock = _neighbours(false);
  if (flock.empty()) {
    MoveBy(vq::Vector3(), false, true, kHeroStepMin, kDirectionStepMin);
    return 1;
  }
  vq::Vector3 v;
  for (CSprite* s : flock) {
    v.x += s->m_vPos.x;
    v.y += s->m_vPos.y;
  }
  v.x = v.x / static_cast<float>(flock.size()) - m_vPos.x;
  v.y = v.y / static_cast<float>(flock.size()) - m_vPos.y;
  // The near radius breathes with the frame.
  const float nearRadius = m_fBoxWidth * (0.5f + 0.2f * static_cast<float>(m_nLogicFrame % 5));
  if (Length(v.x, v.y) > nearRadius) {
    MoveBy(v, true, false, kHeroStepMin, kDirectionStepMin);
    return 1;
  }
  const float hx = hero->m_vPos.x - m_vPos.x;
  const bool sameX = (v.x >= 0.0f && hx > 0.0f) || (v.x < 0.0f && hx < 0.0f);
  // The flock's centre is followed when it lies on the hero's side of the fish on this axis, and
  // the hero directly otherwise. The x and y passes each make their own step, so one frame can
  // move up to twice the run speed.
  MoveBy(v, sameX, !sameX, kHeroStepMin, kDirectionStepMin);
  const float hy = hero->m_vPos.y - m_vPos.y;
  const bool sameY = (v.y >= 0.0f && hy > 0.0f) || (v.y < 0.0f && hy < 0.0f);
  MoveBy(v, sameY, !sameY, kHeroStepMin, kDirectionStepMin);
  return 1;
}

int CMonsterSpriteBasic::_checkNetCatch(bool immune) {
  if (immune && m_frameNetImmune.running()) return 0;
  CSprite* hero = CFactory::spc;
  if (!hero || _distanceTo(hero->m_vPos) > kCatchReach) return 0;
  CDefendNets& nets = Nets();
  nets.getCatchRadius(0);
  for (const vq::Vector3& site : nets.m_arrFreeSites) {
    // The site number rides in z, so an outer site wants the fish closer in the plane.
    if (nets.getCatchRadius(1) >= _distanceTo(site)) return nets.catchFish(this, -1) ? 1 : 0;
  }
  return 0;
}

void CMonsterSpriteBasic::MoveBy(vq::Vector3 direction, bool useDirection, bool useHero,
                                 float heroMinDistance, float directionMinLength) {
  CSprite* hero = CFactory::spc;
  // Without a hero nothing moves, not even a step along the direction.
  if ((!useDirection && !useHero) || !hero) return;
  const float s = m_fRunSpeed;
  float hx = 0.0f, hy = 0.0f;
  const float tx = hero->m_vPos.x - m_vPos.x, ty = hero->m_vPos.y - m_vPos.y;
  const float heroDistance = Length(tx, ty, hero->m_vPos.z - m_vPos.z);
  if (heroDistance > heroMinDistance) {
    hx = s * tx / heroDistance;
    hy = s * ty / heroDistance;
  }
  float dx = 0.0f, dy = 0.0f;
  const float length = Length(direction.x, direction.y);
  if (length > directionMinLength) {
    dx = s * direction.x / length;
    dy = s * direction.y / length;
  }
  float mx = dx, my = dy;
  if (useHero && !useDirection) {
    mx = hx;
    my = hy;
  } else if (useHero && useDirection) {
    // The mean, not the sum. At speed 4, (4, 0) and (0, 4) give (2, 2); when one part was dropped
    // as too short, the other counts half.
    mx = (dx + hx) * 0.5f;
    my = (dy + hy) * 0.5f;
  }
  const float m = Length(mx, my);
  if (m > s && m > 0.0f) {
    mx = mx * s / m;
    my = my * s / m;
  }
  set_coord_plus(vq::Vector3(mx, my, 0.0f));
}

int CMonsterSpriteBasic::on_ai_move() {
  return 1;
}

int CMonsterSpriteBasic::on_ai_move_route() {
  if (!m_pRoute) return on_ai_move();
  const long long frame = m_nLogicFrame;
  m_pRoute->checkRoute(frame);
  CMapEngine* maps = TSingleton<CMapEngine>::Instance();
  // Standing on a wall or off the map there is nothing to look ahead from.
  if (maps->isPointInObstructTile(m_vPos.x, m_vPos.y, 1) == 0 && m_pRoute->m_bLookAhead) {
    const bool tiles = m_pRoute->m_bTileTest != 0;
    // All three probes, with 1, 3 and 10, have to agree before the route turns round; one alone
    // changes nothing.
    if (m_pRoute->isNextStepsAllInBlack(m_vPos, 1, tiles) &&
        m_pRoute->isNextStepsAllInBlack(m_vPos, 3, tiles) &&
        m_pRoute->isNextStepsAllInBlack(m_vPos, 10, tiles))
      m_pRoute->reverseDirection(frame);
  }
  m_pRoute->checkMeetRouteEndReverse(frame);
  if (!m_pRoute->getCurrPixNode() || !m_pRoute->getNextPixNode()) return 0;
  const vq::Vector3 step = m_pRoute->moveLegalStep(frame, kRouteStep);
  set_coord_plus(step);
  setFaceDirection(step.x);
  return 1;
}

int CMonsterSpriteBasic::checkIsPositionInObstructTile(vq::Vector3& candidate, int dx, int dy) {
  CMapEngine* maps = TSingleton<CMapEngine>::Instance();
  // Each axis is tested with the other held at the present position, so a fish can slide along a
  // wall. From (100, 200) to (108, 190) with only x blocked, the candidate becomes (100, 190) and
  // the answer is 1.
  const int bx = maps->isPointInObstructTile(candidate.x + static_cast<float>(dx), m_vPos.y, 1);
  const int by = maps->isPointInObstructTile(m_vPos.x, candidate.y + static_cast<float>(dy), 1);
  if (bx == 1) candidate.x = m_vPos.x;
  if (by == 1) candidate.y = m_vPos.y;
  // Outside the map wins over blocked, and the coordinate that left the map is not put back, so a
  // caller must not use the candidate after -1.
  if (bx == -1 || by == -1) return -1;
  if (bx == 1 && by == 1) return 3;
  if (bx == 1) return 1;
  if (by == 1) return 2;
  return 0;
}

int CMonsterSpriteBasic::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  const b2Vec2 p = m_pBody->GetPosition();
  vq::Vector3 candidate(p.x * CFactory::kPixelsPerMetre, p.y * CFactory::kPixelsPerMetre, 0.0f);
  const int blocked = checkIsPositionInObstructTile(candidate, 0, -10);
  CMapEngine* maps = TSingleton<CMapEngine>::Instance();
  // Answer 1 is still followed: x has been put back, so the sprite moves only in y. A block in y
  // alone, or leaving the map, puts the body back at the sprite instead.
  if (blocked != -1 && blocked != 2 &&
      maps->isPointInObstructImage(static_cast<int>(candidate.x), static_cast<int>(candidate.y)) == 0) {
    set_coord(candidate.x, candidate.y);
    return 1;
  }
  _stopBody();
  return 1;
}

void CMonsterSpriteBasic::_stopBody() {
  if (!m_pBody) return;
  b2dSetTransform(m_vPos);
  m_pBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  m_pBody->SetAngularVelocity(0.0f);
  m_pBody->SetAwake(false);  // also clears force and torque
  m_bBodyFree = 0;
}

bool CMonsterSpriteBasic::isTargetInSearchDistance(CSprite* sprite) {
  if (!sprite) return false;
  CTemplateOgre* tpl = getTemplate();
  // -1 means no limit and answers true even without a hero; 0 and other negative values answer
  // false. The final comparison is strict: with 200, a hero at exactly 200 is out.
  if (!tpl || tpl->mSearchDistance == -1) return true;
  if (tpl->mSearchDistance <= 0) return false;
  CSprite* hero = CFactory::spc;
  if (!hero) return false;
  return static_cast<float>(tpl->mSearchDistance) > _distanceTo(hero->m_vPos);
}

float CMonsterSpriteBasic::_distanceTo(const vq::Vector3& p) const {
  return Length(p.x - m_vPos.x, p.y - m_vPos.y, p.z - m_vPos.z);
}

void CMonsterSpriteBasic::_makeBoxBody(float friction, float density, unsigned short category,
                                       unsigned short mask, short group, float gravityScale, bool zeroSize) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(m_vPos.x / CFactory::kPixelsPerMetre, m_vPos.y / CFactory::kPixelsPerMetre);
  def.angle = 0.0f;
  def.allowSleep = true;
  def.awake = true;
  def.fixedRotation = false;
  def.gravityScale = gravityScale;
  const float hw = zeroSize ? 0.0f : m_fBoxWidth / (2.0f * CFactory::kPixelsPerMetre);
  const float hh = zeroSize ? 0.0f : m_fBoxHeight / (2.0f * CFactory::kPixelsPerMetre);
  // The half-extents are computed beforehand and captured by value, so the callback reads nothing
  // from the fish. Box2D clones the shape in CreateFixture, so the local box may go out of scope.
  CFactory::CreateSpriteBody(this, def, [=](b2Body* body) {
    b2PolygonShape box;
    box.SetAsBox(hw, hh);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = friction;
    fixture.restitution = 0.0f;
    fixture.density = density;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = mask;
    fixture.filter.groupIndex = group;
    body->CreateFixture(&fixture);
  });
}

void CMonsterSpriteBasic::_pushVerticalBand() {
  if (!m_pBody) return;
  // One reading for all three tests, so a sinking body gets both upward pushes.
  const float v = m_pBody->GetLinearVelocity().y * CFactory::kPixelsPerMetre;
  // At a speed of -50 with y at 300 and the default band, this pushes 40 to 100 and the last test
  // adds 100. From 200 to 300 nothing is pushed; at 350 only the -100 applies.
  if (v < 200.0f) {
    const uint32_t first = GSeed::Next();
    // Unused draws still advance the generator that _attackStep draws from as well, so removing
    // one would change the random numbers that follow.
    GSeed::Next();
    if (m_vPos.y < 200.0f)
      b2dApplyForce(0.0f, 500.0f);
    else
      b2dApplyForce(0.0f, 40.0f + static_cast<float>(first % 61u));
  }
  if (v > m_fVerticalSpeedMax) {
    GSeed::Next();
    b2dApplyForce(0.0f, -100.0f);
  }
  if (v < m_fVerticalSpeedMin) {
    GSeed::Next();
    b2dApplyForce(0.0f, 100.0f);
  }
}
