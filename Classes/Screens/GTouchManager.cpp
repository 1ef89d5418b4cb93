/*
 * Passes the start of a touch on to GTouchStack unless the result panel or a message box is
 * showing. Both init and resume register the single-touch handler first and switch touch on
 * afterwards.
 */
#include "Classes/Screens/GTouchManager.h"

#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/GTouchStack.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "engine/log/Log.h"
#include "engine/touch/Touch.h"

GTouchManager* GTouchManager::sme = nullptr;

GTouchManager::GTouchManager() {}

GTouchManager::~GTouchManager() {
  if (sme == this) sme = nullptr;
}

bool GTouchManager::IsTouchValid() {
  if (BattleStageResultLayer::sme && BattleStageResultLayer::sme->isVisible()) return false;
  if (MessageBoxLayer::sme && MessageBoxLayer::sme->isVisible()) return false;
  return true;
}

bool GTouchManager::init() {
  if (!GLayer::init()) return false;
  registerSingleTouch(kTouchPriority, false);
  setTouchEnabled(true);
  LOGI("GTouchManager create");
  return true;
}

void GTouchManager::resume() {
  GLayer::resume();
  // Touch goes off before the handler is registered again, so resuming a layer that is already
  // listening follows the same steps as init.
  setTouchEnabled(false);
  registerSingleTouch(kTouchPriority, false);
  setTouchEnabled(true);
}

bool GTouchManager::onTouchBegan(engine::Touch* touch) {
  if (!IsTouchValid()) return false;
  GTouchStack::Instance()->PushTouchBegan(touch->getLocation());
  return true;
}
