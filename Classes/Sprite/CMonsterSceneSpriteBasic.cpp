/*
 * Drives a hazard from birth to deletion by countdowns and gives it the shared target search and
 * ways of walking. logic_frame runs the countdowns, calls the matching end hooks and then on_ai,
 * which the concrete hazards override. Starting hooks such as on_attack and on_die answer 0 when
 * refused, and overrides can use that answer to act once per start. The static count of caught
 * hazards links the net hooks to _targetPool, which picks a short or a long list by it.
 */
#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

#include <cmath>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteRoute.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

const int kBornPeriod = 5;
const int kDiePeriod = 10;
const int kMovePeriod = 10;
const int kAttackPeriod = 30;
const int kCoolDownPeriod = 30;
const int kHurtPeriod = 1;
const float kWidth = 30.0f;
const float kHazardSize = 25.0f;
const int kHazardMuzzleX = 5;
const int kHazardMuzzleY = -5;
const float kRouteStep = 3.0f;
// A crush needs the stage to have run this many steps, so that a hero spawned in a wall survives.
const long long kCrushAfterSteps = 60;
const int kObstructLayer = 1;

// One frame off a running countdown; true in the frame it reaches 0.
bool TickEnds(vq::DFrame& frame) {
  if (!frame.running()) return false;
  frame.tick();
  return frame.finished();
}

float Distance(const vq::Vector3& a, const vq::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

CMapEngine* Map() {
  return TSingleton<CMapEngine>::Instance();
}

}  // namespace

CMonsterSceneSpriteBasic::CMonsterSceneSpriteBasic(long long id, int kind, int subkind, int extra,
                                                   CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  m_nCamp = kCamp;
  m_frameBorn.m_iPeriod = kBornPeriod;
  m_frameDie.m_iPeriod = kDiePeriod;
  m_frameMove.m_iPeriod = kMovePeriod;
  m_frameAttack.m_iPeriod = kAttackPeriod;
  m_frameCoolDown.m_iPeriod = kCoolDownPeriod;
  m_frameHurt.m_iPeriod = kHurtPeriod;
  m_frameNetImmune.m_iPeriod = kNetImmunePeriod;
  m_fBoxWidth = kWidth;
  m_vObstructOffset = vq::Vector3();
  if (CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate()))
    setModelNameResource(Map()->m_pTiledMap, tpl->mModelName);
  hide();
}

int CMonsterSceneSpriteBasic::ms_nCatchedHazards = 0;

CMonsterSceneSpriteBasic::~CMonsterSceneSpriteBasic() {
  // A hazard deleted while caught must give back its share of the count, or _targetPool would go
  // on scanning every monster.
  _setCatched(false);
}

// To be called from the concrete constructor's body, where it replaces what the base constructor
// set. The hurt period of 1 and the net immunity of 100 frames stay as they were.
void CMonsterSceneSpriteBasic::_setHazardPeriods(int born, int die, int move, int attack, int coolDown) {
  m_frameBorn.m_iPeriod = born;
  m_frameDie.m_iPeriod = die;
  m_frameMove.m_iPeriod = move;
  m_frameAttack.m_iPeriod = attack;
  m_frameCoolDown.m_iPeriod = coolDown;
  m_fBoxWidth = kHazardSize;
  m_fBoxHeight = kHazardSize;
  m_nCamp = kCamp;
  m_nMuzzleX = kHazardMuzzleX;
  m_nMuzzleY = kHazardMuzzleY;
  m_bCatchable = false;
}

void CMonsterSceneSpriteBasic::destroy() {
  CSprite::destroy();
}

// --- the frame ---

