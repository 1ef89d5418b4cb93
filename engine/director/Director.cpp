/*
 * Runs the game frame by frame and decides which scene is on screen. Scene calls only edit the
 * stack and set m_nextScene; the switch waits for drawScene(), after the scheduler has run, so a
 * scene is not swapped out during its own scheduled callback. The stack, m_runningScene and
 * m_nextScene each hold their own reference. View and canvas changes go through applyView(), which
 * keeps drawing, touches and the default scene size in step. After end() one more mainLoop() is
 * needed to take the scenes down.
 */
#include "engine/director/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/director/TransitionScene.h"
#include "engine/log/Log.h"
#include "engine/nodes/Action.h"
#include "engine/nodes/Scene.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

namespace {
const char* const kActionsKey = "engine.actions";

// The fixed key makes a second call replace the entry instead of adding one. At priority -100 the
// actions run before callbacks at the default 0, which then see this frame's positions.
void ScheduleActions() {
  Scheduler::getInstance()->schedule(
      kActionsKey, [](float dt) { ActionManager::getInstance()->update(dt); }, nullptr,
      Scheduler::kPrioritySystem);
}
}  // namespace

Director* Director::getInstance() {
  static Director director;
  return &director;
}

Director::Director() {
  m_view.setFrameSize(1280, 720);
  m_view.setDesignResolutionSize(1280, 720, ResolutionPolicy::kFixedHeight);
  ScheduleActions();
  applyView();
}

Scheduler* Director::getScheduler() const {
  return Scheduler::getInstance();
}
ActionManager* Director::getActionManager() const {
  return ActionManager::getInstance();
}
TouchDispatcher* Director::getTouchDispatcher() const {
  return TouchDispatcher::getInstance();
}

// Stops more than actions: a running transition and the delivery of HTTP answers hang on the same
// scheduler, so both wait until resume().
void Director::pause() {
  Scheduler::getInstance()->setPaused(true);
}
void Director::resume() {
  Scheduler::getInstance()->setPaused(false);
}
bool Director::isPaused() const {
  return Scheduler::getInstance()->isPaused();
}

// --- output ---

bool Director::openView(int frameWidth, int frameHeight, Display display, const char* title) {
  if (frameWidth <= 0 || frameHeight <= 0) return false;
  m_view.setFrameSize(float(frameWidth), float(frameHeight));
  if (display == Display::kNull) {
    setCanvas(std::unique_ptr<Canvas>(new NullCanvas(frameWidth, frameHeight)));
    return true;
  }
  if (display == Display::kAuto) {
    if (!m_sdlVideo && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) m_sdlVideo = true;
    if (m_sdlVideo && !m_window)
      m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frameWidth,
                                  frameHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    else if (m_window)
      SDL_SetWindowSize(m_window, frameWidth, frameHeight);  // the window of an earlier view
    if (m_window) {
      m_canvas.reset();  // a window takes one renderer at a time
      const char* driver = SDL_GetCurrentVideoDriver();
      const bool headless = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
      std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createForWindow(m_window, headless);
      if (canvas) {
        // Without a display a frame is only of use when it can be read back.
        canvas->setKeepFrames(headless);
        setCanvas(std::move(canvas));
        return true;
      }
    }
    log::EngineLog("Director: no window (%s), drawing offscreen", SDL_GetError());
  }
  std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createOffscreen(frameWidth, frameHeight);
  if (!canvas) return false;
  setCanvas(std::move(canvas));
  return true;
}

void Director::setCanvas(std::unique_ptr<Canvas> canvas) {
  m_canvas = std::move(canvas);
  applyView();
}

void Director::setFrameSize(float width, float height) {
  m_view.setFrameSize(width, height);
  applyView();
}

void Director::resizeWindow(float width, float height) {
  m_view.resizeFrame(width, height);
  applyView();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  m_view.setDesignResolutionSize(width, height, policy);
  applyView();
}

