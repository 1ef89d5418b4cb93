/*
 * Drives the running game as a small state machine. Launch prepares the shared data and engines,
 * then update runs once per logic frame and the current state decides which engines step. State
 * changes go through SetGameState, which also restarts the tick count that update uses to spot the
 * first running frame. Progress is loaded and saved by the hero engine's slot, and ending or
 * destroying the game saves it.
 */
#include "Classes/App/G.h"

#include "Classes/App/GKCenter.h"
#include "Classes/App/HelloAdmob.h"
#include "Classes/App/QZGameState_Splash.h"
#include "Classes/Logic/CData.h"
#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Screens/GTouchManager.h"
#include "Classes/Screens/HRocker.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Classes/World/CWizard.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "engine/log/Log.h"

namespace {

CNPCDialog* Dialog() {
  return TSingleton<CDialogManager>::Instance()->getDialog();
}

}  // namespace

void G::init() {
  m_emGameMode = GAME_MODE_NORMAL;
  SetGameState(GAME_STATE_IDLE);
  m_emPlayingMode = PLAYING_MODE_NORMAL;
  m_bPaused = false;
  // Cleared so that the on_game_init that follows does its work; with the flag still set it would
  // return at once.
  m_bInitialised = false;
  m_nTicks = 0;
  MyGKCenter::ShowFullAd_Charboost();
  TSingleton<vq::COmbrix>::Instance()->init();
  CDataStatic::Initialize();
  TSingleton<Settings>::Instance()->LoadData();
  TSingleton<CFactory>::Instance()->init();
}

void G::on_game_init() {
  if (m_bInitialised) return;
  LOGI("*****G on_game_init");
  SetGameState(GAME_STATE_INIT);
  // Set before the engines start, so a nested call made during their set-up returns at the guard
  // above.
  m_bInitialised = true;
  TSingleton<LogicManager>::Instance()->init();
  TSingleton<CSpriteBufferEngine>::Instance()->init();
  TSingleton<CSPCEngine>::Instance()->init();
  Dialog()->init();
  TSingleton<CSpriteObjectLines>::Instance();
  CSpriteEngineCenter::iFrame = 0;
  TSingleton<CMapEngine>::Instance()->init();
}

void G::applicationDidFinishLaunching() {
  init();
  on_game_init();
  // The splash is released last, when the data and the engines it was covering are ready.
  if (QZGameState_Splash* splash = QZGameState_Splash::Get()) splash->SetDone(true);
}

void G::applicationDidEnterBackground() {
  on_game_pause();
}

void G::applicationWillEnterForeground() {
  if (m_bInitialised) on_game_resume();
}

void G::update(float) {
  HelloAdmob::Get()->update();
  vq::Rectangle view;
  // Stepped in every state, as are the advertisement update above and the wizard below; the switch
  // between them holds what depends on the state.
  TSingleton<vq::COmbrix>::Instance()->update(kLogicStep, view);

  switch (m_emGameState) {
    case GAME_STATE_IDLE:
    case GAME_STATE_INIT:
      // Dialog mode alone is not enough: the dialog screen must also exist and be visible, or the
      // dialog engine stands still.
      if (m_emPlayingMode == PLAYING_MODE_DIALOG && NPCDialogLayer::sme && NPCDialogLayer::sme->isVisible()) {
        Dialog()->update();
      }
      break;
    case GAME_STATE_RUNNING:
      TSingleton<GStageMgr>::Instance()->update(kLogicStep);
      TSingleton<CFactory>::Instance()->update(kLogicStep);
      if (BattleLayer::sme) {
        // Zero marks the first frame after a state change, so a start or a resume drops the
        // rocker's earlier input and reopens touch handling once, before the battle layer steps.
        if (m_nTicks == 0) {
          if (HRocker::sme) {
            HRocker::sme->stopRocker();
            HRocker::sme->startRocker(false);
          }
          if (GTouchManager::sme) GTouchManager::sme->resume();
        }
        BattleLayer::sme->update(kLogicStep);
      }
      break;
    case GAME_STATE_NEW:
      break;
  }

  TSingleton<CWizard>::Instance()->update(kLogicStep);
  ++m_nTicks;
}

void G::SetGameState(emGameState state) {
  m_emGameState = state;
  LOGI("GameState Change:%d", static_cast<int>(state));
  // Restarted even when the state stays the same, so setting RUNNING twice repeats the first-frame
  // work in update.
  m_nTicks = 0;
}

void G::SetGamePlayingMode(emGamePlayingMode mode) {
  m_emPlayingMode = mode;
  if (mode == PLAYING_MODE_DIALOG) Dialog()->on_scroolscreen();
}

void G::on_game_start() {
  LOGI("*****G on_game_start");
  m_bPaused = false;
  SetGameState(GAME_STATE_RUNNING);
}

void G::on_game_pause() {
  LOGI("*****G on_game_pause");
  m_bPaused = true;
  SetGameState(GAME_STATE_IDLE);
}

void G::on_game_resume() {
  m_bPaused = false;
  if (!m_bInitialised) return;
  LOGI("*****G on_game_resume");
  SetGameState(GAME_STATE_RUNNING);
  if (BattleUILayer::sme) BattleUILayer::sme->resume();
}

void G::on_game_end() {
  LOGI("*****G on_game_end");
  SetGameState(GAME_STATE_IDLE);
  saveData();
}

void G::loadData() {
  int slot = TSingleton<CSPCEngine>::Instance()->m_nSaveSlot;
  // The state is read at the moment of the call: a new game must load while still in
  // GAME_STATE_NEW, because after on_game_start the same call reads the slot's saved progress.
  TSingleton<CProModule>::Instance()->LoadSPCData(slot, m_emGameState == GAME_STATE_NEW);
}

void G::saveData() {
  int slot = TSingleton<CSPCEngine>::Instance()->m_nSaveSlot;
  TSingleton<CProModule>::Instance()->SaveSPCData(slot);
  TSingleton<Settings>::Instance()->SaveData();
}

void G::destroy() {
  // Saved first, while the engines that hold the progress are still up.
  saveData();
  TSingleton<LogicManager>::Instance()->destroy();
  TSingleton<CSpriteBufferEngine>::Instance()->destroy();
  TSingleton<CSPCEngine>::Instance()->destroy();
  Dialog()->destroy();
  TSingleton<CSpriteObjectLines>::Instance()->destroyLines();
  CSpriteEngineCenter::ogre.clearAndDelete();
  CSpriteEngineCenter::attack.clearAndDelete();
  CSpriteEngineCenter::npc.clearAndDelete();
  CSpriteEngineCenter::transmit.clearAndDelete();
  CSpriteEngineCenter::bubble.clearAndDelete();
  CMonsterEngine::nKillAllMonsterNum = 0;
  CMonsterEngine::nKillBossMonsterNum = 0;
  CMonsterEngine::nKillNormalMonsterNum = 0;
  TSingleton<CFactory>::Instance()->destroy();
  CDataStatic::Finialize();
  // Lets on_game_init run again. The physics world and the templates torn down above come from
  // init(), so a restart needs init() first, in the order applicationDidFinishLaunching uses.
  m_bInitialised = false;
}
