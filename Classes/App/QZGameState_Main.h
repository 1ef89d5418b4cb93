#pragma once
// The main menu state: makes the main scene, plays the main music and re-applies the overlays'
// visibility on its fifth tick.

#include "Classes/App/QZGameState.h"

class QZGameState_Main : public QZGameState {
 public:
  // The tick on which the overlays' visibility is re-applied.
  static constexpr int kResetLayerTick = 5;

  QZGameState_Main();
  ~QZGameState_Main() override;

  static QZGameState_Main* Get() { return ms_pInstance; }

  int GetID() override { return EGS_Main; }
  const char* GetName() override { return "EGS_Main"; }
  // First entry: language from the device and the main scene in place of the splash. Later
  // entries push a new main scene over the battle scene.
  void OnEnterState(gm::GameState* previous) override;
  void OnLeaveState(gm::GameState* next) override {}
  void Tick() override;
  virtual void OnLastEventUpdate() {}

  // Hides and shows again every visible overlay: message box, about, help, result panel, stage
  // selection, loading screen, splash screen.
  void resetLayerVisiableState();
  void InitNetMsgCallback() {}
  void UninitNetMsgCallback() {}

 private:
  static QZGameState_Main* ms_pInstance;
};
