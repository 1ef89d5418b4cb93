// Screens of the game as the player sees them, rendered headless through the SDL offscreen canvas
// at the design resolution and compared with the references under tests/fixtures/screens/: the
// stage selection, and a battle frame shortly after stage 1 was started from it.
//
// With TOLVANE_SCREENS_OUT set to a folder, each test also writes what it rendered (NAME.png) and,
// when there is a reference, a picture of the differences (NAME-diff.png) there;
// scripts/make-screen-references uses this to renew the references.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/App/QZGameState.h"
#include "Classes/Screens/StageLayer.h"
#include "engine/render/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

using testsupport::GameHarness;

// A channel that differs by more than this makes a pixel count as off.
const int kPixelThreshold = 24;
// What a reference may differ by: a renderer's rounding at the edges, not a moved widget (one
// stage button 12 pixels off changes about 0.4 % of the picture).
const double kMaxMeanDifference = 0.5;
const double kMaxShareOff = 0.001;
// Frames the battle runs before its picture: the controls' and the camera's first moves are done.
const int kBattleFrames = 30;

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    game.UseOffscreenCanvas();  // the design size, 1280 x 720
    ASSERT_TRUE(game.BootToMain());
    ASSERT_TRUE(game.SettleScenes());
    ASSERT_NE(StageLayer::sme, nullptr);
    // As the main menu's start button opens it.
    StageLayer::sme->show();
    game.Frame();
  }

  // The last frame against tests/fixtures/screens/NAME.png.
  void ExpectLooksLike(const std::string& name) {
    engine::Image shot;
    ASSERT_TRUE(GameHarness::Screenshot(&shot));
    ASSERT_EQ(shot.getWidth(), GameHarness::kDesignWidth);
    ASSERT_EQ(shot.getHeight(), GameHarness::kDesignHeight);
    const std::string reference = testsupport::SourcePath("tests/fixtures/screens/" + name + ".png");
    engine::Image expected;
    const bool haveReference = testsupport::FileExists(reference) && expected.initWithImageFile(reference);
    const char* out = std::getenv("TOLVANE_SCREENS_OUT");
    if (out && *out) {
      const std::string folder(out);
      EXPECT_TRUE(shot.saveToPNG(folder + "/" + name + ".png"));
      if (haveReference) {
        engine::Image diff = testsupport::DifferenceImage(shot, expected, kPixelThreshold);
        if (!diff.empty()) {
          EXPECT_TRUE(diff.saveToPNG(folder + "/" + name + "-diff.png"));
        }
      }
    }
    // A picture whose screens are still being built gets its reference once they settle.
    if (!haveReference)
      GTEST_SKIP() << reference << " is not there yet: scripts/make-screen-references makes it";
    const testsupport::ImageDifference d = testsupport::CompareImages(shot, expected, kPixelThreshold);
    ASSERT_TRUE(d.sameSize) << name;
    EXPECT_LE(d.meanDifference, kMaxMeanDifference) << name;
    EXPECT_LE(d.shareOff, kMaxShareOff) << name;
  }

  GameHarness game;  // the game's own assets
};

TEST_F(Screens, TheStageSelection) {
  ExpectLooksLike("stage_select");
}

TEST_F(Screens, TheToleranceCatchesAMovedButton) {
  engine::Image before, after;
  ASSERT_TRUE(GameHarness::Screenshot(&before));
  engine::ui::Widget* button = StageLayer::sme->m_pLayoutGroup->getWidgetByName("stageButton_1");
  ASSERT_NE(button, nullptr);
  button->setPosition(button->getPosition() + engine::Vec2(12, 0));
  game.Frame();
  ASSERT_TRUE(GameHarness::Screenshot(&after));
  const testsupport::ImageDifference d = testsupport::CompareImages(after, before, kPixelThreshold);
  ASSERT_TRUE(d.sameSize);
  EXPECT_GT(d.shareOff, kMaxShareOff);
  // The same frame again is no difference at all.
  game.Frame();
  ASSERT_TRUE(GameHarness::Screenshot(&before));
  const testsupport::ImageDifference same = testsupport::CompareImages(after, before, kPixelThreshold);
  EXPECT_EQ(same.meanDifference, 0.0);
  EXPECT_EQ(same.shareOff, 0.0);
}

TEST_F(Screens, ABattleFrameOfStageOne) {
  engine::ui::Widget* button = StageLayer::sme->m_pLayoutGroup->getWidgetByName("stageButton_1");
  ASSERT_TRUE(game.TapCentreOf(button));
  ASSERT_TRUE(game.FramesUntil([] { return GameHarness::CurrentStateId() == EGS_Battle; }, 20));
  ASSERT_TRUE(game.SettleScenes());
  game.Frames(kBattleFrames);
  ExpectLooksLike("battle_frame");
}

}  // namespace
