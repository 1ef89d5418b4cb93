/*
 * Runs the player's hero as a frame-driven state machine over a physics body. logic_frame counts
 * down respawn, birth, death, moves, attacks and jumps, then settles hit points, and last lets
 * on_ai move the sprite from the held buttons and the body's fall. Attackers leave numbers in the
 * hurt list, which _updateHitPoints later turns into lost points, lost lives and death. Points
 * live in the player's saved property, while the lives and the tap target live in the hero engine,
 * so they are shared beyond this sprite. on_born has to run before the button movement can work,
 * since it makes the body.
 */
#include "Classes/Sprite/CCharacterSprite.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/HRocker.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "core/gmAudio.h"
#include "engine/tilemap/TMXTiledMap.h"

const char* const CCharacterSprite::kModelName = "pomble_player/player.2dm";
const char* const CCharacterSprite::kJumpSound = "data/res/sound/sample/pomblejump/jump.wav";
const char* const CCharacterSprite::kDieSound = "data/res/sound/sample/NoLife.wav";
const char* const CCharacterSprite::kSavedSound = "data/res/sound/sample/ScoreStar.mp3";
const char* const CCharacterSprite::kSavedEffect = "shengji.sp2";
const char* const CCharacterSprite::kRespawnSound = "data/res/sound/sample/pomblejump/failure.wav";
const char* const CCharacterSprite::kAutoShotSound = "data/res/sound/sample/BlueFishAttack.mp3";

// JumpToCoord's count of jumps since the last one from the ground, shared by all heroes because it
// is static. A ground jump sets it to 1, so the next press in the air finds 1 and gets the air
// force; a further one finds 2 and gets none.
int CCharacterSprite::ms_nJumpCount = 0;

namespace {

// Body positions are in metres and sprite positions in pixels, so every read of the body is
// multiplied by this and the body's start position is divided by it.
const float kPixelsPerMetre = CFactory::kPixelsPerMetre;
// One degree per facing, in radians, for the shot's turn.
const float kShotTurn = 0.017453294f;
// The run press asks whether the hero stands: a tile of this layer this far below it.
const char* const kGroundLayer = "wall";
const float kGroundProbe = 60.0f;
// The direct mover's target counts as reached this close on both axes.
const float kTargetReached = 4.0f;
// Straight-line distance for the automatic shot, whereas the melee reach below bounds the
// horizontal distance alone.
const float kAttackSearch = 300.0f;
const float kMeleeReach = 100.0f;

CSPCEngine* HeroEngine() {
  return TSingleton<CSPCEngine>::Instance();
}

CProModule* Progress() {
  return TSingleton<CProModule>::Instance();
}

CTileMapObstructLayerManager* Tiles() {
  return TSingleton<CTileMapObstructLayerManager>::Instance();
}

void Sound(const char* path) {
  gm::Audio::Instance()->PlayAudioSound(path, false);
}

float Sign(float v) {
  return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f);
}

float Clamp(float v, float low, float high) {
  return v < low ? low : (v > high ? high : v);
}

// A bar's fill: current over full in percent, 0 for a full value of 0.
int Percent(int current, int full) {
  // An empty full value would divide by zero. Otherwise the cast to float comes before the
  // division: 3 of 8 gives 37.5, cut to 37, where integer division would give 0.
  if (full == 0) return 0;
  float share = static_cast<float>(current) / static_cast<float>(full) * 100.0f;
  return static_cast<int>(Clamp(share, 0.0f, 100.0f));
}

// The z difference counts too, so two sprites at the same x and y but on different depths are
// still apart.
float Distance(const vq::Vector3& a, const vq::Vector3& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Counts a countdown down and tells whether it ended in this frame.
bool TickEnds(vq::DFrame& frame) {
  // Read before the tick, so the end is told once: a countdown at 1 ends now, while one that
  // already stands at 0 stays quiet in later frames.
  bool last = frame.m_iRemaining == 1;
  frame.tick();
  return last;
}

}  // namespace

CCharacterSprite::CCharacterSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  // Periods are in logic frames, since logic_frame ticks each of these once per call.
  m_frameBorn.m_iPeriod = 30;
  m_frameMove.m_iPeriod = 30;
  m_frameCoolDown.m_iPeriod = 30;
  m_frameAttack.m_iPeriod = 30;
  m_frameExtra.m_iPeriod = 15;
  m_frameRespawn.m_iPeriod = 20;
  m_frameBoost.m_iPeriod = 150;
  m_nCamp = SIDE_HERO;
  m_nQueuedAction = kQueuedNone;

  // The hero's points are the player's saved ones.
  CProperty& player = Progress()->m_Property;
  if (property) {
    player.SetTemplate(property->GetTemplate());
    player.m_iTemplateID = property->m_iTemplateID;
  }
  // From here the sprite works on the saved property and does not own it, so points lost or
  // regained outlive this hero. The property passed in supplies just its template and template id.
  m_pProperty = &player;

  m_pHurtList = new CHurtList();
  _load_bloodbar(true, false);

  m_strAction = "stand";
  // The model comes before its look, because _looks does nothing while there is no model.
  setModelNameResource(TSingleton<CMapEngine>::Instance()->m_pTiledMap, kModelName);
  _looks("stand");

  m_vObstructOffset = vq::Vector3(0.0f, 0.0f, 0.0f);
  m_nMoveMode = 0;
  m_vDirectMoveStep = vq::Vector3(4.0f, 4.0f, 0.0f);
  m_pCarrySprite = nullptr;
  m_pAttackTarget = nullptr;
  clear();
}

