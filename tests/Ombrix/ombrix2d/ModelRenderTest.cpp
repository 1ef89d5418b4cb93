/*
 * Draws a model into a 64 by 48 offscreen canvas and compares the pixels with a stored PNG. A test
 * starts an action, then DrawAndCompare visits the node a given number of times and checks the
 * last frame. The node keeps its animation state between calls, so their order and draw counts
 * decide which pose each picture shows.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix2dFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/SdlCanvas.h"

namespace {

const int kWidth = 64;
const int kHeight = 48;

// Set TOLVANE_UPDATE_REFERENCES=1 to write the reference pictures instead of comparing.
bool UpdatingReferences() {
  const char* value = std::getenv("TOLVANE_UPDATE_REFERENCES");
  return value && *value == '1';
}

// Share of pixels whose channels differ by more than a few steps.
double DifferentShare(const engine::Image& a, const engine::Image& b) {
  // Pictures of different size count as wholly different, which also keeps pixelAt within both
  // images below.
  if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return 1.0;
  int different = 0;
  for (int y = 0; y < a.getHeight(); ++y) {
    for (int x = 0; x < a.getWidth(); ++x) {
      const uint8_t* p = a.pixelAt(x, y);
      const uint8_t* q = b.pixelAt(x, y);
      for (int c = 0; c < 4; ++c) {
        if (std::abs(int(p[c]) - int(q[c])) > 8) {
          ++different;
          break;
        }
      }
    }
  }
  return double(different) / (a.getWidth() * a.getHeight());
}

class ModelRenderTest : public ::testing::Test, ombrix2dtest::FixturePackage {
 protected:
  // This body runs before the canvas member is destroyed, so pooled objects are let go while the
  // canvas still exists.
  ~ModelRenderTest() override { engine::AutoreleasePool::getInstance()->clear(); }

  void DrawAndCompare(vq::CCModel2d* node, int draws, const std::string& reference) {
    engine::Image frame;
    for (int i = 0; i < draws; ++i) {
      // Turns y upwards: a point at y 40 lands on row 48 - 40 = 8.
      canvas->setViewTransform(engine::AffineTransform::make(1, 0, 0, -1, 0, float(kHeight)));
      canvas->beginFrame(engine::Color4B(0, 0, 0, 255));
      node->visit(canvas.get(), engine::AffineTransform::identity());
      canvas->endFrame();
    }
    ASSERT_TRUE(canvas->readPixels(frame));
    std::string path = testsupport::SourcePath("tests/fixtures/ombrix2d/render/" + reference);
    if (UpdatingReferences()) {
      ASSERT_TRUE(frame.saveToPNG(path));
      return;
    }
    engine::Image want;
    ASSERT_TRUE(want.initWithImageFile(path)) << path;
    // Of 64 * 48 = 3072 pixels, at most 30 may differ.
    EXPECT_LE(DifferentShare(frame, want), 0.01) << reference;
  }

  std::unique_ptr<engine::SdlCanvas> canvas = engine::SdlCanvas::createOffscreen(kWidth, kHeight);
};

TEST_F(ModelRenderTest, TheArmSwingsUpAsTheWaveTrackRuns) {
  ASSERT_TRUE(canvas);
  vq::CCModel2d* node = vq::CCModel2d::createWithFile(ombrix2dtest::kHeroModel);
  node->setPosition(20, 24);
  ASSERT_EQ(node->play_action("wave", 0, nullptr, nullptr, 1, false), 1);
  // First draw: the arm at 9 degrees; tenth: the wave track at its end, 90 degrees, the body 12 on.
  DrawAndCompare(node, 1, "hero_wave_1.png");
  // Nine more draws on top of the first make ten: 10 * 9 = 90 degrees.
  DrawAndCompare(node, 9, "hero_wave_10.png");
  EXPECT_FLOAT_EQ(node->getModel2dSpriteByLinkName("Arm")->getRotation(), 90.0f);
  EXPECT_FLOAT_EQ(node->getModel2dSpriteByLinkName("Body")->getPositionX(), 12.0f);
}

}  // namespace
