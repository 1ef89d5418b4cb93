#include "Classes/App/QZGameState_Splash.h"

#include "Classes/App/QZGameWorld.h"
#include "Classes/App/SplashScene.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"

QZGameState_Splash* QZGameState_Splash::ms_pInstance = nullptr;

QZGameState_Splash::QZGameState_Splash() {
  ms_pInstance = this;
}

QZGameState_Splash::~QZGameState_Splash() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

bool QZGameState_Splash::TryEnterState(gm::GameState* previous) {
  if (!previous || previous->GetID() == EGS_Repair) return true;
  LOGI("QZGameState_Splash::TryEnterState(!NULL)");
  return false;
}

bool QZGameState_Splash::TryLeaveState(gm::GameState* next) {
  if (!next) {
    LOGI("QZGameState_Splash::TryEnterState(NULL)");
    return false;
  }
  QZGameWorld::OnSplashEnd();
  return true;
}

void QZGameState_Splash::OnEnterState(gm::GameState* previous) {
  LOGI("------------------Game Start Splash------------------");
  QZGameState::OnEnterState(previous);
  m_fSplashElapsed = 0.0f;
  // A new one each time: a splash scene from an earlier entry (back from the repair state) was
  // replaced long ago and is gone.
  m_pScene = SplashScene::scene();
  if (m_pScene) {
    engine::Director* director = engine::Director::getInstance();
    // Coming back from the repair state there is a scene already: the splash takes its place.
    if (director->getSceneStackSize() == 0)
      director->runWithScene(m_pScene);
    else
      director->replaceScene(m_pScene);
  }
  m_bSceneRun = true;
}

void QZGameState_Splash::Tick() {
  m_fSplashElapsed += _FrameSeconds();
  QZGameState::Tick();
  if (m_bDone) gm::GameState::SetCurrentState(EGS_Main);
}
