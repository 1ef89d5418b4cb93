#pragma once
// The battle controls and heads-up display: the left, right, jump and attack buttons at the bottom
// and the stage number, points, bullets, lives and pause button at the top right, each group from
// its own layout. The direction buttons set the held flags that the hero's walk reads each frame.

#include "Classes/Screens/GLayer.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmString.h"

class BattleUILayer : public GLayer {
 public:
  typedef gm::TStringBase<char> String;

  static const char* const kBottonLayout;    // "data/Export/BattleLayer_Botton.json"
  static const char* const kTopRightLayout;  // "data/Export/BattleLayer_TopRight.json"
  static const char* const kTopLeftTipLayout;
  static const char* const kTopLeftLayout;
  static const char* const kPressSound;  // "data/res/sound/sample/menu_press.mp3"
  static constexpr int kLives = 10;      // life images "life0ImageView" to "life9ImageView"
  static constexpr int kButtonFrames = 10;

  // The buttons' tags.
  enum ButtonTag { kTagLeft = 1, kTagRight = 2, kTagJump = 3, kTagAttack = 4 };

  ENGINE_CREATE_FUNC(BattleUILayer)
  // Registers events 32 and 33 and becomes sme.
  BattleUILayer();
  // Clears sme when it is this layer.
  ~BattleUILayer() override;

  // The live layer, or null.
  static BattleUILayer* sme;

  // The base hook (which builds both groups), own touch off, then "BattleUILayer create".
  bool init() override;
  // The bottom controls, the top-right display, the tip hidden, the display refreshed.
  bool loadUIConf() override;
  // Counts down the button countdowns; nothing schedules it.
  void update(float dt) override;
  // The base resume, then UpdateUI().
  void resume() override;
  // Events 32 and 33 are registered and ignored.
  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}

  // Stage number, points, bullets and lives from the running stage, the settings and the hero engine.
  void UpdateUI();
  // The tip panel with the text as given; it is never built, so only the request is kept.
  void ShowTip(String text);
  void HideTip();
  // What the stages last asked the tip to show.
  bool isTipVisible() const { return m_bTipVisible; }
  const String& getTip() const { return m_strTip; }

  // The shown button of the bottom controls with that tag (ButtonTag), or null: the jump button is
  // "upButton_0" in the one-button layout.
  engine::ui::Button* GetButton(int tag) const;

  // Every phase of every control button.
  void menuDirTouchCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  // BEGAN sounds, ENDED opens the pause panel.
  void menuPauseCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuCloseTipCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuKnightCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuEatItemCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
  void menuSkillCallback(engine::ui::Widget*, engine::ui::TouchEventType) {}
  // Back to the main state, and event 32.
  void menuCloseCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);

  engine::ui::LayoutGroup* m_pGroupBotton = nullptr;
  engine::ui::LayoutGroup* m_pGroupTopRight = nullptr;
  engine::ui::LayoutGroup* m_pGroupBottonRight = nullptr;  // never built
  engine::ui::LayoutGroup* m_pGroupTopLeft = nullptr;      // never built
  engine::ui::LayoutGroup* m_pGroupTip = nullptr;          // never built
  engine::ui::LabelBMFontWidget* m_pTipLabel = nullptr;
  engine::ui::LabelBMFontWidget* m_pProcessLabel = nullptr;  // never set
  engine::ui::LoadingBar* m_pProcessBar = nullptr;           // never set
  engine::ui::LabelBMFontWidget* m_pStageLabel = nullptr;
  engine::ui::LabelBMFontWidget* m_pPointLabel = nullptr;
  engine::ui::LabelBMFontWidget* m_pBulletLabel = nullptr;
  engine::ui::ImageView* m_pLifeImage[kLives] = {};
  vq::DFrame m_frameButton[kButtonFrames];  // nothing starts or reads them
  bool m_bLeftHeld = false;
  bool m_bRightHeld = false;

  static int _cur_game_mode;

 private:
  // A layout into a new group of this layer; null when the file does not load.
  engine::ui::LayoutGroup* _loadGroup(const char* path);
  void _loadUIConf_Botton();
  void _loadUIConf_TopRight();
  void _loadUIConf_TopLeft();
  void _loadUIConf_BottonRight();
  void _updateKnightPanel() {}
  void _updateBloodBar();
  void _updateProcessLoadingBar();
  void _resetKnightPanel();

  String m_strTip;
  bool m_bTipVisible = false;
};
