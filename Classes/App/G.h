#pragma once
// The game singleton: knows whether a game runs and steps every engine of the running game once per
// logic frame. The world calls it at launch, on background and foreground and after every tick; the
// stage manager, the game states and the panels start, pause and resume the game through it.

#include "core/gmSingleton.h"

enum emGameMode {
  GAME_MODE_NORMAL = 0,  // the only mode the game sets
};

enum emGameState {
  GAME_STATE_NEW = 0,      // a stage begun from the new-player defaults; nothing steps
  GAME_STATE_IDLE = 1,     // between stages, paused; only a shown dialog steps
  GAME_STATE_INIT = 2,     // after start-up (splash and main menu); only a shown dialog steps
  GAME_STATE_RUNNING = 3,  // a stage runs: stage manager, physics, battle layer
};

enum emGamePlayingMode {
  PLAYING_MODE_NORMAL = 0,
  PLAYING_MODE_DIALOG = 1,  // a story dialog runs; the battle layer steps only the dialog
};

class G : public TSingleton<G> {
 public:
  // Every engine gets this step (ms), whatever the real frame time.
  static constexpr float kLogicStep = 33.0f;

  G() = default;
  G(const G&) = delete;
  G& operator=(const G&) = delete;

  // Idle, the start-up advertisement, the model world root, the templates, the settings data file
  // and the physics world.
  void init();
  // Once (nothing when initialised): the hero progress, skill effects, hero engine, dialog engine,
  // spawn lines and map engine.
  void on_game_init();
  // init(), on_game_init(), then the splash state may end.
  void applicationDidFinishLaunching();
  void applicationDidEnterBackground();
  // Resumes only once initialised.
  void applicationWillEnterForeground();
  // One logic frame; the argument is not used.
  void update(float dt);
  void draw(float) {}

  // Logs "GameState Change:%d" and restarts the tick count.
  void SetGameState(emGameState state);
  // Entering the dialog mode starts the dialog engine's screen scroll.
  void SetGamePlayingMode(emGamePlayingMode mode);
  void SetGameMode(emGameMode mode) { m_emGameMode = mode; }

  void on_game_start();
  void on_game_pause();
  void on_game_resume();
  void on_game_end();

  // The hero progress of the hero engine's slot; from the new-player defaults in GAME_STATE_NEW.
  void loadData();
  // The hero progress of that slot, then "pack0/setting.cfg".
  void saveData();
  // Saves, then tears every engine down (nothing in the game calls it).
  void destroy();

  emGameMode getGameMode() const { return m_emGameMode; }
  emGameState getGameState() const { return m_emGameState; }
  emGamePlayingMode getGamePlayingMode() const { return m_emPlayingMode; }
  bool isPaused() const { return m_bPaused; }
  bool isInitialised() const { return m_bInitialised; }
  // Logic frames since the last SetGameState; 0 on the first frame after a change.
  int getTicks() const { return m_nTicks; }

 private:
  emGameMode m_emGameMode = GAME_MODE_NORMAL;
  emGameState m_emGameState = GAME_STATE_IDLE;
  emGamePlayingMode m_emPlayingMode = PLAYING_MODE_NORMAL;
  bool m_bPaused = false;
  bool m_bInitialised = false;
  int m_nTicks = 0;
};
