#pragma once
// The main-menu scene: the main menu, the stage selection and the message box.

#include "Classes/App/GScene.h"

class MainScene : public GScene {
 public:
  // Children's z orders and tags.
  static constexpr int kMainLayerZ = 0;
  static constexpr int kMainLayerTag = 1;
  static constexpr int kStageLayerZ = 100;
  static constexpr int kStageLayerTag = 2;
  static constexpr int kMessageBoxZ = 50;
  static constexpr int kMessageBoxTag = 2;

  MainScene();
  ~MainScene() override;

  // A new main scene, built and registered; null when the engine could not make it.
  static MainScene* scene();
  // The main scene made last, or null.
  static MainScene* GetLatest() { return ms_pLatest; }

  // A new main menu, the stage selection (shown by its static flag) and the message box (hidden).
  void ReloadScene() override;

 private:
  static MainScene* ms_pLatest;
};
