#include "Classes/Screens/LoadLayer.h"

LoadLayer* LoadLayer::sme = nullptr;

LoadLayer::LoadLayer() {
  sme = this;
}

LoadLayer::~LoadLayer() {
  if (sme == this) sme = nullptr;
}

void LoadLayer::SetProcess(int) {
  // The loading bar comes with the screen's layout.
}
