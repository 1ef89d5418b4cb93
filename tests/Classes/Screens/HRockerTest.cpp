// The on-screen joystick in the headless game: its sprites, starting and stopping, the thumb that
// follows a finger inside the rim and springs back, the offsets the hero reads, and missing
// pictures.

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Screens/HRocker.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/touch/Touch.h"
#include "support/GameHarness.h"

namespace {

// The joystick is put into a bare scene and driven in two ways: through the harness, so that
// touches pass the dispatcher as in the game, or by calling its touch handlers with a hand-made
// touch, where the handler's answer or a cancel is of interest. Results are read from the thumb's
// position and from the offset, which is a share of the radius. Offsets drop to zero on release,
// while the thumb needs some frames to travel home.
const char* const kThumb = "data/Export/panels/rocker_thumb.png";
const char* const kBack = "data/Export/panels/rocker_back.png";  // 200 wide: radius 100
const engine::Vec2 kCentre(300, 200);
// Half the background picture's width; the rim points expected below hold only for a picture of
// that size.
const float kRadius = 100;
const float kPi = 3.14159265f;

class HRockerTest : public ::testing::Test {
 protected:
  // The joystick needs no game: the director and a scene of its own.
  void SetUp() override {
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    game.Frame();
    // Touches sent through the harness reach the joystick only if this scene is the running one,
    // so the tests stop here if it is not.
    ASSERT_EQ(testsupport::GameHarness::RunningScene(), scene);
  }

  // A joystick in the running scene, kept alive by the scene.
  HRocker* Make(const char* thumb = kThumb, const char* back = kBack) {
    // May give null, which is passed on for the test to assert on. Pictures that cannot be found
    // do not count as a failure here.
    HRocker* rocker = HRocker::createHRocker(thumb, back, kCentre);
    if (rocker) scene->addChild(rocker);
    return rocker;
  }
  // The start value -9 lies outside the range of offsets, -1 to 1, so an output that was never
  // written shows up as a wrong result instead of passing for zero.
  static engine::Vec2 Delta(const HRocker* rocker) {
    engine::Vec2 d(-9, -9);
    rocker->getRockerDeltaPosition(&d.x, &d.y);
    return d;
  }
  static void ExpectNear(const engine::Vec2& actual, const engine::Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  }

