#include "Classes/Screens/MessageBoxLayer.h"

MessageBoxLayer* MessageBoxLayer::sme = nullptr;

MessageBoxLayer::MessageBoxLayer() {
  sme = this;
}

MessageBoxLayer::~MessageBoxLayer() {
  if (sme == this) sme = nullptr;
}
