// The touch-click recogniser, driven by the core timer on a clock the test moves by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/GTouchStack.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "core/gmTimer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/log/Log.h"
#include "support/SpriteHooks.h"

namespace {

// These tests push touches straight into the recogniser and read back which clicks the sprites,
// the stage and the hero engine got. Time is g_nowNs, read by gm::Timer through a time source:
// Wait moves only the clock, while Ticks moves it and lets the core timer fire, which releases
// delayed clicks. The recogniser, timer, stage manager and hero engine are singletons shared by
// the tests, so the fixture's constructor resets them and its destructor takes out every pointer
// to objects it is about to free.
const int64_t kMs = 1000000;  // nanoseconds
const int64_t kTickMs = 50;   // the recogniser's timer interval

// A sprite that records the clicks it is given and may take single clicks.
class ClickSprite : public testsupport::SpriteHooks<CSprite> {
 public:
  ClickSprite(float x, float y)
      : SpriteHooks(CFactory::Instance()->creat_new_id(), TYPE_OGRE, JOB_NONE, 0, nullptr) {
    m_vPos = vq::Vector3(x, y, 0.0f);
  }
  // Answering 1 means the sprite takes the click, which keeps it from becoming the hero's move
  // target; the stage is still told. The touch is stored first, so a test can check its positions
  // and time whatever the answer.
  int on_singleclick(GTouchStack::GTouchData touch) override {
    singles.push_back(touch);
    return takesSingle ? 1 : 0;
  }
  int on_doubleclick(GTouchStack::GTouchData touch) override {
    doubles.push_back(touch);
    return 0;
  }
  int on_longtouchclick(GTouchStack::GTouchData touch) override {
    longs.push_back(touch);
    return 0;
  }

  bool takesSingle = false;
  std::vector<GTouchStack::GTouchData> singles;
  std::vector<GTouchStack::GTouchData> doubles;
  std::vector<GTouchStack::GTouchData> longs;
};

// Counts the clicks that reach the running stage and answers false to each. Since the stage hears
// of single clicks whether or not a sprite was hit, its counter also shows when a click was
// dispatched.
class ClickStage : public GStage {
 public:
  CSpriteEngineCenter* getSpriteEngineCenter() override { return nullptr; }
  bool on_singleclick(GTouchStack::GTouchData) override {
    ++singles;
    return false;
  }
  bool on_doubleclick(GTouchStack::GTouchData) override {
    ++doubles;
    return false;
  }
  bool on_longtouchclick(GTouchStack::GTouchData) override {
    ++longs;
    return false;
  }
  int singles = 0;
  int doubles = 0;
  int longs = 0;
};

// At namespace scope so that the time source, a lambda without captures, and the static Wait can
// both reach it.
int64_t g_nowNs = 0;

class GTouchStackTest : public ::testing::Test {
 protected:
  GTouchStackTest() {
    // 100000 ms times 1000000 gives 10^11 ns, which needs the 64-bit type. A touch made at once
    // carries the time 100.0 in seconds.
    g_nowNs = 100000 * kMs;  // 100 s: touch times stay exact in single precision
    // The lambda reads the variable on each call, so changing g_nowNs is enough to move the
    // timer's clock.
    gm::Timer::SetTimeSource([] { return g_nowNs; });
    gm::Timer* timer = TSingleton<gm::Timer>::Instance();
    // A fresh core timer, so the recogniser's timer starts from zero.
    timer->Destory();
    timer->Initialize();
    stack = GTouchStack::Instance();
    stack->_startTimer();
    // Well past start-up, with nothing armed and the history long ago.
    stack->m_nTick = 20;
    // With the counter at 20 and nothing armed, the expected numbers below can be worked out by
    // hand: a hit made at once arms tick 20 and fires at tick 26.
    stack->m_nSingleTick = 0;
    stack->m_nDoubleTick = 0;
    // The history lives in a singleton and each test starts again at 100 s, so a touch left by the
    // test before could pair with the first one here as a double click.
    for (GTouchStack::GTouchData& touch : stack->m_aTouchData) touch = GTouchStack::GTouchData();

    battle = BattleLayer::create();
    battle->retain();
    // The fixture keeps its own pointer because a test may clear m_pCurStage and still read the
    // counters; the destructor deletes the stage through it.
    stages()->m_pCurStage = stage = new ClickStage();
    heroEngine()->m_pSpc = nullptr;
    heroEngine()->m_vMoveTarget = vq::Vector3();
  }
  // The gather holds plain pointers to sprites that are freed only after this body, when the
  // members go, so it is emptied first. The hero pointer may still name a sprite local to the
  // test, already gone by now, and is cleared for the same reason.
  ~GTouchStackTest() override {
    CFactory::ms_localSpriteGather.clear();
    heroEngine()->m_pSpc = nullptr;
    heroEngine()->m_vMoveTarget = vq::Vector3();
    stages()->m_pCurStage = nullptr;
    delete stage;
    // Null when the test has already given up the layer itself.
    if (battle) battle->release();
    engine::AutoreleasePool::getInstance()->clear();
    gm::Timer::SetTimeSource(gm::Timer::TimeSource());
  }