int CMonsterSceneSpriteBasic::logic_frame() {
  CSprite::logic_frame();
  // A hazard without a property block stands inert: dying here would rerun its death (sound,
  // counters, buffers) every frame.
  if (!m_pProperty) return 0;

  // Birth does not block the rest of the frame: movement, attacks and on_ai run during the
  // fade-in.
  if (m_frameBorn.running()) {
    m_frameBorn.tick();
    on_born_logic();
    if (m_frameBorn.finished()) on_born_end();
  }
  if (m_frameDie.running()) {
    m_frameDie.tick();
    on_die_logic();
    // Deletes the sprite: nothing of it may be read after.
    if (m_frameDie.finished()) on_die_end();
    return 0;
  }
  if (m_frameMove.running()) {
    m_frameMove.tick();
    on_move_logic();
    if (m_frameMove.finished()) on_move_end();
  }
  if (TickEnds(m_frameAttack)) on_attack_end();
  if (TickEnds(m_frameHurt)) on_hurt_end();
  m_frameCoolDown.tick();
  m_frameNetImmune.tick();

  if (m_pModel) {
    m_pModel->updateZOrderInTileMap(0.0f, true);
    // on_die is virtual, so running out of hit points also triggers the concrete hazard's blast or
    // gift. The check below then ends the frame, since the status is now STATUS_DIE.
    if (m_pProperty->m_nCurHP < 1) on_die();
    if (m_nStatus == STATUS_DIE || isDieFraming()) return 0;
  }
  if (m_nStatus == STATUS_HURT) return 0;
  on_ai();
  return 1;
}

void CMonsterSceneSpriteBasic::setLineData(CLineData* line) {
  CSprite::setLineData(line);
}

int CMonsterSceneSpriteBasic::on_ai() {
  return 1;
}

int CMonsterSceneSpriteBasic::on_b2begincontact(Contact) {
  return 1;
}

int CMonsterSceneSpriteBasic::on_b2endcontact(Contact) {
  return 1;
}

int CMonsterSceneSpriteBasic::on_singleclick(GTouchStack::GTouchData) {
  return 0;
}

int CMonsterSceneSpriteBasic::on_doubleclick(GTouchStack::GTouchData) {
  return 0;
}

int CMonsterSceneSpriteBasic::on_longtouchclick(GTouchStack::GTouchData) {
  return 0;
}

// --- birth and death ---

int CMonsterSceneSpriteBasic::on_born(int, int, float x, float y) {
  CSprite::on_born(0, 0, x, y);
  _checkSpritePositionToGridCenter();
  if (m_pModel) {
    m_pModel->play_action("move", 1.0f, nullptr, nullptr, 1, true);
    m_pModel->change_looks("stand");
  }
  if (CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate()))
    setScale(tpl->mModelScale, tpl->mModelScale);
  set_status(STATUS_BORN);
  m_frameBorn.start();
  return 1;
}

int CMonsterSceneSpriteBasic::on_born_logic() {
  if (!m_bVisible) show();
  // fraction() is the share of the countdown still left: with 15 of 30 frames to go the alpha is
  // 0.5, and it rises to 1 at the end.
  if (m_pModel && m_frameBorn.m_iPeriod > 0)
    m_pModel->setColor(1.0f, 1.0f, 1.0f, 1.0f - m_frameBorn.fraction());
  return 1;
}

int CMonsterSceneSpriteBasic::on_born_end() {
  return 1;
}

int CMonsterSceneSpriteBasic::on_die() {
  // Answering 0 to a second call lets an override check the result before it runs its one-time
  // part.
  if (m_nStatus == STATUS_DIE || isDieFraming()) return 0;
  set_status(STATUS_DIE);
  m_frameDie.start();
  return 1;
}

int CMonsterSceneSpriteBasic::on_die_logic() {
  if (m_pModel && m_frameDie.m_iPeriod > 0) m_pModel->setColor(1.0f, 1.0f, 1.0f, m_frameDie.fraction());
  return 1;
}

int CMonsterSceneSpriteBasic::on_die_end() {
  // A collected pickup and an exploded mine count as kills too.
  ++CMonsterEngine::nKillAllMonsterNum;
  // Taken off the list before the delete, so the list does not keep a pointer to a freed sprite.
  CSpriteEngineCenter::ogre.removeElement(this);
  TSingleton<CFactory>::Instance()->del(this);
  return 1;
}

// --- status hooks ---

int CMonsterSceneSpriteBasic::on_move() {
  if (m_nStatus == STATUS_DIE || isDieFraming() || m_frameMove.running()) return 0;
  set_status(STATUS_MOVE);
  m_frameMove.start();
  return 1;
}

int CMonsterSceneSpriteBasic::on_move_end() {
  set_status(STATUS_STAND);
  return 1;
}

