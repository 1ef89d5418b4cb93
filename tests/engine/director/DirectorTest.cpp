/*
 * Drives the director one frame at a time and checks the order of its work, the scene stack, slide
 * transitions, touch delivery and the mapping between window pixels and design units. Scenes,
 * hooks and probes append to one shared list of events, which a test clears just before the frame
 * it looks at; comparing the whole list then shows both the order of calls and the absence of
 * others. Scene changes are asked for first and show in the next mainLoop(). Most of this runs on
 * a NullCanvas, while the tests that read pixels open a real view in its place.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/log/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/NullCanvas.h"
#include "engine/touch/TouchDispatcher.h"

namespace {

using engine::Director;
using engine::Layer;
using engine::Scene;
using engine::Vec2;

// One list for all sources, so that the order between a scene, the hook and a scheduled function
// can be compared.
std::vector<std::string> g_events;

// Each override records its entry before it forwards to Scene, so an entry marks the start of the
// call. The forwarding has to stay: the touch and drawing tests hang children under these scenes.
struct NamedScene : Scene {
  std::string name;
  explicit NamedScene(std::string n) : name(std::move(n)) {}
  void onEnter() override {
    g_events.push_back(name + ".enter");
    Scene::onEnter();
  }
  void onExit() override {
    g_events.push_back(name + ".exit");
    Scene::onExit();
  }
  void cleanup() override {
    g_events.push_back(name + ".cleanup");
    Scene::cleanup();
  }
  void visit(engine::Canvas* c, const engine::AffineTransform& t) override {
    g_events.push_back(name + ".visit");
    Scene::visit(c, t);
  }
};

NamedScene* MakeScene(const std::string& name) {
  return engine::CreateNode<NamedScene>(name);
}

struct Hook : engine::LoopHandler {
  void myLoop() override { g_events.push_back("hook"); }
};

// Claims every touch offered to it, so began counts the taps that reached this layer.
struct TouchLayer : Layer {
  int began = 0;
  bool onTouchBegan(engine::Touch*) override {
    ++began;
    return true;
  }
};

class DirectorTest : public ::testing::Test {
 protected:
  Director* d = Director::getInstance();
  void SetUp() override {
    d->reset();
    d->setCanvas(std::unique_ptr<engine::Canvas>(new engine::NullCanvas()));
    g_events.clear();
  }
  // The director is a singleton and carries over to the next test, so the frame size and design
  // resolution that the view tests change are put back here.
  void TearDown() override {
    d->reset();
    d->setFrameSize(1280, 720);
    d->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::kFixedHeight);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) d->mainLoop();
  }
  // Gives "none" without a running scene and "?" for one that is not a NamedScene, such as a
  // transition.
  std::string running() const {
    auto* s = dynamic_cast<NamedScene*>(d->getRunningScene());
    return s ? s->name : (d->getRunningScene() ? "?" : "none");
  }
};

TEST_F(DirectorTest, FrameOrderIsHookSchedulerDrawThenPool) {
  Hook hook;
  d->setLoopHandler(&hook);
  d->runWithScene(MakeScene("main"));
  d->getScheduler()->schedule("probe", [](float) { g_events.push_back("scheduler"); });
  // The pool is left with the only reference to this object, so its destructor marks the moment
  // the pool is drained.
  struct Watch : engine::Ref {
    ~Watch() override { g_events.push_back("pool"); }
  };
  (new Watch())->autorelease();
  frames(1);
  // The scene is entered after the scheduler has run: runWithScene() only queues it, and the
  // drawing step takes it up. A new scene therefore gets no scheduler step in the frame that
  // enters it.
  EXPECT_EQ((std::vector<std::string>{"hook", "scheduler", "main.enter", "main.visit", "pool"}), g_events);
}

// pause() holds back the scheduler alone, while stopAnimation() holds back the whole frame. Of the
// six frames here the hook sees the two paused ones and the last, and the scheduled function sees
// just the last.
TEST_F(DirectorTest, HookRunsWhileSchedulerPausedButNotWhileAnimationStopped) {
  Hook hook;
  d->setLoopHandler(&hook);
  int ticks = 0;
  d->getScheduler()->schedule("probe", [&](float) { ++ticks; });
  d->pause();
  frames(2);
  EXPECT_EQ(2, std::count(g_events.begin(), g_events.end(), "hook"));
  EXPECT_EQ(0, ticks);
  d->resume();
  d->stopAnimation();
  frames(3);
  EXPECT_EQ(2, std::count(g_events.begin(), g_events.end(), "hook"));
  EXPECT_EQ(0, ticks);
  d->startAnimation();
  frames(1);
  EXPECT_EQ(3, std::count(g_events.begin(), g_events.end(), "hook"));
  EXPECT_EQ(1, ticks);
  EXPECT_DOUBLE_EQ(1.0 / 60, d->getAnimationInterval());
}

// Each step queues several calls, clears the list and runs one frame, so the list shows the net
// change and not the way there. The stack size is checked as well, because scenes that were never
// shown can still lie in the stack.
TEST_F(DirectorTest, StackCallsInOneTickApplyInOrder) {
  d->runWithScene(MakeScene("menu"));
  frames(1);
  // push A, push B, pop: A shows; B never entered.
  d->pushScene(MakeScene("A"));
  d->pushScene(MakeScene("B"));
  d->popScene();
  g_events.clear();
  frames(1);
  EXPECT_EQ("A", running());
  EXPECT_EQ(2u, d->getSceneStackSize());
  EXPECT_EQ((std::vector<std::string>{"menu.exit", "A.enter", "A.visit"}), g_events);  // menu stays below

  // replace then push in one tick: stack menu, C, D; A is cleaned up since it left the stack.
  d->replaceScene(MakeScene("C"));
  d->pushScene(MakeScene("D"));
  g_events.clear();
  frames(1);
  EXPECT_EQ("D", running());
  EXPECT_EQ(3u, d->getSceneStackSize());
  EXPECT_EQ((std::vector<std::string>{"A.exit", "A.cleanup", "D.enter", "D.visit"}), g_events);

  // pop twice: C is skipped over and cleaned up when it goes.
  d->popScene();
  d->popScene();
  g_events.clear();
  frames(1);
  EXPECT_EQ("menu", running());
  // The list has no entry for C, which lay in the stack without ever being entered.
  EXPECT_EQ((std::vector<std::string>{"D.exit", "D.cleanup", "menu.enter", "menu.visit"}), g_events);

  // Popping the last scene ends the director; the next frame takes the scene down.
  d->popScene();
  // The ended state is visible at once, before the frame that takes the scene down.
  EXPECT_TRUE(d->isEnded());
  g_events.clear();
  frames(1);
  EXPECT_EQ("none", running());
  EXPECT_EQ((std::vector<std::string>{"menu.exit", "menu.cleanup"}), g_events);
}

// The stack goes from menu to menu, A and back to menu before the frame runs. The scene to show is
// then the one already running, so it is neither left nor entered again, just drawn.
TEST_F(DirectorTest, PushThenPopInOneTickKeepsTheRunningScene) {
  d->runWithScene(MakeScene("menu"));
  frames(1);
  d->pushScene(MakeScene("A"));
  d->popScene();
  g_events.clear();
  frames(1);
  EXPECT_EQ("menu", running());
  EXPECT_EQ((std::vector<std::string>{"menu.visit"}), g_events);
}

TEST_F(DirectorTest, SlideInTakesHalfASecondThenHandsOver) {
  d->runWithScene(MakeScene("old"));
  frames(1);
  NamedScene* next = MakeScene("new");
  d->replaceScene(engine::TransitionSlideInR::create(engine::TransitionSlideInR::kDefaultDuration, next));
  g_events.clear();
  frames(1);  // the transition starts: both scenes drawn, the new one off to the right
  // The old scene has no exit entry yet: it stays entered and drawn for as long as the slide runs.
  EXPECT_EQ((std::vector<std::string>{"new.enter", "old.visit", "new.visit"}), g_events);
  EXPECT_TRUE(d->getRunningScene()->isTransition());
  EXPECT_GT(next->getPositionX(), 1200.0f);
  frames(29);
  EXPECT_TRUE(d->getRunningScene()->isTransition());
  // After 29 of the 30 steps one thirtieth of the 1280 units is left to go, about 42.7.
  EXPECT_NEAR(1280.0f / 30, next->getPositionX(), 1.0f);
  g_events.clear();
  frames(1);  // 30 scheduler steps of 1/60 s
  EXPECT_EQ("new", running());
  EXPECT_EQ(0.0f, next->getPositionX());
  // The new scene was entered when the slide began, so the handover does not enter it a second
  // time. The old one is left and cleaned up only now.
  EXPECT_EQ((std::vector<std::string>{"old.exit", "old.cleanup", "new.visit"}), g_events);
  EXPECT_EQ(1u, d->getSceneStackSize());
  // The transition has given its place in the stack to the scene it brought in.
  EXPECT_EQ(next, d->getSceneStackAt(0));
}

TEST_F(DirectorTest, SceneChangeDuringTransitionWins) {
  d->runWithScene(MakeScene("old"));
  frames(1);
  d->replaceScene(engine::TransitionSlideInR::create(0.5f, MakeScene("mid")));
  frames(5);
  d->replaceScene(MakeScene("last"));
  // More frames than the 0.5 s slide would need, so a late handover to "mid" would show here.
  frames(40);
  EXPECT_EQ("last", running());
  EXPECT_EQ(1u, d->getSceneStackSize());
}

// The slide moves both scenes, so one that is cut short has to put both back at the origin;
// otherwise "old" would go on running out of place.
TEST_F(DirectorTest, InterruptedSlideLeavesTheScenesWhereTheyBelong) {
  Scene* old = MakeScene("old");
  Scene* mid = MakeScene("mid");
  mid->retain();  // outlives the transition that holds it
  d->runWithScene(old);
  frames(1);
  d->pushScene(engine::TransitionSlideInR::create(0.5f, mid));
  frames(10);
  // Makes sure the slide had really moved the scene, or the position checks below would prove
  // nothing.
  ASSERT_NE(0.0f, old->getPositionX());
  d->popScene();
  frames(1);
  EXPECT_EQ("old", running());
  EXPECT_EQ(Vec2(), old->getPosition());
  EXPECT_EQ(Vec2(), mid->getPosition());
  // Balances the retain() above, and has to come after the last look at mid.
  mid->release();
}

TEST_F(DirectorTest, LayersTakeTouchesOnlyInTheRunningSceneAndNotDuringTransitions) {
  Scene* first = MakeScene("first");
  TouchLayer* a = engine::CreateNode<TouchLayer>();
  a->registerSingleTouch(0, true);
  first->addChild(a);
  d->runWithScene(first);
  frames(1);
  engine::TouchDispatcher* td = d->getTouchDispatcher();
  td->tap(Vec2(10, 10));
  EXPECT_EQ(1, a->began);

  Scene* second = MakeScene("second");
  TouchLayer* b = engine::CreateNode<TouchLayer>();
  b->registerSingleTouch(0, true);
  second->addChild(b);
  d->pushScene(engine::TransitionSlideInR::create(0.5f, second));
  frames(2);
  td->tap(Vec2(10, 10));
  EXPECT_EQ(1, a->began);
  EXPECT_EQ(0, b->began);
  // With the two frames before, 32 have run since the push. A half-second slide takes 31: one to
  // start and 30 steps.
  frames(30);
  td->tap(Vec2(10, 10));
  EXPECT_EQ(1, a->began);
  EXPECT_EQ(1, b->began);
  d->popScene();
  frames(1);
  td->tap(Vec2(10, 10));
  // The first layer is still registered after its scene was covered and shown again, so it takes
  // touches without registering anew.
  EXPECT_EQ(2, a->began);
  // A layer not in any scene never takes touches, even when registered.
  TouchLayer* loose = engine::CreateNode<TouchLayer>();
  td->addTargetedDelegate(loose, -10, true);
  td->tap(Vec2(10, 10));
  EXPECT_EQ(0, loose->began);
  EXPECT_EQ(3, a->began);
  // Takes the layer out again so that the dispatcher, which outlives this test, does not keep it
  // as a delegate.
  td->removeDelegate(loose);
}

// With a fixed height the visible width is 720 * w / h, whatever design width is passed: 1440x1080
// gives 960 and 800x480 gives 1200.
TEST_F(DirectorTest, FixedHeightViewFollowsTheWindowAspect) {
  struct Case {
    float w, h, visibleWidth;
  };
  const Case cases[] = {
      {1280, 720, 1280}, {1920, 1080, 1280}, {1440, 1080, 960}, {2400, 1080, 1600}, {800, 480, 1200}};
  for (const Case& c : cases) {
    d->setFrameSize(c.w, c.h);
    d->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::kFixedHeight);
    EXPECT_FLOAT_EQ(c.visibleWidth, d->getVisibleSize().width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(720, d->getVisibleSize().height);
    EXPECT_EQ(Vec2(0, 0), d->getVisibleOrigin());
    EXPECT_FLOAT_EQ(c.visibleWidth, d->getWinSize().width);
    // The window's top-left pixel is the design point (0, 720).
    const Vec2 p = d->getTouchDispatcher()->getViewMapping().toDesign(0, 0);
    EXPECT_NEAR(0, p.x, 1e-3f);
    EXPECT_NEAR(720, p.y, 1e-3f);
    // Design y runs up and frame y runs down, so the design point at the bottom right lands on the
    // frame's full width and height.
    const Vec2 px = d->getView().designToFrame().apply(Vec2(c.visibleWidth, 0));
    EXPECT_NEAR(c.w, px.x, 1e-2f);
    EXPECT_NEAR(c.h, px.y, 1e-2f);
  }
}

// The game lays its screens out once, for the window it starts in. A resized window keeps that
// layout whole and letterboxed: the design space, the visible size and origin stay, and touches map
// through the bars to the same design points.
TEST_F(DirectorTest, AResizedWindowKeepsTheLayoutLetterboxed) {
  // The launcher's 960x640 at a fixed height of 720 lays out 1080x720 design units.
  d->setFrameSize(960, 640);
  d->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::kFixedHeight);
  struct Case {
    float w, h;
    engine::Rect shown;  // window pixels of the design space, y down
  };
  const Case cases[] = {
      {1280, 640, {160, 0, 960, 640}},   // wider: 640 / 720 of a pixel per unit, bars left and right
      {960, 960, {0, 160, 960, 640}},    // taller: 960 / 1080, bars above and below
      {540, 640, {0, 140, 540, 360}},    // narrower: 540 / 1080
      {1920, 1280, {0, 0, 1920, 1280}},  // the same shape, twice as big: no bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // Unlike setFrameSize(), this keeps the layout and scales it by the smaller of w / 1080 and h
    // / 720. For 1280x640 that is 640 / 720, so the layout is 960 pixels wide and the remaining
    // 320 are split into two bars of 160.
    d->resizeWindow(c.w, c.h);
    EXPECT_FLOAT_EQ(1080, d->getWinSize().width);
    EXPECT_FLOAT_EQ(720, d->getWinSize().height);
    EXPECT_FLOAT_EQ(1080, d->getVisibleSize().width);
    EXPECT_FLOAT_EQ(720, d->getVisibleSize().height);
    EXPECT_EQ(Vec2(0, 0), d->getVisibleOrigin());
    const engine::ViewMapping m = d->getTouchDispatcher()->getViewMapping();
    // The rectangle is in window pixels with y down, so its largest y is the bottom edge.
    const Vec2 bottomLeft = m.toDesign(c.shown.getMinX(), c.shown.getMaxY());
    const Vec2 topRight = m.toDesign(c.shown.getMaxX(), c.shown.getMinY());
    EXPECT_NEAR(0, bottomLeft.x, 1e-2f);
    EXPECT_NEAR(0, bottomLeft.y, 1e-2f);
    EXPECT_NEAR(1080, topRight.x, 1e-2f);
    EXPECT_NEAR(720, topRight.y, 1e-2f);
    const Vec2 back = m.toWindow(Vec2(1080, 720));
    EXPECT_NEAR(c.shown.getMaxX(), back.x, 1e-2f);
    EXPECT_NEAR(c.shown.getMinY(), back.y, 1e-2f);
    // Drawing and touches use separate mappings. They have to agree, or a tap would land beside
    // what the player sees.
    const Vec2 drawn = d->getView().designToFrame().apply(Vec2(0, 0));
    EXPECT_NEAR(c.shown.getMinX(), drawn.x, 1e-2f);
    EXPECT_NEAR(c.shown.getMaxY(), drawn.y, 1e-2f);
  }
  // A new layout, as the platform's first frame size, takes the policy afresh.
  d->setFrameSize(1280, 640);
  // 720 * 1280 / 640: the width now follows the new window and no longer the 1080 of the old
  // layout.
  EXPECT_FLOAT_EQ(1440, d->getWinSize().width);
}

// What a scene draws past the design space stays under the bars in the clear colour, in a real SDL
// window resized by SDL (the offscreen driver under ctest).
TEST_F(DirectorTest, AResizedWindowDrawsTheBarsOverTheScene) {
  // Reaches far beyond the design space on all sides, so every pixel that no bar covers turns red.
  struct Everywhere : engine::Node {
    void draw(engine::Canvas* canvas, const engine::AffineTransform&) override {
      const engine::Color4B red(255, 0, 0, 255);
      const engine::CanvasVertex quad[4] = {{Vec2(-5000, -5000), Vec2(0, 1), red},
                                            {Vec2(5000, -5000), Vec2(1, 1), red},
                                            {Vec2(-5000, 5000), Vec2(0, 0), red},
                                            {Vec2(5000, 5000), Vec2(1, 0), red}};
      canvas->drawQuad(nullptr, quad, engine::BlendMode::kNormal);
    }
  };
  ASSERT_TRUE(d->openView(96, 64, Director::Display::kAuto));
  ASSERT_TRUE(d->hasWindow());
  d->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::kFixedHeight);
  d->setClearColor(engine::Color4B(0, 0, 255, 255));
  Scene* scene = MakeScene("s");
  scene->addChild(engine::CreateNode<Everywhere>());
  d->runWithScene(scene);
  frames(1);
  engine::Image frame;
  ASSERT_TRUE(d->getCanvas()->readPixels(frame));
  // Pixels read as 0xRRGGBBAA, so this is opaque red. At x 2 it shows that the first layout has no
  // bars.
  EXPECT_EQ(0xFF0000FFu, frame.getPixelRGBA(2, 32));

  // 128x64 shows the 1080x720 units in 96x64 pixels: bars of 16 on either side.
  SDL_SetWindowSize(d->getWindow(), 128, 64);
  // The test does not tell the director about the new size; this frame has to pick it up from the
  // window.
  frames(1);
  ASSERT_TRUE(d->getCanvas()->readPixels(frame));
  ASSERT_EQ(128, frame.getWidth());
  struct Probe {
    int x;
    uint32_t rgba;
  };
  // The scene fills x 16 to 111. The probes at 15 and 17 and at 110 and 113 lie close to both
  // edges, so a bar of the wrong width is noticed.
  for (const Probe& p : {Probe{2, 0x0000FFFFu}, Probe{15, 0x0000FFFFu}, Probe{17, 0xFF0000FFu},
                         Probe{110, 0xFF0000FFu}, Probe{113, 0x0000FFFFu}, Probe{125, 0x0000FFFFu}}) {
    EXPECT_EQ(p.rgba, frame.getPixelRGBA(p.x, 32)) << "x " << p.x;
  }
  EXPECT_NEAR(0, d->getTouchDispatcher()->getViewMapping().toDesign(16, 64).x, 1e-3f);
  d->reset();
}

TEST_F(DirectorTest, LanguageKeysAndGraphicsResetHook) {
  EXPECT_EQ(engine::kLanguageEnglish, d->getCurrentLanguage());
  d->setCurrentLanguage(engine::kLanguageRussian);
  // Compared with the number and not the name, so renumbering the languages fails here.
  EXPECT_EQ(7, d->getCurrentLanguage());
  std::vector<int> keys;
  // Folds the pressed flag into the sign: 27 is a press and -27 a release.
  const int id = d->addKeyListener([&](int k, bool down) { keys.push_back(down ? k : -k); });
  d->injectKey(27, true);
  d->injectKey(27, false);
  d->removeKeyListener(id);
  // Comes after the listener is removed, so 43 must not turn up in the list.
  d->injectKey(43, true);
  EXPECT_EQ((std::vector<int>{27, -27}), keys);
  int resets = 0;
  d->setGraphicsResetHook([&] { ++resets; });
  d->resetGraphics();
  EXPECT_EQ(1, resets);
}

TEST_F(DirectorTest, HeadlessFrameCanBeSavedWithAWindowOrWithout) {
  for (Director::Display display : {Director::Display::kAuto, Director::Display::kOffscreen}) {
    ASSERT_TRUE(d->openView(64, 36, display));
    if (display == Director::Display::kAuto) {
      EXPECT_TRUE(d->hasWindow());  // SDL's offscreen driver under ctest
    }
    d->setClearColor(engine::Color4B(10, 20, 30, 255));
    d->runWithScene(MakeScene("s"));
    frames(1);
    engine::Image frame;
    ASSERT_TRUE(d->getCanvas()->readPixels(frame));
    EXPECT_EQ(64, frame.getWidth());
    // The clear colour 10, 20, 30, 255 in hex; the scene itself draws nothing over it.
    EXPECT_EQ(0x0A141EFFu, frame.getPixelRGBA(5, 5));
    d->reset();
  }
  engine::log::Capture cap;
  // This canvas has no pixels to read, so saving has to fail with a log line that names the path.
  d->setCanvas(std::unique_ptr<engine::Canvas>(new engine::NullCanvas()));
  EXPECT_FALSE(d->saveScreenshot("/tmp/never.png"));
  EXPECT_TRUE(cap.Has("Director: no frame to save as /tmp/never.png"));
}

}  // namespace
