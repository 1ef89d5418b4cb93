#pragma once
// The splash screen, held by the splash scene: one picture stretched over the visible area.

#include "Classes/Screens/GLayer.h"

class SplashLayer : public GLayer {
 public:
  static const char* const kImage;  // "data/res/img/Default-568h@2x.png"

  // The live splash screen, or null.
  static SplashLayer* sme;

  ENGINE_CREATE_FUNC(SplashLayer)
  // Becomes sme.
  SplashLayer();
  // Clears sme when it is this screen.
  ~SplashLayer() override;

  // The base hook, then the picture; false only when the engine layer fails. Without the picture
  // the screen stays empty.
  bool init() override;
  // Ends the director, whatever the phase; no widget uses it.
  void menuCloseCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}
};
