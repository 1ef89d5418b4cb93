/*
 * Holds the rules that stage kinds share: setup, progress, the finish test and the score-star
 * count. on_init has to run before on_start, which picks the starting progress from the template
 * found there. After that update counts frames, and isStageFinished weighs that count together
 * with the progress.
 */
#include "Classes/Stage/GStage.h"

#include "Classes/App/QZGameState.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/CTemplateStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "core/gmGameState.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"

namespace {
// Where the show-layer assertion says it stands, as the crash reports have always named it.
const char* const kSourcePath = "Classes/Stage/GStage.cpp";
const int kShowLayerAssertLine = 169;
}  // namespace

GStage::GStage() {}

GStage::~GStage() {
  // The centre goes with its stage: kept, it would leak once per stage and still point here.
  if (CSpriteEngineCenter::m_psme == m_pSpriteEngineCenter) CSpriteEngineCenter::m_psme = nullptr;
  delete m_pSpriteEngineCenter;
}

void GStage::destroy() {
  vq::NameBuffer::destroy();
}

void GStage::on_init() {
  // This work can't sit in the constructor: getStageId and getSpriteEngineCenter are virtual, and
  // the derived kind's versions are reachable only once it is fully built.
  m_nStageId = getStageId();
  m_pStageTemplate = TSingleton<GStageMgr>::Instance()->getStageData(m_nStageId);
  m_pSpriteEngineCenter = getSpriteEngineCenter();
  CSpriteEngineCenter::m_psme = m_pSpriteEngineCenter;
}

void GStage::on_start() {
  m_nScoreStarGone = 0;
  m_nScoreStarTotal = TSingleton<CSpriteObjectLines>::Instance()->getAllSpriteAmountInAllLineData(
      TYPE_OGRE, JOB_SCENE_SCORESTAR);
  if (BattleLayer::sme) {
    // The point is half a screen in from the left: a visible width of 960 gives x 480.
    vq::Vector3 point(engine::Director::getInstance()->getVisibleSize().width / 2.0f, 0.0f, 0.0f);
    BattleLayer::sme->setCameraToMapPosition(point);
  }
  if (m_pStageTemplate) {
    // A kill-all stage starts at 0 and can't finish until its progress is raised to 1. Other kinds
    // start complete, so in this base only the update count holds them back.
    m_fStageProcess = m_pStageTemplate->mStageType == STAGE_TYPE_KILLALL_PASS ? 0.0f : 1.0f;
  }
}

void GStage::update(float) {
  ++m_llUpdateCount;
}

bool GStage::isStageFinished() {
  // With the progress at 1.0, update 30 still answers false and update 31 answers true.
  return m_llUpdateCount >= kMinUpdatesToFinish && m_fStageProcess >= 1.0f;
}

void GStage::OnSpriteDestroy(CSprite* sprite) {
  if (!sprite) return;
  if (sprite->m_nType == TYPE_OGRE && sprite->m_nJob == JOB_SCENE_SCORESTAR) ++m_nScoreStarGone;
}

engine::Node* GStage::getShowLayer() {
  if (!BattleLayer::sme) {
    engine::log::AssertFailed("CSprite#this->pShowLayer == NULL it will run error so return", kSourcePath,
                              "getShowLayer", kShowLayerAssertLine);
    return nullptr;
  }
  return BattleLayer::sme;
}

void GStage::_BackToMain() {
  gm::GameState::SetCurrentState(EGS_Main);
  if (BattleLayer::sme) BattleLayer::sme->pause();
}
