#include "Classes/Screens/HelpLayer.h"

#include "Classes/App/QZGameWorld.h"

HelpLayer* HelpLayer::sme = nullptr;

HelpLayer::HelpLayer() {
  sme = this;
}

HelpLayer::~HelpLayer() {
  if (sme == this) sme = nullptr;
}

bool HelpLayer::init() {
  if (!GLayer::init()) return false;
  Register(QZ_BATTLE_MENU_BACK);
  return true;
}
