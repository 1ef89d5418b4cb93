/*
 * Checks the input queue between pushing raw screen events and popping messages in design
 * coordinates. Pushes refuse buttons and key codes out of range, and pops take the newest message
 * first, adjust or drop it according to the button state, update that state and pass the message
 * to an optional filter. Pointer results depend on the resolution that the fixture sets up first.
 */
#include <gtest/gtest.h>

#include "core/TestApp.h"
#include "core/gmInput.h"

namespace {

using gm::Input;

class InputTest : public ::testing::Test {
 protected:
  // Width would allow 1280 / 800 = 1.6 and height 720 / 480 = 1.5, so the smaller one fits. The
  // view is then 800 * 1.5 = 1200 wide, which leaves (1280 - 1200) / 2 = 40 on each side.
  InputTest() {
    // 1280 x 720 screen, 800 x 480 design: scale 1.5, view 1200 x 720 at (40, 0).
    app.RegisterResolution(1280, 720, gm::eResolutionPolicyFit, "hd");
    app.SetCurrentResolution(1280, 720);
  }
  TestApp app{1280, 720};
  Input input;
};

TEST_F(InputTest, EmptyQueuePopsNothing) {
  Input::Message m = input.PopMessage();
  EXPECT_EQ(Input::EMK_NONE, m.kind);
  EXPECT_EQ(Input::STATE_UP, input.GetCurrentState(Input::EB_LEFT));
}

TEST_F(InputTest, PositionsAreConvertedAndClampedToTheView) {
  struct {
    float x, y;
    int designX, designY;
  } cases[] = {{40, 0, 0, 0}, {10, 300, 0, 200}, {640, 360, 400, 240}, {1270, 719, 800, 479}};
  // The view's offset is taken off before the scale: (640 - 40) / 1.5 = 400. An x of 10 is left of
  // the view and becomes 0, 1270 is right of it and becomes 800, and 719 / 1.5 is cut to 479.
  for (const auto& c : cases) {
    input.PushMessage(Input::EB_LEFT, Input::EIT_RELEASE, c.x, c.y);
    Input::Message m = input.PopMessage();
    EXPECT_EQ(Input::EMK_POINTER, m.kind);
    EXPECT_EQ(c.designX, m.x) << c.x;
    EXPECT_EQ(c.designY, m.y) << c.y;
  }
}

TEST_F(InputTest, PopIsNewestFirstAndTracksButtonState) {
  input.PushMessage(Input::EB_LEFT, Input::EIT_PRESS, 100, 100);
  input.PushMessage(Input::EB_LEFT, Input::EIT_PRESS, 400, 100);
  Input::Message m = input.PopMessage();
  EXPECT_EQ(Input::EIT_PRESS, m.type);
  // The second press comes out first: (400 - 40) / 1.5 = 240.
  EXPECT_EQ(240, m.x);
  float x = 0, y = 0;
  EXPECT_TRUE(input.GetCurrentPosition(Input::EB_LEFT, x, y));
  EXPECT_EQ(240.0f, x);
  // A second press of a held button comes out as a move.
  EXPECT_EQ(Input::EIT_MOVE, input.PopMessage().type);

  // A move of a released button is dropped and the next message comes instead.
  input.PushMessage(Input::EB_LEFT, Input::EIT_RELEASE, 0, 0);
  input.PushMessage(Input::EB_LEFT, Input::EIT_MOVE, 0, 0);
  input.PushMessage(Input::EB_LEFT, Input::EIT_RELEASE, 0, 0);
  // The newest release comes out first and leaves the button up. The move under it is then
  // skipped, and the next pop goes straight to the oldest release.
  EXPECT_EQ(Input::EIT_RELEASE, input.PopMessage().type);
  EXPECT_FALSE(input.GetCurrentPosition(Input::EB_LEFT, x, y));
  EXPECT_EQ(Input::EIT_RELEASE, input.PopMessage().type);
  EXPECT_EQ(0, input.MessageCount());
}

TEST_F(InputTest, OnlyButtonZeroWithoutMultiTouchAndRangesAreChecked) {
  input.PushMessage(Input::EB_RIGHT, Input::EIT_PRESS, 100, 100);
  EXPECT_EQ(0, input.MessageCount());
  input.SetSupportMultiTouch(true);
  input.PushMessage(Input::EB_RIGHT, Input::EIT_PRESS, 100, 100);
  input.PushMessage(static_cast<Input::EButton>(5), Input::EIT_PRESS, 100, 100);
  input.PushMessage(256, Input::EIT_PRESS);
  input.PushMessage(-1, Input::EIT_PRESS);
  // Of the four pushes since multi-touch was turned on, only the right button counts. Button 5 and
  // the key codes 256 and -1 are refused.
  EXPECT_EQ(1, input.MessageCount());
}

struct KeyFilter {
  int calls = 0;
  // The message comes by reference, so the change reaches whoever popped it.
  void Filter(Input::Message& m) {
    ++calls;
    m.code = 99;
  }
};

TEST_F(InputTest, KeysTakeTheMessageTypeAndTheFilterSeesEveryPop) {
  KeyFilter filter;
  input.SetInputFilter(Input::Filter::FromMethod<KeyFilter, &KeyFilter::Filter>(&filter));
  input.PushMessage(65, Input::EIT_PRESS);
  EXPECT_EQ(99, input.PopMessage().code);
  // The state is kept under the original code 65, although the filter has changed the popped
  // message to 99.
  EXPECT_EQ(Input::STATE_DOWN, input.GetCurrentState(65));
  input.PushMessage(65, Input::EIT_RELEASE);
  input.PopMessage();
  EXPECT_EQ(Input::STATE_UP, input.GetCurrentState(65));
  input.PopMessage();  // empty: the filter is not called
  EXPECT_EQ(2, filter.calls);
}

}  // namespace
