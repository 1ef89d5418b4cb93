// The main menu as the player first sees it, rendered headless through the SDL offscreen canvas at
// the design resolution and compared with tests/fixtures/screens/main_menu.png.
//
// With TOLVANE_SCREENS_OUT set to a folder, the test also writes what it rendered (main_menu.png)
// and, when there is a reference, a picture of the differences (main_menu-diff.png) there; copy
// main_menu.png over the reference to renew it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/Screens/MainLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "engine/render/Image.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

using testsupport::GameHarness;

const char* const kName = "main_menu";
// A channel that differs by more than this makes a pixel count as off.
const int kPixelThreshold = 24;
// What the reference may differ by: a renderer's rounding, not a moved or missing widget.
const double kMaxMeanDifference = 1.0;
const double kMaxShareOff = 0.005;
// Frames after the scene settled: the menu's layout animation (0.6 s) has ended.
const int kAnimationFrames = 45;

TEST(MainMenuScreen, LooksLikeItsReference) {
  GameHarness game;           // the game's own assets
  game.UseOffscreenCanvas();  // the design size, 1280 x 720
  ASSERT_TRUE(game.BootToMain());
  ASSERT_TRUE(game.SettleScenes());
  game.Frames(kAnimationFrames);
  ASSERT_NE(MainLayer::sme, nullptr);
  ASSERT_FALSE(StageLayer::sme && StageLayer::sme->isVisible());

  engine::Image shot;
  ASSERT_TRUE(GameHarness::Screenshot(&shot));
  ASSERT_EQ(shot.getWidth(), GameHarness::kDesignWidth);
  ASSERT_EQ(shot.getHeight(), GameHarness::kDesignHeight);
  const std::string reference =
      testsupport::SourcePath(std::string("tests/fixtures/screens/") + kName + ".png");
  engine::Image expected;
  const bool haveReference = testsupport::FileExists(reference) && expected.initWithImageFile(reference);
  const char* out = std::getenv("TOLVANE_SCREENS_OUT");
  if (out && *out) {
    const std::string folder(out);
    EXPECT_TRUE(shot.saveToPNG(folder + "/" + kName + ".png"));
    if (haveReference) {
      engine::Image diff = testsupport::DifferenceImage(shot, expected, kPixelThreshold);
      if (!diff.empty()) {
        EXPECT_TRUE(diff.saveToPNG(folder + "/" + kName + "-diff.png"));
      }
    }
  }
  ASSERT_TRUE(haveReference) << reference << " is missing";
  const testsupport::ImageDifference d = testsupport::CompareImages(shot, expected, kPixelThreshold);
  ASSERT_TRUE(d.sameSize);
  EXPECT_LE(d.meanDifference, kMaxMeanDifference);
  EXPECT_LE(d.shareOff, kMaxShareOff);
}

}  // namespace
