#pragma once
// The about panel. The game never makes one; the overlay checks skip it.

#include "Classes/Screens/GLayer.h"

class AboutLayer : public GLayer {
 public:
  static AboutLayer* sme;

  AboutLayer();
  ~AboutLayer() override;
};
