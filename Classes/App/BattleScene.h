#pragma once
// The battle scene, made once and kept for the rest of the process: the battle host layer, the
// touch layer, the battle controls, the result panel, the message box and the dialog screen.

#include "Classes/App/GScene.h"

class BattleScene : public GScene {
 public:
  // Children's z orders; the layers have tag 0, the two overlays tag 2.
  static constexpr int kBattleLayerZ = 0;
  static constexpr int kTouchLayerZ = 1;
  static constexpr int kBattleUIZ = 2;
  static constexpr int kResultPanelZ = 3;
  static constexpr int kOverlayZ = 50;
  static constexpr int kLayerTag = 0;
  static constexpr int kOverlayTag = 2;

  BattleScene();
  // The message box is taken out first so that it outlives the scene.
  ~BattleScene() override;

  // The battle scene, made on the first call; null when the engine could not make it.
  static BattleScene* scene();
  // The kept battle scene, or null before the first call.
  static BattleScene* GetLatest() { return ms_pScene; }
  // Releases the kept scene; for tests.
  static void _Release();

  // Refreshes the battle controls and moves the message box and the dialog screen in (hidden).
  void ReloadScene() override;

 private:
  static BattleScene* ms_pScene;
};