// The hero engine forgets its hero by itself when it goes (it listens for sprites going away).
CCharacterSprite::~CCharacterSprite() {}

void CCharacterSprite::destroy() {
  CSprite::destroy();
}

void CCharacterSprite::_looks(const char* name) {
  if (m_pModel) m_pModel->change_looks(name);
}

void CCharacterSprite::_action(const char* name) {
  if (m_pModel) m_pModel->play_action(name, 1.0f, nullptr, nullptr, 1, true);
}

// Answers false for an unchanged status, which keeps a repeated call from restarting the action.
// Hurt, die and skill store the status but play nothing here, and without a model the status still
// changes.
bool CCharacterSprite::set_status(int status) {
  if (status == m_nStatus) return false;
  m_nStatus = status;
  if (!m_pModel) return true;
  switch (status) {
    case STATUS_BORN:
      _looks("stand");
      break;
    case STATUS_STAND:
      _action("stand");
      break;
    case STATUS_ATTACK:
      _action("attack");
      break;
    case STATUS_MOVE:
      _action("move");
      break;
    default:
      break;
  }
  return true;
}

// --- the frame ---

int CCharacterSprite::logic_frame() {
  CSprite::logic_frame();

  // A hero waiting to respawn does nothing else: the return holds back the boost, the moves, the
  // hit points and on_ai until the countdown is over and _respawn has run.
  if (m_frameRespawn.running()) {
    m_frameRespawn.tick();
    if (m_frameRespawn.finished()) _respawn();
    return 1;
  }
  m_frameBoost.tick();

  if (m_frameBorn.running()) {
    m_frameBorn.tick();
    on_born_logic();
    if (m_frameBorn.finished()) on_born_end();
  }
  // The return keeps a dying hero from moving, attacking, regaining points or being steered while
  // the death plays.
  if (m_frameDie.running()) {
    m_frameDie.tick();
    on_die_logic();
    if (m_frameDie.finished()) on_die_end();
    return 1;
  }
  if (m_frameMove.running()) {
    m_frameMove.tick();
    // The last tick goes to on_move_end instead of on_move_logic, so a queued action starts in the
    // very frame the move is over.
    if (m_frameMove.running()) {
      on_move_logic();
    } else {
      on_move_end();
    }
  }
  if (TickEnds(m_frameAttack)) on_attack_end();
  if (TickEnds(m_frameHurt)) on_hurt_end();
  // The end of a skill. Anything queued meanwhile is dropped, not played.
  if (TickEnds(m_frameCoolDown)) {
    set_status(STATUS_STAND);
    m_nQueuedAction = kQueuedNone;
  }
  // The jump pose lasts as long as the countdown that blocks the next jump, then the walking look
  // returns.
  if (TickEnds(m_frameExtra)) {
    _action("move");
    _looks("move");
  }

  if (!m_pModel || !m_pProperty) return 1;
  // In front of every map row.
  m_pModel->updateZOrderInTileMap(-100000.0f, true);
  _updateHitPoints();

  // Tested again because _updateHitPoints may have called on_die a moment ago; a hero killed there
  // must not take another step in this frame.
  if (m_nStatus != STATUS_DIE && !m_frameDie.running()) {
    updateBloodBarPosition();
    on_ai();
  }
  return 1;
}

