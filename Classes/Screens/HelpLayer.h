#pragma once
// The help panel: it slides in from the right edge of the screen and pauses the game while it is
// shown; its back button hides it and resumes the game. The game never makes one; the overlay
// checks skip it while sme is null.

#include "Classes/Screens/GLayer.h"

class HelpLayer : public GLayer {
 public:
  static const char* const kLayout;      // "data/Export/HelpLayer.json"
  static const char* const kPressSound;  // "data/res/sound/sample/menu_press.mp3"
  // The slide in, then the rest before the (empty) end call, in seconds.
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kRestTime = 1.5f;

  ENGINE_CREATE_FUNC(HelpLayer)
  // Registers event 32 (back to the menu) and becomes sme.
  HelpLayer();
  // Forgets sme when it is this panel.
  ~HelpLayer() override;

  // The live panel, or null.
  static HelpLayer* sme;

  // The base hook (the layout), the layer's own touches off, then "HelpLayer create".
  bool init() override;
  // Event 32 changes nothing here.
  void ProcessEvent(gm::GameEvent&) override {}
  // The visible size and origin, the layout, then hidden.
  bool loadUIConf() override;
  // Slides the panel in from the right edge and pauses the game; nothing without a layout.
  void ShowUI();
  // hide(), then the game resumes.
  void HideUI();
  // Both groups (visibility and touches), then the layer.
  void hide() override;
  void UpdateUI() {}
  void update(float) override {}
  void actionCloseActionCallBack(engine::Node*, void*) {}

  // BEGAN: the press sound; ENDED: HideUI().
  void menuBackCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  engine::Size m_VisibleSize;
  engine::Vec2 m_VisibleOrigin;
  engine::ui::LayoutGroup* m_pHelpGroup = nullptr;
  engine::ui::LayoutGroup* m_pExtraGroup = nullptr;  // never loaded
  engine::ui::Container* m_pPanel = nullptr;

 private:
  void _loadUIConf_StageStartSplash();
  void _placePanel();
};
