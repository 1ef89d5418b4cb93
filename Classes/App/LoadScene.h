#pragma once
// The loading scene: one loading screen.

#include "Classes/App/GScene.h"

class LoadScene : public GScene {
 public:
  LoadScene();
  ~LoadScene() override;

  // A new loading scene; null when the engine could not make it.
  static LoadScene* scene();
  static LoadScene* GetLatest() { return ms_pLatest; }

  // Empties the scene and adds a new loading screen.
  void ReloadScene() override;

 private:
  static LoadScene* ms_pLatest;
};