  static CSPCEngine* heroEngine() { return CSPCEngine::Instance(); }
  static GStageMgr* stages() { return TSingleton<GStageMgr>::Instance(); }

  // The sprite is owned by the vector and only listed in the gather, where the recogniser finds
  // it. Each one has its own heap object, so the returned pointer stays good when the vector
  // grows.
  ClickSprite* AddSprite(float x, float y) {
    sprites.emplace_back(new ClickSprite(x, y));
    ClickSprite* sprite = sprites.back().get();
    CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(sprite->m_llId), sprite);
    return sprite;
  }
  // Takes screen coordinates. Unless a test moves the camera, map and screen positions are the
  // same.
  void Touch(float x, float y) { stack->PushTouchBegan(engine::Vec2(x, y)); }
  // The clock moves on without the timer firing.
  static void Wait(int64_t ms) { g_nowNs += ms * kMs; }
  // n core-timer ticks of 50 ms.
  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      Wait(kTickMs);
      TSingleton<gm::Timer>::Instance()->Tick();
    }
  }
  // Each match adds 1, because the comparison yields a bool. Matching only the head lets a test
  // rule out a message whatever tick number follows it.
  int LinesStartingWith(const std::string& head) const {
    int n = 0;
    for (const std::string& text : log.Texts()) n += text.compare(0, head.size(), head) == 0;
    return n;
  }

  engine::log::Capture log;
  GTouchStack* stack = nullptr;
  BattleLayer* battle = nullptr;
  ClickStage* stage = nullptr;
  std::vector<std::unique_ptr<ClickSprite>> sprites;
};

// A tick that comes too early must not lose the time already passed: after 30 ms nothing fires,
// and another 20 ms completes the 50.
TEST_F(GTouchStackTest, TimerTicksEveryFiftyMilliseconds) {
  Ticks(3);
  EXPECT_EQ(stack->m_nTick, 23);
  Wait(30);
  TSingleton<gm::Timer>::Instance()->Tick();
  EXPECT_EQ(stack->m_nTick, 23);
  Wait(20);
  TSingleton<gm::Timer>::Instance()->Tick();
  EXPECT_EQ(stack->m_nTick, 24);
}

// The touch is 10 pixels off the sprite on both axes, inside its box, so the click is held back in
// case a second tap follows. Armed at tick 20, it is still waiting at 25 and fires at 26; ten more
// ticks show that it does not repeat.
TEST_F(GTouchStackTest, HitWaitsSixTicksThenClicksOnce) {
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  Touch(310.0f, 190.0f);
  EXPECT_TRUE(fish->singles.empty());
  EXPECT_EQ(stack->m_nSingleTick, 20);

  Ticks(5);
  EXPECT_TRUE(fish->singles.empty());
  Ticks(1);  // 0.3 s after the touch
  ASSERT_EQ(fish->singles.size(), 1u);
  EXPECT_EQ(fish->singles[0].m_vMapPos.x, 310.0f);
  EXPECT_EQ(fish->singles[0].m_vMapPos.y, 190.0f);
  EXPECT_EQ(stage->singles, 1);
  EXPECT_TRUE(log.Has("SIGLE DELAY AFFECT 26"));
  EXPECT_TRUE(log.Has("SINGLE CLICK 20"));

  Ticks(10);
  EXPECT_EQ(fish->singles.size(), 1u);
  EXPECT_TRUE(fish->doubles.empty());
}

// The second tap comes 0.2 s later and 3 pixels away. Besides sending the double click, it winds
// m_nSingleTick back by kCancelTicks from the current tick, so the single click armed by the first
// tap never comes due. Twelve further ticks, twice the usual delay, prove it.
TEST_F(GTouchStackTest, SecondTapSoonAndCloseIsOneDoubleClickAndNoSingle) {
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  Touch(300.0f, 200.0f);
  Ticks(4);  // 0.2 s
  Touch(303.0f, 200.0f);
  ASSERT_EQ(fish->doubles.size(), 1u);
  EXPECT_EQ(fish->doubles[0].m_vScreenPos.x, 303.0f);
  EXPECT_EQ(stage->doubles, 1);
  EXPECT_EQ(stack->m_nDoubleTick, 24);
  EXPECT_EQ(stack->m_nSingleTick, 24 - GTouchStack::kCancelTicks);
  EXPECT_TRUE(log.Has("DOUBLE CLICK 24"));

  Ticks(12);
  EXPECT_TRUE(fish->singles.empty());
  EXPECT_EQ(stage->singles, 0);
  EXPECT_EQ(LinesStartingWith("SIGLE DELAY AFFECT"), 0);
}

