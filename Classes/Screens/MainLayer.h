#pragma once
// The main menu (main scene, z 0, tag 1). Its buttons ignore touches while the scenes rebuild for a
// language change.

#include "Classes/Screens/GLayer.h"

class MainLayer : public GLayer {
 public:
  // The live main menu, or null.
  static MainLayer* sme;

  MainLayer();
  ~MainLayer() override;

  // Registers for the main-menu events 28 to 31.
  bool init() override;
  void ProcessEvent(gm::GameEvent& event) override;

  // The language buttons: the game's texts change to that language.
  void menuLanguageCallback(int languageType);
  // The settings panel's music and sound buttons: flip the switch.
  void menuMusicCallback();
  void menuSoundCallback();

  // The language this menu's texts were made in ("Language" when it was built).
  int GetBuiltLanguage() const { return m_iBuiltLanguage; }

 private:
  int m_iBuiltLanguage = 0;
};
