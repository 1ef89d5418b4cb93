#pragma once
// The loading screen, held by the loading scene: a layout with a title and a loading bar that the
// loading state moves on every tick.

#include "Classes/Screens/GLayer.h"

class LoadLayer : public GLayer {
 public:
  static const char* const kLayout;  // "data/Export/LoadLayer.json"

  // The loading screen made last, or null once it is gone.
  static LoadLayer* sme;

  ENGINE_CREATE_FUNC(LoadLayer)
  // Becomes sme.
  LoadLayer();
  // Clears sme when it is this screen: an older screen going does not cut off a newer one's bar.
  ~LoadLayer() override;

  // The base hook, then the layout; false only when the engine layer fails.
  bool init() override;
  // Sets the loading bar to percent (the bar keeps it within 0 to 100); nothing without a bar.
  void SetProcess(int percent);
  // Does nothing; no widget uses it.
  void menuCloseCallback(engine::ui::Widget*, engine::ui::TouchEventType) {}

  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}

  // Kept apart from m_pLayoutGroup, so the base's visibility handling leaves it alone.
  engine::ui::LayoutGroup* m_pLoadGroup = nullptr;
  engine::ui::Container* m_pPanel = nullptr;               // "Panel"
  engine::ui::LabelBMFontWidget* m_pTitleLabel = nullptr;  // "titleLabelBMFont", kept as it is
  engine::ui::LoadingBar* m_pLoadingBar = nullptr;         // "LoadingBar"
};
