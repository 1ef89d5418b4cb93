#pragma once
// An orientation as three integer angles: 65536 units make a full turn, and only the low 16 bits
// of an angle matter to the trigonometry, which comes from a fixed sine table.

#include "core/gmVector3.h"

namespace gm {

class Matrix;

// Euler angles in degrees, or a scale or a translation.
typedef TVector3<float> Vector;

struct Quaternion {
  float x;
  float y;
  float z;
  float w;
};

class Rotator {
 public:
  Rotator() : pitch(0), yaw(0), roll(0) {}
  Rotator(int aPitch, int aYaw, int aRoll) : pitch(aPitch), yaw(aYaw), roll(aRoll) {}

  bool operator==(const Rotator& o) const { return pitch == o.pitch && yaw == o.yaw && roll == o.roll; }
  bool operator!=(const Rotator& o) const { return !(*this == o); }

  // The rotator of a rotation matrix (rows 0 to 2; the translation is ignored).
  static Rotator FromMatrix(const Matrix& matrix);
  static Rotator FromQuaternion(const Quaternion& q);
  // Degrees as (roll, pitch, yaw); each angle truncates toward zero.
  static Rotator FromEular(const Vector& degrees);

  // The unit quaternion of the rotation matrix.
  Quaternion ToQuaternion() const;
  // Degrees as (roll, pitch, yaw).
  Vector ToEular() const;
  // Each angle to its low 16 bits, the upper half of the turn made negative. The offset is 65535,
  // one short of a turn, as the game has always had it.
  void MakeShortestRoute();

  int pitch;
  int yaw;
  int roll;
};

// Sine and cosine of an angle in rotator units, from the table.
float TableSin(int angle);
float TableCos(int angle);

}  // namespace gm
