#pragma once
// The headless game for tests and benchmarks: the director on the null canvas, a fixture pack as
// the package, a fresh writable folder, the game singleton's start-up, the battle scene's layers,
// frames stepped through the director's main loop (one logic frame per drawn frame, as in the game),
// the log captured, and everything torn down again so that test order never matters.
//
// Until the game's own world runs here, a small stand-in world holds the settings of
// "pack0/config.xml", the game's events and the loading, main and battle states (which only record
// that they were entered), and ends every tick with the game singleton's step.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/log/Log.h"
#include "support/TestSupport.h"

class BattleLayer;
namespace engine {
class RecordingAudioBackend;
}
namespace gm {
class Setting;
}

namespace testsupport {

class GameHarness {
 public:
  // packRoot: a folder laid out as assets/ (pack0/, data/); empty uses the game's own assets/.
  explicit GameHarness(const std::string& packRoot = std::string());
  // Shutdown().
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Roots, director, world and the game singleton's launch (init, on_game_init).
  void Boot();
  // The battle scene's layers (host layer, controls, hidden result panel) in a running scene, as
  // the battle scene builds them. Answers the host layer.
  BattleLayer* MakeBattleScene();

  // One drawn frame, and with it one logic frame.
  void Frame();
  void Frames(int count);
  // Frames until cond holds, at most limit of them; true when it held.
  template <class Cond>
  bool FramesUntil(Cond cond, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return true;
      Frame();
    }
    return cond();
  }
  int frame() const { return m_nFrame; }

  // A touch at design coordinates (finger id), delivered through the touch dispatcher.
  void TouchDown(int id, const engine::Vec2& at);
  void TouchMove(int id, const engine::Vec2& at);
  void TouchUp(int id, const engine::Vec2& at);
  void Tap(const engine::Vec2& at);

  // The id of the current world state (2 loading, 3 main, 4 battle), -1 without one.
  static int CurrentStateId();
  // How often the state with that id was entered.
  int StateEnters(int id) const;
  static gm::Setting& WorldSetting();

  engine::log::Capture& log() { return *m_pLog; }
  engine::RecordingAudioBackend* audio() const { return m_pAudio; }
  const std::string& writableRoot() const { return m_sd.path(); }
  const std::string& packRoot() const { return m_strPackRoot; }

  // The game, its singletons and the director back to a fresh process.
  void Shutdown();

 private:
  class World;
  class LoopHook;

  std::string m_strPackRoot;
  TempDir m_sd;
  std::unique_ptr<engine::log::Capture> m_pLog;
  engine::RecordingAudioBackend* m_pAudio = nullptr;  // owned by the audio player
  std::unique_ptr<LoopHook> m_pHook;
  World* m_pWorld = nullptr;
  bool m_bBooted = false;
  int m_nFrame = 0;
};

}  // namespace testsupport
