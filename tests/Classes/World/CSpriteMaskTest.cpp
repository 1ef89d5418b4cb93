/*
 * Checks a mask's point test against small PNGs that each test writes into a temporary package
 * folder. A test saves a picture, builds a CSpriteMask from its file name and asks isPointInMask
 * about points measured from the picture's centre, y up. Loaded pictures are shared through
 * SpriteMaskMgr, which the fixture's teardown empties, so a file name used in one test carries
 * nothing into the next.
 */
#include <gtest/gtest.h>

#include "CSpriteRoutePng.h"
#include "Classes/World/CSpriteMask.h"

namespace {

using routetest::Picture;
typedef gm::TStringBase<char> S;

class CSpriteMaskTest : public routetest::RouteFolderTest {};

TEST_F(CSpriteMaskTest, PointsRelativeToTheCentreWithTheLastColumnAndRowOutside) {
  Picture pic(100, 100, 0, 0, 0, 0);  // clear, with a few opaque pixels
  pic.set(50, 50, 0, 0, 0, 255);
  // Column 99 and row 99 hold an opaque pixel, so a false answer there comes from the border rule
  // and not from a clear pixel.
  pic.set(99, 50, 0, 0, 0, 255);
  pic.set(0, 50, 0, 0, 0, 255);
  pic.set(50, 0, 0, 0, 0, 255);
  pic.set(50, 99, 0, 0, 0, 255);
  Save("shape.png", pic);
  CSpriteMask mask(S("shape.png"));
  ASSERT_NE(nullptr, mask.m_pTpl);
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {0, 0, true},                        // pixel (50, 50)
      {0.9f, -0.9f, true},                 // still (50, 50)
      {1, 0, false},                       // (51, 50) is clear
      {49.5f, 0, false},                   // column 99.5: past the last column counted
      {49, 0, false},                      // column 99 itself counts as outside
      {-50, 0, true},                      // column 0
      {-50.5f, 0, false},  {0, 50, true},  // row 0, y up
      {0, -49, false},                     // row 99 counts as outside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.inside, mask.isPointInMask(vq::Vector3(c.x, c.y, 0))) << c.x << "," << c.y;
  }
}

TEST_F(CSpriteMaskTest, AnRgbPictureIsOpaqueEverywhere) {
  Save("rgb.png", Picture(20, 10, 10, 200, 30), true);
  CSpriteMask mask(S("rgb.png"));
  EXPECT_TRUE(mask.isPointInMask(vq::Vector3(0, 0, 0)));
  EXPECT_TRUE(mask.isPointInMask(vq::Vector3(-10, 4, 0)));
  EXPECT_FALSE(mask.isPointInMask(vq::Vector3(10, 0, 0)));
}

TEST_F(CSpriteMaskTest, SharedOnceLoadedAndTriedAgainWhileMissing) {
  // A failed load leaves no entry in the manager, so masks built after the file appears load it.
  CSpriteMask missing(S("later.png"));
  EXPECT_EQ(nullptr, missing.m_pTpl);
  EXPECT_FALSE(missing.isPointInMask(vq::Vector3()));
  EXPECT_FALSE(SpriteMaskMgr::Instance()->has(S("later.png")));

  Save("later.png", Picture(4, 4, 0, 0, 0, 255));
  CSpriteMask a(S("later.png")), b(S("later.png"));
  ASSERT_NE(nullptr, a.m_pTpl);
  EXPECT_EQ(a.m_pTpl, b.m_pTpl);
  EXPECT_TRUE(a.isPointInMask(vq::Vector3()));
}

}  // namespace
