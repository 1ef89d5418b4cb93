/*
 * Drives the common life of ground walkers: birth, countdowns, damage, blood bar, distance culling
 * and movement. logic_frame is the centre; it ticks the running countdowns, calls their hooks,
 * applies queued damage and reaches on_ai last, answering 1 only when on_ai ran. State changes go
 * through MonsterStates, and subclasses supply on_ai and choose a mover. Two movers exist: a
 * patrol that takes its height from the physics body, and a grid walk from cell to cell. Model,
 * hurt list and blood bar are set up only when there is a template, so later steps test for them.
 */
#include "Classes/Sprite/CMonsterPombleSpriteBasic.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/Sprite/MonsterStates.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "engine/director/Director.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

const float kCell = static_cast<float>(CSprite::kCellSize);
const float kBoxDensity = 3000.0f;
const unsigned short kBoxCategory = 1;
const unsigned short kBoxMask = 0x0C;
// In Box2D two fixtures sharing a positive group collide whatever their category and mask say; the
// mask above counts only toward other groups.
const short kBoxGroup = 1;  // the hero's and the bullets' group: they always touch

// True only in the frame in which a running countdown ends. An idle one is left alone, so its end
// hook does not fire again every frame.
bool TickEnds(vq::DFrame& frame) {
  if (!frame.running()) return false;
  frame.tick();
  return frame.finished();
}

// Clamped to 0 through 100 and rounded down: 30 of 40 gives 75, 1 of 200 gives 0. A full value of
// 0 answers 0 instead of dividing by it.
int Percent(int value, int full) {
  if (full == 0) return 0;
  const float share = std::min(std::max(static_cast<float>(value) / static_cast<float>(full), 0.0f), 1.0f);
  return static_cast<int>(share * 100.0f);
}

}  // namespace

CMonsterPombleSpriteBasic::CMonsterPombleSpriteBasic(long long id, int kind, int subkind, int extra,
                                                     CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = 5;
  m_frameMove.m_iPeriod = 5;
  m_frameAttack.m_iPeriod = 30;
  m_frameDie.m_iPeriod = 5;
  m_frameHurt.m_iPeriod = 1;
  m_fBoxWidth = 30.0f;
  m_vObstructOffset = vq::Vector3(0.0f, 0.0f, 0.0f);
  m_frameNetImmune.m_iPeriod = kNetImmunePeriod;
  // Without an ogre template the walker gets no model, hurt list or bar from this constructor.
  if (CTemplateOgre* tpl = getTemplate()) {
    setModelNameResource(TSingleton<CMapEngine>::Instance()->m_pTiledMap, tpl->mModelName);
    if (!m_pHurtList) m_pHurtList = new CHurtList();
    _load_bloodbar(true, false);
    // Only a boss shows its name over the bar.
    m_pBloodBar->hideTitle();
    if (isBoss()) m_pBloodBar->showTitle();
  }
  // Hidden until its birth; on_born_logic then fades it in.
  hide();
}

CMonsterPombleSpriteBasic::~CMonsterPombleSpriteBasic() {}

void CMonsterPombleSpriteBasic::destroy() {
  CSprite::destroy();
}

CTemplateOgre* CMonsterPombleSpriteBasic::getTemplate() const {
  // Null when the template is of another kind, so callers have to test the result.
  return dynamic_cast<CTemplateOgre*>(CSprite::getTemplate());
}

