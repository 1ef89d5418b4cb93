/*
 * Puts a newly made main scene on screen at each entry and keeps the music going from the tick. A
 * null m_pScene marks a first entry, and m_bSceneRun, which the splash state sets, then decides
 * between replacing the running scene and starting the director with this one.
 */
#include "Classes/App/QZGameState_Main.h"

#include "Classes/App/HelloAdmob.h"
#include "Classes/App/MainScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/AboutLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/HelpLayer.h"
#include "Classes/Screens/LoadLayer.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "Classes/Screens/SplashLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"

QZGameState_Main* QZGameState_Main::ms_pInstance = nullptr;

QZGameState_Main::QZGameState_Main() {
  ms_pInstance = this;
  SetChangeStateTime(0.0f, 0.0f);
}

QZGameState_Main::~QZGameState_Main() {
  // Only the registered object clears the pointer, so destroying an older instance leaves a newer
  // one's registration alone.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void QZGameState_Main::OnEnterState(gm::GameState* previous) {
  QZGameState::OnEnterState(previous);
  engine::Director* director = engine::Director::getInstance();
  // If the scene could not be made, m_pScene stays null and the next entry takes this first-entry
  // path again.
  if (!m_pScene) {
    QZGameWorld::ChangeLanguage(QZGameWorld::GetDeviceLanguageType());
    m_pScene = MainScene::scene();
    if (m_pScene) {
      if (m_bSceneRun)
        director->replaceScene(m_pScene);
      else
        director->runWithScene(
            engine::TransitionSlideInR::create(engine::TransitionSlideInR::kDefaultDuration, m_pScene));
    }
  } else {
    // Over the battle scene, which stays below for the next stage.
    m_pScene = MainScene::scene();
    if (m_pScene)
      director->pushScene(
          engine::TransitionSlideInR::create(engine::TransitionSlideInR::kDefaultDuration, m_pScene));
  }
  HelloAdmob::Get();
  InitNetMsgCallback();
}

void QZGameState_Main::Tick() {
  QZGameState::Tick();
  // Tested on every tick, so music that has stopped is started again unless it is muted.
  if (!MusicManager::IsPlaying() && !MusicManager::GetMusicMute())
    TSingleton<MusicManager>::Instance()->PlayMainStateMusic(false);
  // Equality keeps this to the one tick; later ticks do not repeat the pass.
  if (m_iTickCount == kResetLayerTick) resetLayerVisiableState();
}

void QZGameState_Main::resetLayerVisiableState() {
  _ReapplyVisibility<MessageBoxLayer>();
  _ReapplyVisibility<AboutLayer>();
  _ReapplyVisibility<HelpLayer>();
  _ReapplyVisibility<BattleStageResultLayer>();
  _ReapplyVisibility<StageLayer>();
  _ReapplyVisibility<LoadLayer>();
  _ReapplyVisibility<SplashLayer>();
}