// Refusal goes by the countdown and not by STATUS_ATTACK, so a move that ends meanwhile and sets
// STATUS_STAND does not allow an early second attack.
int CMonsterSceneSpriteBasic::on_attack() {
  if (m_nStatus == STATUS_DIE || isDieFraming() || m_frameAttack.running()) return 0;
  set_status(STATUS_ATTACK);
  m_frameAttack.start();
  return 1;
}

int CMonsterSceneSpriteBasic::on_attack_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CMonsterSceneSpriteBasic::on_hurt() {
  if (m_nStatus == STATUS_DIE || isDieFraming() || m_nStatus == STATUS_HURT) return 0;
  set_status(STATUS_HURT);
  m_frameHurt.start();
  return 1;
}

int CMonsterSceneSpriteBasic::on_hurt_end() {
  set_status(STATUS_STAND);
  return 1;
}

void CMonsterSceneSpriteBasic::setCatchedByNet(bool catched) {
  _setCatched(catched);
}

// Unlike setCatchedByNet(false), a release through here also starts the immunity countdown, which
// logic_frame ticks down.
void CMonsterSceneSpriteBasic::setUnCatchedByNet() {
  _setCatched(false);
  m_frameNetImmune.start();
}

void CMonsterSceneSpriteBasic::_setCatched(bool catched) {
  // Counts changes and not calls: setting true twice adds 1 once, and clearing a flag that is not
  // set subtracts nothing.
  if (catched != m_bCatchedByNet) ms_nCatchedHazards += catched ? 1 : -1;
  m_bCatchedByNet = catched;
}

// --- walkers ---

int CMonsterSceneSpriteBasic::on_ai_move() {
  return 1;
}

int CMonsterSceneSpriteBasic::on_ai_move_route() {
  if (!m_pRoute) return on_ai_move();
  const long long frame = m_nLogicFrame;
  m_pRoute->checkRoute(frame);
  // Looks ahead only from a point that is itself clear in the obstruct layer; all three tests,
  // over 1, 3 and 10 steps, must agree before the route reverses. Both reversal checks come before
  // the step, so the step already follows the new direction.
  if (Map()->isPointInObstructTile(m_vPos.x, m_vPos.y, kObstructLayer) == 0 && m_pRoute->m_bLookAhead) {
    const bool tiles = m_pRoute->m_bTileTest != 0;
    if (m_pRoute->isNextStepsAllInBlack(m_vPos, 1, tiles) &&
        m_pRoute->isNextStepsAllInBlack(m_vPos, 3, tiles) &&
        m_pRoute->isNextStepsAllInBlack(m_vPos, 10, tiles))
      m_pRoute->reverseDirection(frame);
  }
  m_pRoute->checkMeetRouteEndReverse(frame);
  return _stepAlongRoute();
}

int CMonsterSceneSpriteBasic::_stepAlongRoute() {
  if (!m_pRoute || !m_pRoute->getCurrPixNode() || !m_pRoute->getNextPixNode()) return 0;
  const vq::Vector3 step = m_pRoute->moveLegalStep(m_nLogicFrame, kRouteStep);
  set_coord_plus(step);
  setFaceDirection(step.x);
  return 1;
}

// Keeps to the stored direction while it is open. A new direction takes two calls: one stores the
// step, and the next finds it open and starts the countdown, during which on_move_logic does the
// moving.
int CMonsterSceneSpriteBasic::on_ai_move_grid() {
  if (m_frameMove.running()) return 1;
  const bool hasStep = m_vMoveStep.x != 0.0f || m_vMoveStep.y != 0.0f;
  if (hasStep && isMoveAble(m_vMoveStep.x, m_vMoveStep.y)) {
    m_frameMove.start();
    return 1;
  }
  const float cell = static_cast<float>(kCellSize);
  const vq::Vector3 candidates[] = {vq::Vector3(cell, 0.0f, 0.0f), vq::Vector3(-cell, 0.0f, 0.0f),
                                    vq::Vector3(0.0f, cell, 0.0f), vq::Vector3(0.0f, -cell, 0.0f)};
  std::vector<vq::Vector3> open;
  for (const vq::Vector3& c : candidates)
    if (isMoveAble(c.x, c.y)) open.push_back(c);
  // Boxed in: stand, and try the old step again next frame.
  if (open.empty()) return 0;
  m_vMoveStep = open[GSeed::Draw(static_cast<uint32_t>(open.size()))];
  if (m_pModel) {
    if (m_vMoveStep.y == 0.0f) {
      m_pModel->change_looks("move");
    } else {
      m_pModel->change_looks(m_vMoveStep.y > 0.0f ? "move_up" : "move_down");
    }
  }
  // Vertical steps leave the facing as it was; left and right share one look and differ by the
  // facing.
  if (m_vMoveStep.y == 0.0f) setFaceDirection(m_vMoveStep.x);
  return 1;
}

