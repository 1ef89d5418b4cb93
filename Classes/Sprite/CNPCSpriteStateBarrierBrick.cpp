/*
 * Handles two kinds of brick that react to a hit. on_ai and on_b2begincontact lead to the same
 * outcomes by subkind: _giveCoin counts the coins down and queues a line for the next one, while
 * on_die breaks the brick. on_born stores the home position that coins start from and gives the
 * breakable brick a static Box2D block. The brick owns that block, so destroy and the destructor
 * both go through _destroyBlock.
 */
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick.h"

#include <box2d/box2d.h>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "engine/render/Sprite.h"

const char* const CNPCSpriteStateBarrierBrick::kCoinTemplate = "BrickSonCoin";

namespace {

// The block: one 64-pixel square.
const float kBlockHalfSize = 0.5f;  // metres
const float kBlockDensity = 100.0f;
const uint16_t kBlockCategory = 0x0001;
const uint16_t kBlockMask = 0x000C;
// Box2D lets fixtures that share a positive group collide whatever their masks say. Category
// 0x0001 is not in mask 0x000C, so two fixtures with these same settings meet only through group
// 1.
const int16_t kBlockGroup = 1;
// A coin's line lies half a cell left of and below where the coin is born.
const float kLineOffset = 32.0f;

}  // namespace

CNPCSpriteStateBarrierBrick::CNPCSpriteStateBarrierBrick(long long id, int kind, int subkind, int extra,
                                                         CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {
  m_frameTrigger.m_iPeriod = kRetriggerFrames;
  m_frameBorn.m_iPeriod = 5;
  m_frameDie.m_iPeriod = 5;
  m_frameMove.m_iPeriod = 25;
  m_fActiveRadius = kActiveRadius;
}

CNPCSpriteStateBarrierBrick::~CNPCSpriteStateBarrierBrick() {
  _destroyBlock();
}

void CNPCSpriteStateBarrierBrick::destroy() {
  _destroyBlock();
  CNPCSpriteBasic::destroy();
}

void CNPCSpriteStateBarrierBrick::_destroyBlock() {
  // A world made anew since has freed the block with the old one.
  if (m_pBrickBody && m_pBlockWorld && m_pBlockWorld == CFactory::b2world)
    CFactory::DestroyBody(m_pBrickBody);
  // Cleared even when the world has changed, because the old pointer must not reach the new world.
  // It also makes a second call, such as the destructor's after destroy, do nothing.
  m_pBrickBody = nullptr;
  m_pBlockWorld = nullptr;
}

int CNPCSpriteStateBarrierBrick::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  _bornAs("enable");
  m_vHomePos = m_vPos;
  if (m_nJob != JOB_NPC_POMBLE_STATE_BARRIER_BRICK || m_pBrickBody) return 1;

  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(0.0f, 0.0f);
  m_pBrickBody = CFactory::CreateBody(def);
  if (!m_pBrickBody) return 1;
  m_pBlockWorld = CFactory::b2world;
  b2PolygonShape box;
  // The body stays at the origin and the box carries the offset, so the body's position does not
  // tell where the brick is. At 64 pixels to the metre, a brick at (320, 128) gets its box centre
  // at (5, 2.4), as (128 + 25.6) / 64 is 2.4.
  box.SetAsBox(kBlockHalfSize, kBlockHalfSize,
               b2Vec2(x / CFactory::kPixelsPerMetre, (y + kBlockLift) / CFactory::kPixelsPerMetre), 0.0f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = kBlockDensity;
  fixture.friction = 0.0f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = kBlockCategory;
  fixture.filter.maskBits = kBlockMask;
  fixture.filter.groupIndex = kBlockGroup;
  CFactory::CreateFixture(m_pBrickBody, fixture);
  return 1;
}

bool CNPCSpriteStateBarrierBrick::isActive() {
  CSprite* hero = _spc();
  if (!hero) return false;
  const float dx = hero->m_vPos.x - m_vPos.x;
  // Larger y is higher: for a brick at y 200, a hero at 150 gives 50 and counts, while one at 136
  // gives 64 and does not.
  const float below = m_vPos.y - hero->m_vPos.y;
  return -kUnderHalfWidth < dx && dx < kUnderHalfWidth && 0.0f < below && below < kUnderDepth;
}

int CNPCSpriteStateBarrierBrick::logic_frame() {
  if (CNPCSpriteBasic::logic_frame() == 0) return 0;
  m_frameTrigger.tick();
  // The base step has run on_ai already; under a coin brick a coin comes every 29 frames.
  on_ai();
  return 1;
}

int CNPCSpriteStateBarrierBrick::on_ai() {
  CNPCSpriteBasic::on_ai();
  if (m_frameTrigger.running() || !isActive()) return 1;
  if (m_nJob == JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY) {
    _giveCoin();
  } else if (m_nJob == JOB_NPC_POMBLE_STATE_BARRIER_BRICK) {
    on_die();
  }
  return 1;
}

void CNPCSpriteStateBarrierBrick::_giveCoin() {
  if (m_nCoinsLeft > 0) {
    --m_nCoinsLeft;
    m_frameTrigger.start();
    // Without the coin's template the hit still counts, but no coin is born.
    CTemplate* coin = CDataStatic::sOgreGather.findByNameEn(kCoinTemplate);
    TSingleton<CTileMapObstructLayerManager>::Instance()->addLineData_barrierbrick_soncoins(
        m_vHomePos.x - kLineOffset, m_vHomePos.y - kLineOffset, coin);
    // The fifth hit takes the count from 1 to 0 and goes on to "unable" at once; later hits find 0
    // and only set those looks again.
    if (m_nCoinsLeft > 0) return;
  }
  _changeLooks("unable");
}

int CNPCSpriteStateBarrierBrick::on_b2begincontact(Contact contact) {
  CSprite* other = contact.spriteA == this ? contact.spriteB : contact.spriteA;
  if (!other || other->m_nType != TYPE_ATTACK) return 1;
  if (m_nJob == JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY) {
    _giveCoin();
  } else if (m_nJob == JOB_NPC_POMBLE_STATE_BARRIER_BRICK) {
    on_die();
  }
  return 1;
}

int CNPCSpriteStateBarrierBrick::on_b2endcontact(Contact) {
  return 1;
}

int CNPCSpriteStateBarrierBrick::on_die() {
  int started = CNPCSpriteBasic::on_die();
  if (m_pLineData && m_pLineData->pTileSprite) m_pLineData->pTileSprite->setVisible(false);
  return started;
}
