/*
 * Exercises the node tree: drawing order, tags, removal, actions, scheduled calls, transforms and
 * cascading colours. Most nodes come autoreleased from a factory and stay valid through bare
 * pointers until TearDown clears the pool, unless a test clears it earlier to get exact reference
 * counts. Time moves only through frame(), which updates the scheduler and the action manager,
 * both singletons that the tests share. Drawing is observed through Named nodes, which write their
 * names to g_drawn when the tree is visited.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/nodes/Action.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace {

using engine::ActionManager;
using engine::AffineTransform;
using engine::Node;
using engine::Vec2;

// Filled in the order of the draw calls. SetUp empties it, so a test finds only the names of its
// own nodes.
std::vector<std::string> g_drawn;

struct Named : Node {
  std::string name;
  explicit Named(std::string n) : name(std::move(n)) {}
  // The canvas is not used, which is why the tests can visit these trees with a null one.
  void draw(engine::Canvas*, const AffineTransform&) override { g_drawn.push_back(name); }
};

Named* MakeNamed(const std::string& name) {
  return engine::CreateNode<Named>(name);
}

// Counts its steps; never finishes.
struct Ticker : engine::Action {
  int steps = 0;
  int stops = 0;
  void step(float) override { ++steps; }
  // As it never finishes by itself, a stop() can come only from its removal, and the tests read
  // the stops count that way.
  bool isDone() const override { return false; }
  void stop() override {
    ++stops;
    Action::stop();
  }
};

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_drawn.clear(); }
  // Actions are removed first, while the nodes they run on still exist. Clearing the pool may then
  // free those nodes.
  void TearDown() override {
    ActionManager::getInstance()->removeAllActions();
    engine::AutoreleasePool::getInstance()->clear();
  }
  // Scheduled calls are driven by the scheduler and actions by the action manager, so a frame has
  // to update both.
  void frame() {
    engine::Scheduler::getInstance()->update(1.0f / 60);
    ActionManager::getInstance()->update(1.0f / 60);
  }
};

TEST_F(NodeTest, ChildrenDrawByZThenArrivalAroundTheParent) {
  Named* root = MakeNamed("root");
  root->addChild(MakeNamed("z1a"), 1);
  root->addChild(MakeNamed("zm1"), -1);
  root->addChild(MakeNamed("z0"), 0);
  root->addChild(MakeNamed("z1b"), 1);
  Node* moved = MakeNamed("moved");
  root->addChild(moved, 1);
  // No visit has sorted the children yet, so index 0 is still the first one added, z1a. Reordering
  // it to the z it already has makes it count as the newest among its equals.
  root->reorderChild(root->getChildren()[0], 1);  // z1a goes behind its new equals
  root->visit(nullptr, AffineTransform::identity());
  // Children with a negative z come before their parent and those from 0 up come after it. Within
  // z 1 the order is z1b, moved, z1a, because z1a was just sent behind the others.
  EXPECT_EQ((std::vector<std::string>{"zm1", "root", "z0", "z1b", "moved", "z1a"}), g_drawn);
  EXPECT_GT(moved->getDrawOrder(), root->getDrawOrder());
}

TEST_F(NodeTest, InvisibleNodeSkipsItsWholeSubtree) {
  Named* root = MakeNamed("root");
  Named* hidden = MakeNamed("hidden");
  hidden->addChild(MakeNamed("child"));
  root->addChild(hidden);
  hidden->setVisible(false);
  root->visit(nullptr, AffineTransform::identity());
  EXPECT_EQ((std::vector<std::string>{"root"}), g_drawn);
}

TEST_F(NodeTest, TagsFindAndRemoveTheFirstMatch) {
  Node* root = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  root->addChild(a, 0, 7);
  root->addChild(b, 0, 7);
  EXPECT_EQ(a, root->getChildByTag(7));
  // Only the first match goes. b has the same tag 7 and is what the next lookup returns.
  root->removeChildByTag(7);
  EXPECT_EQ(b, root->getChildByTag(7));
  EXPECT_EQ(nullptr, root->getChildByTag(8));
  EXPECT_EQ(root, b->getParent());
}

TEST_F(NodeTest, RemovalChoicesForCleanupAndRelease) {
  Node* scene1 = Node::create();
  Node* scene2 = Node::create();
  // The scenes are retained because the pool is cleared in the middle of the test.
  scene1->retain();
  scene2->retain();
  Node* overlay = Node::create();
  overlay->retain();  // the singleton's own reference
  scene1->addChild(overlay, 50, 2);
  Ticker* t = new Ticker();
  overlay->runAction(t);
  t->release();
  // Before this the overlay has three references: the pool's, its own and that of scene1. The
  // clear leaves two, so the counts below are free of pending releases.
  engine::AutoreleasePool::getInstance()->clear();
  ASSERT_EQ(2u, overlay->getReferenceCount());

  // Cleanup without release: actions stop, the parent's reference stays with the node.
  overlay->removeFromParentAndCleanup(true, false);
  EXPECT_EQ(nullptr, overlay->getParent());
  EXPECT_EQ(0u, overlay->numberOfRunningActions());
  EXPECT_EQ(2u, overlay->getReferenceCount());
  scene2->addChild(overlay, 50, 2);
  // The reference scene1 handed over is still there, and scene2 adds its own: 2 + 1 = 3.
  EXPECT_EQ(3u, overlay->getReferenceCount());

  // Neither: actions keep running, the reference is handed over.
  Ticker* t2 = new Ticker();
  overlay->runAction(t2);
  overlay->removeFromParentAndCleanup(false, false);
  EXPECT_EQ(1u, overlay->numberOfRunningActions());
  // Leaving scene2 without a release keeps the count at 3, now with two references that no parent
  // stands for.
  EXPECT_EQ(3u, overlay->getReferenceCount());
  t2->release();

  // The ordinary removal releases.
  scene1->addChild(overlay);
  overlay->removeFromParent();
  // Adding to scene1 raised the count to 4 and the ordinary removal took it back to 3.
  EXPECT_EQ(3u, overlay->getReferenceCount());
  // The two handed-over references and the singleton's own.
  overlay->release();
  overlay->release();
  overlay->release();
  scene1->release();
  scene2->release();
}

TEST_F(NodeTest, ChildWhoseExitRemovesASiblingLeavesTheRightOnesBehind) {
  // A popup that takes its dimmer along when it goes.
  struct Popup : Node {
    Node* dimmer = nullptr;
    // Runs while root is still removing the popup. Taking out the dimmer at index 0 moves the
    // popup from index 1 to 0, so an index that root had looked up earlier would now point at
    // other and erase the wrong child.
    void onExit() override {
      Node::onExit();
      if (dimmer) dimmer->removeFromParent();
    }
  };
  Node* root = Node::create();
  Node* dimmer = Node::create();
  Popup* popup = engine::CreateNode<Popup>();
  Node* other = Node::create();
  popup->dimmer = dimmer;
  root->addChild(dimmer);
  root->addChild(popup);
  root->addChild(other);
  // Makes the tree a running one, so that removing the popup sends it onExit.
  root->onEnter();
  root->removeChild(popup);
  EXPECT_EQ((std::vector<Node*>{other}), root->getChildren());
  root->onExit();
}

TEST_F(NodeTest, CleanupStopsActionsAndScheduledCallsOfTheSubtree) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  // The test keeps its own reference until the end, so the counters can be read after the child
  // has let go of the action.
  Ticker* t = new Ticker();
  child->runAction(t);
  int calls = 0;
  child->schedule("tick", [&](float) { ++calls; });
  // One frame first shows that both the action and the call really ran, or the unchanged counts
  // after the removal would prove nothing.
  frame();
  EXPECT_EQ(1, t->steps);
  EXPECT_EQ(1, calls);
  parent->removeChild(child, true);  // child is released and freed with the pool gone
  frame();
  EXPECT_EQ(1, t->steps);
  EXPECT_EQ(1, t->stops);
  EXPECT_EQ(1, calls);
  t->release();
}

TEST_F(NodeTest, PauseHoldsOnlyThatNodesActionsAndCalls) {
  Node* a = Node::create();
  Node* b = Node::create();
  Ticker* ta = new Ticker();
  Ticker* tb = new Ticker();
  a->runAction(ta);
  b->runAction(tb);
  int calls = 0;
  a->schedule("tick", [&](float) { ++calls; });
  a->pauseSchedulerAndActions();
  frame();
  EXPECT_EQ(0, ta->steps);
  EXPECT_EQ(0, calls);
  EXPECT_EQ(1, tb->steps);
  a->resumeSchedulerAndActions();
  frame();
  EXPECT_EQ(1, ta->steps);
  EXPECT_EQ(1, calls);
  ta->release();
  tb->release();
  // The node stays in the pool after this function returns, while its scheduled lambda refers to
  // the local calls. The call has to be taken off before that variable is gone.
  a->unscheduleAllSelectors();
}

TEST_F(NodeTest, DestroyedNodeTakesItsActionsAlong) {
  // Created with new, so it is not in the pool and the release below frees it at once.
  Node* n = new Node();
  Ticker* t = new Ticker();
  n->runAction(t);
  n->release();
  frame();  // must not step a freed node's action
  EXPECT_EQ(0, t->steps);
  EXPECT_EQ(1, t->stops);
  t->release();
}

TEST_F(NodeTest, TransformAnchorScaleMirrorAndClockwiseRotation) {
  Node* n = Node::create();
  n->setContentSize(engine::Size(100, 50));
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  n->setPosition(200, 100);
  engine::Rect box = n->boundingBox();
  // The anchor is the middle of a 100 by 50 node, so the box starts at 200 - 50 = 150 and 100 - 25
  // = 75.
  EXPECT_FLOAT_EQ(150, box.getMinX());
  EXPECT_FLOAT_EQ(75, box.getMinY());

  n->setScaleX(-2);  // mirrored: the right edge lands on the left
  // The point is 50 to the right of the anchor (50, 25). Scaled by -2 that becomes 100 to the
  // left, and 200 - 100 = 100.
  const Vec2 right = n->nodeToParentTransform().apply(Vec2(100, 25));
  EXPECT_FLOAT_EQ(100, right.x);

  // Resets both axes, and so also undoes the mirroring.
  n->setScale(1);
  n->setRotation(90);  // clockwise: the right edge points down
  const Vec2 down = n->nodeToParentTransform().apply(Vec2(100, 25));
  // The same point, 50 right of the anchor, turns to 50 below it: (200, 100 - 50). The comparison
  // allows a small error because the sine and cosine of a right angle are not exact in floating
  // point.
  EXPECT_NEAR(200, down.x, 1e-3f);
  EXPECT_NEAR(50, down.y, 1e-3f);

  Node* parent = Node::create();
  parent->setPosition(10, 20);
  parent->addChild(n);
  // (50, 25) is the anchor itself, which rotation does not move. It lands on the node's position
  // plus the parent's: 200 + 10 and 100 + 20.
  EXPECT_NEAR(210, n->convertToWorldSpace(Vec2(50, 25)).x, 1e-3f);
  EXPECT_NEAR(120, n->convertToWorldSpace(Vec2(50, 25)).y, 1e-3f);
  const Vec2 back = n->convertToNodeSpace(Vec2(210, 120));
  EXPECT_NEAR(50, back.x, 1e-3f);
  EXPECT_NEAR(25, back.y, 1e-3f);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenTheParentAsks) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  parent->setColor(engine::Color3B(255, 0, 0));
  child->setOpacity(128);
  parent->visit(nullptr, AffineTransform::identity());
  // Without the cascade flags the child shows its own values, however the parent is set.
  EXPECT_EQ(128, child->getDisplayedOpacity());
  EXPECT_EQ(engine::Color3B(255, 255, 255), child->getDisplayedColor());
  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  parent->visit(nullptr, AffineTransform::identity());
  // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, kept as 64.
  // White times red gives red in the same way.
  EXPECT_EQ(64, child->getDisplayedOpacity());
  EXPECT_EQ(engine::Color3B(255, 0, 0), child->getDisplayedColor());
  // Cascading changes only the displayed value. The child's own setting stays as it was given.
  EXPECT_EQ(128, child->getOpacity());
}

TEST_F(NodeTest, BadChildrenAreRefusedWithALogLine) {
  Node* a = Node::create();
  Node* b = Node::create();
  a->addChild(b);
  engine::log::Capture cap;
  a->addChild(nullptr);
  // The new parent is refused because b still belongs to a, and the refusal must leave that link
  // as it is.
  Node::create()->addChild(b);
  EXPECT_TRUE(cap.Has("Assert failed: Argument must be non-nil"));
  EXPECT_TRUE(cap.Has("Assert failed: child already added. It can't be added again"));
  EXPECT_EQ(a, b->getParent());
}

TEST_F(NodeTest, SceneFromPreparedObjectOrPlain) {
  struct Failing : engine::Scene {
    bool init() override { return false; }
  };
  engine::Scene* plain = engine::Scene::create();
  ASSERT_NE(nullptr, plain);
  EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(plain));
  // The prepared object's init() returns false, so the caller gets null instead of a half-made
  // scene.
  EXPECT_EQ(nullptr, engine::Scene::create(new Failing()));
}

}  // namespace