void CCharacterSprite::_updateHitPoints() {
  CPropertyInfo& points = *m_pProperty;
  const int n = m_nLogicFrame;
  // Health grows back only while the hero stands or has no status, but magic below grows back in
  // any status.
  if ((m_nStatus == STATUS_STAND || m_nStatus == 0) && n % kRegenHPFrames == 0) {
    const int full = points.m_MaxHP.getValue();
    // Integer division: a full value of 250 gives back 2 points a time, and one under 100 gives
    // back none.
    const int hp = points.m_nCurHP + full / 100;
    points.m_nCurHP = hp < full ? hp : full;
  }
  if (n % kRegenMPFrames == 0) {
    const int full = points.m_MaxMP.getValue();
    const int mp = points.m_nCurMP + full / 100;
    points.m_nCurMP = mp < full ? mp : full;
  }

  if (m_pHurtList) {
    m_pHurtList->update();
    const int z = m_pModel->getZOrder();
    for (CFlyInfo* info : *m_pHurtList) {
      // The numbers are moved along with the hero each frame, whatever kind they are; the test
      // below sorts out those that cost points.
      info->setPosion(this);
      info->setZOrder(z);
      const bool damage = info->m_nDisplayKind >= CFlyInfo::DISPLAY_DAMAGE &&
                          info->m_nDisplayKind <= CFlyInfo::DISPLAY_DAMAGE_RED;
      // A number costs its points on the first frame it shows.
      if (!damage || info->m_nAge != 1) continue;
      on_hurt();
      points.m_nCurHP -= info->m_nNumber;
      // Kept at 0 so that a number larger than the points left does not carry over as a debt.
      if (points.m_nCurHP < 0) points.m_nCurHP = 0;
      if (points.m_nCurHP > 0) continue;

      CSPCEngine* engine = HeroEngine();
      // An empty bar costs one life unless the protection is on, in which case the count stays as
      // it is.
      if (engine->m_nLives > 0) {
        if (hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN)) {
          // The protection saves the life.
          Sound(kSavedSound);
          GStage* stage = TSingleton<GStageMgr>::Instance()->m_pCurStage;
          if (stage) {
            stage->m_GameEffect.playAnimationEffect(GStage::getShowLayer(), kSavedEffect,
                                                    gm::TVector3<float>(m_vPos.x, m_vPos.y, 0.0f), 1.0f, true,
                                                    0);
          }
        } else {
          --engine->m_nLives;
        }
        // points refers to the same saved property, so whatever this writes there is what the
        // following numbers and the death test at the end work on.
        Progress()->ResetSpcData();
      }
      // Checked for each number that empties the bar, after the life was taken, so losing the last
      // life fails the stage at once.
      if (engine->m_nLives <= 0) TSingleton<GStageMgr>::Instance()->finishStage(GAME_STAGE_FINISH_FAILED);
    }
  }

  // Also catches points that were emptied by something other than a number. Repeated calls do no
  // harm, as on_die answers 0 once the status is die.
  if (points.m_nCurHP < 1) on_die();
}

int CCharacterSprite::on_ai() {
  if (!m_frameBorn.running() && !m_frameDie.running()) on_ai_move();
  // Fallen out of the map: whatever lives remain.
  if (m_vPos.y < kDeathLine) on_die();
  return 1;
}

int CCharacterSprite::on_ai_move() {
  return on_ai_move_dirBtnState();
}

int CCharacterSprite::on_ai_move_route() {
  return 0;
}

// Mixes two sources: x comes from the held buttons, y from wherever physics has taken the body
// since the last frame. The result is checked against the walls and written to both sprite and
// body.
int CCharacterSprite::on_ai_move_dirBtnState() {
  BattleUILayer* controls = BattleUILayer::sme;
  if (!controls || !m_pBody) return 0;
  const float x = m_vPos.x;
  const float y = m_vPos.y;
  float dy = m_pBody->GetPosition().y * kPixelsPerMetre - y;
  float dx = 0.0f;
  // Left wins when both buttons are held.
  if (controls->m_bLeftHeld) {
    dx = -kWalkStep;
  } else if (controls->m_bRightHeld) {
    dx = kWalkStep;
  }
  // Standing still ends here, so the move countdown is not started again without a move.
  if (dx == 0.0f && dy == 0.0f) return 1;

  CTileMapObstructLayerManager* tiles = Tiles();
  // The combined step is tried first, then each axis alone to find the blocked one. A hero pushing
  // right into a wall while falling loses dx but keeps dy, so he goes on falling along it.
  if (tiles->isnext_intitlewall(x + dx, y + dy)) {
    if (tiles->isnext_intitlewall(x + dx, y)) {
      // Walking into a wall lets go of both buttons until they are pressed again.
      controls->m_bLeftHeld = false;
      controls->m_bRightHeld = false;
      dx = 0.0f;
    }
    if (tiles->isnext_intitlewall(x, y + dy)) dy = 0.0f;
  }
  if (dx == 0.0f && dy == 0.0f) return 1;

  set_coord(x + dx, y + dy);
  // The body has to follow the sprite: it knows nothing of the button step, and a dy refused by a
  // tile must be undone in it, or the same difference would come back next frame.
  b2dSetTransform(m_vPos);
  m_frameMove.start();
  return 1;
}

int CCharacterSprite::on_ai_move_b2world() {
  if (!m_pBody) return 0;
  const bool boosted = m_frameBoost.running();
  const float least = boosted ? 2.0f : 1.0f;
  const float most = boosted ? 20.0f : 10.0f;
  const float face = static_cast<float>(m_nFaceDirection);
  // The step along the facing, kept between the least and the most.
  float step = (m_pBody->GetPosition().x * kPixelsPerMetre - m_vPos.x) * face;
  step = Clamp(step, least, most);
  set_coord(m_vPos.x + step * face, m_pBody->GetPosition().y * kPixelsPerMetre);
  b2dSetTransform(m_vPos);
  // Starts the pause that logic_frame counts down. The life is taken at its end, in _respawn, not
  // here.
  if (!m_frameRespawn.running() && m_vPos.y < 50.0f && HeroEngine()->m_nLives > 0) {
    m_frameRespawn.start();
    _looks("move_down");
  }
  // Renews the running speed every 20 frames, as contacts can slow the body in between.
  if (m_nLogicFrame % 20 == 0) MoveToCoord_b2world(face * (boosted ? 5.0f : 3.0f), 0.0f);
  return 1;
}

