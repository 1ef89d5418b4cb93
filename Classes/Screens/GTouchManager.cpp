#include "Classes/Screens/GTouchManager.h"

GTouchManager* GTouchManager::sme = nullptr;

GTouchManager::GTouchManager() {}

GTouchManager::~GTouchManager() {
  if (sme == this) sme = nullptr;
}

void GTouchManager::resume() {
  GLayer::resume();
  setTouchEnabled(false);
  setTouchEnabled(true);
}