float CMonsterPombleSpriteBasic::_distanceTo(const vq::Vector3& p) const {
  const float dx = p.x - m_vPos.x;
  const float dy = p.y - m_vPos.y;
  const float dz = p.z - m_vPos.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// --- the frame ---

int CMonsterPombleSpriteBasic::logic_frame() {
  // The base result is not used; this method decides its own answer.
  CSprite::logic_frame();
  // Without a property it dies, and still counts its death down so that it leaves the list.
  if (!m_pProperty && !_isDying()) on_die();
  if (m_frameBorn.running()) {
    m_frameBorn.tick();
    on_born_logic();
    if (m_frameBorn.finished()) on_born_end();
  }
  if (m_frameDie.running()) {
    m_frameDie.tick();
    on_die_logic();
    // Nothing may touch a member after this call, hence the plain return that follows.
    if (m_frameDie.finished()) on_die_end();  // deletes this walker
    return 0;
  }
  if (!m_pProperty) return 0;
  if (m_frameMove.running()) {
    m_frameMove.tick();
    // The step is applied before the end hook, so the last frame's share of the way still counts.
    on_move_logic();
    if (m_frameMove.finished()) on_move_end();
  }
  if (TickEnds(m_frameAttack)) on_attack_end();
  if (TickEnds(m_frameHurt)) on_hurt_end();
  m_frameCoolDown.tick();
  m_frameNetImmune.tick();

  CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
  if (!hero || _isDying()) return 0;

  // Far from the hero: hidden and frozen, countdowns aside.
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // The longer screen side sets the limit, for example 1280 on a 1280 by 720 view, times
  // kFarShare.
  const double far = kFarShare * static_cast<double>(std::max(visible.width, visible.height));
  if (static_cast<double>(_distanceTo(hero->m_vPos)) > far) {
    if (m_pModel && m_pModel->isVisible()) {
      m_pModel->setVisible(false);
      m_pModel->hide();
      // The bar and a boss's name go with the walker they float over.
      _setBloodBarVisible(false);
    }
    // Leaving here also postpones the hurt list and the death test, so a far walker takes its
    // pending numbers only once the hero is near again.
    return 0;
  }
  if (m_pModel && !m_pModel->isVisible()) {
    m_pModel->setVisible(true);
    m_pModel->show();
    _setBloodBarVisible(true);
  }

  if (m_pModel) {
    m_pModel->updateZOrderInTileMap(0.0f, true);
    // Damage first, then the death test, then the bar: a walker whose points reach 0 starts dying
    // in the same frame and skips its AI.
    _updateHurtList();
    if (m_pProperty->m_nCurHP < 1) on_die();
    if (_isDying()) return 0;
    _updateBloodBar();
  }
  // A hurt walker does not think until on_hurt_end puts it back to standing.
  if (m_nStatus == STATUS_HURT) return 0;
  on_ai();
  return 1;
}

// Needs a model and a property; logic_frame checks both before it calls. It only lowers the hit
// points and leaves dying to the caller, so the list is not disturbed while it is walked.
void CMonsterPombleSpriteBasic::_updateHurtList() {
  if (!m_pHurtList) return;
  m_pHurtList->update();
  const int z = m_pModel->getZOrder();
  for (CFlyInfo* info : *m_pHurtList) {
    info->setPosion(this);
    info->setZOrder(z);
    const bool damage = info->m_nDisplayKind >= CFlyInfo::DISPLAY_DAMAGE &&
                        info->m_nDisplayKind <= CFlyInfo::DISPLAY_DAMAGE_RED;
    // A number hits on the first frame it shows, and never from the walker's own side.
    if (!damage || info->m_nAge != 1 || info->m_nCamp == m_nCamp) continue;
    // Numbers of one frame add up and stop at 0: 30 points hit by 20 and 15 go to 10, then to 0.
    const int hp = m_pProperty->m_nCurHP - info->m_nNumber;
    m_pProperty->m_nCurHP = hp < 0 ? 0 : hp;
  }
}

void CMonsterPombleSpriteBasic::_placeBloodBar() {
  if (!m_pBloodBar || !m_pBloodBar->m_pFirstBar) return;
  vq::CCGuiProcessBar* first = m_pBloodBar->m_pFirstBar;
  vq::CCGuiProcessBar* second = m_pBloodBar->m_pSecondBar;
  const float bx = m_vPos.x;
  const float by = m_vPos.y + m_fBoxHeight;
  // A hidden second bar gives its place to the first. Otherwise the first sits above it with a gap
  // of one pixel: for y 100, box height 25 and bar height 8, the second is at 125 and the first at
  // 134.
  if (second && !second->isVisible()) {
    first->setPosition(engine::Vec2(bx, by));
  } else {
    first->setPosition(engine::Vec2(bx, by + 1.0f + m_pBloodBar->getHeight()));
    if (second) second->setPosition(engine::Vec2(bx, by));
  }
}

void CMonsterPombleSpriteBasic::_setBloodBarVisible(bool visible) {
  if (!m_pBloodBar) return;
  if (m_pBloodBar->m_pFirstBar) m_pBloodBar->m_pFirstBar->setVisible(visible);
  if (m_pBloodBar->m_pSecondBar) m_pBloodBar->m_pSecondBar->setVisible(visible);
}

void CMonsterPombleSpriteBasic::_updateBloodBar() {
  if (!m_pBloodBar || !m_pBloodBar->m_pFirstBar) return;
  vq::CCGuiProcessBar* first = m_pBloodBar->m_pFirstBar;
  vq::CCGuiProcessBar* second = m_pBloodBar->m_pSecondBar;
  _placeBloodBar();
  m_pBloodBar->setZOrder(m_pModel->getZOrder());
  const CEntityProperty& p = *m_pProperty;
  first->setValue(Percent(p.m_nCurHP, p.m_MaxHP.getValue()));
  if (second) second->setValue(Percent(p.m_nCurMP, p.m_MaxMP.getValue()));
}

void CMonsterPombleSpriteBasic::setLineData(CLineData* line) {
  CSprite::setLineData(line);
}

int CMonsterPombleSpriteBasic::on_ai() {
  return 1;
}

int CMonsterPombleSpriteBasic::on_b2begincontact(Contact) {
  return 1;
}

int CMonsterPombleSpriteBasic::on_b2endcontact(Contact) {
  return 1;
}

int CMonsterPombleSpriteBasic::on_singleclick(GTouchStack::GTouchData) {
  return 0;
}

int CMonsterPombleSpriteBasic::on_doubleclick(GTouchStack::GTouchData) {
  return 0;
}

int CMonsterPombleSpriteBasic::on_longtouchclick(GTouchStack::GTouchData) {
  return 0;
}

void CMonsterPombleSpriteBasic::setCatchedByNet(bool catched) {
  m_bCatchedByNet = catched ? 1 : 0;
}

// Besides clearing the flag this starts the immunity countdown, which logic_frame ticks down.
void CMonsterPombleSpriteBasic::setUnCatchedByNet() {
  m_bCatchedByNet = 0;
  m_frameNetImmune.start();
}

// --- birth and death ---

int CMonsterPombleSpriteBasic::on_born(int a, int b, float x, float y) {
  CSprite::on_born(a, b, x, y);
  // Has to come before _makeBody, which takes the body's start point from m_vPos.
  _checkSpritePositionToGridCenter();
  if (m_pModel) {
    m_pModel->play_action("move", 1.0f, nullptr, nullptr, 1, true);
    m_pModel->change_looks("stand");
  }
  setFaceDirection(-1.0f);
  if (CTemplateOgre* tpl = getTemplate()) setScale(tpl->mModelScale, tpl->mModelScale);
  set_status(STATUS_BORN);
  m_frameBorn.start();
  // A body that already exists is kept, so a repeated birth does not create a second one.
  if (!m_pBody) _makeBody();
  // Over the walker from the start: a far walker's frames never reach the bar's own step.
  _placeBloodBar();
  return 1;
}

void CMonsterPombleSpriteBasic::_makeBody() {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  // Box2D works in metres and the sprites in pixels, hence the division; the patrol mover
  // multiplies by the same factor on the way back.
  def.position.Set(m_vPos.x / CFactory::kPixelsPerMetre, m_vPos.y / CFactory::kPixelsPerMetre);
  def.angle = 0.0f;
  def.allowSleep = true;
  def.awake = true;
  def.gravityScale = kGravityScale;
  CFactory::CreateSpriteBody(this, def, [](b2Body* body) {
    b2PolygonShape box;
    box.SetAsBox(kBoxHalfMetres, kBoxHalfMetres);
    b2FixtureDef fixture;
    // The shape may live on the stack, because Box2D copies it when the fixture is created.
    fixture.shape = &box;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.density = kBoxDensity;
    fixture.filter.categoryBits = kBoxCategory;
    fixture.filter.maskBits = kBoxMask;
    fixture.filter.groupIndex = kBoxGroup;
    body->CreateFixture(&fixture);
  });
}

int CMonsterPombleSpriteBasic::on_born_logic() {
  return MonsterStates::FadeIn(*this);
}

int CMonsterPombleSpriteBasic::on_born_end() {
  return 1;
}

int CMonsterPombleSpriteBasic::on_die() {
  // A beaten boss wins the stage the moment it starts dying; the stage manager ignores a repeat.
  if (isBoss()) TSingleton<GStageMgr>::Instance()->finishStage(1);
  return MonsterStates::BeginDeath(*this);
}

int CMonsterPombleSpriteBasic::on_die_logic() {
  return MonsterStates::FadeOut(*this);
}

int CMonsterPombleSpriteBasic::on_die_end() {
  return MonsterStates::EndDeath(*this);
}

// --- state hooks ---

int CMonsterPombleSpriteBasic::on_move() {
  return MonsterStates::Begin(*this, STATUS_MOVE, m_frameMove);
}

int CMonsterPombleSpriteBasic::on_move_end() {
  return MonsterStates::Stand(*this);
}

int CMonsterPombleSpriteBasic::on_attack() {
  return MonsterStates::Begin(*this, STATUS_ATTACK, m_frameAttack);
}

int CMonsterPombleSpriteBasic::on_attack_end() {
  return MonsterStates::Stand(*this);
}

int CMonsterPombleSpriteBasic::on_hurt() {
  return MonsterStates::Hurt(*this);
}

int CMonsterPombleSpriteBasic::on_hurt_end() {
  return MonsterStates::Stand(*this);
}

// --- movers ---

int CMonsterPombleSpriteBasic::on_ai_move() {
  return 1;
}

int CMonsterPombleSpriteBasic::on_ai_move_route() {
  // No walker walks a route.
  return on_ai_move();
}

int CMonsterPombleSpriteBasic::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  const vq::Vector3 p = b2dGetPosition();
  set_coord(p.x, p.y);
  return 1;
}