void CCharacterSprite::_respawn() {
  CSPCEngine* engine = HeroEngine();
  --engine->m_nLives;
  // Back to the place given by the map data; without it the hero stays where he fell. The body is
  // moved after the sprite, because it takes its place from m_vPos.
  if (m_pLineData) fly_to_coord(static_cast<float>(m_pLineData->x), static_cast<float>(m_pLineData->y));
  b2dSetTransform(m_vPos);
  // With no life left the stage fails and the return skips the look, the turn and the sound of a
  // new try.
  if (engine->m_nLives <= 0) {
    TSingleton<GStageMgr>::Instance()->finishStage(GAME_STAGE_FINISH_FAILED);
    return;
  }
  _looks("move");
  setFaceDirection(1.0f);
  Sound(kRespawnSound);
}

// --- commands ---

bool CCharacterSprite::MoveToCoord_b2world(float vx, float) {
  // Look, action and facing change even when the running countdown then refuses the new speed and
  // the answer is false. The second parameter is ignored.
  _looks("move");
  _action("move");
  setFaceDirection(vx);
  if (m_frameMove.running()) return false;
  // In the air the press holds the move countdown too.
  if (!TSingleton<CMapEngine>::Instance()->getTileSpriteOfPointInTitleLayer(m_vPos.x, m_vPos.y - kGroundProbe,
                                                                            kGroundLayer))
    m_frameMove.start();
  b2dSetLinearVelocity(vx, 0.0f);
  return true;
}

bool CCharacterSprite::JumpToCoord(float, float) {
  // The extra countdown spaces the jumps: until its 15 frames are over another press is refused.
  if (m_frameExtra.running()) return false;
  m_frameExtra.start();
  _action("jump");
  _looks("move_up");
  const float face = static_cast<float>(m_nFaceDirection);
  // A wall tile one cell below counts as ground.
  if (Tiles()->isnext_intitlewall(m_vPos.x, m_vPos.y - kCellSize)) {
    ms_nJumpCount = 1;
    b2dApplyForce(face * kJumpForceX, kJumpForceY);
  } else {
    // Reads the count, then raises it. A count of 0 in the air gets the full jump and 1 gets the
    // weaker sideways variant set by kAirJumpForceX; from 2 on no force is applied, though the
    // pose, sound and countdown still run.
    const int before = ms_nJumpCount++;
    if (before == 0) {
      b2dApplyForce(face * kJumpForceX, kJumpForceY);
    } else if (before == 1) {
      b2dApplyForce(face * kAirJumpForceX, kJumpForceY);
    }
  }
  Sound(kJumpSound);
  return true;
}

// Answers whether the way was free, not whether a step began: on_move ignores the step during
// birth, death or a move that still runs.
bool CCharacterSprite::Move(float dx, float dy) {
  if (dx == 0.0f && dy == 0.0f) return true;
  // Ink mirrors every push.
  if (hasSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION)) {
    dx = -dx;
    dy = -dy;
  }
  const vq::Vector3 p = getObstructCheckPosition();
  if (!m_pLineData) return false;
  int mask = m_pLineData->TileObstructLayerMask;
  // While something is carried, a layer blocks only if it is in both masks: 0b011 with 0b010
  // leaves 0b010. An empty mask skips the tile test altogether.
  if (m_pCarrySprite && m_pCarrySprite->m_pLineData)
    mask &= m_pCarrySprite->m_pLineData->TileObstructLayerMask;
  if (mask != 0) {
    CMapEngine* map = TSingleton<CMapEngine>::Instance();
    // Only a hero outside every obstruction is kept out of one.
    if (map->isPointInObstructTile_Mask(p.x, p.y, mask) == 0 &&
        map->isPointInObstructTile_Mask(p.x + dx, p.y + dy, mask) != 0)
      return false;
  }
  const vq::Vector3 target(p.x + dx, p.y + dy, p.z + 1.0f);
  for (CSprite* sprite : CSpriteEngineCenter::ogre) {
    if (!sprite || (sprite->m_nJob != JOB_SCENE_FENGCHE && sprite->m_nJob != JOB_SCENE_BARRIER)) continue;
    if (sprite->isSpriteInMask(target)) return false;
  }
  on_move(dx, dy);
  return true;
}

void CCharacterSprite::on_move(float dx, float dy) {
  if (m_nStatus == STATUS_BORN || m_nStatus == STATUS_DIE || m_frameMove.running()) return;
  set_status(STATUS_MOVE);
  // The whole distance of the move; on_move_logic hands it out in equal parts over the countdown.
  m_vMoveStep = vq::Vector3(dx, dy, 0.0f);
  m_frameMove.start();
  // Only a purely horizontal step turns the hero. Any vertical part picks the up or down look and
  // leaves the facing alone.
  if (dy == 0.0f) {
    _action("move");
    _looks("move");
    setFaceDirection(dx);
  } else if (dy > 0.0f) {
    _looks("move_up");
    _action("jump");
  } else {
    _looks("move_down");
  }
}

void CCharacterSprite::on_move_logic() {
  const float period = static_cast<float>(m_frameMove.m_iPeriod);
  // With the period of 30, a step of 60 pixels moves 2 pixels a frame.
  set_coord(m_vPos.x + m_vMoveStep.x / period, m_vPos.y + m_vMoveStep.y / period);
}

