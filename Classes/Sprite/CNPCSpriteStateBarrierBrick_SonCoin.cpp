/*
 * Runs a coin that moves with a physics body but keeps to one column, and collects it when the
 * hero is near. on_born stores the home position and builds the body; on_ai then takes the height
 * from the body and writes the corrected position to both sprite and body. logic_frame hides
 * distant coins and runs on_ai again for near ones. Collection goes through on_die, and the dying
 * state stops further pickups.
 */
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick_SonCoin.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CFactory.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/director/Director.h"

const char* const CNPCSpriteStateBarrierBrick_SonCoin::kCoinSound =
    "data/res/sound/sample/pomblejump/coin.wav";

namespace {

const char* const kStepsCounter = "StageStepsCurStage";

const float kBodyHalfSize = 0.3f;  // metres
const float kBodyRadius = 0.01f;
const float kBodyDensity = 10.0f;
const float kBodyFriction = 10.0f;
const uint16_t kBodyCategory = 0x0001;
const uint16_t kBodyMask = 0x000C;
const int16_t kBodyGroup = 1;

}  // namespace

CNPCSpriteStateBarrierBrick_SonCoin::CNPCSpriteStateBarrierBrick_SonCoin(long long id, int kind, int subkind,
                                                                         int extra, CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {
  m_frameTrigger.m_iPeriod = kRetriggerFrames;
  m_frameBorn.m_iPeriod = 5;
  m_frameDie.m_iPeriod = 5;
  m_frameMove.m_iPeriod = kPickupDelay;
  m_fActiveRadius = kActiveRadius;
  // The pickup delay runs from the coin's making.
  m_frameMove.start();
}

CNPCSpriteStateBarrierBrick_SonCoin::~CNPCSpriteStateBarrierBrick_SonCoin() {}

int CNPCSpriteStateBarrierBrick_SonCoin::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  _bornAs("enable");
  m_vHomePos = m_vPos;
  // A coin born again takes a new home position but keeps the body it has.
  if (m_pBody) return 1;

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x / CFactory::kPixelsPerMetre, y / CFactory::kPixelsPerMetre);
  def.angle = 0.0f;
  def.awake = true;
  def.fixedRotation = false;
  def.gravityScale = 1.0f;
  BoxFixture box;
  box.halfWidth = box.halfHeight = kBodyHalfSize;
  box.radius = kBodyRadius;
  box.density = kBodyDensity;
  box.friction = kBodyFriction;
  box.category = kBodyCategory;
  box.mask = kBodyMask;
  box.group = kBodyGroup;
  MakeBoxBody(*this, def, box);
  return 1;
}

int CNPCSpriteStateBarrierBrick_SonCoin::logic_frame() {
  if (CNPCSpriteBasic::logic_frame() == 0) return 0;
  CSprite* hero = _engineHero();
  if (!hero || _isDying()) return 0;

  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // For a visible area of 1280 by 720 this is 640 + 100 = 740 pixels; at exactly 740 the coin is
  // still drawn.
  const float reach = std::max(visible.width, visible.height) * 0.5f + kCullMargin;
  if (_distance(m_vPos, hero->m_vPos) > reach) {
    if (m_pModel && m_pModel->isVisible()) {
      m_pModel->setVisible(false);
      m_pModel->hide();
    }
    return 0;
  }
  if (m_pModel && !m_pModel->isVisible()) {
    m_pModel->setVisible(true);
    m_pModel->show();
  }
  m_frameTrigger.tick();
  on_ai();
  return 1;
}

int CNPCSpriteStateBarrierBrick_SonCoin::on_ai() {
  if (_isDying()) return 1;
  CNPCSpriteBasic::on_ai();
  if (m_frameTrigger.running()) return 1;
  if (isActive() && !m_frameMove.running()) {
    m_frameTrigger.start();
    on_die();
  }
  // Up and down with the body only; a static coin never sinks below where it appeared.
  float y = m_pBody ? b2dGetPosition().y : m_vPos.y;
  // With a home height of 300, a body at 290 is put back to 300, while one at 310 keeps its
  // height.
  if (m_nJob == JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC && y < m_vHomePos.y) y = m_vHomePos.y;
  set_coord(m_vHomePos.x, y);
  // Without this the body could drift away sideways, and a static coin's body could sink on while
  // its sprite stayed.
  b2dSetTransform(vq::Vector3(m_vHomePos.x, y, 0.0f));
  return 1;
}

int CNPCSpriteStateBarrierBrick_SonCoin::on_die() {
  // This test stands before the sound and the counter because the base call at the end is what
  // starts the dying.
  if (_isDying()) return 0;
  _playSound(kCoinSound);
  _addToStageCounter(kStepsCounter, 1);
  return CNPCSpriteBasic::on_die();
}
