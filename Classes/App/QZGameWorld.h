#pragma once
// The game's own world: the settings store of "pack0/config.xml", the game's events on top of the
// core ones, the four game states, the language and its string table. Every tick ends with the game
// singleton's step.

#include "core/gmGameWorld.h"

// The game's events, numbered after the core's 0 to 14; 18, 23 and 25 are never defined.
enum EQZGameEvent {
  QZ_GAMESTATE_IDLE = 15,
  QZ_SPLASH_ENTER = 16,
  QZ_SPLASH_LEAVE = 17,
  QZ_LOGIN = 19,
  QZ_PHONE_INFO = 20,
  QZ_3RD_LOGIN_FAIL = 21,
  QZ_LOGIN_CREATE_PLAYER = 22,
  QZ_LOGIN_ERROR_USER = 24,
  QZ_LOGIN_SERVER_INFO_RECEIVED = 26,
  QZ_LOGIN_SERVER_REFRESH_ROLE_INFO = 27,
  QZ_ENTER_MAINLAYER = 28,
  QZ_LEAVE_MAINLAYER = 29,
  QZ_MAIN_MENU_START = 30,
  QZ_MAIN_MENU_OPTION = 31,
  QZ_BATTLE_MENU_BACK = 32,
  QZ_LEAVE_BATTLELAYER = 33,
  QZ_OPRA_XXXXXXXXXX = 34,
  QZ_OPRA_PLAYER_MOVE = 35,
  QZ_OPRA_TOUCHDOWN = 36,
  QZ_OPRA_XX = 37,
  QZ_OPRA_XXX = 38,
  QZ_OPRA_ATTACK = 39,
  QZ_OPRA_SKILL = 40,
  QZ_CHANGE_MAP = 41,
  // Size of the event table.
  QZ_EVENT_COUNT = 42,
};

// The value of world setting "Language".
enum LanguageType {
  LANGUAGE_ENGLISH = 0,  // string-table section "EN"
  LANGUAGE_CHINESE = 1,  // string-table section "CH"
};

class QZGameWorld : public gm::GameWorld {
 public:
  QZGameWorld();
  ~QZGameWorld() override;

  // Once per process: timer, settings, events, states (splash requested), language, recommendations.
  bool Initialize(int argc, char** argv) override;
  // The background hook first (the game pauses, the settings are saved), then the base teardown.
  void Destory() override;
  // The base tick, then the game singleton's step. A language change's screen rebuild that was
  // asked for since the last tick runs first.
  void Tick() override;
  int GetGameVersion() override { return 3; }
  int GetResourceVersion() override { return 0; }
  // Initialize (normally done already), the game singleton's launch, then a save of the settings.
  void applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Called when the splash state is left; the first call in the process ends the splash.
  static void OnSplashEnd();
  // Saves "Language", merges its string-table section and has the main and battle scenes rebuild
  // their texts (at the next tick, since a button of those scenes may be asking).
  static void ChangeLanguage(int languageType);
  // 1 when the device reports Chinese, else 0.
  static int GetDeviceLanguageType();

  static bool IsInitialized() { return ms_bInitialized; }
  static bool IsSplashEnded() { return ms_bSplashEnded; }
  // Back to a fresh process for tests: both once-flags, the scene registry (the kept battle scene
  // goes), the states' scene-run flag, the stage selection's visibility flag and the music
  // manager's loaded settings. Call it once the director has let its scenes go.
  static void _ResetProcessState();

 protected:
  // The base table of count entries with the core events, then the game's events.
  void _SetupEventSystem(int count) override;
  // Creates the splash, loading, main and battle states and requests the splash.
  virtual void _SetupGameState(int argc, char** argv);

 private:
  static bool ms_bInitialized;
  static bool ms_bSplashEnded;
};