int CCharacterSprite::on_move() {
  return 0;
}

int CCharacterSprite::on_move_end() {
  // Cleared directly so that the queued action finds neither attack nor skill under way, and so
  // that set_status below sees a change and plays the standing action.
  m_nStatus = 0;
  if (m_nQueuedAction == kQueuedNone) {
    set_status(STATUS_STAND);
  } else if (m_nQueuedAction == kQueuedAttack) {
    on_attack();
  } else {
    // Any other value in the queue is the index of the skill that was asked for during the move.
    on_skill(m_nQueuedAction);
  }
  // Emptied whether or not the action could start, so it is not tried again after the next move.
  m_nQueuedAction = kQueuedNone;
  return 1;
}

// A thrown jump, free of JumpToCoord's rules: it neither waits for the extra countdown nor changes
// the jump count, so an air jump still open stays open. It does restart the countdown, which holds
// back the player's own jump.
bool CCharacterSprite::MeetBarrierJump() {
  m_frameExtra.start();
  _looks("move_up");
  b2dApplyForce(static_cast<float>(m_nFaceDirection) * kPadForceX, kPadForceY);
  b2dApplyLinearImpulse(0.0f, kPadImpulseY);
  Sound(kJumpSound);
  return true;
}

bool CCharacterSprite::MeetBarrierPlusSpeed() {
  // While this runs, on_ai_move_b2world uses its higher step limits and speed.
  m_frameBoost.start();
  return true;
}

void CCharacterSprite::MeetBarrierDePlusSpeed() {
  m_frameBoost.stop();
}

void CCharacterSprite::setCarrySprite(CSprite* sprite) {
  // Null and other jobs leave the present load in place; letting go is the work of delCarrySprite
  // or clear.
  if (sprite && sprite->m_nJob == JOB_NPC_INFECTION) m_pCarrySprite = sprite;
}

void CCharacterSprite::delCarrySprite(CSprite* sprite) {
  // Compared with the carried sprite, so a call for some other one does not drop the present load.
  if (sprite && sprite == m_pCarrySprite && sprite->m_nJob == JOB_NPC_INFECTION) m_pCarrySprite = nullptr;
}

void CCharacterSprite::clear() {
  m_pCarrySprite = nullptr;
  _clearSpriteBufferList();
}

// --- birth and death ---

int CCharacterSprite::on_born(int, int, float x, float y) {
  CSprite::on_born(0, 0, x, y);
  _checkSpritePositionToGridCenter();
  _action("stand");
  _looks("normal");
  setScale(0.4f, 0.4f);
  updateBloodBarPosition();
  set_status(STATUS_BORN);
  m_frameBorn.start();
  m_fBoxWidth = 2.0f;
  m_fBoxHeight = 3.0f;
  // A hero born again keeps the body he has. The next call then brings it to the birth place and
  // takes away its old speed.
  if (!m_pBody) _makeBody();
  _stopBodyAtSprite();
  return 1;
}

void CCharacterSprite::_makeBody() {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.fixedRotation = false;
  def.allowSleep = true;
  def.awake = true;
  def.enabled = true;
  def.gravityScale = 1.0f;
  def.linearDamping = 0.0f;
  def.angularDamping = 0.0f;
  def.position.Set(m_vPos.x / kPixelsPerMetre, m_vPos.y / kPixelsPerMetre);
  // The lambda captures nothing, and Box2D copies the shape in CreateFixture, so the local circle
  // may go out of scope afterwards.
  CFactory::CreateSpriteBody(this, def, [](b2Body* body) {
    b2CircleShape circle;
    circle.m_radius = kBodyRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kBodyDensity;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = kBodyCategory;
    fixture.filter.maskBits = kBodyMask;
    fixture.filter.groupIndex = kBodyGroup;
    body->CreateFixture(&fixture);
  });
}

void CCharacterSprite::_stopBodyAtSprite() {
  if (!m_pBody) return;
  b2dSetTransform(m_vPos);
  m_pBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  m_pBody->SetAngularVelocity(0.0f);
  // Putting a body to sleep drops its pending force and torque.
  if (!CFactory::isWorldLocked()) m_pBody->SetAwake(false);
  // Woken again because Box2D does not simulate a sleeping body, and gravity would not act on it.
  m_pBody->SetAwake(true);
}

int CCharacterSprite::on_born_logic() {
  // One minus the fraction, the reverse of on_die_logic, so birth and death fade in opposite
  // directions.
  if (m_pModel) m_pModel->setColor(1.0f, 1.0f, 1.0f, 1.0f - m_frameBorn.fraction());
  return 1;
}

int CCharacterSprite::on_born_end() {
  set_status(STATUS_STAND);
  return 1;
}

