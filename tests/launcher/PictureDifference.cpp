// launcher_picture_difference ACTUAL EXPECTED: window.sh's judge of a window's frame against the
// frame the headless run draws. Prints "ACTUAL: mean difference D, P% of pixels off, brightness B"
// and exits 0 when ACTUAL is not black and matches EXPECTED within the tolerance below, 1 when it
// does not, 2 when a picture cannot be read or the sizes differ.

#include <cstdio>

#include "engine/render/Image.h"
#include "support/GameHarness.h"

namespace {

// A window draws through another SDL renderer than the headless canvas, which may filter scaled
// images otherwise: the edges of the menu's buttons and labels come out apart (under 3% of the
// pixels, a mean under 2 on Mesa's renderer), the picture may not.
const int kChannelThreshold = 32;
const double kMaxMeanDifference = 4.0;
const double kMaxShareOff = 0.05;
// Every screen of the game is far brighter than this; a frame that never reached the window is 0.
const double kMinBrightness = 24.0;

double MeanBrightness(const engine::Image& image) {
  double sum = 0;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) {
      const uint8_t* p = image.pixelAt(x, y);
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
  return sum / (double(image.getWidth()) * image.getHeight());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: launcher_picture_difference ACTUAL EXPECTED\n");
    return 2;
  }
  engine::Image actual, expected;
  if (!actual.initWithImageFile(argv[1]) || !expected.initWithImageFile(argv[2])) {
    std::fprintf(stderr, "launcher_picture_difference: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  testsupport::ImageDifference d = testsupport::CompareImages(actual, expected, kChannelThreshold);
  if (!d.sameSize) {
    std::fprintf(stderr, "%s: %dx%d, but %s is %dx%d\n", argv[1], actual.getWidth(), actual.getHeight(),
                 argv[2], expected.getWidth(), expected.getHeight());
    return 2;
  }
  const double brightness = MeanBrightness(actual);
  std::printf("%s: mean difference %.2f, %.2f%% of pixels off, brightness %.1f\n", argv[1], d.meanDifference,
              d.shareOff * 100, brightness);
  const bool matches = d.meanDifference <= kMaxMeanDifference && d.shareOff <= kMaxShareOff;
  return brightness >= kMinBrightness && matches ? 0 : 1;
}
