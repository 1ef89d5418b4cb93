/*
 * Tracks how many target monsters have been destroyed and turns that into the stage's progress and
 * finish test. The total is taken from the spawn line data at the start, destroyed sprites are
 * checked against the target kind, and the next update divides the two counts. A separate engine
 * centre takes its spawn caps from the stage record, or from defaults without one. The start and
 * counting steps are protected helpers, which the timed stage reuses with its own tip and sound
 * rule.
 */
#include "Classes/Stage/MyStageArrivalTerminal.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/CTemplateStage.h"
#include "Classes/Stage/StageTips.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "core/gmAudio.h"

const char* const MyStageArrivalTerminal::kProcessFinishSound = "data/res/sound/sample/ProcessFinish.mp3";

namespace {
// A stage's time limit, once it starts: three minutes.
const int kTimeLimitFrames = 5400;
}  // namespace

bool MyStageSpriteEngineCenterArrivalTerminal::isAmountLimitEnable(CLineData* line) {
  if (!line) return false;
  StageCaps caps;
  const CTemplateStage* record = m_pStage ? m_pStage->m_pStageTemplate : nullptr;
  if (record) {
    caps.total = record->mEnemyMax;
    caps.friendShoot = record->mFrendFishMax;
    caps.enemyShiFuYu = record->mEnemyFishMax;
  } else {
    caps.total = CTemplateStage::kDefaultEnemyMax;
    caps.friendShoot = CTemplateStage::kDefaultFrendFishMax;
    caps.enemyShiFuYu = CTemplateStage::kDefaultEnemyFishMax;
  }
  caps.enemyYelly = kYellyCap;
  return caps.allows(line);
}

MyStageArrivalTerminal::MyStageArrivalTerminal(int stageId) {
  m_nStageId = stageId;
  // Only the length is set here; the timed subclass starts the count and runs it down.
  m_frameTimeLimit.m_iPeriod = kTimeLimitFrames;
}

CSpriteEngineCenter* MyStageArrivalTerminal::getSpriteEngineCenter() {
  if (!m_pSpriteEngineCenter) m_pSpriteEngineCenter = new MyStageSpriteEngineCenterArrivalTerminal(this);
  return m_pSpriteEngineCenter;
}

void MyStageArrivalTerminal::on_start() {
  GStage::on_start();
  _startTargets(gm::TStringBase<char>::Format("stage%dTipTask", m_nStageId));
}

void MyStageArrivalTerminal::_startTargets(const gm::TStringBase<char>& tipKey) {
  m_nTargetKilled = 0;
  m_nTargetTotal = TSingleton<CSpriteObjectLines>::Instance()->getAllSpriteAmountInAllLineData(
      TYPE_OGRE, JOB_FISH_ENEMY_SHIFUYU);
  StageTips::Show(tipKey);
}

void MyStageArrivalTerminal::update(float dt) {
  GStage::update(dt);
  if (m_llUpdateCount == kTipHideUpdate) StageTips::Hide();
  _updateProgress();
}

void MyStageArrivalTerminal::_updateProgress() {
  // Without targets the progress stays as it is, which also avoids a division by zero.
  if (m_nTargetTotal <= 0) return;
  // Three of four targets gone gives 0.75.
  _SetStageProcess(static_cast<float>(m_nTargetKilled) / static_cast<float>(m_nTargetTotal));
  if (m_fStageProcess >= 1.0f) StageTips::Show(StageTips::kFinishTip);
}

bool MyStageArrivalTerminal::isStageFinished() {
  if (!m_pStageTemplate) return true;
  if (m_llUpdateCount < kMinUpdatesToFinish) return false;
  // Only the kill-all type looks at the progress, so its last kill counts from the update that
  // recomputes it.
  return m_pStageTemplate->mStageType != STAGE_TYPE_KILLALL_PASS || m_fStageProcess >= 1.0f;
}

void MyStageArrivalTerminal::OnSpriteDestroy(CSprite* sprite) {
  GStage::OnSpriteDestroy(sprite);
  _countTarget(sprite, true);
}

void MyStageArrivalTerminal::_countTarget(CSprite* sprite, bool gated) {
  if (!sprite || sprite->m_nType != TYPE_OGRE || sprite->m_nJob != JOB_FISH_ENEMY_SHIFUYU) return;
  ++m_nTargetKilled;
  if (m_nTargetKilled < m_nTargetTotal) return;
  // With the gate on, a stage without targets stays silent, and so does a last kill before update
  // 11.
  if (gated && (m_nTargetTotal <= 0 || m_llUpdateCount < kSoundAfterUpdates)) return;
  TSingleton<gm::Audio>::Instance()->PlayAudioSound(kProcessFinishSound, false);
}
