/*
 * Provides the small value types for positions, sizes, boxes and transforms. A Rect is built from
 * a Vec2 and a Size, and an AffineTransform maps Vec2 points, one at a time through apply or as a
 * box through RectApplyTransform. Everything is a plain copy with no shared state, and operations
 * return new values instead of changing their operands. Default values are zero, except that a
 * default transform is the identity.
 */
#pragma once
// Points, sizes, rectangles and 2D affine transforms in the engine's coordinates (y up).

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Exact comparison without tolerance, so computed points that differ only by rounding are
  // unequal.
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(const Vec2& o) const { return (*this - o).length(); }
};
using Point = Vec2;

struct Size {
  float width = 0;
  float height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
};

// Stores the minimum corner plus a size. Nothing normalizes a negative width or height: with one,
// getMaxX() or getMaxY() falls below the minimum and containsPoint() finds no point inside.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMidX() const { return origin.x + size.width / 2; }
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidY() const { return origin.y + size.height / 2; }
  // Edges included.
  bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const Rect& r) const {
    // Tests for a gap on either axis and negates it, so touching counts: boxes spanning x 0..10
    // and 10..15 intersect if their y ranges meet.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
  // These defaults are the identity, which identity() relies on when it returns {}.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a, t.b = b, t.c = c, t.d = d, t.tx = tx, t.ty = ty;
    return t;
  }
  static AffineTransform translation(float x, float y) { return make(1, 0, 0, 1, x, y); }
  // Scales about the origin, so a point away from it moves too: (3, 0) scaled by 2 lands on (6,
  // 0).
  static AffineTransform scale(float sx, float sy) { return make(sx, 0, 0, sy, 0, 0); }
  // Positive degrees turn clockwise on a y-up screen.
  static AffineTransform rotationDegrees(float degrees);

  // The translation is added last. With a = d = 2 and tx = 10, the point (1, 0) becomes (12, 0).
  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform first, then `then`.
  AffineTransform concat(const AffineTransform& then) const;
  AffineTransform invert() const;
  bool operator==(const AffineTransform& o) const {
    // Also exact, so a transform chained with its inverse may not equal identity() after rounding.
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};

// The axis-aligned box around a transformed rectangle.
Rect RectApplyTransform(const Rect& r, const AffineTransform& t);

}  // namespace engine
