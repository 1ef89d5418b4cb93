/*
 * Registers handlers that record their calls with the shared TouchDispatcher, then feeds it
 * touches directly or as SDL events. Handlers append "name.phase" strings to one log, so a single
 * expected vector checks who was called and in what order. The dispatcher is a singleton that
 * outlives each test: the fixture drops delegates before and after, while a test that sets a view
 * mapping or an observer has to put the default back itself.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch/Touch.h"
#include "engine/touch/TouchDelegate.h"
#include "engine/touch/TouchDispatcher.h"

namespace {

using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;

std::vector<std::string> g_log;

struct Handler : engine::TouchDelegate {
  std::string name;
  bool claim = true;
  bool active = true;
  // Lower than the 10 and 20 a test assigns, so a handler left at -1 sorts behind drawn ones of
  // equal priority.
  long long order = -1;
  explicit Handler(std::string n, bool c = true) : name(std::move(n)), claim(c) {}
  bool onTouchBegan(Touch*) override {
    g_log.push_back(name + ".began");
    // The answer decides the rest of the touch: after false the handler hears no move or end, and
    // its swallow flag has no effect.
    return claim;
  }
  void onTouchMoved(Touch*) override { g_log.push_back(name + ".moved"); }
  void onTouchEnded(Touch* t) override {
    g_log.push_back(name + ".ended");
    // Kept so that a test can check where the touch ended in design coordinates, after the view
    // mapping was applied.
    last = t->getLocation();
  }
  void onTouchCancelled(Touch*) override { g_log.push_back(name + ".cancelled"); }
  bool isTouchActive() const override { return active; }
  long long getTouchDrawOrder() const override { return order; }
  Vec2 last;
};

class TouchDispatcherTest : public ::testing::Test {
 protected:
  TouchDispatcher* d = TouchDispatcher::getInstance();
  void SetUp() override {
    d->removeAllDelegates();
    g_log.clear();
  }
  // Handlers are locals of the test bodies, so no registration may last into the next test.
  void TearDown() override { d->removeAllDelegates(); }
};

// Handlers are added in the reverse of their priorities, so registration order can't produce the
// expected result. The watcher at -2 claims without swallowing and lets battle at 0 hear the touch
// too; battle swallows, so controls at 5 gets nothing in any phase.
TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowingStopsTheRest) {
  Handler watcher("watcher"), battle("battle"), controls("controls");
  d->addTargetedDelegate(&controls, 5, true);
  d->addTargetedDelegate(&battle, 0, true);
  d->addTargetedDelegate(&watcher, -2, false);
  d->touchBegan(0, Vec2(1, 1));
  d->touchMoved(0, Vec2(2, 2));
  d->touchEnded(0, Vec2(3, 3));
  EXPECT_EQ((std::vector<std::string>{"watcher.began", "battle.began", "watcher.moved", "battle.moved",
                                      "watcher.ended", "battle.ended"}),
            g_log);
  EXPECT_EQ(Vec2(3, 3), battle.last);
}

TEST_F(TouchDispatcherTest, HandlersThatDeclineGetNothingMoreAndSwallowOnlyWhenClaimed) {
  Handler declines("declines", false), takes("takes");
  // Registered as swallowing, but it returns false from onTouchBegan, so the touch still reaches
  // the handler behind it.
  d->addTargetedDelegate(&declines, 0, true);
  d->addTargetedDelegate(&takes, 1, true);
  d->tap(Vec2(5, 5));
  EXPECT_EQ((std::vector<std::string>{"declines.began", "takes.began", "takes.ended"}), g_log);
}

TEST_F(TouchDispatcherTest, EqualPrioritiesGoFrontMostFirstThenByRegistration) {
  Handler back("back"), front("front"), undrawnA("undrawnA", false), undrawnB("undrawnB", false);
  back.order = 10;
  front.order = 20;
  // With nobody claiming, the touch runs through all four handlers and the log shows the whole
  // order. undrawnA is registered first and still comes third, because draw order is compared
  // before registration.
  back.claim = front.claim = false;
  d->addTargetedDelegate(&undrawnA, 0, true);
  d->addTargetedDelegate(&back, 0, true);
  d->addTargetedDelegate(&front, 0, true);
  d->addTargetedDelegate(&undrawnB, 0, true);
  d->touchBegan(0, Vec2());
  EXPECT_EQ((std::vector<std::string>{"front.began", "back.began", "undrawnA.began", "undrawnB.began"}),
            g_log);
}

TEST_F(TouchDispatcherTest, InactiveHandlersAreSkipped) {
  Handler hidden("hidden"), shown("shown");
  hidden.active = false;
  // Placed in front and swallowing: if its inactive state were ignored, "shown" would hear
  // nothing.
  d->addTargetedDelegate(&hidden, -1, true);
  d->addTargetedDelegate(&shown, 0, true);
  d->tap(Vec2());
  EXPECT_EQ((std::vector<std::string>{"shown.began", "shown.ended"}), g_log);
}

// The delegate list changes while a move is being delivered. The remover runs first, by priority 0
// against 1, and takes out the victim before the victim's turn in that same move. It then takes
// out itself from within its own callback, so neither handler gets the end.
TEST_F(TouchDispatcherTest, HandlerRemovedMidTouchGetsNothingMore) {
  struct Remover : Handler {
    Handler* victim;
    Remover(Handler* v) : Handler("remover", true), victim(v) {}
    void onTouchMoved(Touch* t) override {
      Handler::onTouchMoved(t);
      TouchDispatcher::getInstance()->removeDelegate(victim);
      TouchDispatcher::getInstance()->removeDelegate(this);
    }
  };
  Handler victim("victim");
  Remover remover(&victim);
  d->addTargetedDelegate(&remover, 0, false);
  d->addTargetedDelegate(&victim, 1, false);
  d->touchBegan(0, Vec2());
  d->touchMoved(0, Vec2(1, 0));
  d->touchEnded(0, Vec2(1, 0));
  EXPECT_EQ((std::vector<std::string>{"remover.began", "victim.began", "remover.moved"}), g_log);
  EXPECT_FALSE(d->isRegistered(&victim));
}

TEST_F(TouchDispatcherTest, MouseInWindowPixelsBecomesDesignTouch) {
  // A 1920x1080 window showing 1280x720 design units, y flipped.
  engine::ViewMapping m;
  // 1920 / 1280 = 1.5 window pixels to one design unit.
  m.scaleX = m.scaleY = 1.5f;
  m.frameHeight = 1080;
  d->setViewMapping(m);
  Handler h("h");
  d->addTargetedDelegate(&h, 0, true);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 150;
  e.button.y = 1080;
  EXPECT_TRUE(d->handleSdlEvent(e));
  e.type = SDL_MOUSEBUTTONUP;
  e.button.x = 300;
  e.button.y = 0;
  EXPECT_TRUE(d->handleSdlEvent(e));
  EXPECT_EQ((std::vector<std::string>{"h.began", "h.ended"}), g_log);
  // Released at pixel (300, 0): x is 300 / 1.5 = 200 and y is (1080 - 0) / 1.5 = 720, the top of
  // the design area.
  EXPECT_NEAR(200, h.last.x, 1e-4f);
  EXPECT_NEAR(720, h.last.y, 1e-4f);
  d->setViewMapping(engine::ViewMapping());
}

TEST_F(TouchDispatcherTest, ScreenFingersBecomeTouchesWithSmallIdsOfTheirOwn) {
  // A 1920x1080 window showing 1280x720 design units; SDL gives fingers in window fractions.
  engine::ViewMapping m;
  m.scaleX = m.scaleY = 1.5f;
  // The mouse test does without the width, but a finger's x is a fraction of it: 0.25 * 1920 =
  // 480.
  m.frameWidth = 1920;
  m.frameHeight = 1080;
  d->setViewMapping(m);
  struct Seen {
    engine::TouchPhase phase;
    int id;
    float x, y;
    // Floats are compared exactly, which works because the observer is expected to report whole
    // pixels.
    bool operator==(const Seen& o) const { return phase == o.phase && id == o.id && x == o.x && y == o.y; }
  };
  std::vector<Seen> seen;
  d->setWindowTouchObserver([&](engine::TouchPhase p, int id, float x, float y) {
    seen.push_back({p, id, x, y});
  });
  Handler h("h");
  d->addTargetedDelegate(&h, 0, false);
  auto finger = [&](Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return d->handleSdlEvent(e);
  };
  using P = engine::TouchPhase;
  EXPECT_TRUE(finger(SDL_FINGERDOWN, 7, 1001, 0.25f, 0.5f));
  EXPECT_TRUE(finger(SDL_FINGERDOWN, 7, 1002, 0.75f, 1.0f));
  // A third of the width is 640 whole pixels, as a recording would write it.
  EXPECT_TRUE(finger(SDL_FINGERMOTION, 7, 1001, 1.0f / 3, 0.5f));
  EXPECT_TRUE(finger(SDL_FINGERUP, 7, 1001, 1.0f / 3, 0.5f));
  // The handler gets the same rounded pixel the observer saw: 640 / 1.5 across, and (1080 - 540) /
  // 1.5 = 360 up.
  EXPECT_NEAR(640 / 1.5f, h.last.x, 1e-3f);
  EXPECT_NEAR(360, h.last.y, 1e-3f);
  // The lifted finger's id is free again; the same finger number on another screen is another finger.
  EXPECT_TRUE(finger(SDL_FINGERDOWN, 8, 1001, 0.1f, 0.1f));
  // SDL's copies (the mouse as a finger, a finger as the mouse) and fingers never seen down are no
  // touches.
  EXPECT_FALSE(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f));
  // Finger 1001 of screen 7 is already up while finger 1001 of screen 8 is still down, so a lookup
  // by finger number alone would wrongly accept this.
  EXPECT_FALSE(finger(SDL_FINGERUP, 7, 1001, 0.5f, 0.5f));
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event copy{};
    copy.type = type;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(d->handleSdlEvent(copy));
  }
  // Losing the window cuts off the fingers still down, each where it last was.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  d->handleSdlEvent(focus);
  EXPECT_EQ((std::vector<Seen>{{P::kDown, 1, 480, 540},
                               {P::kDown, 2, 1440, 1080},
                               {P::kMove, 1, 640, 540},
                               {P::kUp, 1, 640, 540},
                               {P::kDown, 1, 192, 108},
                               {P::kCancel, 2, 1440, 1080},
                               {P::kCancel, 1, 192, 108}}),
            seen);
  // The handler claims without swallowing and hears each finger's touch on its own: three begin,
  // one ends and two are cancelled by the lost focus.
  EXPECT_EQ((std::vector<std::string>{"h.began", "h.began", "h.moved", "h.ended", "h.began", "h.cancelled",
                                      "h.cancelled"}),
            g_log);

  // Every id is back; one that a scripted touch in progress uses is not handed out.
  d->touchBegan(1, Vec2());
  // Touch 1 is in progress, so the lowest free id is 2, then 3. Once 2 is given back and touch 1
  // has ended, both are free and the lower one is handed out.
  EXPECT_EQ(2, d->takeTouchId());
  EXPECT_EQ(3, d->takeTouchId());
  d->giveBackTouchId(2);
  d->touchEnded(1, Vec2());
  EXPECT_EQ(1, d->takeTouchId());
  d->giveBackTouchId(1);
  // Ids taken by hand must be returned, or later tests on the same singleton would start from
  // higher numbers.
  d->giveBackTouchId(3);
  // The observer holds a reference to the local vector and must be gone before the test returns.
  d->setWindowTouchObserver(nullptr);
  d->setViewMapping(engine::ViewMapping());
}

}  // namespace
