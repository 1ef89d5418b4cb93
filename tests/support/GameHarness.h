#pragma once
// The headless game for tests and benchmarks, booted the way the launcher boots it: the package
// root is a fixture pack, the game's assets/ or a scratch folder the test fills; the writable root
// is a fresh temporary folder; the director draws on the null canvas, or on the SDL offscreen
// canvas when a test compares pixels. Boot() is the renderer's first initialisation: the
// application delegate's launch makes the real QZGameWorld through the application object and
// starts the game singleton. Frames go through the director's main loop (one logic frame per drawn
// frame, as in the game), touches are injected at design coordinates, the log is captured, and
// Shutdown() brings every singleton back to a fresh process, so that test order never matters.
//
// The game's seed (GSeed) starts as a fresh process's, and the game's clock moves by one frame's
// time a frame, so that every run of a test is the same run.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "support/TestSupport.h"

class AppDelegate;
class BattleLayer;
namespace engine {
class Node;
class RecordingAudioBackend;
class Scene;
}  // namespace engine
namespace gm {
class Application;
class Setting;
}  // namespace gm

namespace testsupport {

class GameHarness {
 public:
  // Chooses the harness's own scratch package, which the test fills with WritePackage.
  struct ScratchPackage {};
  // The launcher's view.
  static constexpr int kFrameWidth = 960;
  static constexpr int kFrameHeight = 640;
  // The design resolution: the size of the screenshot references.
  static constexpr int kDesignWidth = 1280;
  static constexpr int kDesignHeight = 720;

  // packRoot: a folder laid out as assets/ (pack0/, data/); empty uses the game's own assets/.
  explicit GameHarness(const std::string& packRoot = std::string());
  // A scratch package holding only "pack0/config.xml" with "<Language>0</Language>" (without a
  // settings file the store would take no values at all).
  explicit GameHarness(ScratchPackage);
  // Shutdown().
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // --- before the launch ---
  // Another package from now on (also between a Shutdown and the next Boot).
  void UsePackage(const std::string& root);
  void UseGameAssets();
  void UseScratchPackage();
  // A file of the scratch package (folders made as needed); false when the harness is on another
  // package, whose files it never writes.
  bool WritePackage(const std::string& name, const std::string& text);
  const std::string& scratchPackage() const { return m_package.path(); }
  // Draws on the SDL offscreen canvas of that many pixels (the design size by default) instead of
  // the null canvas of the launcher's view.
  void UseOffscreenCanvas(int width = kDesignWidth, int height = kDesignHeight);
  // Another frame size (window pixels) on the canvas in use, such as a screen of another shape.
  void UseFrameSize(int width, int height);

  // What the platform has in place before the renderer's first initialisation: the roots, the
  // director on its canvas with its frame size and the game's design resolution, recorded audio, an
  // empty string table. The constructor does it, and Boot() again after a Shutdown(); screens and
  // scenes can be built from then on.
  void Prepare();
  // The renderer's first initialisation, as the launcher makes it: the device language, the frame
  // size, the stage table of this package, then the application delegate's launch, which makes the
  // QZGameWorld through the application object and starts the game singleton.
  void Boot(int deviceLanguage = 0);
  // Boot(), then frames until the main state runs (the splash takes two); false when it did not.
  bool BootToMain(int deviceLanguage = 0);
  // The battle scene (made once and kept, as the game does) as the running scene; answers its host
  // layer, or null.
  BattleLayer* MakeBattleScene();

  // --- frames ---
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
  // Frames until no scene is sliding in (touches are off during a transition); true when none is.
  bool SettleScenes(int limit = 120);
  int frame() const { return m_nFrame; }

  // --- touches (design coordinates, through the touch dispatcher) ---
  void TouchDown(int id, const engine::Vec2& at);
  void TouchMove(int id, const engine::Vec2& at);
  void TouchUp(int id, const engine::Vec2& at);
  void Tap(const engine::Vec2& at, int id = 0);
  // The centre of a node's content, in design coordinates.
  static engine::Vec2 CentreOf(const engine::Node* node);
  // A tap at the centre of the node; false (and no touch) for a null node.
  bool TapCentreOf(const engine::Node* node, int id = 0);
  // The battle controls' shown button with that tag (BattleUILayer::ButtonTag), or null.
  static engine::Node* BattleButton(int tag);
  // Presses the battle button of that tag at its centre, holds it for holdFrames frames, then
  // lifts the finger; false when there is no such button.
  bool PressBattleButton(int tag, int holdFrames = 0, int id = 1);
  // Plays a touch script of the launcher's format, one touch a line, "FRAME down|move|up X Y
  // [FINGER]", with FRAME counted from 1 from now, X, Y in window pixels from the top left and FINGER
  // 0 when left out; blank lines and lines starting with # are skipped. Each touch goes in just before its
  // frame, and the frames run up to the last one named. False (with the line in *error) on a malformed line,
  // before any frame has run.
  bool PlayTouchScript(const std::string& script, std::string* error = nullptr);

  // --- what the game shows ---
  // The id of the current world state (0 splash, 2 loading, 3 main, 4 battle), -1 without one.
  static int CurrentStateId();
  // How often the state with that id was entered since the launch.
  static int StateEnters(int id);
  static gm::Setting& WorldSetting();
  static engine::Scene* RunningScene();
  // How often the music file was started looping, as the audio player saw it.
  int MusicStarts(const std::string& file) const;
  // The last drawn frame, top row first; false on the null canvas or before a frame.
  static bool Screenshot(engine::Image* out);

  engine::log::Capture& log() { return *m_pLog; }
  engine::RecordingAudioBackend* audio() const { return m_pAudio; }
  AppDelegate* delegate() const { return m_pDelegate.get(); }
  gm::Application* app() const;
  const std::string& writableRoot() const { return m_sd.path(); }
  // writableRoot() + "/" + name
  std::string writableFile(const std::string& name) const { return m_sd.file(name); }
  const std::string& packRoot() const { return m_strPackRoot; }

  // The game, its singletons, caches and the director back to a fresh process. The writable
  // folder and the scratch package stay, so a following Boot() finds what this run saved.
  void Shutdown();

 private:
  class App;

  void _ApplyRoots();
  void _OpenView();

  TempDir m_sd;
  TempDir m_package;
  std::string m_strPackRoot;
  bool m_bOffscreen = false;
  int m_nFrameWidth = kFrameWidth;
  int m_nFrameHeight = kFrameHeight;
  // Made first and kept for the harness's life, so a test's own capture made later sees its lines.
  std::unique_ptr<engine::log::Capture> m_pLog;
  engine::RecordingAudioBackend* m_pAudio = nullptr;  // owned by the audio player
  std::unique_ptr<App> m_pApp;
  std::unique_ptr<AppDelegate> m_pDelegate;
  bool m_bPrepared = false;
  int m_nFrame = 0;
};

// How far a rendered picture is from its reference.
struct ImageDifference {
  bool sameSize = false;
  // The mean absolute difference over the red, green and blue channels of every pixel (0 to 255).
  double meanDifference = 0;
  // The share of pixels (0 to 1) with a channel that differs by more than the threshold.
  double shareOff = 0;
};
ImageDifference CompareImages(const engine::Image& actual, const engine::Image& expected, int threshold);
// A picture of the differences for a reviewer: the reference dimmed to a quarter, with the pixels
// off by more than the threshold in full red. Empty when the sizes differ.
engine::Image DifferenceImage(const engine::Image& actual, const engine::Image& expected, int threshold);

}  // namespace testsupport
