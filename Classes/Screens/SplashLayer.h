#pragma once
// The splash screen, held by the splash scene.

#include "Classes/Screens/GLayer.h"

class SplashLayer : public GLayer {
 public:
  // The live splash screen, or null.
  static SplashLayer* sme;

  SplashLayer();
  ~SplashLayer() override;
};