int CMonsterPombleSpriteBasic::on_ai_move_b2world_pombledir() {
  CTemplateOgre* tpl = getTemplate();
  if (!tpl) return 0;
  return on_ai_move_b2world_pombledir(tpl->mRunSpeed);
}

// Probes the point one step ahead for a wall and, under LEDGE_TURN, the point one cell lower for
// missing ground. Either one turns the walker, and it steps the new way in the same frame: at x
// 100 with step 3 and facing 1 it probes 103, and a wall there sends it to 97.
int CMonsterPombleSpriteBasic::on_ai_move_b2world_pombledir(int step) {
  if (!m_pBody) return 0;
  const float ahead = static_cast<float>(step * m_nFaceDirection);
  const float x = m_vPos.x;
  const float y = m_vPos.y;
  const bool wall = on_ai_move_b2world_pombledir_isnext_intitlewall(x + ahead, y) == 1;
  const bool ledge =
      ledgeRule() == LEDGE_TURN && on_ai_move_b2world_pombledir_isnext_intitlewall(x + ahead, y - kCell) != 1;
  if (wall || ledge) m_nFaceDirection = -m_nFaceDirection;
  // x comes from the patrol and y from the body, so gravity sets the height. Writing the result
  // back cancels any sideways motion the physics gave the body.
  set_coord(x + static_cast<float>(step * m_nFaceDirection),
            m_pBody->GetPosition().y * CFactory::kPixelsPerMetre);
  b2dSetTransform(m_vPos);
  return 1;
}

