/*
 * Runs the entry into battle: it uncovers the battle scene, starts a new game or resumes an idle
 * one, then sets off the music and the rocker. Ticks are counted afresh from each entry, and the
 * second one re-applies the visibility of the four overlays. Leaving stops the music.
 */
#include "Classes/App/QZGameState_Battle.h"

#include "Classes/App/G.h"
#include "Classes/App/HelloAdmob.h"
#include "Classes/App/MusicManager.h"
#include "Classes/Screens/AboutLayer.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/HRocker.h"
#include "Classes/Screens/HelpLayer.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"

QZGameState_Battle* QZGameState_Battle::ms_pInstance = nullptr;

QZGameState_Battle::QZGameState_Battle() {
  ms_pInstance = this;
  SetChangeStateTime(0.0f, 0.0f);
}

QZGameState_Battle::~QZGameState_Battle() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void QZGameState_Battle::OnEnterState(gm::GameState* previous) {
  QZGameState::OnEnterState(previous);
  engine::Director* director = engine::Director::getInstance();
  // The loading scene goes and the battle scene below it shows; never the last scene, which would
  // end the director.
  if (director->getSceneStackSize() >= 2) director->popScene();

  G* game = TSingleton<G>::Instance();
  // A game in another state, such as one the loading state has already started, is left as it is.
  if (game->getGameState() == GAME_STATE_NEW) {
    game->on_game_start();
  } else if (game->getGameState() == GAME_STATE_IDLE) {
    if (BattleLayer::sme) BattleLayer::sme->resume();
  }
  // Forced, so the music does not depend on this state already being the current one.
  TSingleton<MusicManager>::Instance()->PlayBattleMusic(true);
  HelloAdmob::Get();
  if (HRocker::sme) {
    HRocker::sme->stopRocker();
    HRocker::sme->startRocker(false);
  }
}

void QZGameState_Battle::OnLeaveState(gm::GameState*) {
  TSingleton<MusicManager>::Instance()->Stop();
}

void QZGameState_Battle::Tick() {
  QZGameState::Tick();
  // Equality, not a minimum, makes this happen once per entry.
  if (m_iTickCount == kResetLayerTick) resetLayerVisiableState();
}

void QZGameState_Battle::resetLayerVisiableState() {
  _ReapplyVisibility<MessageBoxLayer>();
  _ReapplyVisibility<AboutLayer>();
  _ReapplyVisibility<HelpLayer>();
  _ReapplyVisibility<BattleStageResultLayer>();
}
