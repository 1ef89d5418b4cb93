#pragma once
// The battle state: uncovers the battle scene, starts or resumes the game and the battle music.

#include "Classes/App/QZGameState.h"

class QZGameState_Battle : public QZGameState {
 public:
  // The tick on which the overlays' visibility is re-applied.
  static constexpr int kResetLayerTick = 2;

  QZGameState_Battle();
  ~QZGameState_Battle() override;

  static QZGameState_Battle* Get() { return ms_pInstance; }

  int GetID() override { return EGS_Battle; }
  const char* GetName() override { return "EGS_Battle"; }
  void OnEnterState(gm::GameState* previous) override;
  // Stops the battle music.
  void OnLeaveState(gm::GameState* next) override;
  void OnClientActived() override {}
  void OnClientDeactived() override {}
  void Tick() override;
  virtual void OnLastEventUpdate() {}

  // Hides and shows again every visible overlay: message box, about, help, result panel.
  void resetLayerVisiableState();
  void InitNetMsgCallback() {}
  void UninitNetMsgCallback() {}

 private:
  static QZGameState_Battle* ms_pInstance;
};
