#pragma once
// The frame loop and the scene stack. One frame (mainLoop) is: poll input, the loop hook, the
// scheduler (actions, transitions, particles, HTTP responses), drawing the running scene, and
// draining the release pool.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/director/LoopHandler.h"
#include "engine/director/View.h"

struct SDL_Window;

namespace engine {

class Canvas;
class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;

// Language numbers the device reports.
enum LanguageType {
  kLanguageEnglish = 0,
  kLanguageChinese = 1,
  kLanguageFrench = 2,
  kLanguageItalian = 3,
  kLanguageGerman = 4,
  kLanguageSpanish = 5,
  kLanguageRussian = 7
};

class Director {
 public:
  static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;

  static Director* getInstance();

  // --- output ---
  enum class Display {
    kAuto,       // a window when a display is there, SDL's offscreen driver otherwise
    kOffscreen,  // a software-rendered surface, no window at all
    kNull,       // no pixels: a null canvas that counts draws
  };
  // Opens the canvas with the frame size in pixels; false (and a log line) when SDL fails.
  bool openView(int frameWidth, int frameHeight, Display display = Display::kAuto,
                const char* title = "tolvane");
  // Uses a canvas made elsewhere (tests record with a null canvas this way).
  void setCanvas(std::unique_ptr<Canvas> canvas);
  Canvas* getCanvas() const { return m_canvas.get(); }
  SDL_Window* getWindow() const { return m_window; }
  bool hasWindow() const { return m_window != nullptr; }
  void setClearColor(const Color4B& c) { m_clearColor = c; }

  View& getView() { return m_view; }
  // The frame the game lays its screens out for (the platform's surface at start).
  void setFrameSize(float width, float height);
  // The window was resized: the screens keep their layout, shown whole and letterboxed in the new
  // window (View::resizeFrame), touches mapped to match; the bars are drawn in the clear colour.
  void resizeWindow(float width, float height);
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The design size with the policy applied, its visible part and that part's origin.
  Size getWinSize() const;
  Size getVisibleSize() const { return m_view.getVisibleSize(); }
  Vec2 getVisibleOrigin() const { return m_view.getVisibleOrigin(); }

  // Saves the last drawn frame as a PNG; false when the canvas keeps no pixels.
  bool saveScreenshot(const std::string& path);
  // A window's canvas reads each frame back only when asked (it costs a copy a frame); the
  // offscreen canvases always can.
  void keepFramesForScreenshots();

  // --- the loop ---
  void setLoopHandler(LoopHandler* handler) { m_loopHandler = handler; }
  LoopHandler* getLoopHandler() const { return m_loopHandler; }
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return m_animationInterval; }
  void startAnimation();
  void stopAnimation();
  bool isAnimating() const { return m_animating; }
  void setDisplayStats(bool on) { m_displayStats = on; }
  bool isDisplayStats() const { return m_displayStats; }
  // Runs exactly one frame.
  void mainLoop();
  // Runs frames until end() (or the window closes), pacing them at the interval when windowed.
  void run();
  // Quits: the next frame takes the scenes down and the loop stops.
  void end();
  bool isEnded() const { return m_ended; }
  unsigned long long getTotalFrames() const { return m_totalFrames; }

  Scheduler* getScheduler() const;
  ActionManager* getActionManager() const;
  TouchDispatcher* getTouchDispatcher() const;
  // Pauses the scheduler (actions and scheduled calls); the loop hook and drawing go on.
  void pause();
  void resume();
  bool isPaused() const;

  // --- scenes ---
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void pushScene(Scene* scene);
  // With one scene left this ends the director.
  void popScene();
  // The scene being shown; a call to change it takes effect when the next frame draws.
  Scene* getRunningScene() const { return m_runningScene; }
  // The scene that will be shown next frame.
  Scene* getNextScene() const { return m_nextScene; }
  size_t getSceneStackSize() const { return m_sceneStack.size(); }
  Scene* getSceneStackAt(size_t i) const { return i < m_sceneStack.size() ? m_sceneStack[i] : nullptr; }

  // --- device ---
  int getCurrentLanguage() const { return m_language; }
  void setCurrentLanguage(int language) { m_language = language; }
  // Called after the graphics are reset (textures upload again on use).
  void setGraphicsResetHook(std::function<void()> hook) { m_graphicsResetHook = std::move(hook); }
  void resetGraphics();

  // --- keys ---
  // The SDL key code, down or up.
  using KeyListener = std::function<void(int keycode, bool pressed)>;
  int addKeyListener(KeyListener listener);
  void removeKeyListener(int id);
  void injectKey(int keycode, bool pressed);

  // Back to a fresh director: scenes released, caches kept, scheduler and actions cleared. For tests.
  void reset();

 private:
  Director();
  void pollInput();
  void setNextScene();
  void finishTransitionIfDone();
  void drawScene();
  // Covers what the scene drew outside the design space with the bars.
  void drawLetterbox();
  // Frame pixels to canvas pixels (a high-density window has more of them).
  AffineTransform frameToCanvas() const;
  void purge();
  void applyView();
  bool inStack(const Scene* scene) const;

  std::unique_ptr<Canvas> m_canvas;
  SDL_Window* m_window = nullptr;
  bool m_sdlVideo = false;
  Color4B m_clearColor{0, 0, 0, 255};
  View m_view;
  LoopHandler* m_loopHandler = nullptr;
  double m_animationInterval = kDefaultAnimationInterval;
  bool m_animating = true;
  bool m_displayStats = false;
  bool m_ended = false;
  bool m_purged = false;
  unsigned long long m_totalFrames = 0;
  std::vector<Scene*> m_sceneStack;
  Scene* m_runningScene = nullptr;
  Scene* m_nextScene = nullptr;
  int m_language = kLanguageEnglish;
  std::function<void()> m_graphicsResetHook;
  std::vector<std::pair<int, KeyListener>> m_keyListeners;
  int m_nextKeyListener = 1;
};

}  // namespace engine