int CCharacterSprite::on_die() {
  // Several paths can report the same death, some of them frame after frame; this lets the sound,
  // the countdown and the engine's OnDie happen once.
  if (m_nStatus == STATUS_DIE) return 0;
  Sound(kDieSound);
  set_status(STATUS_DIE);
  m_frameDie.start();
  if (m_pHurtList) {
    // Hidden because _updateHitPoints, which moves and ages the numbers, does not run during the
    // death countdown. The bars below stop being updated for the same reason.
    for (CFlyInfo* info : *m_pHurtList) {
      if (info->m_pLabel) info->m_pLabel->setVisible(false);
    }
  }
  if (m_pBloodBar) {
    if (m_pBloodBar->m_pFirstBar) m_pBloodBar->m_pFirstBar->setVisible(false);
    if (m_pBloodBar->m_pSecondBar) m_pBloodBar->m_pSecondBar->setVisible(false);
  }
  HeroEngine()->OnDie();
  return 1;
}

int CCharacterSprite::on_die_logic() {
  if (m_pModel) m_pModel->setColor(1.0f, 1.0f, 1.0f, m_frameDie.fraction());
  return 1;
}

int CCharacterSprite::on_die_end() {
  // The hero does not delete himself; what follows a death is left to the engine.
  HeroEngine()->OnDieEnd();
  return 1;
}

// --- damage ---

int CCharacterSprite::on_hurt() {
  // A second hit during the hurt state does not start its countdown again, but its number still
  // costs points in _updateHitPoints.
  if (m_nStatus == STATUS_HURT) return 0;
  set_status(STATUS_HURT);
  m_frameHurt.start();
  return 1;
}

int CCharacterSprite::on_hurt_end() {
  set_status(STATUS_STAND);
  return 1;
}

// Takes no points itself: it queues a number, and _updateHitPoints subtracts it on the first frame
// it shows. A null attacker, or one of another type, brings on the hurt state without a cost.
int CCharacterSprite::on_hurt(CSprite* attacker) {
  if (m_nStatus == STATUS_DIE || isDieFraming() || !m_pProperty) return 0;
  if (attacker && m_pHurtList &&
      (attacker->m_nType == TYPE_OGRE || attacker->m_nType == TYPE_ATTACK || attacker->m_nType == TYPE_SPC)) {
    // Every such attack costs one point, whatever its attack value.
    m_pHurtList->addElement(new CFlyInfo(getShowLayer(), attacker->m_nCamp, attacker->m_nType,
                                         CFlyInfo::DISPLAY_DAMAGE, 1, m_vPos));
  }
  on_hurt();
  return 1;
}

int CCharacterSprite::on_b2begincontact(Contact contact) {
  // Either side of the contact can be the hero, so the other one is picked by comparison.
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  if (!other) return 0;
  const float dx = m_vPos.x - other->m_vPos.x;
  const float dy = m_vPos.y - other->m_vPos.y;
  if (other->m_nType == TYPE_OGRE) {
    // The larger offset tells the side. With dx 10 and dy 30 the hero is above and bounces; with
    // dx 30 and dy 10 he is hit from the side and hurt. Coming from below does neither.
    if (std::fabs(dx) > std::fabs(dy)) {
      CSprite::on_hurt(other);
    } else if (dy > 0.0f) {
      // A stomp: bounced off away from the monster.
      const float d = Distance(m_vPos, other->m_vPos);
      if (d == 0.0f) {
        b2dApplyForce(0.0f, 0.0f);
      } else {
        b2dApplyForce(dx / d * kStompForce, dy / d * kStompForce);
      }
    }
    return 1;
  }
  // Shots of the hero's own camp pass without effect.
  if (other->m_nType == TYPE_ATTACK && other->m_nCamp != m_nCamp) CSprite::on_hurt(other);
  return 1;
}

int CCharacterSprite::on_b2endcontact(Contact) {
  return 0;
}

int CCharacterSprite::addSpriteBuffer(EmSpriteBufferType type) {
  const int added = CSprite::addSpriteBuffer(type);
  // The ink drops the tap target.
  if (added && type == BUFFER_TYPE_REVERSEDIRECTION)
    HeroEngine()->m_vMoveTarget = vq::Vector3(0.0f, 0.0f, 0.0f);
  return added;
}

int CCharacterSprite::delSpriteBuffer(EmSpriteBufferType type) {
  const int done = CSprite::delSpriteBuffer(type);
  if (type == BUFFER_TYPE_REVERSEDIRECTION) HeroEngine()->m_vMoveTarget = vq::Vector3(0.0f, 0.0f, 0.0f);
  return done;
}

void CCharacterSprite::updateBloodBarPosition() {
  if (!m_pBloodBar) return;
  vq::CCGuiProcessBar* first = m_pBloodBar->m_pFirstBar;
  vq::CCGuiProcessBar* second = m_pBloodBar->m_pSecondBar;
  // With both bars hidden nothing is placed, and the percentages are not refreshed either.
  if (!(first && first->isVisible()) && !(second && second->isVisible())) return;
  const float x = m_vPos.x;
  const float y = m_vPos.y + 100.0f;
  const int z = m_pModel ? m_pModel->getZOrder() : 0;
  if (!second || second->isVisible()) {
    // The first bar sits one pixel above the second: with the hero at y 200 and a bar height of
    // 10, the second is at 300 and the first at 311. With the second hidden, the first takes the
    // lower place.
    if (first) first->setPosition(x, y + 1.0f + m_pBloodBar->getHeight());
    if (second) second->setPosition(x, y);
  } else if (first) {
    first->setPosition(x, y);
  }
  m_pBloodBar->setZOrder(z);
  if (!m_pProperty) return;
  if (first) first->setValue(Percent(m_pProperty->m_nCurHP, m_pProperty->m_MaxHP.getValue()));
  if (second) second->setValue(Percent(m_pProperty->m_nCurMP, m_pProperty->m_MaxMP.getValue()));
}

