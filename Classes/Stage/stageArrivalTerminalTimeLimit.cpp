/*
 * Adds a countdown to the goal stage while reusing its target counting. Its update calls the base
 * stage's update directly, passing over the parent's, so the parent's tip hiding does not run here
 * and the tip line is free for the clock. When the clock reaches zero the stage manager is asked
 * to fail the stage.
 */
#include "Classes/Stage/stageArrivalTerminalTimeLimit.h"

#include "Classes/Stage/GStageMgr.h"
#include "Classes/Stage/StageTips.h"
#include "core/gmInternational.h"

namespace {
// Seconds of one frame at 30 frames per second, as the clock has always shown it.
const float kSecondsPerFrame = 1.0f / 30.0f;
}  // namespace

bool MyStageSpriteEngineCenter6::isAmountLimitEnable(CLineData* line) {
  if (!line) return false;
  StageCaps caps;
  caps.friendShoot = kFriendShootCap;
  caps.enemyShiFuYu = kEnemyShiFuYuCap;
  caps.enemyYelly = kYellyCap;
  return caps.allows(line);
}

CSpriteEngineCenter* stageArrivalTerminalTimeLimit::getSpriteEngineCenter() {
  if (!m_pSpriteEngineCenter) m_pSpriteEngineCenter = new MyStageSpriteEngineCenter6(this);
  return m_pSpriteEngineCenter;
}

void stageArrivalTerminalTimeLimit::on_start() {
  GStage::on_start();
  _startTargets("stage7TipTask");
}

void stageArrivalTerminalTimeLimit::update(float dt) {
  GStage::update(dt);
  if (m_llUpdateCount == kClockStartUpdate) m_frameTimeLimit.start();
  if (m_llUpdateCount > kClockStartUpdate) {
    --m_frameTimeLimit.m_iRemaining;
    // With 2700 frames left the clock shows 90.0.
    float seconds = static_cast<float>(m_frameTimeLimit.m_iRemaining) * kSecondsPerFrame;
    StageTips::ShowText(gm::TStringBase<char>::Format(
        "%s%.1f", gm::International::Get("stage7TipTaskTimeCount").c_str(), static_cast<double>(seconds)));
    // Asked again every frame; refused while the result panel shows.
    if (m_frameTimeLimit.m_iRemaining <= 0)
      TSingleton<GStageMgr>::Instance()->finishStage(GAME_STAGE_FINISH_FAILED);
  }
  // Runs after the clock text, so once the targets are gone the finish tip takes over the line.
  _updateProgress();
}

void stageArrivalTerminalTimeLimit::OnSpriteDestroy(CSprite* sprite) {
  GStage::OnSpriteDestroy(sprite);
  _countTarget(sprite, false);
}
