/*
 * Holds three components of one type and combines them component by component, each arithmetic
 * operator returning a new vector.
 */
#pragma once
// The plain three-component vector of the core library.

namespace gm {

template <typename T>
struct TVector3 {
  T x;
  T y;
  T z;

  TVector3() : x(0), y(0), z(0) {}
  TVector3(T ax, T ay, T az) : x(ax), y(ay), z(az) {}

  // Exact, without tolerance: floats that differ by rounding are unequal, and a NaN component
  // makes a vector unequal to itself.
  bool operator==(const TVector3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const TVector3& o) const { return !(*this == o); }
  TVector3 operator+(const TVector3& o) const { return TVector3(x + o.x, y + o.y, z + o.z); }
  TVector3 operator-(const TVector3& o) const { return TVector3(x - o.x, y - o.y, z - o.z); }
  TVector3 operator*(T s) const { return TVector3(x * s, y * s, z * s); }
};

}  // namespace gm