// Time is bounded inclusively and distance strictly. For the last two cases the squared distances
// are 16 + 8.41 = 24.41, under 25, and 9 + 16 = 25, which no longer counts.
TEST_F(GTouchStackTest, DoubleClickNeedsAQuarterSecondAndUnderFivePixels) {
  struct Case {
    int64_t waitMs;
    float dx, dy;
    bool isDouble;
  } cases[] = {
      {250, 0.0f, 0.0f, true},   // the time bound is included
      {251, 0.0f, 0.0f, false},  // too late
      {100, 4.0f, 2.9f, true},   // 4.92 pixels apart
      {100, 3.0f, 4.0f, false},  // exactly 5 pixels is too far
  };
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waitMs);
    // Every case starts on the same spot and the clock is not reset, so the newest touch is moved
    // about 200 s into the past.
    stack->m_aTouchData[0].m_fTime = -100.0f;  // no double with what came before
    fish->doubles.clear();
    Touch(300.0f, 200.0f);
    Wait(c.waitMs);
    Touch(300.0f + c.dx, 200.0f + c.dy);
    EXPECT_EQ(fish->doubles.size(), c.isDouble ? 1u : 0u);
  }
}

// A touch that hits no sprite has nothing to wait for and is sent at once to the living sprites,
// however far away. Map position is screen plus camera: 10 + 100 = 110 and 20 + 50 = 70. The
// target's z goes from 0 to 1 when it is set, which the second half uses to see that it was left
// alone.
TEST_F(GTouchStackTest, MissClicksAtOnceAndBecomesTheMoveTarget) {
  ClickSprite* far = AddSprite(600.0f, 600.0f);
  ClickSprite* dying = AddSprite(900.0f, 900.0f);
  dying->m_frameDie.m_iPeriod = 30;
  dying->m_frameDie.start();
  ClickSprite hero(0.0f, 0.0f);
  heroEngine()->m_pSpc = &hero;
  battle->m_vCameraPos = vq::Vector3(100.0f, 50.0f, 0.0f);

  Touch(10.0f, 20.0f);
  ASSERT_EQ(far->singles.size(), 1u);
  EXPECT_EQ(far->singles[0].m_vMapPos.x, 110.0f);
  EXPECT_EQ(far->singles[0].m_vMapPos.y, 70.0f);
  EXPECT_EQ(far->singles[0].m_vScreenPos.x, 10.0f);
  EXPECT_EQ(far->singles[0].m_vScreenPos.y, 20.0f);
  EXPECT_EQ(far->singles[0].m_fTime, 100.0f);
  EXPECT_TRUE(dying->singles.empty());
  EXPECT_EQ(stage->singles, 1);
  EXPECT_TRUE(log.Has("SINGLE CLICK 0"));
  EXPECT_EQ(heroEngine()->m_vMoveTarget.x, 110.0f);
  EXPECT_EQ(heroEngine()->m_vMoveTarget.y, 70.0f);
  EXPECT_EQ(heroEngine()->m_vMoveTarget.z, 1.0f);

  // A sprite that takes the click keeps it from the hero engine.
  heroEngine()->m_vMoveTarget = vq::Vector3();
  far->takesSingle = true;
  Wait(1000);
  Touch(50.0f, 50.0f);
  EXPECT_EQ(far->singles.size(), 2u);
  EXPECT_EQ(heroEngine()->m_vMoveTarget.z, 0.0f);
  EXPECT_EQ(stage->singles, 2);
}

TEST_F(GTouchStackTest, HitBoxIsTwentyFivePixelsEachWayBoundsIncluded) {
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {
      {225.0f, 175.0f, true},
      {175.0f, 225.0f, true},
      {225.5f, 200.0f, false},
      {200.0f, 174.5f, false},
  };
  ClickSprite* dying = AddSprite(200.0f, 200.0f);
  // A dying sprite is still hit, though it gets no click.
  dying->m_frameDie.m_iPeriod = 30;
  dying->m_frameDie.start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Cleared per case, so the check sees this touch alone. The core timer never runs in this
    // loop, so a click held back by a hit cannot slip into the count.
    stage->singles = 0;
    Wait(1000);
    Touch(c.x, c.y);
    // A miss clicks at once; a hit waits.
    EXPECT_EQ(stage->singles, c.hit ? 0 : 1);
  }
  EXPECT_TRUE(dying->singles.empty());
}

