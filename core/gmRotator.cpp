/*
 * Converts orientations between integer angle triples, rotation matrices, quaternions and degrees.
 * The matrix is the meeting point: a quaternion is expanded into one before its angles are read,
 * and angles are turned into one before a quaternion is extracted. Degrees are scaled directly,
 * without a matrix.
 */
#include "core/gmRotator.h"

#include <cmath>
#include <cstdint>

#include "core/gmMatrix.h"

namespace gm {

namespace {

const float kRadiansToUnits = 10430.378f;  // 32768 / pi
const float kDegreesToUnits = 182.04445f;  // 65536 / 360
const float kUnitsToDegrees = 0.005493164f;

// Half away from zero; a NaN from a broken matrix gives 0 rather than an undefined conversion.
int RoundAngle(float radians) {
  // atan2 stays within half a turn, so the result stays within about 32768 units and the cast
  // cannot overflow.
  float units = std::round(radians * kRadiansToUnits);
  return std::isnan(units) ? 0 : static_cast<int>(units);
}

// Toward zero. Beyond the int range only the turn matters, so such values keep their angle in
// the low 16 bits; NaN and infinity give 0.
int TruncateDegrees(float degrees) {
  float units = degrees * kDegreesToUnits;
  if (!std::isfinite(units)) return 0;
  // fmod keeps the sign and leaves less than one turn, which fits an int.
  if (std::fabs(units) >= 2147483648.0f) units = std::fmod(units, 65536.0f);
  return static_cast<int>(units);
}

float Dot3(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// For example -16384 masks to 49152 and becomes -16383, while 32768 stays positive.
int ShortestAngle(int angle) {
  int v = static_cast<int>(static_cast<uint32_t>(angle) & 0xffffu);
  return v > 32768 ? v - 65535 : v;
}

}  // namespace

Rotator Rotator::FromMatrix(const Matrix& matrix) {
  const float* x = matrix.M[0];
  const float* y = matrix.M[1];
  const float* z = matrix.M[2];
  Rotator r(RoundAngle(std::atan2(x[2], std::sqrt(x[0] * x[0] + x[1] * x[1]))),
            RoundAngle(std::atan2(x[1], x[0])), 0);
  // Roll needs pitch and yaw first: the matrix built from them shows where the side axis lies
  // without roll, and roll is the angle of the real y and z rows against it.
  const Matrix withoutRoll = Matrix::RotationMatrix(r);
  const float* s = withoutRoll.M[1];
  r.roll = RoundAngle(std::atan2(Dot3(z, s), Dot3(y, s)));
  return r;
}

// The expansion assumes a quaternion of unit length; nothing here normalizes it.
Rotator Rotator::FromQuaternion(const Quaternion& q) {
  const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
  Matrix m = {{{1 - (q.y * y2 + q.z * z2), q.x * y2 + q.w * z2, q.x * z2 - q.w * y2, 0},
               {q.x * y2 - q.w * z2, 1 - (q.x * x2 + q.z * z2), q.y * z2 + q.w * x2, 0},
               {q.x * z2 + q.w * y2, q.y * z2 - q.w * x2, 1 - (q.x * x2 + q.y * y2), 0},
               {0, 0, 0, 1}}};
  return FromMatrix(m);
}

Rotator Rotator::FromEular(const Vector& degrees) {
  return Rotator(TruncateDegrees(degrees.y), TruncateDegrees(degrees.z), TruncateDegrees(degrees.x));
}

Quaternion Rotator::ToQuaternion() const {
  const Matrix m = Matrix::RotationMatrix(*this);
  const float trace = m.M[0][0] + m.M[1][1] + m.M[2][2];
  Quaternion q;
  // trace + 1 equals 4w², so this branch divides by a root above 1.
  if (trace > 0) {
    const float root = std::sqrt(trace + 1);
    const float f = 0.5f / root;
    q.w = root / 2;
    q.x = (m.M[1][2] - m.M[2][1]) * f;
    q.y = (m.M[2][0] - m.M[0][2]) * f;
    q.z = (m.M[0][1] - m.M[1][0]) * f;
    return q;
  }
  static const int kNext[3] = {1, 2, 0};
  // Here w is small, so the largest diagonal element picks the largest of x, y and z as divisor. A
  // half turn about the first axis has the diagonal 1, -1, -1: i is 0, s is 2 and x is 1.
  int i = 0;
  if (m.M[1][1] > m.M[0][0]) i = 1;
  if (m.M[2][2] > m.M[i][i]) i = 2;
  const int j = kNext[i];
  const int k = kNext[j];
  const float s = std::sqrt(m.M[i][i] - m.M[j][j] - m.M[k][k] + 1);
  const float f = 0.5f / s;
  float xyz[3];
  xyz[i] = s / 2;
  xyz[j] = (m.M[i][j] + m.M[j][i]) * f;
  xyz[k] = (m.M[i][k] + m.M[k][i]) * f;
  q.x = xyz[0];
  q.y = xyz[1];
  q.z = xyz[2];
  q.w = (m.M[j][k] - m.M[k][j]) * f;
  return q;
}

Vector Rotator::ToEular() const {
  return Vector(roll * kUnitsToDegrees, pitch * kUnitsToDegrees, yaw * kUnitsToDegrees);
}

void Rotator::MakeShortestRoute() {
  pitch = ShortestAngle(pitch);
  yaw = ShortestAngle(yaw);
  roll = ShortestAngle(roll);
}

}  // namespace gm