Size Director::getWinSize() const {
  return m_view.getAdjustedDesignSize();
}

// Has to run after each change of m_view or m_canvas, otherwise touches and drawing would use
// different scales. Without a canvas the transform is left out until setCanvas() calls this again.
void Director::applyView() {
  Scene::setDefaultContentSize(getWinSize());
  TouchDispatcher::getInstance()->setViewMapping(m_view.touchMapping());
  if (!m_canvas) return;
  m_canvas->setViewTransform(m_view.designToFrame().concat(frameToCanvas()));
}

// Needs a canvas, which both callers check first. The frame is never zero because View ignores
// such sizes. A 1280x720 frame on a 2560x1440 canvas gives 2 on both axes.
AffineTransform Director::frameToCanvas() const {
  // A window whose pixels differ from its frame (high density) scales once more.
  const Size frame = m_view.getFrameSize();
  const float kx = m_canvas->getPixelWidth() / frame.width, ky = m_canvas->getPixelHeight() / frame.height;
  if (kx > 0 && ky > 0 && (kx != 1 || ky != 1)) return AffineTransform::scale(kx, ky);
  return AffineTransform::identity();
}

void Director::keepFramesForScreenshots() {
  if (SdlCanvas* canvas = dynamic_cast<SdlCanvas*>(m_canvas.get())) canvas->setKeepFrames(true);
}

bool Director::saveScreenshot(const std::string& path) {
  if (!m_canvas || !m_canvas->saveScreenshot(path)) {
    log::EngineLog("Director: no frame to save as %s", path.c_str());
    return false;
  }
  return true;
}

// --- the loop ---

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0) m_animationInterval = seconds;
}

void Director::startAnimation() {
  m_animating = true;
}
void Director::stopAnimation() {
  m_animating = false;
}

void Director::end() {
  m_ended = true;
}

void Director::pollInput() {
  if (!m_sdlVideo) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        end();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) injectKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
        break;
      case SDL_WINDOWEVENT:
        // The resize comes first so that the touch mapping already fits the new window when the
        // dispatcher sees the event.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          resizeWindow(float(e.window.data1), float(e.window.data2));
        TouchDispatcher::getInstance()->handleSdlEvent(e);
        break;
      default:
        TouchDispatcher::getInstance()->handleSdlEvent(e);
        break;
    }
  }
}

void Director::mainLoop() {
  // Checked again after pollInput(), since a quit event can end the director there. Either way no
  // further update or drawing happens.
  if (m_ended) {
    purge();
    return;
  }
  pollInput();
  if (m_ended) {
    purge();
    return;
  }
  if (!m_animating) return;
  if (m_loopHandler) m_loopHandler->myLoop();
  // Time advances by the fixed interval, not by the measured time, so a slow frame slows the game
  // down instead of making it jump.
  Scheduler::getInstance()->update(float(m_animationInterval));
  finishTransitionIfDone();
  drawScene();
  AutoreleasePool::getInstance()->clear();
  ++m_totalFrames;
}

void Director::run() {
  while (!m_ended) {
    const Uint64 start = SDL_GetPerformanceCounter();
    mainLoop();
    // Without a window frames run back to back. With one, the rest of the interval is slept in
    // whole milliseconds: at 1/60 s with 4 ms spent, 12.67 is cut to 12.
    if (m_window) {
      const double spent =
          double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
      if (spent < m_animationInterval) SDL_Delay(Uint32((m_animationInterval - spent) * 1000));
    }
  }
  // The loop stops once m_ended is set, often before purge() ran. If pollInput() already led to
  // it, m_purged makes this pass do nothing.
  mainLoop();
}

void Director::drawScene() {
  if (m_nextScene) setNextScene();
  if (m_canvas) m_canvas->beginFrame(m_clearColor);
  if (m_runningScene) m_runningScene->visit(m_canvas.get(), AffineTransform::identity());
  if (m_canvas) {
    drawLetterbox();
    m_canvas->endFrame();
  }
}

