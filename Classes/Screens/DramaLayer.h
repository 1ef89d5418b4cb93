#pragma once
// A screen that covers the view with one white picture. Nothing in the game makes one: story
// dialogs of the "drama" kind play on the dialog screen.

#include "Classes/Screens/GLayer.h"

class DramaLayer : public GLayer {
 public:
  static const char* const kImage;  // "data/res/img/region/back_white.png"

  ENGINE_CREATE_FUNC(DramaLayer)
  // Becomes sme.
  DramaLayer();
  // Forgets sme when it is this layer.
  ~DramaLayer() override;

  // The live layer, or null.
  static DramaLayer* sme;

  void update(float) override {}
  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}
  // The white picture over the whole visible area; nothing when it does not load.
  bool loadUIConf() override;
  // The layer alone: it has no layout.
  void hide() override;
  // Quits the application; nothing is wired to it.
  void menuCloseCallback(engine::Ref* sender, engine::ui::TouchEventType type);
};
