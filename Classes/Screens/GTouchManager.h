#pragma once
// The battle touch layer (battle scene, z 1). Its static pointer is declared but never set, so the
// calls that go through it do not happen.

#include "Classes/Screens/GLayer.h"

class GTouchManager : public GLayer {
 public:
  // Stays null.
  static GTouchManager* sme;

  GTouchManager();
  ~GTouchManager() override;

  // The base resume, then the touch handler registers again.
  void resume() override;
};
