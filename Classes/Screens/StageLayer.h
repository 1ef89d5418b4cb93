#pragma once
// The stage selection (main scene, z 100, tag 2), one for the whole game: ten stage buttons to a
// page, open for the stages up to "StageProcess" and dimmed for the rest, page buttons and a back
// button. A tap on an open stage asks the stage manager for that stage.

#include "Classes/Screens/GLayer.h"

class StageLayer : public GLayer {
 public:
  static const char* const kLayout;      // "data/Export/StageLayer.json"
  static const char* const kPressSound;  // "data/res/sound/sample/menu_press.mp3"
  // Stage buttons on one page.
  static constexpr int kStagesPerPage = 10;
  // Stage buttons the layout may hold ("stageButton_0" to "stageButton_99"); 1 to 20 are used.
  static constexpr int kButtonNames = 100;
  static constexpr int kUsedButtons = 20;
  static constexpr int kOpenOpacity = 255;
  static constexpr int kLockedOpacity = 200;

  // The live stage selection, or null.
  static StageLayer* sme;
  // Whether a rebuilt main scene shows the stage selection: show() sets it, the back button clears it.
  static bool ms_bVisiable;

  ENGINE_CREATE_FUNC(StageLayer)
  // The three button pictures, page 0; becomes sme.
  StageLayer();
  // Clears sme when it is this layer.
  ~StageLayer() override;

  // The base hook, then the layout, then UpdateUI(); false only when the engine layer fails.
  bool init() override;
  // Refreshes the ten stage buttons for the page and the unlocked stage.
  void UpdateUI();
  // Sets ms_bVisiable, refreshes the buttons, then shows the layout group and the layer.
  void show() override;
  // Hides the layout group and the layer; ms_bVisiable is kept.
  void hide() override;

  // A stage button, on ENDED: its tag plus the page times ten is the stage, started when it is at
  // most "StageProcess" (1 when unset).
  void menuStageCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // Press sound on BEGAN; on ENDED hides the screen and clears ms_bVisiable.
  void menuBackCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // Press sound on BEGAN; on ENDED the previous page, when there is one.
  void menuPageUpCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // Press sound on BEGAN; on ENDED the next page, when its first stage has a template.
  void menuPageDownCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // Press sound on BEGAN, clears ms_bVisiable on ENDED; no widget uses it.
  void menuCloseCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}

  String m_strOpenImage;     // normal picture of an open stage button
  String m_strPressedImage;  // pressed picture of every stage button
  String m_strLockImage;     // picture of a locked stage button, and every button's disabled one
  int m_nPage = 0;           // the page shows stages m_nPage * 10 + 1 to m_nPage * 10 + 10

 private:
  // The layout into a group of its own, "Panel" placed, the listeners and the stage buttons' tags.
  void _buildScreen();
};
