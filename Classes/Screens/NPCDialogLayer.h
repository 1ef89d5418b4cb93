#pragma once
// The story-dialog screen. Its visibility decides whether the game singleton steps the dialog engine
// outside a battle.

#include "Classes/Screens/GLayer.h"

class NPCDialogLayer : public GLayer {
 public:
  ENGINE_CREATE_FUNC(NPCDialogLayer)
  // Registers event 32 and becomes sme.
  NPCDialogLayer();
  ~NPCDialogLayer() override;

  // The live layer, or null.
  static NPCDialogLayer* sme;

  // "NPCDialogLayer create".
  bool init() override;
};
