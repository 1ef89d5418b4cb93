#pragma once
// The main menu (main scene, z 0, tag 1): the title, the start button into the stage selection, the
// store's rating page, a settings row of music and sound switches, and the recommendation icons at
// the screen corners. The scene makes a new menu at every build, so the settings row always starts
// closed. The start, about and more buttons ignore taps while the scenes rebuild for a language
// change.

#include "Classes/Screens/GLayer.h"
#include "Classes/World/GameEffect.h"

namespace engine {
namespace ui {
class Button;
class LabelBMFontWidget;
}  // namespace ui
}  // namespace engine

class MainLayer : public GLayer {
 public:
  typedef engine::ui::Widget Widget;
  typedef engine::ui::TouchEventType TouchEventType;

  // The live main menu, or null.
  static MainLayer* sme;

  static const char* const kLayout;
  static const char* const kPressSound;
  // The menu action of a button, by the tag the layout gives it.
  enum EMenuTag {
    EMT_Start = 0,  // the stage selection
    EMT_About = 1,  // the about panel, when there is one
    EMT_More = 2,   // nothing
    EMT_Rate = 3,   // the store's rating page
  };
  // The close handler's tag that ends the game; any other switches the language to it.
  static constexpr int kExitTag = -1;
  // The texts are refreshed this often by the per-frame hook (which nothing schedules).
  static constexpr int kTextRefreshFrames = 30;

  // Registers the main-menu events 28 to 31; becomes sme.
  MainLayer();
  // Clears the effects, takes the skill effects drawn on it away, and clears sme when it is this.
  ~MainLayer() override;

  // The layout, its listeners and animation, the recommendation icons and the texts.
  bool init() override;
  void ProcessEvent(gm::GameEvent& event) override;
  // Refreshes the texts every kTextRefreshFrames frames while shown.
  void update(float dt) override;
  // The four texts from the string table; a missing label is skipped.
  void UpdateUI();

  // Press sound on BEGAN; on ENDED the action of the sender's tag, unless the scenes are rebuilding.
  void menuStartCallback(Widget* sender, TouchEventType type);
  // Press sound on BEGAN; on ENDED the store's rating page.
  void menuRateCallback(Widget* sender, TouchEventType type);
  // Press sound only.
  void menuHomeCallback(Widget* sender, TouchEventType type);
  void menuRankCallback(Widget* sender, TouchEventType type);
  // Press sound on BEGAN; ENDED opens or closes the settings row.
  void menuSettingsCallback(Widget* sender, TouchEventType type);
  // On ENDED: closes the row when open, else shows one button of each pair as the saved switches say.
  void menuSettingCallback(Widget* sender, TouchEventType type);
  // Press sound on BEGAN; on ENDED flips the music (or sound) switch and shows the tapped button's
  // partner.
  void menuMusicCallback(Widget* sender, TouchEventType type);
  void menuSoundCallback(Widget* sender, TouchEventType type);
  // The same flips without a widget, as a tap's ENDED.
  void menuMusicCallback() { menuMusicCallback(nullptr, TouchEventType::kEnded); }
  void menuSoundCallback() { menuSoundCallback(nullptr, TouchEventType::kEnded); }
  // The built-in recommendation icons: the store page of the slot that is the sender's tag (1 to 49).
  void menuTuiJianCallback(engine::Ref* sender);
  // Press sound on BEGAN; on ENDED, unless the scenes are rebuilding, tag kExitTag ends the game and
  // any other tag switches the language to it. No widget uses it.
  void menuCloseCallback(Widget* sender, TouchEventType type);
  // Switches the game's texts to that language, unless the scenes are already rebuilding.
  void menuLanguageCallback(int languageType);

  // The language this menu's texts were made in ("Language" when it was built).
  int GetBuiltLanguage() const { return m_iBuiltLanguage; }

  engine::ui::LabelBMFontWidget* m_pTitleLabel = nullptr;
  engine::ui::LabelBMFontWidget* m_pContinueLabel = nullptr;
  // Without it the settings row is not set up at all.
  engine::ui::Button* m_pSettingButtons = nullptr;
  engine::ui::Button* m_pMusicButton = nullptr;      // shown while music plays
  engine::ui::Button* m_pMusicMuteButton = nullptr;  // shown while music is muted
  engine::ui::Button* m_pSoundButton = nullptr;
  engine::ui::Button* m_pSoundMuteButton = nullptr;
  // The menu's own effects; it plays none.
  GameEffect m_Effect;

 private:
  void _StartGame();
  // The world's teardown, then the director's end.
  void _ExitGame();
  // Shows the music pair's button for a playing (or muted) music, and the same for the sound.
  void _ShowSwitches(bool musicMuted, bool soundMuted);
  void _HideSwitches();

  int m_iBuiltLanguage = 0;
};
