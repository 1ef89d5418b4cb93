#pragma once
// The loading screen, held by the loading scene.

#include "Classes/Screens/GLayer.h"

class LoadLayer : public GLayer {
 public:
  // The live loading screen, or null.
  static LoadLayer* sme;

  LoadLayer();
  ~LoadLayer() override;

  // Sets the loading bar to percent; nothing while the screen has no bar.
  void SetProcess(int percent);
};
