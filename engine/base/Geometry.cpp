/*
 * Holds the transform arithmetic too long for the header: rotation, chaining, inversion and
 * bounding boxes. All of it follows the header's convention of x' = a*x + c*y + tx.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::rotationDegrees(float degrees) {
  // The minus makes positive angles clockwise: 90 degrees sends (1, 0) to (0, -1).
  const float r = -degrees * 3.14159265358979f / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  return make(cs, sn, -sn, cs, 0, 0);
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
  return make(a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d,
              tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty);
}

AffineTransform AffineTransform::invert() const {
  const float det = a * d - b * c;
  // A transform that flattens the plane, such as a scale of 0, has no inverse; callers get the
  // identity and no error.
  if (det == 0) return identity();
  const float k = 1.0f / det;
  return make(k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty));
}

Rect RectApplyTransform(const Rect& r, const AffineTransform& t) {
  // Rotation can make any corner the outermost one, so all four are needed.
  const Vec2 p[4] = {t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
                     t.apply({r.getMinX(), r.getMaxY()}), t.apply({r.getMaxX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