int CMonsterSceneSpriteBasic::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  set_coord(b2dGetPosition());
  return 1;
}

void CMonsterSceneSpriteBasic::on_move_logic() {
  const int period = m_frameMove.m_iPeriod;
  if (period > 0) {
    // A 64-pixel step over 30 frames moves about 2.13 pixels a frame; the snap to the cell centre
    // below removes the rounding error left after the last one.
    const float share = 1.0f / static_cast<float>(period);
    set_coord_plus(vq::Vector3(m_vMoveStep.x * share, m_vMoveStep.y * share, m_vMoveStep.z * share));
  } else {
    set_coord_plus(m_vMoveStep);
  }
  if (m_frameMove.finished()) _checkSpritePositionToGridCenter();
}

// The order of the tests matters: a zero step is open even without a line, a missing line closes
// every other step, and a mask of 0 opens them all. Only the end point is tested, not the way to
// it.
bool CMonsterSceneSpriteBasic::isMoveAble(float dx, float dy) {
  if (dx == 0.0f && dy == 0.0f) return true;
  if (!m_pLineData) return false;
  const int mask = m_pLineData->TileObstructLayerMask;
  if (mask == 0) return true;
  const vq::Vector3 from = getObstructCheckPosition();
  // Already inside a wall (or off the map): any way out is allowed.
  if (Map()->isPointInObstructTile_Mask(from.x, from.y, mask) != 0) return true;
  return Map()->isPointInObstructTile_Mask(from.x + dx, from.y + dy, mask) == 0;
}

// The target is only tested for null; the distance is measured to the hero. The limit is strict:
// with a search distance of 200, a hero at exactly 200 is not near.
bool CMonsterSceneSpriteBasic::isTargetInSearchDistance(CSprite* target) {
  if (!target) return false;
  CSprite* hero = CFactory::spc;
  CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate());
  if (!tpl || tpl->mSearchDistance == -1) return true;
  if (tpl->mSearchDistance < 1 || !hero) return false;
  return static_cast<float>(tpl->mSearchDistance) > Distance(m_vPos, hero->m_vPos);
}

// The y test uses the x already moved, so the order of the axes counts at corners. With x blocked
// and y free the point slides along the wall, and the answer is still true.
bool CMonsterSceneSpriteBasic::checkIsPositionInObstructTile(vq::Vector3& point, int dx, int dy) {
  bool blocked = false;
  if (Map()->isPointInObstructTile(point.x + static_cast<float>(dx), point.y, kObstructLayer) != 0) {
    blocked = true;
  } else {
    point.x += static_cast<float>(dx);
  }
  if (Map()->isPointInObstructTile(point.x, point.y + static_cast<float>(dy), kObstructLayer) != 0) {
    blocked = true;
  } else {
    point.y += static_cast<float>(dy);
  }
  return blocked;
}

// Adds up to two pulls, each at most as long as the run speed, and cuts the sum back to that
// speed. At speed 2, two pulls to the right make 4 and are cut to 2, while opposite ones cancel
// out. No wall is tested here.
void CMonsterSceneSpriteBasic::MoveBy(vq::Vector3 direction, bool useDirection, bool useHero,
                                      float minHeroDistance, float minDirectionLength) {
  const float speed = m_fRunSpeed;
  vq::Vector3 sum;
  CSprite* hero = CFactory::spc;
  if (useHero && hero) {
    const float d = Distance(hero->m_vPos, m_vPos);
    if (d > minHeroDistance && d > 0.0f) {
      sum.x += (hero->m_vPos.x - m_vPos.x) * speed / d;
      sum.y += (hero->m_vPos.y - m_vPos.y) * speed / d;
    }
  }
  if (useDirection) {
    const float length = Distance(direction, vq::Vector3());
    if (length > minDirectionLength && length > 0.0f) {
      sum.x += direction.x * speed / length;
      sum.y += direction.y * speed / length;
    }
  }
  const float length = Distance(sum, vq::Vector3());
  if (length > speed && length > 0.0f) {
    sum.x = sum.x * speed / length;
    sum.y = sum.y * speed / length;
  }
  set_coord_plus(sum);
}