void Director::drawLetterbox() {
  const Size frame = m_view.getFrameSize();
  const Rect shown = m_view.shownRect();
  // Less than half a pixel is rounding, not a bar.
  const float left = shown.getMinX(), right = frame.width - shown.getMaxX();
  const float top = shown.getMinY(), bottom = frame.height - shown.getMaxY();
  if (left < 0.5f && right < 0.5f && top < 0.5f && bottom < 0.5f) return;
  // A 1280x720 layout at scale 1 in a 1280x960 frame leaves 120 pixels above and below: the last
  // two bars are 1280x120 at y 0 and 840, and the side bars, having no width, are skipped.
  const Rect bars[] = {Rect(0, 0, left, frame.height), Rect(shown.getMaxX(), 0, right, frame.height),
                       Rect(left, 0, shown.size.width, top),
                       Rect(left, shown.getMaxY(), shown.size.width, bottom)};
  // The bars are laid out in frame pixels.
  const AffineTransform view = m_canvas->getViewTransform();
  m_canvas->setViewTransform(frameToCanvas());
  for (const Rect& bar : bars) {
    if (bar.size.width < 0.5f || bar.size.height < 0.5f) continue;
    const CanvasVertex quad[4] = {{Vec2(bar.getMinX(), bar.getMaxY()), Vec2(0, 1), m_clearColor},
                                  {Vec2(bar.getMaxX(), bar.getMaxY()), Vec2(1, 1), m_clearColor},
                                  {Vec2(bar.getMinX(), bar.getMinY()), Vec2(0, 0), m_clearColor},
                                  {Vec2(bar.getMaxX(), bar.getMinY()), Vec2(1, 0), m_clearColor}};
    m_canvas->drawQuad(nullptr, quad, BlendMode::kNormal);
  }
  m_canvas->setViewTransform(view);
}

// --- scenes ---

bool Director::inStack(const Scene* scene) const {
  return std::find(m_sceneStack.begin(), m_sceneStack.end(), scene) != m_sceneStack.end();
}

void Director::runWithScene(Scene* scene) {
  GM_ASSERT_RETURN(scene != nullptr,
                   "This command can only be used to start the Director. There is already a scene present.");
  GM_ASSERT_RETURN(m_runningScene == nullptr && m_sceneStack.empty(), "running scene should be null");
  pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
  GM_ASSERT_RETURN(scene != nullptr, "the scene should not be null");
  if (m_sceneStack.empty()) {
    pushScene(scene);
    return;
  }
  // Retained before the release, so that replacing the top scene with itself cannot destroy it. A
  // running scene that loses its stack place here lives on through m_runningScene.
  scene->retain();
  m_sceneStack.back()->release();
  m_sceneStack.back() = scene;
  RefAssign(m_nextScene, scene);
}

void Director::pushScene(Scene* scene) {
  GM_ASSERT_RETURN(scene != nullptr, "the scene should not be null");
  scene->retain();
  m_sceneStack.push_back(scene);
  RefAssign(m_nextScene, scene);
}

// The popped scene stays on screen until the switch in drawScene(). When the stack runs empty
// there is no next scene to set, and purge() takes the running one down.
void Director::popScene() {
  if (m_sceneStack.empty()) return;
  m_sceneStack.back()->release();
  m_sceneStack.pop_back();
  if (m_sceneStack.empty()) {
    end();
    return;
  }
  RefAssign(m_nextScene, m_sceneStack.back());
}

