#include "Classes/Screens/NPCDialogLayer.h"

#include "Classes/App/QZGameWorld.h"
#include "engine/log/Log.h"

NPCDialogLayer* NPCDialogLayer::sme = nullptr;

NPCDialogLayer::NPCDialogLayer() {
  Register(QZ_BATTLE_MENU_BACK);
  sme = this;
}

NPCDialogLayer::~NPCDialogLayer() {
  if (sme == this) sme = nullptr;
}

bool NPCDialogLayer::init() {
  if (!GLayer::init()) return false;
  LOGI("NPCDialogLayer create");
  return true;
}
