#pragma once
// A 4 x 4 float matrix, row-major, with the translation in row 3; built from rotators with the
// fixed sine table.

#include "core/gmRotator.h"

namespace gm {

class Matrix {
 public:
  static Matrix RotationMatrix(const Rotator& rotator);
  // The rotation matrix with rows 0 to 2 scaled by scale.x, .y and .z, and the translation in row 3.
  static Matrix ScaleRotationTranslationMatrix(const Vector& scale, const Rotator& rotator,
                                               const Vector& translation);
  // Keeps the rotation and the translation and applies scale afresh.
  void SetScale(const Vector& scale);

  static const Matrix kIdentity;
  static const Matrix kZero;

  float M[4][4];
};

}  // namespace gm
