#pragma once
// The repair state: waits, then goes back to the splash. The game does not create it.

#include "Classes/App/QZGameState.h"

class QZGameState_Repair : public QZGameState {
 public:
  QZGameState_Repair();
  ~QZGameState_Repair() override;

  static QZGameState_Repair* Get() { return ms_pInstance; }

  int GetID() override { return EGS_Repair; }
  const char* GetName() override { return "EGS_Repair"; }
  bool TryEnterState(gm::GameState*) override { return true; }
  bool TryLeaveState(gm::GameState*) override { return true; }
  void OnEnterState(gm::GameState* previous) override;
  void OnLeaveState(gm::GameState* next) override;
  // Requests the splash once the waiting time (when above 0) has passed.
  void Tick() override;

  void SetWattingTime(float seconds) { m_fWaitingTime = seconds; }
  // Requests the splash when this is the current state.
  void NotifyRepairComplete();

 private:
  static QZGameState_Repair* ms_pInstance;

  float m_fRepairElapsed = 0.0f;
  float m_fWaitingTime = 0.0f;
};
