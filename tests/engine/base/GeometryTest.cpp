/*
 * Checks the affine transforms and rectangles with points worked out by hand. Positive angles turn
 * clockwise with y up, and concatenated transforms apply from left to right. Results are compared
 * within 1e-4, since sines and cosines are inexact.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

void ExpectNear(const Vec2& want, const Vec2& got) {
  EXPECT_NEAR(want.x, got.x, 1e-4f);
  EXPECT_NEAR(want.y, got.y, 1e-4f);
}

TEST(GeometryTest, PositiveRotationTurnsClockwiseWithYUp) {
  // (1, 0) pointing right turns to point down.
  ExpectNear(Vec2(0, -1), AffineTransform::rotationDegrees(90).apply(Vec2(1, 0)));
  ExpectNear(Vec2(1, 0), AffineTransform::rotationDegrees(90).apply(Vec2(0, 1)));
}

TEST(GeometryTest, ConcatAppliesLeftThenRightAndInvertUndoes) {
  const AffineTransform t = AffineTransform::scale(2, 3)
                                .concat(AffineTransform::rotationDegrees(30))
                                .concat(AffineTransform::translation(5, -7));
  // Scaling gives (3, -6), the turn about (-0.40, -6.70) and the shift about (4.60, -13.70). Any
  // other order would end elsewhere.
  const Vec2 p(1.5f, -2);
  const Vec2 stepwise = AffineTransform::translation(5, -7).apply(
      AffineTransform::rotationDegrees(30).apply(AffineTransform::scale(2, 3).apply(p)));
  ExpectNear(stepwise, t.apply(p));
  ExpectNear(p, t.invert().apply(t.apply(p)));
}

TEST(GeometryTest, RectContainsEdgesAndBoxOfTurnedRect) {
  const Rect r(0, 0, 10, 20);
  EXPECT_TRUE(r.containsPoint(Vec2(10, 20)));
  EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
  // The corner (10, 20) turns to (20, -10), so the box spans x from 0 to 20 and y from -10 to 0.
  const Rect box = engine::RectApplyTransform(r, AffineTransform::rotationDegrees(90));
  EXPECT_NEAR(0, box.getMinX(), 1e-4f);
  EXPECT_NEAR(20, box.size.width, 1e-4f);
  EXPECT_NEAR(-10, box.getMinY(), 1e-4f);
  EXPECT_NEAR(10, box.size.height, 1e-4f);
}

}  // namespace
