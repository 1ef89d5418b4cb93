#pragma once
// The loading state: puts the battle scene under a loading screen and waits for the stage load.

#include "Classes/App/QZGameState.h"

class QZGameState_Loading : public QZGameState {
 public:
  // The tick that puts the battle scene under the loading scene.
  static constexpr int kBattleSceneTick = 2;
  // After this tick the state checks the game and the stage load itself.
  static constexpr int kCheckAfterTick = 120;

  QZGameState_Loading();
  ~QZGameState_Loading() override;

  static QZGameState_Loading* Get() { return ms_pInstance; }

  int GetID() override { return EGS_Loading; }
  const char* GetName() override { return "EGS_Loading"; }
  void OnEnterState(gm::GameState* previous) override;
  void OnLeaveState(gm::GameState* next) override {}
  void Tick() override;

 private:
  static QZGameState_Loading* ms_pInstance;
};
