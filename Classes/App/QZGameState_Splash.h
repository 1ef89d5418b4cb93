#pragma once
// The first state: shows the splash scene and moves on to the main state once the game singleton
// has marked the splash done.

#include "Classes/App/QZGameState.h"

class QZGameState_Splash : public QZGameState {
 public:
  QZGameState_Splash();
  ~QZGameState_Splash() override;

  // The one splash state, or null.
  static QZGameState_Splash* Get() { return ms_pInstance; }

  int GetID() override { return EGS_Splash; }
  const char* GetName() override { return "EGS_Splash"; }
  // Only from no state or from the repair state.
  bool TryEnterState(gm::GameState* previous) override;
  // Ends the splash for the world; refuses without a next state.
  bool TryLeaveState(gm::GameState* next) override;
  void OnEnterState(gm::GameState* previous) override;
  void OnLeaveState(gm::GameState* next) override {}
  void OnClientActived() override {}
  void OnClientDeactived() override {}
  // Requests the main state on every tick while done.
  void Tick() override;

  // Set by the game singleton at launch.
  void SetDone(bool done) { m_bDone = done; }
  bool IsDone() const { return m_bDone; }
  float GetElapsed() const { return m_fSplashElapsed; }

 private:
  static QZGameState_Splash* ms_pInstance;

  float m_fSplashElapsed = 0.0f;
  bool m_bDone = false;
};
