/*
 * Tests model playback without a node: an action binds tracks to links, and each update steps the
 * tracks and sums offsets, rotations and scales down the link tree into one state per link. Tracks
 * belong to the model and not to an action, so their time carries over when actions change. The
 * loop count keeps a time of its own, which is why it and the track times are checked separately.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/gmModel2dLogic.h"
#include "Ombrix2dFixture.h"
#include "engine/log/Log.h"

namespace {

using vq::CModel2d;
using vq::LinkActiveBuffer;

class ModelPlaybackTest : public ::testing::Test, ombrix2dtest::FixturePackage {
 protected:
  LinkActiveBuffer* Body() { return model.getLinkActiveBuffer("Body"); }
  LinkActiveBuffer* Arm() { return model.getLinkActiveBuffer("Arm"); }
  int WalkTime() { return model.getBuffers()->findTrack("walk")->m_pStepper->m_iTime; }
  bool Play(const char* name) { return model.play_action(name, 0, nullptr, nullptr, 1, false); }

  // Members are built after base classes, so FixturePackage is set up before this loads its file.
  CModel2d model{ombrix2dtest::kHeroModel};
};

TEST_F(ModelPlaybackTest, BeforeAnyActionEachLinkStandsAtItsOwnOffsetFromTheNode) {
  ASSERT_TRUE(model.isValid());
  // This is Arm's offset alone. Once an action runs, the parent is added: with Body undriven at 1,
  // -1, Arm stands at 4, -5.
  EXPECT_EQ(Arm()->fx, 3.0f);
  EXPECT_EQ(Arm()->fy, -4.0f);
  model.update(33);  // idle: nothing changes
  EXPECT_EQ(Arm()->fy, -4.0f);
}

TEST_F(ModelPlaybackTest, DrivenAndUndrivenLinksSumDownTheTree) {
  ASSERT_TRUE(Play("walk"));
  EXPECT_EQ(model.m_action.m_fLength, 500.0f);
  model.update(33);
  // The track moved 30 ms: Body at 20 * 30 / 500; Arm adds its own offset and rotation.
  EXPECT_FLOAT_EQ(Body()->fx, 1.2f);
  // The track's position replaces Body's own offset of 1, -1 instead of adding to it, so y is 0
  // here.
  EXPECT_FLOAT_EQ(Body()->fy, 0.0f);
  EXPECT_FLOAT_EQ(Arm()->fx, 4.2f);
  EXPECT_FLOAT_EQ(Arm()->fy, -4.0f);
  EXPECT_FLOAT_EQ(Arm()->fRot, 30.0f);
  EXPECT_FLOAT_EQ(Body()->fRot, 0.0f);

  model.m_iRot = 10;
  model.update(33);
  EXPECT_FLOAT_EQ(Body()->fRot, 10.0f);
  // The model's angle of 10 reaches Body but is not added to Arm, which would then show 40.
  EXPECT_FLOAT_EQ(Arm()->fRot, 30.0f);
  EXPECT_FLOAT_EQ(Arm()->fx, 5.4f);  // the model's rotation turns no position
}

TEST_F(ModelPlaybackTest, LoopEndsCountAt33msWhileTracksRunAt30) {
  ASSERT_TRUE(Play("walk"));
  // 15 * 33 = 495 is still short of the 500 ms length; the 16th update makes 528 and ends the
  // loop, while the track has only reached 16 * 30 = 480.
  for (int i = 1; i <= 15; ++i) model.update(33);
  EXPECT_EQ(model.m_action.m_iLoops, 0);
  model.update(33);
  EXPECT_EQ(model.m_action.m_iLoops, 1);
  EXPECT_EQ(model.m_iLoopAmount, 1);
  EXPECT_EQ(WalkTime(), 480);
  model.update(33);
  // 510 is past the end, and the track goes back to 0 without keeping the 10 ms left over.
  EXPECT_EQ(WalkTime(), 0);
  // The loop time drops its remainder too: the second loop takes 16 full updates and ends at the
  // 32nd. Carrying the 28 ms over would end it at the 31st.
  for (int i = 18; i <= 31; ++i) model.update(33);
  EXPECT_EQ(model.m_action.m_iLoops, 1);
  model.update(33);
  EXPECT_EQ(model.m_action.m_iLoops, 2);
}

TEST_F(ModelPlaybackTest, ALoopLimitFreezesThePoseUntilTheCountIsLowered) {
  model.m_iLoopAmountLimit = 1;
  ASSERT_TRUE(Play("walk"));
  for (int i = 0; i < 16; ++i) model.update(33);
  float frozen = Body()->fx;
  model.update(33);
  EXPECT_EQ(Body()->fx, frozen);
  // Playing again starts nothing while the count stays at the limit.
  ASSERT_TRUE(Play("wave"));
  model.update(33);
  EXPECT_EQ(WalkTime(), 480);
  EXPECT_EQ(model.m_action.m_iLoops, 0);
  // Playing wave reset the action's own loop count but not this one, which the limit is compared
  // with. Once it is lowered, the next update steps the walk track, which wave also uses, from 480
  // past its end to 0.
  model.m_iLoopAmount = 0;
  model.update(33);
  EXPECT_EQ(WalkTime(), 0);
}

TEST_F(ModelPlaybackTest, ASharedTrackCarriesOverAndADoubleBindingStepsTwice) {
  ASSERT_TRUE(Play("walk"));
  for (int i = 0; i < 10; ++i) model.update(33);
  EXPECT_EQ(WalkTime(), 300);
  ASSERT_TRUE(Play("wave"));
  model.update(33);
  EXPECT_EQ(WalkTime(), 330);
  // This action binds the walk track twice, so one update adds 2 * 30 ms: 330 becomes 390.
  ASSERT_TRUE(Play("double"));
  model.update(33);
  EXPECT_EQ(WalkTime(), 390);
}

TEST_F(ModelPlaybackTest, ActionsWithoutTracksOrUnknownNames) {
  ASSERT_TRUE(Play("lost"));
  EXPECT_EQ(model.m_action.m_fLength, 0.0f);
  model.update(33);
  EXPECT_EQ(model.m_action.m_iLoops, 1);  // length 0: every update ends a loop
  EXPECT_FLOAT_EQ(Body()->fx, 1.0f);      // undriven: its own offset
  EXPECT_FLOAT_EQ(Arm()->fx, 4.0f);
  EXPECT_FLOAT_EQ(Arm()->fy, -5.0f);
  model.update(33);
  EXPECT_EQ(model.m_action.m_iLoops, 2);

  // An empty name is refused and leaves the running action alone. The unknown name below also
  // returns false, yet it replaces the action, and the next update clears the link states.
  EXPECT_FALSE(Play(""));
  EXPECT_EQ(model.m_action.m_name, "lost");

  EXPECT_FALSE(Play("nosuch"));
  EXPECT_EQ(model.m_action.m_iPlaying, 1);
  model.update(33);
  EXPECT_EQ(Arm()->fx, 0.0f);  // cleared and left at the node's origin
  EXPECT_EQ(Arm()->fRot, 0.0f);
  EXPECT_EQ(model.m_action.m_iLoops, 0);
}

TEST_F(ModelPlaybackTest, LooksSetsHideSubtreesAndHiddenLinksHoldTheirTracks) {
  model.change_looks("armonly");
  EXPECT_FALSE(Body()->bvisiable);
  EXPECT_TRUE(Arm()->bvisiable);  // a later entry shows it again
  // A set does not build on the one before: Body, hidden by armonly, is shown again. An unknown
  // name keeps the current set.
  model.change_looks("noarm");
  EXPECT_TRUE(Body()->bvisiable);
  EXPECT_FALSE(Arm()->bvisiable);
  model.change_looks("nosuch");
  EXPECT_FALSE(Arm()->bvisiable);

  ASSERT_TRUE(Play("wave"));
  model.update(33);
  EXPECT_EQ(model.getBuffers()->findTrack("wave")->m_pStepper->m_iTime, 0);
}

TEST_F(ModelPlaybackTest, AnUndrivenLinkTurnsItsDescendantsAboutItself) {
  testsupport::TempDir dir;
  std::string path = ombrix2dtest::WriteVumo(dir, "arm.2dm",
                                             "<Link Name=\"Root\" Pos=\"1,1\"><P Name=\"Arm\" Pos=\"3,4\" "
                                             "iRot=\"30\"><P Name=\"Hand\" Pos=\"10,0\"/></P></Link>"
                                             "<Action Name=\"idle\"/>");
  CModel2d arm(path.c_str());
  // The action has no bindings but is still needed: without one, an update leaves the links at
  // their own offsets, not summed.
  ASSERT_TRUE(arm.play_action("idle", 0, nullptr, nullptr, 1, false));
  arm.update(33);
  LinkActiveBuffer* state = arm.getLinkActiveBuffer("Arm");
  LinkActiveBuffer* hand = arm.getLinkActiveBuffer("Hand");
  EXPECT_FLOAT_EQ(state->fx, 4.0f);
  EXPECT_FLOAT_EQ(state->fy, -5.0f);
  EXPECT_FLOAT_EQ(state->fRot, 30.0f);
  // (14, -5) turned 30 degrees clockwise about (4, -5).
  EXPECT_NEAR(hand->fx, 4.0f + 8.660254f, 1e-4);
  // Hand is 10 from Arm, so the turn gives 4 + 10 * cos 30 across and -5 - 10 * sin 30 = -10 down.
  // The file's y values change sign on reading.
  EXPECT_NEAR(hand->fy, -10.0f, 1e-4);
  EXPECT_FLOAT_EQ(hand->fRot, 30.0f);
}

TEST(ModelPlaybackScaleTest, ChildrenOfScaledLinksGetScaledPositionsAndTheModelScaleMultiplies) {
  testsupport::TempDir dir;
  std::string path = ombrix2dtest::WriteVumo(
      dir, "scaled.2dm",
      "<Link Name=\"Root\"><P Name=\"A\" Pos=\"1,0\"><P Name=\"B\" Pos=\"3,0\"/></P></Link>"
      "<Track Name=\"grow\" CycleType=\"loop\"><K Time=\"0\" iPos=\"1,0\" iScale=\"2,2\"/>"
      "<K Time=\"100\" iPos=\"1,0\" iScale=\"2,2\"/></Track>"
      "<Action Name=\"grow\"><B Name=\"A\" BindTrack=\"grow\"/></Action>");
  // Both keys are equal, so the step length doesn't matter. The track's scale of 2 times the
  // model's 3 gives 6, B inherits it, and B's distance of 3 from A becomes 18, which puts it at
  // 19.
  struct Case {
    float modelScaleX;
    float scaleA, scaleB;
    float bScaledX;  // B's position scaled about A
  } cases[] = {
      {1, 2, 2, 1 + 3 * 2},
      {3, 6, 6, 1 + 3 * 2 * 3},
  };
  for (const Case& c : cases) {
    CModel2d model(path.c_str());
    model.setScale(c.modelScaleX, 1);
    ASSERT_TRUE(model.play_action("grow", 0, nullptr, nullptr, 1, false));
    model.update(33);
    LinkActiveBuffer* a = model.getLinkActiveBuffer("A");
    LinkActiveBuffer* b = model.getLinkActiveBuffer("B");
    EXPECT_FLOAT_EQ(a->fx, 1.0f);
    EXPECT_FLOAT_EQ(b->fx, 4.0f);  // drawn positions are not scaled
    EXPECT_FLOAT_EQ(a->fscalex, c.scaleA) << c.modelScaleX;
    EXPECT_FLOAT_EQ(b->fscalex, c.scaleB) << c.modelScaleX;
    EXPECT_FLOAT_EQ(b->fscaley, 2.0f);
    EXPECT_FALSE(a->bscaled);
    EXPECT_TRUE(b->bscaled);
    EXPECT_FLOAT_EQ(b->fx_scaled, c.bScaledX) << c.modelScaleX;
    EXPECT_FLOAT_EQ(b->fy_scaled, 0.0f);
  }
}

TEST(ModelPlaybackInertTest, AModelWithoutLinksDoesNothing) {
  testsupport::TempDir dir;
  // The file is never written, so the model has no links and the calls below only have to return.
  std::string path = dir.file("missing.2dm");
  engine::log::Capture cap;
  CModel2d model(path.c_str());
  EXPECT_TRUE(cap.Has("model " + path + " has no link, nothing will be shown"));
  EXPECT_FALSE(model.isValid());
  EXPECT_FALSE(model.play_action("walk", 0, nullptr, nullptr, 1, false));
  model.update(33);
  model.change_looks("noarm");
  model.draw(0);
  EXPECT_EQ(model.getLinkActiveBuffer("Body"), nullptr);
}

TEST(ModelPlaybackInertTest, DebugPrintWritesEveryLinkState) {
  // There is no fixture here, so the package has to be set before the model is loaded.
  ombrix2dtest::UseFixturePackage();
  CModel2d model(ombrix2dtest::kHeroModel);
  engine::log::Capture cap;
  model.debug_printdata("track");
  EXPECT_TRUE(cap.Lines().empty());
  model.debug_printdata("all");
  EXPECT_EQ(cap.Count("LinkActiveBuffer"), 2);
  EXPECT_TRUE(cap.Has("name : Arm "));
  EXPECT_TRUE(cap.Has("fy : -4.000000 "));
}

}  // namespace
