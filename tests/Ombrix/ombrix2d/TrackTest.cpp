/*
 * Steps key-framed tracks and combines link offsets by hand, then checks the times, positions,
 * turns and scales that result. Rig builds a template in memory, a Model2dBuffer makes live links
 * and tracks from it, and each Update advances a track's clock and combines the interpolated frame
 * into the named link and its children. Those values build up on a link, so tests call ClearData
 * before the step they measure. The last two tests leave tracks out and work on link trees
 * directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Ombrix/ombrix2d/gmModel2dLogic.h"

namespace {

using vq::FrameBuffer;
using vq::LinkActiveBuffer;
using vq::LinkBuffer;
using vq::TrackBuffer;

struct Key {
  int time;
  float x;
  int rot;
  float scale;
};

// A template of one link L with a child C, and one track, built without a file.
struct Rig {
  vq::CModel2dTpl tpl;
  TrackBuffer* track;

  explicit Rig(const char* cycle, std::vector<Key> keys) {
    LinkBuffer* root = new LinkBuffer("L", "Image", 0, 0, 0, 0, 0, "");
    LinkBuffer* child = new LinkBuffer("C", "Image", 0, 2, 0, 0, 0, "");
    root->addElement(child);
    tpl.m_topLinks.addElement(root);
    tpl.m_pRootLink = root;
    // Both links go into the map as well as the tree, because the tests look up the child by name
    // too.
    tpl.m_links["L"] = root;
    tpl.m_links["C"] = child;
    track = new TrackBuffer("t");
    track->m_cycleType = cycle;
    for (const Key& k : keys) {
      FrameBuffer* frame = new FrameBuffer();
      frame->m_iTime = k.time;
      frame->m_fx = k.x;
      frame->m_iRot = k.rot;
      // One scale feeds both axes, so a test may check either of them.
      frame->m_fScaleX = frame->m_fScaleY = k.scale;
      track->addElement(frame);
    }
    tpl.m_tracks["t"] = track;
  }
};

// These keys move nothing, which leaves the clock as the only thing that changes; the last key, at
// 200, is the end of the cycle.
const std::vector<Key> kThreeKeys = {{0, 0, 0, 1}, {100, 0, 0, 1}, {200, 0, 0, 1}};

// In steps of 30, "loop" goes from 180 to 0, not to 10, so the overshoot is lost. "turn_back"
// stops at 200 and again at 0 before it reverses. "none" spends its first call on time 0 and then
// wraps like "loop". "bounce" runs on past the last key, to 210 and 240.
TEST(TrackTest, CycleTypesGiveTheirSequencesOfTimes) {
  struct Case {
    const char* cycle;
    std::vector<int> times;
  } cases[] = {
      {"loop", {30, 60, 90, 120, 150, 180, 0, 30}},
      {"turn_back", {30, 60, 90, 120, 150, 180, 200, 170, 140, 110, 80, 50, 20, 0, 30}},
      {"none", {0, 30, 60, 90, 120, 150, 180, 0, 30}},
      {"bounce", {30, 60, 90, 120, 150, 180, 210, 240}},
  };
  for (const Case& c : cases) {
    Rig rig(c.cycle, kThreeKeys);
    // Fresh buffers for each case start the clock over.
    vq::Model2dBuffer buffers(&rig.tpl);
    vq::TrackActiveBuffer* track = buffers.findTrack("t");
    std::vector<int> seen;
    for (size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(track->Update(&buffers, "L", 30), 1);
      seen.push_back(track->m_pStepper->m_iTime);
    }
    EXPECT_EQ(seen, c.times) << c.cycle;
    buffers.destroy();
  }
}

// 50 is halfway between the keys, so x from 0 to 10 gives 5, the turn from 10 to 20 gives 15 and
// the scale from 1 to 3 gives 2.
TEST(TrackTest, KeyFramesAreInterpolatedAndCombinedIntoTheLinkAndItsChildren) {
  Rig rig("loop", {{0, 0, 10, 1}, {100, 10, 20, 3}});
  vq::Model2dBuffer buffers(&rig.tpl);
  LinkActiveBuffer* link = buffers.findLink("L");
  LinkActiveBuffer* child = buffers.findLink("C");
  link->ClearData();
  EXPECT_EQ(buffers.findTrack("t")->Update(&buffers, "L", 50), 1);
  EXPECT_FLOAT_EQ(link->fx, 5.0f);
  EXPECT_FLOAT_EQ(link->fRot, 15.0f);
  EXPECT_FLOAT_EQ(link->fdeltaRot, 15.0f);
  EXPECT_FLOAT_EQ(link->fscalex, 2.0f);
  EXPECT_FLOAT_EQ(child->fx, 5.0f);
  EXPECT_FLOAT_EQ(child->fRot, 15.0f);
  EXPECT_FLOAT_EQ(child->fdeltaRot, 0.0f);  // only the driven link records its own turn
  EXPECT_FLOAT_EQ(child->fscaley, 2.0f);
  buffers.destroy();
}

// Time 50 has two keys, with x 100 and then 10. Landing on 50 must give 10, and 75 must give 15,
// halfway from 10 to 20; starting from the earlier key it would be 60.
TEST(TrackTest, TheLaterOfTwoKeyFramesAtOneTimeIsUsed) {
  Rig rig("none", {{0, 0, 0, 1}, {50, 100, 0, 1}, {50, 10, 0, 1}, {100, 20, 0, 1}});
  vq::Model2dBuffer buffers(&rig.tpl);
  vq::TrackActiveBuffer* track = buffers.findTrack("t");
  LinkActiveBuffer* link = buffers.findLink("L");
  track->Update(&buffers, "L", 30);  // "none" first shows time 0
  link->ClearData();
  track->Update(&buffers, "L", 50);
  EXPECT_FLOAT_EQ(link->fx, 10.0f);
  // Without this the second reading would be added to the 10 left by the first.
  link->ClearData();
  track->Update(&buffers, "L", 25);
  EXPECT_FLOAT_EQ(link->fx, 15.0f);
  buffers.destroy();
}

// The clock holds whole numbers: 0 + 16.5 becomes 16, and 16 + 16.5 becomes 32, not 33. Update
// returns 0 while the time is still before the first key.
TEST(TrackTest, StepsDropFractionsAndKeysBeforeTheFirstAddNothing) {
  Rig rig("loop", {{100, 5, 0, 1}});
  vq::Model2dBuffer buffers(&rig.tpl);
  vq::TrackActiveBuffer* track = buffers.findTrack("t");
  LinkActiveBuffer* link = buffers.findLink("L");
  link->ClearData();
  EXPECT_EQ(track->Update(&buffers, "L", 16.5f), 0);
  EXPECT_EQ(track->m_pStepper->m_iTime, 16);
  EXPECT_EQ(track->Update(&buffers, "L", 16.5f), 0);
  EXPECT_EQ(track->m_pStepper->m_iTime, 32);
  // From 32 the clock goes 62, 92, 0, 30, 60, 90, 0 and so on, so the only key is never reached.
  for (int i = 0; i < 10; ++i) track->Update(&buffers, "L", 30);
  EXPECT_EQ(link->ncombinecout, 0);  // reaching 100 restarts at 0 before it is ever shown
  buffers.destroy();
}

TEST(TrackTest, HiddenOrUnknownLinksHoldTheTrack) {
  Rig rig("loop", kThreeKeys);
  vq::Model2dBuffer buffers(&rig.tpl);
  vq::TrackActiveBuffer* track = buffers.findTrack("t");
  track->Update(&buffers, "L", 30);
  buffers.findLink("L")->bvisiable = false;
  // A hidden link still counts as handled, hence the 1, but its track stays at 30 and goes on from
  // there once the link shows again.
  EXPECT_EQ(track->Update(&buffers, "L", 30), 1);
  EXPECT_EQ(track->m_pStepper->m_iTime, 30);
  buffers.findLink("L")->bvisiable = true;
  track->Update(&buffers, "L", 30);
  EXPECT_EQ(track->m_pStepper->m_iTime, 60);

  EXPECT_EQ(track->Update(&buffers, "Nobody", 30), 0);
  EXPECT_EQ(track->m_pStepper->m_iTime, 60);
  // Asking for an unknown name must not add an entry to the link map.
  EXPECT_EQ(buffers.m_links.size(), 2u);
  buffers.destroy();
}

// A scale of 0 is taken as a real factor, not as "unset", and it reaches the child as well.
TEST(TrackTest, AKeyFrameWithoutScaleShrinksTheWholeSubtree) {
  Rig rig("loop", {{0, 0, 0, 0}, {100, 0, 0, 0}});
  vq::Model2dBuffer buffers(&rig.tpl);
  buffers.findLink("L")->ClearData();
  buffers.findTrack("t")->Update(&buffers, "L", 30);
  EXPECT_EQ(buffers.findLink("L")->fscalex, 0.0f);
  EXPECT_EQ(buffers.findLink("C")->fscaley, 0.0f);
  buffers.destroy();
}

TEST(TrackTest, ASubtreeCombineAddsPositionsAndRotationsAndMultipliesScales) {
  LinkBuffer tplLink("P", "", 0, 1, 1, 0, 0, "");
  LinkBuffer tplA("A", "", 0, 0, 0, 0, 0, "");
  LinkBuffer tplB("B", "", 0, 0, 0, 0, 0, "");
  LinkActiveBuffer* parent = new LinkActiveBuffer(&tplLink);
  LinkActiveBuffer* a = new LinkActiveBuffer(&tplA);
  LinkActiveBuffer* b = new LinkActiveBuffer(&tplB);
  parent->addElement(a);
  parent->addElement(b);
  a->fscalex = 3.0f;
  LinkActiveBuffer offsets(30, 5, 5, 2, 2, nullptr);
  // Every link gets the same offsets, not its parent's result: the parent's x becomes 1 + 5, while
  // the y of its child becomes 0 + 5. The scale of 3 set above becomes 3 * 2.
  parent->CombineSubtree(&offsets);
  for (LinkActiveBuffer* s : {parent, a, b}) {
    EXPECT_EQ(s->ncombinecout, 1);
    EXPECT_FLOAT_EQ(s->fRot, 30.0f);
    EXPECT_FLOAT_EQ(s->fscaley, 2.0f);
  }
  EXPECT_FLOAT_EQ(parent->fx, 6.0f);
  EXPECT_FLOAT_EQ(a->fy, 5.0f);
  EXPECT_FLOAT_EQ(a->fscalex, 6.0f);
  parent->destroy();
  delete parent;
}

TEST(TrackTest, DoRotTurnsDescendantsClockwiseAboutThePivot) {
  struct Case {
    float delta;
    float dx, dy;
    float wantX, wantY;
  } cases[] = {
      {90, 10, 0, 0, -10},  // right of the pivot moves below it
      {90, 0, 10, 10, 0},   // above it moves to its right
      {0, 10, 0, 10, 0},
  };
  for (const Case& c : cases) {
    LinkActiveBuffer* pivot = new LinkActiveBuffer(0, 100, 50, 1, 1, nullptr);
    LinkActiveBuffer* child = new LinkActiveBuffer(0, 100 + c.dx, 50 + c.dy, 1, 1, nullptr);
    // The grandchild starts on the same spot as the child and must end at the same height, which
    // shows that it is turned once about the pivot and not again about its parent.
    LinkActiveBuffer* grandchild = new LinkActiveBuffer(0, 100 + c.dx, 50 + c.dy, 1, 1, nullptr);
    pivot->addElement(child);
    child->addElement(grandchild);
    pivot->fdeltaRot = c.delta;
    pivot->DoRot(pivot);
    EXPECT_FLOAT_EQ(pivot->fx, 100.0f);
    // The sine and cosine of 90 degrees are not exact in floating point, so a small tolerance is
    // allowed.
    EXPECT_NEAR(child->fx, 100 + c.wantX, 1e-4) << c.delta << " " << c.dx << "," << c.dy;
    EXPECT_NEAR(child->fy, 50 + c.wantY, 1e-4) << c.delta << " " << c.dx << "," << c.dy;
    EXPECT_NEAR(grandchild->fy, 50 + c.wantY, 1e-4);
    pivot->destroy();
    delete pivot;
  }
}

}  // namespace
