#include "core/gmMatrix.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace gm {

const Matrix Matrix::kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
const Matrix Matrix::kZero = {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};

namespace {

const int kTableSize = 16384;
const uint32_t kAngleMask = 0xffffu;
const uint32_t kQuarterTurn = 16384;

// Entry i is sin(2 pi i / 16384) to six decimal places, the same on every device. Filled on first
// use, so callers in other files' static set-up see it filled too.
const float* GSinTable() {
  struct Table {
    float v[kTableSize];
    Table() {
      const double pi = std::acos(-1.0);
      for (int i = 0; i < kTableSize; ++i) {
        // Through the decimal text, exactly as a written table would read.
        char text[32];
        std::snprintf(text, sizeof(text), "%.6f", std::sin(2.0 * pi * i / kTableSize));
        v[i] = std::strtof(text, nullptr);
      }
    }
  };
  static const Table table;
  return table.v;
}

}  // namespace

// Unsigned arithmetic: negative angles and the wrap past INT_MAX stay in the table.
float TableSin(int angle) {
  return GSinTable()[(static_cast<uint32_t>(angle) & kAngleMask) >> 2];
}

float TableCos(int angle) {
  return GSinTable()[((static_cast<uint32_t>(angle) + kQuarterTurn) & kAngleMask) >> 2];
}

Matrix Matrix::RotationMatrix(const Rotator& r) {
  const float sp = TableSin(r.pitch), cp = TableCos(r.pitch);
  const float sy = TableSin(r.yaw), cy = TableCos(r.yaw);
  const float sr = TableSin(r.roll), cr = TableCos(r.roll);
  Matrix m = {{{cp * cy, cp * sy, sp, 0},
               {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp, 0},
               {-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp, 0},
               {0, 0, 0, 1}}};
  return m;
}

Matrix Matrix::ScaleRotationTranslationMatrix(const Vector& scale, const Rotator& rotator,
                                              const Vector& translation) {
  Matrix m = RotationMatrix(rotator);
  const float factors[3] = {scale.x, scale.y, scale.z};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) m.M[row][col] *= factors[row];
  }
  m.M[3][0] = translation.x;
  m.M[3][1] = translation.y;
  m.M[3][2] = translation.z;
  m.M[3][3] = 1;
  return m;
}

void Matrix::SetScale(const Vector& scale) {
  // The roll is read from rows 1 and 2 together, so an old scale that differs between them would
  // turn it: read the rotator from unit rows.
  Matrix unit = *this;
  for (int row = 0; row < 3; ++row) {
    float* r = unit.M[row];
    float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    if (length > 0) {
      for (int col = 0; col < 3; ++col) r[col] /= length;
    }
  }
  Rotator rotator = Rotator::FromMatrix(unit);
  Vector translation(M[3][0], M[3][1], M[3][2]);
  *this = ScaleRotationTranslationMatrix(scale, rotator, translation);
}

}  // namespace gm