// --- clicks ---

int CCharacterSprite::on_singleclick(GTouchStack::GTouchData touch) {
  CDefendNets& nets = HeroEngine()->m_nets;
  // A single tap on the hero can only leave the edit state and a double tap only enter it, so
  // neither undoes its own work when repeated.
  if (isPointInMyBox(touch.m_vMapPos, kClickHalfSize, kClickHalfSize) && nets.m_bEditState)
    nets.setEditState(false);
  return 0;
}

int CCharacterSprite::on_doubleclick(GTouchStack::GTouchData touch) {
  CDefendNets& nets = HeroEngine()->m_nets;
  if (isPointInMyBox(touch.m_vMapPos, kClickHalfSize, kClickHalfSize) && !nets.m_bEditState)
    nets.setEditState(true);
  return 0;
}

int CCharacterSprite::on_longtouchclick(GTouchStack::GTouchData) {
  return 0;
}

// --- shots ---

bool CCharacterSprite::_fire(float x, float y, float vx, float vy) {
  // The template names the shot. The cast also gives null for a missing template, so both cases
  // end without a bullet.
  CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(getTemplate());
  if (!tpl) return false;
  CBulletSprite* bullet = createAttackSpriteByTemplateName(tpl->mAttackSrcName);
  if (!bullet) return false;
  // Set before the throw, as the bullet's victim reads its damage from here.
  bullet->m_nAttack = Progress()->m_Property.m_PAttackUpper.getValue();
  bullet->setFaceDirection(static_cast<float>(m_nFaceDirection));
  // Turned by one degree per facing.
  const float a = static_cast<float>(m_nFaceDirection) * kShotTurn;
  // The turn follows the facing, so both sides tilt upward alike: (10, 0) facing 1 and (-10, 0)
  // facing -1 both get a vertical part of about +0.17.
  const float c = std::cos(a), s = std::sin(a);
  bullet->fireTarget(x, y, m_pAttackTarget, b2Vec2(c * vx - s * vy, c * vy + s * vx));
  return true;
}

bool CCharacterSprite::MeetShoot() {
  if (!getTemplate()) return false;
  const float face = static_cast<float>(m_nFaceDirection);
  // Along (30, -5) mirrored by the facing, at the shot speed.
  const float ux = face * 30.0f, uy = -5.0f;
  // The length is about 30.41, so the shot gets some 0.99 of its speed forward and 0.16 downward.
  const float length = std::sqrt(ux * ux + uy * uy);
  return _fire(m_vPos.x + face * kShotMuzzleX, m_vPos.y + kShotMuzzleY, kShotSpeed * ux / length,
               kShotSpeed * uy / length);
}

bool CCharacterSprite::on_attack_shoot() {
  if (!getTemplate()) return false;
  const float face = static_cast<float>(m_nFaceDirection);
  const float x = m_vPos.x + face * kShotMuzzleX;
  const float y = m_vPos.y + kAimedMuzzleY;
  float vx = 0.0f, vy = 0.0f;
  // Without a target, or with one exactly at the muzzle, the throw stays zero: the bullet still
  // appears and is left to gravity. A target 30 right and 40 up, at the same z, is 50 away and
  // gets 0.6 and 0.8 of the speed.
  if (m_pAttackTarget) {
    const vq::Vector3 from(x, y, m_vPos.z);
    const float d = Distance(from, m_pAttackTarget->m_vPos);
    if (d > 0.0f) {
      vx = kAimedShotSpeed * (m_pAttackTarget->m_vPos.x - x) / d;
      vy = kAimedShotSpeed * (m_pAttackTarget->m_vPos.y - y) / d;
    }
  }
  return _fire(x, y, vx, vy);
}

// --- paths nothing in the game reaches ---

bool CCharacterSprite::isInPhysicalAttackRect(CSprite* sprite) const {
  if (!sprite) return false;
  const float dx = sprite->m_vPos.x - m_vPos.x;
  // A negative product means the sprite is behind the hero; one straight above or below counts as
  // in front.
  if (dx * static_cast<float>(m_nFaceDirection) < 0.0f) return false;
  return std::fabs(dx) < kMeleeReach && std::fabs(sprite->m_vPos.y - m_vPos.y) < m_fBoxHeight;
}

int CCharacterSprite::on_attack() {
  if (m_nStatus == STATUS_DIE || isDieFraming()) return 0;
  if (m_frameMove.running() || m_nStatus == STATUS_SKILL || m_nStatus == STATUS_ATTACK) {
    // Kept for on_move_end, the one place that plays the queue. The end of an attack or of a skill
    // empties it instead.
    m_nQueuedAction = kQueuedAttack;
    return 0;
  }
  set_status(STATUS_ATTACK);
  m_frameAttack.start();
  for (const auto& entry : CFactory::ms_localSpriteGather) {
    CSprite* sprite = dynamic_cast<CSprite*>(entry.second);
    if (!sprite || sprite == this || sprite->m_nType != TYPE_OGRE || sprite->m_nCamp == m_nCamp) continue;
    if (sprite->m_bVisible && isInPhysicalAttackRect(sprite)) sprite->on_hurt(this);
  }
  return 1;
}

