#include "Classes/Screens/SplashLayer.h"

SplashLayer* SplashLayer::sme = nullptr;

SplashLayer::SplashLayer() {
  sme = this;
}

SplashLayer::~SplashLayer() {
  if (sme == this) sme = nullptr;
}