// --- target rule and crush ---

float CMonsterSceneSpriteBasic::_distanceTo(const CSprite* other) const {
  return Distance(m_vPos, other->m_vPos);
}

std::vector<CSprite*> CMonsterSceneSpriteBasic::_candidatesInRange(bool heroOnly) {
  std::vector<CSprite*> found;
  CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate());
  // Without a template there is no trigger range: the hazard never triggers.
  if (!tpl || tpl->mPAttackRange < 0) return found;
  const float range = static_cast<float>(tpl->mPAttackRange);
  for (CSprite* sprite : _targetPool(heroOnly)) {
    if (sprite == this) continue;
    bool candidate = sprite->m_nType == TYPE_SPC;
    if (!candidate && !heroOnly && sprite->m_nType == TYPE_OGRE && sprite->m_nCamp != m_nCamp &&
        sprite->m_nCamp != SIDE_ENEMY) {
      CMonsterSceneSpriteBasic* hazard = dynamic_cast<CMonsterSceneSpriteBasic*>(sprite);
      // Fish keep their own net flag; ask through the shared hook when it is not one of ours.
      candidate = hazard ? hazard->m_bCatchedByNet : _isHeldInNet(sprite);
    }
    // The range includes its edge: a sprite 50 away is taken at a range of 50, and a range of 0
    // needs the same point.
    if (candidate && _distanceTo(sprite) <= range) found.push_back(sprite);
  }
  return found;
}

// Callers must still filter the pool by type, camp and net state, since the longer list also holds
// monsters that are free.
std::vector<CSprite*> CMonsterSceneSpriteBasic::_targetPool(bool heroOnly) {
  const CSpriteGather& sprites = CFactory::ms_localSpriteGather;
  std::vector<CSprite*> pool = sprites.ofType(TYPE_SPC);
  if (heroOnly) return pool;
  // A target that is not the hero sits in the nets, or is a hazard flagged as caught; while no
  // hazard is, the nets' sites are all there is to look at besides the hero.
  const size_t heroes = pool.size();
  if (ms_nCatchedHazards > 0) {
    const std::vector<CSprite*>& monsters = sprites.ofType(TYPE_OGRE);
    pool.insert(pool.end(), monsters.begin(), monsters.end());
  } else {
    for (CSprite* held : TSingleton<CSPCEngine>::Instance()->m_nets.m_arrCatched)
      if (held) pool.push_back(held);
  }
  // The hero listing alone is in key order already.
  return pool.size() == heroes ? pool : sprites.filedInKeyOrder(pool);
}

bool CMonsterSceneSpriteBasic::_isHeldInNet(const CSprite* sprite) {
  const CDefendNets& nets = TSingleton<CSPCEngine>::Instance()->m_nets;
  for (const CSprite* held : nets.m_arrCatched)
    if (held == sprite) return true;
  return false;
}

CSprite* CMonsterSceneSpriteBasic::_searchAttackTarget(bool heroOnly) {
  // Cleared first, so a search that finds nothing does not leave the previous target behind.
  m_pAttackTarget = nullptr;
  std::vector<CSprite*> found = _candidatesInRange(heroOnly);
  if (!found.empty()) m_pAttackTarget = found.front();
  return m_pAttackTarget;
}

bool CMonsterSceneSpriteBasic::_crushHero(CSprite* hero) {
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  GStage* stage = stages->m_pCurStage;
  // A count of 60 still refuses and 61 crushes. A missing hero or stage also answers false, with
  // nothing changed.
  if (!hero || !stage || stage->m_llUpdateCount <= kCrushAfterSteps) return false;
  hero->addSpriteBuffer(BUFFER_TYPE_OOP);
  stages->finishStage(2);
  return true;
}
