/*
 * Counts frame time from each entry and requests the splash, which accepts the repair state as its
 * predecessor, by timeout or by notification.
 */
#include "Classes/App/QZGameState_Repair.h"

#include "engine/log/Log.h"

QZGameState_Repair* QZGameState_Repair::ms_pInstance = nullptr;

QZGameState_Repair::QZGameState_Repair() {
  ms_pInstance = this;
}

QZGameState_Repair::~QZGameState_Repair() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void QZGameState_Repair::OnEnterState(gm::GameState* previous) {
  LOGI("QZGameState_Repair::EnterState");
  QZGameState::OnEnterState(previous);
  m_fRepairElapsed = 0.0f;
}

void QZGameState_Repair::OnLeaveState(gm::GameState*) {
  LOGI("QZGameState_Repair::OnLeaveState");
}

void QZGameState_Repair::Tick() {
  QZGameState::Tick();
  m_fRepairElapsed += _FrameSeconds();
  // A waiting time of 0, the default, switches the timeout off, leaving NotifyRepairComplete as
  // this class's other way out.
  if (m_fWaitingTime > 0.0f && m_fRepairElapsed > m_fWaitingTime) gm::GameState::SetCurrentState(EGS_Splash);
}

void QZGameState_Repair::NotifyRepairComplete() {
  LOGI("QZGameState_Repair::NotifyRepairComplete");
  // A notification arriving while another state runs is ignored.
  if (gm::GameState::GetCurrentState() == this) gm::GameState::SetCurrentState(EGS_Splash);
}