int CMonsterPombleSpriteBasic::on_ai_move_b2world_pombledir_isnext_intitlewall(float x, float y) {
  return TSingleton<CTileMapObstructLayerManager>::Instance()->isnext_intitlewall(x, y);
}

int CMonsterPombleSpriteBasic::on_ai_move_grid() {
  if (m_frameMove.running()) return 1;
  // Keeps going the same way while it is open. The test for a zero step is needed because
  // isMoveAble accepts (0, 0), and a walker without a way would otherwise start empty moves.
  if (isMoveAble(m_vGridStep.x, m_vGridStep.y) && (m_vGridStep.x != 0.0f || m_vGridStep.y != 0.0f)) {
    m_frameMove.start();
    return 1;
  }
  static const float kSteps[4][2] = {{kCell, 0.0f}, {-kCell, 0.0f}, {0.0f, kCell}, {0.0f, -kCell}};
  int open[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (isMoveAble(kSteps[i][0], kSteps[i][1])) open[count++] = i;
  }
  // Closed in on all four sides: answer 0, and keep the modulo below from dividing by zero.
  if (count == 0) return 0;
  // Picks evenly by index among the open ways: with ways 0 and 3 open, a draw of 7 gives 7 % 2 =
  // 1, so way 3, straight down.
  const int pick = open[GSeed::Next() % static_cast<uint32_t>(count)];
  m_vGridStep = vq::Vector3(kSteps[pick][0], kSteps[pick][1], 0.0f);
  if (m_pModel) {
    if (m_vGridStep.y > 0.0f) {
      m_pModel->change_looks("move_up");
    } else if (m_vGridStep.y < 0.0f) {
      m_pModel->change_looks("move_down");
    } else {
      setFaceDirection(m_vGridStep.x);
      m_pModel->change_looks("move");
    }
  }
  // The step itself starts in the next frame, from the kept way.
  return 1;
}