  testsupport::GameHarness game;
  engine::Scene* scene = nullptr;
};

TEST_F(HRockerTest, TheCreatorBuildsAHiddenJoystickAndBecomesSme) {
  HRocker* rocker = Make();
  ASSERT_NE(rocker, nullptr);
  EXPECT_EQ(HRocker::sme, rocker);
  engine::Node* thumb = rocker->getChildByTag(HRocker::kThumbTag);
  engine::Node* back = rocker->getChildByTag(HRocker::kBackgroundTag);
  ASSERT_EQ(thumb, rocker->getThumb());
  ASSERT_EQ(back, rocker->getBackground());
  ASSERT_NE(thumb, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(thumb->getZOrder(), 1);
  EXPECT_EQ(back->getZOrder(), 0);
  for (engine::Node* sprite : {thumb, back}) {
    EXPECT_EQ(sprite->getPosition(), kCentre);
    EXPECT_FALSE(sprite->isVisible());
  }
  EXPECT_EQ(rocker->getCentre(), kCentre);
  EXPECT_FLOAT_EQ(rocker->getRadius(), kRadius);
  // Touch is already enabled before the first start, so this flag does not tell whether the
  // joystick runs; IsStarted does.
  EXPECT_TRUE(rocker->isTouchEnabled());
  EXPECT_FALSE(rocker->IsStarted());
  ExpectNear(Delta(rocker), engine::Vec2(0, 0), "no touch yet");
}

TEST_F(HRockerTest, StartShowsAndTakesTouchesStopHidesAndLetsGo) {
  HRocker* rocker = Make();
  ASSERT_NE(rocker, nullptr);
  // The second round restarts the same joystick with the other value, which shows that a stop can
  // be undone and that the swallow flag is taken anew on each start.
  for (bool swallow : {false, true}) {
    rocker->startRocker(swallow);
    EXPECT_TRUE(rocker->IsStarted());
    EXPECT_TRUE(rocker->getThumb()->isVisible());
    EXPECT_TRUE(rocker->getBackground()->isVisible());
    EXPECT_TRUE(rocker->isTouchEnabled());
    EXPECT_EQ(rocker->getTouchPriority(), HRocker::kTouchPriority);
    EXPECT_EQ(rocker->isSwallowsTouches(), swallow);
    rocker->stopRocker();
    EXPECT_FALSE(rocker->IsStarted());
    EXPECT_FALSE(rocker->getThumb()->isVisible());
    EXPECT_FALSE(rocker->getBackground()->isVisible());
    EXPECT_FALSE(rocker->isTouchEnabled());
  }
  // Stopped, a touch on the background reaches nothing.
  game.TouchDown(0, kCentre + engine::Vec2(30, 0));
  EXPECT_FALSE(rocker->IsActive());
  game.TouchUp(0, kCentre + engine::Vec2(30, 0));
}

// A finger at (30, 40) is 50 pixels out, inside the radius of 100, and gives the offset (0.3,
// 0.4). At (-300, 400) it is 500 out, so the thumb is scaled by 100 / 500 to (-60, 80). The touch
// has to begin on the background; after that it is followed however far it goes.
TEST_F(HRockerTest, TheThumbFollowsTheFingerInsideTheRimAndSpringsBack) {
  HRocker* rocker = Make();
  ASSERT_NE(rocker, nullptr);
  rocker->startRocker(false);
  engine::Node* thumb = rocker->getThumb();

  game.TouchDown(0, kCentre + engine::Vec2(30, 40));
  EXPECT_TRUE(rocker->IsActive());
  ExpectNear(thumb->getPosition(), kCentre + engine::Vec2(30, 40), "inside: under the finger");
  ExpectNear(Delta(rocker), engine::Vec2(0.3f, 0.4f), "offset as a share of the radius");

  // Beyond the rim the thumb stays on it, in the finger's direction.
  struct Case {
    engine::Vec2 finger;
    engine::Vec2 thumb;
  } cases[] = {
      {kCentre + engine::Vec2(300, 0), kCentre + engine::Vec2(kRadius, 0)},
      {kCentre + engine::Vec2(0, -250), kCentre + engine::Vec2(0, -kRadius)},
      {kCentre + engine::Vec2(-300, 400), kCentre + engine::Vec2(-60, 80)},    // 3-4-5
      {kCentre + engine::Vec2(-300, -400), kCentre + engine::Vec2(-60, -80)},  // below: negative angle
  };
  for (const Case& c : cases) {
    game.TouchMove(0, c.finger);
    ExpectNear(thumb->getPosition(), c.thumb, "on the rim");
  }
  ExpectNear(Delta(rocker), engine::Vec2(-0.6f, -0.8f), "on the rim");

  game.TouchUp(0, kCentre + engine::Vec2(-300, -400));
  EXPECT_FALSE(rocker->IsActive());
  // Checked before any frame runs: the offset is zero at once, though the thumb has not sprung
  // back yet.
  ExpectNear(Delta(rocker), engine::Vec2(0, 0), "released");
  // Back home within 0.08 s: five frames of 1/60 s.
  game.Frames(5);
  ExpectNear(thumb->getPosition(), kCentre, "sprung back");
}

// The handler answers true even for a touch it will not use, so claiming a touch and becoming
// active are separate things. What counts is where the touch began: sliding onto the background
// later does not wake the joystick.
TEST_F(HRockerTest, ATouchOffTheBackgroundIsClaimedButMovesNothing) {
  HRocker* rocker = Make();
  ASSERT_NE(rocker, nullptr);
  rocker->startRocker(true);
  engine::Touch touch(7, kCentre + engine::Vec2(150, 0));  // past the 100-pixel half width
  EXPECT_TRUE(rocker->onTouchBegan(&touch));
  EXPECT_FALSE(rocker->IsActive());
  touch.moveTo(kCentre + engine::Vec2(10, 10));
  rocker->onTouchMoved(&touch);
  EXPECT_EQ(rocker->getThumb()->getPosition(), kCentre);
  ExpectNear(Delta(rocker), engine::Vec2(0, 0), "never active");
}

TEST_F(HRockerTest, ACutOffOrStoppedTouchLeavesNoOffsetBehind) {
  HRocker* rocker = Make();
  ASSERT_NE(rocker, nullptr);
  rocker->startRocker(false);
  engine::Touch touch(1, kCentre + engine::Vec2(50, 0));
  ASSERT_TRUE(rocker->onTouchBegan(&touch));
  ASSERT_TRUE(rocker->IsActive());
  rocker->onTouchCancelled(&touch);
  EXPECT_FALSE(rocker->IsActive());
  // A cancel springs the thumb back like a normal release, so it needs the same five frames.
  game.Frames(5);
  EXPECT_EQ(rocker->getThumb()->getPosition(), kCentre);

  // Stopping takes the touch's end away from us: the joystick lets the touch go at once.
  ASSERT_TRUE(rocker->onTouchBegan(&touch));
  ASSERT_TRUE(rocker->IsActive());
  // No frame runs between here and the checks, so stopping must put the thumb back directly and
  // not leave it to the spring.
  rocker->stopRocker();
  rocker->startRocker(false);
  EXPECT_FALSE(rocker->IsActive());
  EXPECT_EQ(rocker->getThumb()->getPosition(), kCentre);
  ExpectNear(Delta(rocker), engine::Vec2(0, 0), "after a restart");
}

// Angles run from -pi to pi with y pointing up: (0, 0) seen from (10, 10) lies 10 left and 10
// down, which is -3/4 pi. getAnglePosition gives an offset from the centre, not a screen position,
// so radius 2 at pi / 2 is (0, 2).
TEST_F(HRockerTest, AnglesAndRimPoints) {
  const engine::Vec2 o(10, 10);
  struct Case {
    engine::Vec2 to;
    float rad;
  } cases[] = {
      {engine::Vec2(20, 10), 0.0f},
      {engine::Vec2(10, 30), kPi / 2},
      {engine::Vec2(0, 10), kPi},
      {engine::Vec2(10, 0), -kPi / 2},
      {engine::Vec2(20, 20), kPi / 4},
      {engine::Vec2(0, 0), -3 * kPi / 4},
      {o, 0.0f},  // no direction from a point to itself
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(HRocker::getRad(o, c.to), c.rad, 1e-5f) << c.to.x << "," << c.to.y;
  }
  const engine::Vec2 rim = HRocker::getAnglePosition(2, kPi / 2);
  EXPECT_NEAR(rim.x, 0, 1e-5f);
  EXPECT_NEAR(rim.y, 2, 1e-5f);
  // A zero radius at the centre stays a finite point.
  const engine::Vec2 none = HRocker::getAnglePosition(0, HRocker::getRad(o, o));
  EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.y));
  EXPECT_EQ(none, engine::Vec2(0, 0));
}

// The creator still returns a joystick, with null sprites and a radius of 0. Starting, touching
// and stopping must cope with the null sprites, and the offset must read as zero although it is
// normally a share of the radius.
TEST_F(HRockerTest, MissingPicturesLeaveAJoystickThatNeverTakesTheThumb) {
  HRocker* rocker = Make("data/Export/panels/none_thumb.png", "data/Export/panels/none_back.png");
  ASSERT_NE(rocker, nullptr);
  EXPECT_EQ(rocker->getThumb(), nullptr);
  EXPECT_EQ(rocker->getBackground(), nullptr);
  EXPECT_FLOAT_EQ(rocker->getRadius(), 0);
  rocker->startRocker(false);
  // The touch is right on the centre, so it is the lack of a background, not the distance, that
  // keeps the joystick inactive.
  engine::Touch touch(1, kCentre);
  EXPECT_TRUE(rocker->onTouchBegan(&touch));
  EXPECT_FALSE(rocker->IsActive());
  rocker->onTouchEnded(&touch);
  ExpectNear(Delta(rocker), engine::Vec2(0, 0), "nothing to read");
  rocker->stopRocker();
}

}  // namespace
