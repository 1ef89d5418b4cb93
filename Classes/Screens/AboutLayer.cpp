#include "Classes/Screens/AboutLayer.h"

AboutLayer* AboutLayer::sme = nullptr;

AboutLayer::AboutLayer() {
  sme = this;
}

AboutLayer::~AboutLayer() {
  if (sme == this) sme = nullptr;
}