// The first touch is 26 pixels above the sprite, one too many, and clicks at once. The second is
// 22 above and pairs with it, so the sprite gets a single and then a double click.
TEST_F(GTouchStackTest, MissThenHitSoonIsADoubleClick) {
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  Touch(298.0f, 226.0f);  // just outside the box: a miss
  EXPECT_EQ(fish->singles.size(), 1u);
  Ticks(2);
  Touch(298.0f, 222.0f);  // 4 pixels on, inside the box
  EXPECT_EQ(fish->doubles.size(), 1u);
}

// The miss at tick 22 does not disarm the click armed at tick 20. When that comes due at 26 it
// carries the newest touch, so the sprite gets x = 700 twice and never 300.
TEST_F(GTouchStackTest, HitThenMissDispatchesTheMissTwice) {
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  Touch(300.0f, 200.0f);
  Ticks(2);
  Touch(700.0f, 500.0f);
  ASSERT_EQ(fish->singles.size(), 1u);
  EXPECT_EQ(fish->singles[0].m_vMapPos.x, 700.0f);

  Ticks(3);
  EXPECT_EQ(fish->singles.size(), 1u);
  Ticks(1);  // six ticks after the hit armed its click
  ASSERT_EQ(fish->singles.size(), 2u);
  EXPECT_EQ(fish->singles[1].m_vMapPos.x, 700.0f);
  EXPECT_EQ(stage->singles, 2);
  Ticks(10);
  EXPECT_EQ(fish->singles.size(), 2u);
}

// Starting the counter at 0 instead of 20 is the whole difference from the ordinary hit: twelve
// ticks pass without the delayed click.
TEST_F(GTouchStackTest, RightAfterStartUpAHitNeverFiresItsSingleClick) {
  stack->m_nTick = 0;
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  Touch(300.0f, 200.0f);
  Ticks(12);
  EXPECT_TRUE(fish->singles.empty());
  EXPECT_EQ(LinesStartingWith("SIGLE DELAY AFFECT"), 0);
}

TEST_F(GTouchStackTest, NoBattleLayerNoTouch) {
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  // The layer goes only when both this reference and the pool's are dropped. The pointer is
  // cleared so that the destructor does not release it again.
  battle->release();
  battle = nullptr;
  engine::AutoreleasePool::getInstance()->clear();
  ASSERT_EQ(BattleLayer::sme, nullptr);
  Touch(900.0f, 900.0f);
  EXPECT_TRUE(fish->singles.empty());
  EXPECT_EQ(stage->singles, 0);
  // The touch was not even recorded: the history still holds the zero from the reset.
  EXPECT_EQ(stack->m_aTouchData[0].m_vScreenPos.x, 0.0f);
}

// Both bounds matter: 999 ms is too short, and after 1000 ms an end 5 pixels away is too far while
// 4 is accepted. A refused end leaves the start in place, so one start serves all three. The click
// carries the end's screen position and time, 100 + 1 = 101 s, but a map position of zero.
TEST_F(GTouchStackTest, LongTouchNeedsASecondInOnePlace) {
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  Touch(500.0f, 500.0f);
  Wait(999);
  stack->PushTouchEnd(engine::Vec2(500.0f, 500.0f));
  EXPECT_TRUE(fish->longs.empty());
  Wait(1);
  stack->PushTouchEnd(engine::Vec2(505.0f, 500.0f));
  EXPECT_TRUE(fish->longs.empty());
  stack->PushTouchEnd(engine::Vec2(504.0f, 500.0f));
  ASSERT_EQ(fish->longs.size(), 1u);
  EXPECT_EQ(fish->longs[0].m_vMapPos.x, 0.0f);
  EXPECT_EQ(fish->longs[0].m_vScreenPos.x, 504.0f);
  EXPECT_EQ(fish->longs[0].m_fTime, 101.0f);
  EXPECT_EQ(stage->longs, 1);
}

TEST_F(GTouchStackTest, ClickWithoutARunningStageReachesTheSprites) {
  stages()->m_pCurStage = nullptr;
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  Touch(900.0f, 900.0f);
  EXPECT_EQ(fish->singles.size(), 1u);
  EXPECT_EQ(stage->singles, 0);
}

// The test does not call _startTimer again, so the recogniser has to get its timer running by
// itself once a touch arrives, and the click still comes after six ticks.
TEST_F(GTouchStackTest, TimerComesBackWithANewGameWorld) {
  ClickSprite* fish = AddSprite(300.0f, 200.0f);
  // A new game world empties the core timer.
  TSingleton<gm::Timer>::Instance()->Destory();
  TSingleton<gm::Timer>::Instance()->Initialize();
  Touch(300.0f, 200.0f);
  Ticks(6);
  EXPECT_EQ(fish->singles.size(), 1u);
}

}  // namespace
