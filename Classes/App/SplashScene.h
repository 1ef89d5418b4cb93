#pragma once
// The splash scene: a plain engine scene holding a new splash screen.

#include "engine/nodes/Scene.h"

class SplashScene {
 public:
  // A new splash scene; null when the engine could not make it.
  static engine::Scene* scene();
};
