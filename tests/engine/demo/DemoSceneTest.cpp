/*
 * Draws the demo scene offscreen and checks it in two ways: a saved frame against a stored
 * reference image, and taps on the button against the press count and caption. The fixture opens
 * the view first, then sets the engine up, builds the scene and hands it to the director. Nothing
 * moves until a test calls mainLoop() itself, so the number of calls decides which moment of the
 * animation is seen.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "DemoScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/menus/MenuItemImage.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/text/LabelBMFont.h"
#include "engine/touch/TouchDispatcher.h"
#include "support/TestSupport.h"

namespace {

using engine::Director;
using engine::Image;

struct Difference {
  double meanAbs = 0;   // per channel, 0..255
  double badShare = 0;  // pixels with a channel off by more than kBadStep
  static constexpr int kBadStep = 48;
};

// Expects two images of equal size that are not empty: the loop runs over the bytes of a and reads
// b at the same index.
Difference Compare(const Image& a, const Image& b) {
  Difference d;
  const auto& pa = a.getPixels();
  const auto& pb = b.getPixels();
  long long sum = 0, bad = 0;
  for (size_t i = 0; i < pa.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
      int delta = std::abs(int(pa[i + c]) - int(pb[i + c]));
      sum += delta;
      worst = std::max(worst, delta);
    }
    // A pixel counts once however many of its channels are off. A step of 48 still passes, 49
    // counts.
    bad += worst > Difference::kBadStep;
  }
  d.meanAbs = double(sum) / pa.size();
  d.badShare = double(bad) / (pa.size() / 4);
  return d;
}

class DemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    ASSERT_TRUE(Director::getInstance()->openView(demo::kFrameWidth, demo::kFrameHeight,
                                                  Director::Display::kOffscreen));
    demo::SetUpEngine(testsupport::SourcePath(""));
    ASSERT_TRUE(demo::BuildDemoScene(&scene));
    Director::getInstance()->runWithScene(scene.scene);
  }
  void TearDown() override {
    Director::getInstance()->reset();
    // Close the canvas while the textures it watches still exist.
    Director::getInstance()->setCanvas(nullptr);
    engine::AutoreleasePool::getInstance()->clear();
  }
  demo::DemoScene scene;
};

TEST_F(DemoSceneTest, HeadlessFrameMatchesTheReferenceImage) {
  for (int i = 0; i < demo::kScreenshotFrame; ++i) Director::getInstance()->mainLoop();
  // Left in the build folder for a look when the comparison fails, wherever the test runs from.
  const std::string shot = std::string(TOLVANE_DEMO_OUTPUT_DIR) + "/demo.png";
  // The frame takes the way through a PNG file and back, so saving and loading are covered by the
  // comparison too.
  ASSERT_TRUE(Director::getInstance()->saveScreenshot(shot));

  Image got, want;
  ASSERT_TRUE(got.initWithImageFile(shot));
  ASSERT_TRUE(want.initWithImageFile(testsupport::SourcePath("tests/fixtures/engine/demo/reference.png")));
  ASSERT_EQ(got.getWidth(), want.getWidth());
  ASSERT_EQ(got.getHeight(), want.getHeight());
  Difference d = Compare(got, want);
  EXPECT_LT(d.meanAbs, 0.5) << d.badShare;
  // Of the 960x540 = 518400 pixels, at most 1036 may be bad.
  EXPECT_LT(d.badShare, 0.002) << d.meanAbs;
}

TEST_F(DemoSceneTest, TappingTheButtonUpdatesTheCaption) {
  Director::getInstance()->mainLoop();
  // The point is in the button's own space, so the tap follows the button wherever the layout puts
  // it.
  engine::Vec2 at = scene.button->convertToWorldSpace(engine::Vec2(100, 32));
  engine::TouchDispatcher::getInstance()->tap(at);
  engine::TouchDispatcher::getInstance()->tap(at);
  EXPECT_EQ(scene.presses, 2);
  EXPECT_EQ(scene.caption->getString(), "Pressed 2 times");
  // Off the button nothing happens.
  engine::TouchDispatcher::getInstance()->tap(engine::Vec2(20, 20));
  EXPECT_EQ(scene.presses, 2);
}

}  // namespace
