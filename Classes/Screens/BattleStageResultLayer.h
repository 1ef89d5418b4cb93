#pragma once
// The pause and result panels of a battle, one layout group each. Every panel covers the screen and
// pauses the game while it shows; only Continue resumes it, the other buttons start a stage or go
// back to the menu. While the layer shows, the stage manager refuses to finish a stage.

#include "Classes/Screens/GLayer.h"

class BattleStageResultLayer : public GLayer {
 public:
  static const char* const kPauseLayout;    // "data/Export/NormalStagePauseLayer.json"
  static const char* const kFailLayout;     // "data/Export/NormalStageResultFailLayer.json"
  static const char* const kSuccessLayout;  // "data/Export/NormalStageResultSuccessLayer.json"
  static const char* const kEndlessLayout;  // "data/Export/EndlessStageResultSuccessLayer.json"
  static const char* const kPressSound;     // "data/res/sound/sample/menu_press.mp3"
  static const char* const kWinSound;       // "data/res/sound/sample/sdk_win_01.wav"
  static const char* const kLoseSound;      // "data/res/sound/sample/sdk_lose_01.wav"

  ENGINE_CREATE_FUNC(BattleStageResultLayer)
  // Registers event 32 and becomes sme.
  BattleStageResultLayer();
  // Clears sme when it is this layer.
  ~BattleStageResultLayer() override;

  // The live layer, or null.
  static BattleStageResultLayer* sme;

  // The base hook (which loads the panels), own touch off, then "BattleStageResultLayer create".
  bool init() override;
  // The pause, failure and success panels, then everything hidden.
  bool loadUIConf() override;
  // Event 32 is registered and ignored.
  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}
  // Every panel hidden with its touch off, then the layer; the game stays paused.
  void hide() override;
  void HideUI() { hide(); }
  // The pause panel, the game paused.
  void ShowPauseUI();
  // The panel of the result just recorded (success, else failure) with the score text as it stands
  // now, before a success adds the stage's points; the game paused. Logs "BattleStageResultLayer
  // show success" or "... show failure".
  void ShowUI();
  void UpdateUI() {}

  void menuBackCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuRetryCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuNextCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // Acts on any phase, at the first touch.
  void menuContinueCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuShareCallback(engine::ui::Widget*, engine::ui::TouchEventType) {}

  engine::Size m_VisibleSize;
  engine::Vec2 m_VisibleOrigin;
  engine::ui::LayoutGroup* m_pPauseGroup = nullptr;
  engine::ui::LayoutGroup* m_pEndlessGroup = nullptr;  // nothing loads it
  engine::ui::LayoutGroup* m_pFailGroup = nullptr;
  engine::ui::LayoutGroup* m_pSuccessGroup = nullptr;
  engine::ui::Container* m_pPanel = nullptr;  // "Panel" of the layout loaded last

  // What ShowUI showed last: the result and the two numbers of the score text.
  int m_nShownResult = 0;
  int m_nShownSteps = 0;
  int m_nShownLives = 0;

 private:
  // A layout into a new group of this layer, its "Panel" placed, its "Animation0" played.
  engine::ui::LayoutGroup* _loadPanel(const char* path);
  void _loadUIConf_NormalStageResultPauseLayer();
  void _loadUIConf_NormalStageResultFailLayer();
  void _loadUIConf_NormalStageResultSuccessLayer();
  void _loadUIConf_EndlessStageResultSuccessLayer();
};
