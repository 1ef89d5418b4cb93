/*
 * Runs a stage zone that acts on the hero by touch. Each frame logic_frame runs the base step,
 * advances the retrigger countdown and calls on_ai, which asks isActive for the distance and
 * ActionOf for what the zone's subkind does. The effects are handed on: jumps and boosts to the
 * hero sprite, a failed stage to the stage manager, shots to a stage counter. The tile's
 * visibility is the zone's record that its bullet stock has been taken.
 */
#include "Classes/Sprite/CNPCSpriteStateBarrier.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CLineData.h"
#include "engine/render/Sprite.h"

const char* const CNPCSpriteStateBarrier::kEatSound = "data/res/sound/sample/eat.mp3";

namespace {

const char* const kBulletsCounter = "StageBulletsCurStage";

struct ZoneRow {
  int subkind;
  CNPCSpriteStateBarrier::ZoneAction action;
};

// A subkind with no row here gets ZONE_NOTHING from ActionOf, so a new subkind has no effect until
// it is listed.
const ZoneRow kZoneRows[] = {
    {JOB_NPC_POMBLE_STATE_BARRIER_GROUNDNAIL, CNPCSpriteStateBarrier::ZONE_FAIL},
    {JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP, CNPCSpriteStateBarrier::ZONE_SPRING},
    {JOB_NPC_POMBLE_STATE_BARRIER_WORM, CNPCSpriteStateBarrier::ZONE_FAIL},
    {JOB_NPC_POMBLE_STATE_BARRIER_BOMB, CNPCSpriteStateBarrier::ZONE_FAIL},
    {JOB_NPC_POMBLE_STATE_BARRIER_FIRE, CNPCSpriteStateBarrier::ZONE_FAIL},
    {JOB_NPC_POMBLE_STATE_BARRIER_STONE, CNPCSpriteStateBarrier::ZONE_NOTHING},
    {JOB_NPC_POMBLE_STATE_BARRIER_PLUSSPPED, CNPCSpriteStateBarrier::ZONE_BOOST},
    {JOB_NPC_POMBLE_STATE_BARRIER_DEPLUSSPEED, CNPCSpriteStateBarrier::ZONE_NOTHING},
    {JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK, CNPCSpriteStateBarrier::ZONE_BULLETS},
};

}  // namespace

CNPCSpriteStateBarrier::ZoneAction CNPCSpriteStateBarrier::ActionOf(int subkind) {
  for (const ZoneRow& row : kZoneRows) {
    if (row.subkind == subkind) return row.action;
  }
  return ZONE_NOTHING;
}

CNPCSpriteStateBarrier::CNPCSpriteStateBarrier(long long id, int kind, int subkind, int extra,
                                               CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {
  m_frameTrigger.m_iPeriod = kRetriggerFrames;
  m_fActiveRadius = kActiveRadius;
}

CNPCSpriteStateBarrier::~CNPCSpriteStateBarrier() {}

int CNPCSpriteStateBarrier::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  _bornAs("looks");
  return 1;
}

bool CNPCSpriteStateBarrier::isActive() {
  CSprite* hero = _spc();
  return hero && _distance(hero->m_vPos, m_vPos) < kTouchDistance;
}

int CNPCSpriteStateBarrier::logic_frame() {
  bool ended = false;
  _logicStep(&ended);
  // A zone killed by a script has just been deleted.
  if (ended) return 0;
  // If the base step has already acted this frame, the countdown was started there. This tick then
  // uses up one of its 10 frames, and the on_ai below finds it still running and does not act
  // twice.
  m_frameTrigger.tick();
  on_ai();
  return 1;
}

int CNPCSpriteStateBarrier::on_ai() {
  CNPCSpriteBasic::on_ai();
  if (m_frameTrigger.running() || !isActive()) return 1;
  // Restarted even when the action does nothing this time.
  m_frameTrigger.start();
  switch (ActionOf(m_nJob)) {
    case ZONE_FAIL: {
      GStageMgr* stages = TSingleton<GStageMgr>::Instance();
      if (stages->m_pCurStage && stages->m_pCurStage->isStageFinished())
        stages->finishStage(GAME_STAGE_FINISH_FAILED);
      break;
    }
    case ZONE_SPRING:
      if (CCharacterSprite* hero = _heroOfEngine()) hero->MeetBarrierJump();
      break;
    case ZONE_BOOST:
      if (CCharacterSprite* hero = _heroOfEngine()) hero->MeetBarrierPlusSpeed();
      break;
    case ZONE_BULLETS: {
      engine::Sprite* tile = m_pLineData ? m_pLineData->pTileSprite : nullptr;
      // A hidden tile means the stock is spent, so a later touch stops here. If the tile stayed
      // visible, a hero who waits in the zone would get 30 shots at each retrigger.
      if (!_engineHero() || !tile || !tile->isVisible()) break;
      _playSound(kEatSound);
      tile->setVisible(false);
      _addToStageCounter(kBulletsCounter, kBulletsPerStock);
      break;
    }
    case ZONE_NOTHING:
      break;
  }
  return 1;
}
