#pragma once
// The help panel. The game never makes one; the overlay checks skip it.

#include "Classes/Screens/GLayer.h"

class HelpLayer : public GLayer {
 public:
  static HelpLayer* sme;

  HelpLayer();
  ~HelpLayer() override;

  // Registers for event 32 (back to the menu).
  bool init() override;
  void ProcessEvent(gm::GameEvent& event) override {}
};