int CCharacterSprite::on_attack_end() {
  set_status(STATUS_STAND);
  m_nQueuedAction = kQueuedNone;
  return 1;
}

bool CCharacterSprite::on_skill(int index) {
  if (m_nStatus == STATUS_DIE || isDieFraming()) return false;
  if (m_frameMove.running() || m_nStatus == STATUS_ATTACK || m_nStatus == STATUS_SKILL) {
    m_nQueuedAction = index;
    return false;
  }
  set_status(STATUS_SKILL);
  // The skill status lasts until this countdown ends in logic_frame, which also blocks a second
  // skill meanwhile.
  m_frameCoolDown.start();
  HeroEngine()->activeSkill(index);
  return true;
}

bool CCharacterSprite::on_ai_check_attack() {
  m_pAttackTarget = nullptr;
  for (CSprite* sprite : CFactory::ms_localSpriteGather.ofType(TYPE_OGRE)) {
    if (sprite->m_nType != TYPE_OGRE) continue;
    if (sprite->m_nCamp == m_nCamp || sprite->m_nCamp == SIDE_OTHER) continue;
    if (Distance(sprite->m_vPos, m_vPos) > kAttackSearch) continue;
    // The first enemy found within range is taken, not the nearest. The answer is true even if
    // on_ai_attack then refuses because an attack still runs.
    m_pAttackTarget = sprite;
    on_ai_attack();
    return true;
  }
  return false;
}

bool CCharacterSprite::on_ai_attack() {
  if (m_nStatus == STATUS_DIE || isDieFraming() || m_nStatus == STATUS_ATTACK || m_frameAttack.running())
    return false;
  set_status(STATUS_ATTACK);
  m_frameAttack.start();
  Sound(kAutoShotSound);
  // The next attack comes after half to one and a half periods.
  const int period = m_frameAttack.m_iPeriod;
  const int low = static_cast<int>(static_cast<float>(period) * 0.5f);
  const int high = static_cast<int>(static_cast<float>(period) * 1.5f);
  // Written after start, which would otherwise set the plain period. For 30 the bounds are 15 and
  // 45, and the added 1 lets 45 itself be drawn.
  m_frameAttack.m_iRemaining = low + static_cast<int>(GSeed::Draw(static_cast<uint32_t>(high - low + 1)));
  if (getTemplate()) on_attack_shoot();
  return true;
}

void CCharacterSprite::_updateMove() {
  // Mode 0, set by the constructor, moves nothing here.
  if (m_nMoveMode == 1) {
    _updateMove_DirectlyMoveType();
  } else if (m_nMoveMode == 2) {
    _updateMove_Box2dControlType();
  }
}

void CCharacterSprite::_updateMove_DirectlyMoveType() {
  vq::Vector3& target = HeroEngine()->m_vMoveTarget;
  if (target.z != 1.0f) return;
  const float dx = target.x - m_vPos.x;
  const float dy = target.y - m_vPos.y;
  if (std::fabs(dx) < kTargetReached && std::fabs(dy) < kTargetReached) {
    target.z = 0.0f;
    return;
  }
  if (dx == 0.0f || dy == 0.0f) return;
  // Each axis is limited on its own: a target 50 to the right and 5 up gives a step of (4, 4), one
  // 3 up gives (4, 3). Move may still refuse it, and the target then stays set.
  Move(Clamp(dx, -m_vDirectMoveStep.x, m_vDirectMoveStep.x),
       Clamp(dy, -m_vDirectMoveStep.y, m_vDirectMoveStep.y));
}

void CCharacterSprite::_updateMove_RockerType() {
  if (!HRocker::sme) return;
  float dx = 0.0f, dy = 0.0f;
  HRocker::sme->getRockerDeltaPosition(&dx, &dy);
  if (dx == 0.0f && dy == 0.0f) return;
  const float cell = static_cast<float>(kCellSize);
  // The stronger axis is tried first, and if it is blocked the other one lets the hero slide along
  // the obstacle. For (8, -3) that is one cell right, else one cell down; the size of the tilt
  // does not change the step.
  if (std::fabs(dx) >= std::fabs(dy)) {
    if (!Move(Sign(dx) * cell, 0.0f) && dy != 0.0f) Move(0.0f, Sign(dy) * cell);
  } else {
    if (!Move(0.0f, Sign(dy) * cell) && dx != 0.0f) Move(Sign(dx) * cell, 0.0f);
  }
}

// Unlike Move it checks no obstruction and shifts sprite and body at once, so the caller answers
// for the target being free.
void CCharacterSprite::MoveToCoord(float dx, float dy) {
  set_coord(m_vPos.x + dx, m_vPos.y + dy);
  b2dSetTransform(m_vPos);
  _looks("move");
  setFaceDirection(dx);
}
