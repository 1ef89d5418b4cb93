#pragma once
// The about panel: one text from the string table and a back button. The game never makes one; the
// main menu's about button and the overlay checks skip it while sme is null.

#include "Classes/Screens/GLayer.h"

class AboutLayer : public GLayer {
 public:
  static const char* const kLayout;   // "data/Export/AboutLayer.json"
  static const char* const kTextKey;  // "AboutContext"

  ENGINE_CREATE_FUNC(AboutLayer)
  // Becomes sme.
  AboutLayer();
  // Forgets sme when it is this panel.
  ~AboutLayer() override;

  // The live panel, or null.
  static AboutLayer* sme;

  // The base hook, then the layout: its text label and panel, the panel placed, the back button.
  bool init() override;
  // The about text into the label.
  void UpdateUI();
  // The text refreshed, then the layout and the layer shown (hide() is the base's).
  void show() override;

  // Any phase of the back button hides the panel.
  void menuBackCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuCloseCallback(engine::Ref*) {}

  engine::ui::Container* m_pPanel = nullptr;
  engine::ui::LabelBMFontWidget* m_pTextLabel = nullptr;

 private:
  void _placePanel();
};
