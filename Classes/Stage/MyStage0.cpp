/*
 * Makes its engine centre on the first request and keeps it, so on_init and later callers get the
 * same one.
 */
#include "Classes/Stage/MyStage0.h"

#include "Classes/Stage/StageTips.h"
#include "Classes/World/CSpriteEngineCenter.h"

MyStage0::MyStage0(int stageId) {
  m_nStageId = stageId;
}

CSpriteEngineCenter* MyStage0::getSpriteEngineCenter() {
  if (!m_pSpriteEngineCenter) m_pSpriteEngineCenter = new CSpriteEngineCenter(this);
  return m_pSpriteEngineCenter;
}

void MyStage0::on_start() {
  GStage::on_start();
  StageTips::Show("stage1TipHello");
}