void Director::setNextScene() {
  Scene* next = m_nextScene;
  m_nextScene = nullptr;  // its reference passes to m_runningScene
  // Happens when a push is undone by a pop before the next drawing. The scene never left the
  // screen, so it gets no exit or enter calls and only the extra reference is dropped.
  if (next == m_runningScene) {
    next->release();
    return;
  }
  const bool toTransition = next->isTransition();
  if (m_runningScene) {
    if (toTransition) {
      // The transition shows the old scene on its way out and takes it down when done.
      static_cast<TransitionScene*>(next)->setOutScene(m_runningScene);
    } else {
      m_runningScene->onExitTransitionDidStart();
      m_runningScene->onExit();
      // A scene covered by a push is still in the stack and will be shown again, so only a
      // replaced or popped one is cleaned up.
      if (!inStack(m_runningScene)) m_runningScene->cleanup();
    }
    m_runningScene->release();
  }
  m_runningScene = next;
  m_runningScene->onEnter();
  // For a transition, finishTransitionIfDone() makes this call on the incoming scene later, and
  // until then no scene is active.
  if (!toTransition) m_runningScene->onEnterTransitionDidFinish();
  Scene::setActiveScene(toTransition ? nullptr : m_runningScene);
}

void Director::finishTransitionIfDone() {
  if (!m_runningScene || !m_runningScene->isTransition()) return;
  TransitionScene* t = static_cast<TransitionScene*>(m_runningScene);
  if (!t->isFinished()) return;
  Scene* in = t->getInScene();
  Scene* out = t->getOutScene();
  // This becomes m_runningScene's reference. It must be taken before t is released, since t's
  // destructor drops its own hold on the incoming scene.
  in->retain();
  if (out) {
    out->onExit();
    if (!inStack(out)) out->cleanup();
  }
  // The incoming scene takes the transition's place in the stack and on screen.
  for (Scene*& s : m_sceneStack) {
    if (s == t) {
      in->retain();
      s = in;
      t->release();
    }
  }
  m_runningScene = in;
  // With m_finished set this leaves both scenes alone. The incoming one was entered when the
  // transition began and lacks only the call below.
  t->onExit();
  t->release();
  in->onEnterTransitionDidFinish();
  Scene::setActiveScene(in);
}

// Works once until reset() clears m_purged. The running scene exits and is cleaned up while the
// director still holds it; the pool is drained last, after the other references are gone.
void Director::purge() {
  if (m_purged) return;
  m_purged = true;
  if (m_runningScene) {
    m_runningScene->onExit();
    m_runningScene->cleanup();
    RefClear(m_runningScene);
  }
  Scene::setActiveScene(nullptr);
  RefClear(m_nextScene);
  for (Scene* s : m_sceneStack) s->release();
  m_sceneStack.clear();
  AutoreleasePool::getInstance()->clear();
}

// --- device ---

void Director::resetGraphics() {
  if (m_canvas) m_canvas->resetGraphics();
  if (m_graphicsResetHook) m_graphicsResetHook();
}

int Director::addKeyListener(KeyListener listener) {
  const int id = m_nextKeyListener++;
  m_keyListeners.emplace_back(id, std::move(listener));
  return id;
}

void Director::removeKeyListener(int id) {
  m_keyListeners.erase(std::remove_if(m_keyListeners.begin(), m_keyListeners.end(),
                                      [id](const std::pair<int, KeyListener>& l) { return l.first == id; }),
                       m_keyListeners.end());
}

void Director::injectKey(int keycode, bool pressed) {
  // A copy, because a listener may add or remove listeners. One removed during the round is still
  // called this time; one added waits for the next key.
  const auto listeners = m_keyListeners;
  for (const auto& l : listeners) l.second(keycode, pressed);
}

void Director::reset() {
  m_purged = false;
  purge();
  m_purged = false;
  m_ended = false;
  m_animating = true;
  m_loopHandler = nullptr;
  m_animationInterval = kDefaultAnimationInterval;
  m_language = kLanguageEnglish;
  m_totalFrames = 0;
  m_keyListeners.clear();
  ActionManager::getInstance()->removeAllActions();
  Scheduler::getInstance()->clear();
  // clear() has dropped the action update along with the rest; without this no action would move
  // again.
  ScheduleActions();
  TouchDispatcher::getInstance()->removeAllDelegates();
  TouchDispatcher::getInstance()->setDispatchEvents(true);
  applyView();
}

}  // namespace engine
