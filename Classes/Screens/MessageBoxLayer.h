#pragma once
// The message box, one for the whole game; the main and battle scenes move it in when they build.

#include "Classes/Screens/GLayer.h"

class MessageBoxLayer : public GLayer {
 public:
  // The live message box, or null.
  static MessageBoxLayer* sme;

  MessageBoxLayer();
  ~MessageBoxLayer() override;
};
