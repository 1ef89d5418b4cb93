#include "Classes/App/QZGameState_Loading.h"

#include "Classes/App/BattleScene.h"
#include "Classes/App/G.h"
#include "Classes/App/LoadScene.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/LoadLayer.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"

namespace {

// The battle scene takes the running scene's place, under a new loading scene. When the battle
// scene already lies right below (a stage begun from the menu after a battle), the running scene
// is only popped, so the battle scene never stands twice on the stack.
void PutBattleSceneUnderLoading() {
  engine::Director* director = engine::Director::getInstance();
  BattleScene* battle = BattleScene::scene();
  if (!battle) return;
  size_t depth = director->getSceneStackSize();
  if (depth >= 2 && director->getSceneStackAt(depth - 2) == battle)
    director->popScene();
  else
    director->replaceScene(battle);
  if (LoadScene* loading = LoadScene::scene()) director->pushScene(loading);
}

}  // namespace

QZGameState_Loading* QZGameState_Loading::ms_pInstance = nullptr;

QZGameState_Loading::QZGameState_Loading() {
  ms_pInstance = this;
}

QZGameState_Loading::~QZGameState_Loading() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void QZGameState_Loading::OnEnterState(gm::GameState* previous) {
  QZGameState::OnEnterState(previous);
  engine::Director* director = engine::Director::getInstance();
  if (!m_pScene) {
    m_pScene = LoadScene::scene();
    if (m_pScene) director->replaceScene(m_pScene);
  } else if (previous && previous->GetID() == EGS_Main) {
    m_pScene = LoadScene::scene();
    if (m_pScene) {
      engine::Scene* slide =
          engine::TransitionSlideInR::create(engine::TransitionSlideInR::kDefaultDuration, m_pScene);
      // Popping the only scene would end the director.
      if (director->getSceneStackSize() >= 2) {
        director->popScene();
        director->pushScene(slide);
      } else {
        director->replaceScene(slide);
      }
    }
  } else if (previous && previous->GetID() == EGS_Battle) {
    // The battle scene is there already: the tick-2 rebuild is skipped.
    m_iTickCount = kBattleSceneTick;
    BattleScene* battle = BattleScene::scene();
    if (battle) director->replaceScene(battle);
    m_pScene = LoadScene::scene();
    if (m_pScene) director->pushScene(m_pScene);
  }
}

void QZGameState_Loading::Tick() {
  QZGameState::Tick();
  if (LoadLayer::sme) LoadLayer::sme->SetProcess(m_iTickCount);
  if (m_iTickCount == kBattleSceneTick) {
    PutBattleSceneUnderLoading();
    return;
  }
  if (m_iTickCount <= kCheckAfterTick) return;

  G* game = TSingleton<G>::Instance();
  switch (game->getGameState()) {
    case GAME_STATE_NEW:
      game->on_game_start();
      break;
    case GAME_STATE_IDLE:
      if (BattleLayer::sme) BattleLayer::sme->resume();
      break;
    case GAME_STATE_RUNNING: {
      GStageMgr* stages = TSingleton<GStageMgr>::Instance();
      if (stages->isStageLoadSuccess()) {
        gm::GameState::SetCurrentState(EGS_Battle);
        if (stages->m_pCurStage) stages->m_pCurStage->on_start();
      }
      break;
    }
    default:
      break;
  }
}