// Covers one frame's share of the grid step, a fifth with the period of 5; a period of 0 takes the
// whole step at once. The snap at the end removes rounding errors, so they do not build up over
// many cells.
void CMonsterPombleSpriteBasic::on_move_logic() {
  const int period = m_frameMove.m_iPeriod;
  const float share = period == 0 ? 1.0f : 1.0f / static_cast<float>(period);
  set_coord_plus(vq::Vector3(m_vGridStep.x * share, m_vGridStep.y * share, 0.0f));
  if (m_frameMove.finished()) _checkSpritePositionToGridCenter();
}

// Tests a step against the obstruction layers of the walker's spawn line. No line data blocks
// every real step, while an empty mask opens them all. m_vObstructOffset moves the tested point
// away from the sprite's own position.
bool CMonsterPombleSpriteBasic::isMoveAble(float dx, float dy) {
  if (dx == 0.0f && dy == 0.0f) return true;
  if (!m_pLineData) return false;
  const int mask = m_pLineData->TileObstructLayerMask;
  if (mask == 0) return true;
  CMapEngine* map = TSingleton<CMapEngine>::Instance();
  const float sx = m_vPos.x + m_vObstructOffset.x;
  const float sy = m_vPos.y + m_vObstructOffset.y;
  // Already inside a blocked cell: let it walk out.
  if (map->isPointInObstructTile_Mask(sx, sy, mask) > 0) return true;
  return map->isPointInObstructTile_Mask(sx + dx, sy + dy, mask) == 0;
}

bool CMonsterPombleSpriteBasic::isTargetInSearchDistance(CSprite* sprite) {
  if (!sprite) return false;
  CTemplateOgre* tpl = getTemplate();
  // A distance of -1, or no template, means no limit; 0 and other negative values mean the hero is
  // never noticed.
  if (!tpl || tpl->mSearchDistance == -1) return true;
  if (tpl->mSearchDistance <= 0) return false;
  CSprite* hero = CFactory::spc;
  if (!hero) return false;
  // Measured to CFactory::spc, while the argument only has to be non-null. The bound is exclusive:
  // with 200, a hero at 199 is inside and one at exactly 200 is not.
  return static_cast<float>(tpl->mSearchDistance) > _distanceTo(hero->m_vPos);
}
