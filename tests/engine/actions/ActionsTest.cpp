/*
 * Checks the timed and instant actions by stepping the engine a counted number of frames and
 * comparing node state with hand-computed values. The fixture starts each test from a reset
 * director and a running scene, and nodes must hang in that scene before their actions are
 * stepped. Each pass of the main loop advances actions by 1/60 s, so a duration in seconds times
 * 60 gives the frame on which it ends. The animation tests add a sprite and a set of texture
 * frames, and report which of those the sprite shows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

class ActionsTest : public ::testing::Test {
 protected:
  Director* d = Director::getInstance();
  Scene* scene = nullptr;
  // The canvas is set after the reset and before the scene runs, so nothing left by an earlier
  // test stays in the singleton director.
  void SetUp() override {
    d->reset();
    d->setCanvas(std::unique_ptr<Canvas>(new NullCanvas()));
    scene = Scene::create();
    d->runWithScene(scene);
  }
  void TearDown() override { d->reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) d->mainLoop();
  }
  // Returns a node already attached to the running scene, which holds it for the rest of the test.
  Node* node() {
    Node* n = Node::create();
    scene->addChild(n);
    return n;
  }
};

TEST_F(ActionsTest, TimedActionsEndOnTheFrameTheirTimeIsUp) {
  Node* n = node();
  // 60 units in 1 s is one unit a frame: 30 after 30 frames, and still running after 59. The 60th
  // frame both lands on the target and removes the action.
  n->runAction(MoveTo::create(1.0f, Vec2(60, 0)));
  frames(30);
  EXPECT_NEAR(30, n->getPositionX(), 0.01f);
  frames(29);
  EXPECT_EQ(1u, n->numberOfRunningActions());
  frames(1);
  EXPECT_FLOAT_EQ(60, n->getPositionX());
  EXPECT_EQ(0u, n->numberOfRunningActions());
}

TEST_F(ActionsTest, FadesAndTurns) {
  Node* a = node();
  Node* b = node();
  Node* c = node();
  a->runAction(FadeIn::create(0.5f));
  b->runAction(FadeOut::create(0.5f));
  c->setRotation(10);
  c->runAction(RotateBy::create(0.5f, 90));
  // 15 frames are 0.25 s, half of each action. Opacity is then about 127.5, so the tolerance of 1
  // accepts rounding either way, and the turn has added 45 to the starting 10.
  frames(15);
  EXPECT_NEAR(128, a->getOpacity(), 1);
  EXPECT_NEAR(128, b->getOpacity(), 1);
  EXPECT_NEAR(55, c->getRotation(), 0.01f);
  frames(15);
  EXPECT_EQ(255, a->getOpacity());
  EXPECT_EQ(0, b->getOpacity());
  EXPECT_FLOAT_EQ(100, c->getRotation());
}

TEST_F(ActionsTest, SequenceRunsStepsInTurnAndCallsOnTime) {
  Node* n = node();
  std::vector<unsigned long long> calledAt;
  // The delay takes 30 frames and the move 15, so the calls are due on frames 30 and 45. The
  // lambdas capture locals by reference, which works because the frames are stepped before the
  // test returns.
  n->runAction(Sequence::create(DelayTime::create(0.5f),
                                CallFunc::create([&] { calledAt.push_back(d->getTotalFrames()); }),
                                MoveBy::create(0.25f, Vec2(15, 0)), CallFuncN::create([&](Node* who) {
                                  EXPECT_EQ(n, who);
                                  calledAt.push_back(d->getTotalFrames());
                                })));
  frames(29);
  EXPECT_TRUE(calledAt.empty());
  frames(1);  // frame 30: the delay ends and the call follows in the same frame
  ASSERT_EQ(1u, calledAt.size());
  EXPECT_EQ(29u, calledAt[0]);  // frames counted from 0 within mainLoop
  EXPECT_FLOAT_EQ(0, n->getPositionX());
  frames(15);
  EXPECT_FLOAT_EQ(15, n->getPositionX());
  // The second call came in the same frame that finished the move, and the sequence ended with it.
  ASSERT_EQ(2u, calledAt.size());
  EXPECT_EQ(0u, n->numberOfRunningActions());
}

TEST_F(ActionsTest, RepeatForeverCarriesTimeIntoTheNextRound) {
  Node* n = node();
  int calls = 0;
  n->runAction(RepeatForever::create(
      Sequence::create(RotateBy::create(0.1f, 36), CallFunc::create([&] { ++calls; }))));
  // One round is 0.1 s, or six frames, so 60 frames make ten rounds of 36 degrees. Rounds that
  // dropped their leftover time could slip behind this count. The angle is expected to reach 360
  // rather than wrap to 0.
  frames(60);
  EXPECT_EQ(10, calls);
  EXPECT_NEAR(360, n->getRotation(), 0.01f);
  EXPECT_EQ(1u, n->numberOfRunningActions());
}

TEST_F(ActionsTest, StopAllAndPausePerNode) {
  Node* a = node();
  Node* b = node();
  a->runAction(MoveBy::create(1, Vec2(60, 0)));
  a->runAction(RotateBy::create(1, 60));
  b->runAction(MoveBy::create(1, Vec2(60, 0)));
  // Ten frames are a sixth of a second, so each move has covered 10 of its 60 units.
  frames(10);
  a->stopAllActions();
  // Pausing keeps the action and its elapsed time, so b later goes on from 10 to 20, while the
  // stopped node stays at 10 with no actions left.
  b->pauseSchedulerAndActions();
  frames(10);
  EXPECT_NEAR(10, a->getPositionX(), 0.01f);
  EXPECT_NEAR(10, b->getPositionX(), 0.01f);
  b->resumeSchedulerAndActions();
  frames(10);
  EXPECT_NEAR(20, b->getPositionX(), 0.01f);
  EXPECT_EQ(0u, a->numberOfRunningActions());
}

// Adds a sprite and four retained frames cut from one texture: three for the animation and one
// that the sprite shows before any animation runs.
class AnimateTest : public ActionsTest {
 protected:
  std::vector<SpriteFrame*> frameList;
  Sprite* sprite = nullptr;
  SpriteFrame* original = nullptr;
  void SetUp() override {
    ActionsTest::SetUp();
    // Four bytes a pixel, 40 by 10, split into 10-pixel cells: the animation uses x = 0, 10 and
    // 20, the original x = 30.
    Texture2D* t = Texture2D::createWithPixels(40, 10, std::vector<uint8_t>(40 * 10 * 4, 255));
    for (int i = 0; i < 3; ++i) frameList.push_back(SpriteFrame::create(t, Rect(float(i * 10), 0, 10, 10)));
    original = SpriteFrame::create(t, Rect(30, 0, 10, 10));
    // The fixture compares against these after the pool has drained.
    for (SpriteFrame* f : frameList) f->retain();
    original->retain();
    sprite = Sprite::createWithSpriteFrame(original);
    scene->addChild(sprite);
  }
  void TearDown() override {
    // The director is reset first, while the fixture still holds its references, and these
    // releases then pair with the retains in SetUp.
    ActionsTest::TearDown();
    for (SpriteFrame* f : frameList) f->release();
    original->release();
  }
  // Which frame the sprite shows: 0-2, 3 for the original, -1 otherwise.
  int shown() const {
    for (size_t i = 0; i < frameList.size(); ++i)
      if (sprite->isFrameDisplayed(frameList[i])) return int(i);
    return sprite->isFrameDisplayed(original) ? 3 : -1;
  }
};

TEST_F(AnimateTest, EndlessAnimationCyclesAndNeverRestores) {
  Animation* anim = Animation::createWithSpriteFrames(frameList, 0.1f, Animation::kLoopForever);
  sprite->runAction(Animate::create(anim));
  // 0.1 s is six frames each.
  const int expected[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0};
  // Index 0 shows for only five steps because the sixth frame already reaches 0.1 s and switches
  // to index 1. The 18th reaches 0.3 s and wraps to 0.
  for (int want : expected) {
    frames(1);
    EXPECT_EQ(want, shown()) << d->getTotalFrames();
  }
  frames(600);
  EXPECT_EQ(1u, sprite->numberOfRunningActions());
}

TEST_F(AnimateTest, FiniteAnimationLeavesTheLastFrameOrRestores) {
  struct Case {
    int loops;
    bool restore;
    int endFrame;
  };
  for (const Case& c : {Case{1, false, 2}, Case{2, false, 2}, Case{1, true, 3}}) {
    // Each case starts from the original frame again, so an end value of 3 can only mean that it
    // was restored.
    sprite->setDisplayFrame(original);
    Animation* anim = Animation::createWithSpriteFrames(frameList, 0.1f, c.loops);
    anim->setRestoreOriginalFrame(c.restore);
    sprite->runAction(Animate::create(anim));
    // One loop is three frames of six steps, 18 in all; two loops take 36, so this stops at step
    // 35, with the last frame still showing and the action still running.
    frames(18 * c.loops - 1);
    EXPECT_EQ(2, shown());
    EXPECT_EQ(1u, sprite->numberOfRunningActions());
    frames(1);
    EXPECT_EQ(0u, sprite->numberOfRunningActions());
    EXPECT_EQ(c.endFrame, shown()) << c.loops << " " << c.restore;
  }
}

TEST_F(AnimateTest, RepeatedFiniteAnimationKeepsCycling) {
  sprite->runAction(
      RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frameList, 0.1f))));
  // Step 18 ends one round and starts the next at once, so index 0 shows instead of a lingering 2.
  // Six steps later it is index 1.
  frames(18);
  EXPECT_EQ(0, shown());
  frames(6);
  EXPECT_EQ(1, shown());
}

}  // namespace
