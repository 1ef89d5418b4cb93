/*
 * Checks rotations in integer angle units, 65536 to a full turn, so 16384 is 90 degrees. Sines
 * come from a table, matrices and quaternions are built from a rotator, and the tests convert them
 * back and compare. Rotators are written pitch, yaw, roll, whereas the degree vectors hold roll,
 * pitch, yaw.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/gmMatrix.h"
#include "core/gmRotator.h"

namespace {

using gm::Matrix;
using gm::Quaternion;
using gm::Rotator;
using gm::Vector;

void ExpectRow(const Matrix& m, int row, float a, float b, float c, float d) {
  SCOPED_TRACE(row);
  EXPECT_NEAR(m.M[row][0], a, 1e-6);
  EXPECT_NEAR(m.M[row][1], b, 1e-6);
  EXPECT_NEAR(m.M[row][2], c, 1e-6);
  EXPECT_NEAR(m.M[row][3], d, 1e-6);
}

void ExpectSameMatrix(const Matrix& a, const Matrix& b) {
  for (int r = 0; r < 4; ++r) ExpectRow(a, r, b.M[r][0], b.M[r][1], b.M[r][2], b.M[r][3]);
}

TEST(RotatorTest, TheSineTable) {
  EXPECT_EQ(gm::TableSin(0), 0.0f);
  EXPECT_EQ(gm::TableSin(16384), 1.0f);
  EXPECT_EQ(gm::TableCos(0), 1.0f);
  EXPECT_EQ(gm::TableSin(4), 0.000383f);        // entry 1, six decimals
  // Entries are 4 units apart, so 7 / 4 falls on entry 1 as well.
  EXPECT_EQ(gm::TableSin(7), gm::TableSin(4));  // the division truncates
  EXPECT_EQ(gm::TableSin(8192), 0.707107f);
  // Only the low 16 bits count, negative angles included.
  EXPECT_EQ(gm::TableSin(-16384), -1.0f);
  EXPECT_EQ(gm::TableSin(-1), gm::TableSin(65535));
  EXPECT_EQ(gm::TableSin(65536 + 8192), gm::TableSin(8192));
  EXPECT_EQ(gm::TableSin(INT_MIN), 0.0f);
  // The low 16 bits are 65535; adding a quarter turn before cutting down to them would overflow
  // int.
  EXPECT_EQ(gm::TableCos(INT_MAX), gm::TableCos(65535));
  EXPECT_EQ(gm::TableCos(-16384), gm::TableSin(0));
}

TEST(RotatorTest, WorkedCases) {
  ExpectSameMatrix(Matrix::RotationMatrix(Rotator(0, 0, 0)), Matrix::kIdentity);
  Quaternion q = Rotator(0, 0, 0).ToQuaternion();
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  EXPECT_EQ(q.w, 1.0f);

  ExpectRow(Matrix::RotationMatrix(Rotator(0, 16384, 0)), 0, 0, 1, 0, 0);

  EXPECT_EQ(Rotator::FromEular(Vector(0, 0, 90)), Rotator(0, 16384, 0));
  EXPECT_EQ(Rotator(0, 16384, 0).ToEular(), Vector(0, 0, 90));
  // One degree is about 182.04 units: 20 gives 3640.9, 30 gives 5461.3 and 10 gives 1820.4, each
  // with its fraction dropped.
  EXPECT_EQ(Rotator::FromEular(Vector(10, 20, 30)), Rotator(3640, 5461, 1820));
  EXPECT_EQ(Rotator::FromEular(Vector(-0.5f, 0, 0)), Rotator(0, 0, -91));  // toward zero

  // Angles are cut to their low 16 bits, and those above 32768 then lose 65535: 40000 becomes
  // -25535, while 32768 stays.
  Rotator r(40000, 32768, 65535);
  r.MakeShortestRoute();
  EXPECT_EQ(r, Rotator(40000 - 65535, 32768, 0));
  Rotator wrapped(-1, 65536 + 32769, 32767);
  wrapped.MakeShortestRoute();
  EXPECT_EQ(wrapped, Rotator(0, 32769 - 65535, 32767));
}

TEST(RotatorTest, NegativePitchStaysInTheTable) {
  ExpectRow(Matrix::RotationMatrix(Rotator(-16384, 0, 0)), 0, 0, 0, -1, 0);
  ExpectSameMatrix(Matrix::RotationMatrix(Rotator(-8192, -100, -30000)),
                   Matrix::RotationMatrix(Rotator(65536 - 8192, 65536 - 100, 65536 - 30000)));
}

TEST(RotatorTest, MatrixAndQuaternionComeBackToTheRotator) {
  // Pitch stays short of a quarter turn, where yaw and roll could no longer be told apart. The
  // angles are multiples of the table step of 4, so the tolerance need not cover a skipped entry.
  const Rotator cases[] = {
      {0, 0, 0}, {0, 16384, 0}, {4000, -12000, 9000}, {-8000, 30000, -20000}, {12000, 100, 16000}};
  for (const Rotator& r : cases) {
    SCOPED_TRACE(testing::Message() << r.pitch << " " << r.yaw << " " << r.roll);
    Rotator back = Rotator::FromMatrix(Matrix::RotationMatrix(r));
    EXPECT_NEAR(back.pitch, r.pitch, 2);
    EXPECT_NEAR(back.yaw, r.yaw, 2);
    EXPECT_NEAR(back.roll, r.roll, 2);

    Quaternion q = r.ToQuaternion();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4);
    back = Rotator::FromQuaternion(q);
    EXPECT_NEAR(back.pitch, r.pitch, 2);
    EXPECT_NEAR(back.yaw, r.yaw, 2);
    EXPECT_NEAR(back.roll, r.roll, 2);
  }
  // A half turn of yaw: the trace is negative and the largest diagonal element picks the path.
  Quaternion q = Rotator(0, 32768, 0).ToQuaternion();
  // The sign is left open because q and -q are the same rotation.
  EXPECT_NEAR(std::fabs(q.z), 1.0f, 1e-6);
  EXPECT_NEAR(q.w, 0.0f, 1e-6);
}

TEST(RotatorTest, ScaleAndTranslation) {
  const Rotator r(3000, -7000, 12000);
  const Matrix rotation = Matrix::RotationMatrix(r);
  Matrix m = Matrix::ScaleRotationTranslationMatrix(Vector(2, 3, 4), r, Vector(10, 20, 30));
  // Each scale factor belongs to a row, not a column; the translation sits in row 3.
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(m.M[0][c], 2 * rotation.M[0][c]);
    EXPECT_FLOAT_EQ(m.M[1][c], 3 * rotation.M[1][c]);
    EXPECT_FLOAT_EQ(m.M[2][c], 4 * rotation.M[2][c]);
  }
  ExpectRow(m, 3, 10, 20, 30, 1);

  // The old scale differs from row to row; the rotation must survive it.
  m.SetScale(Vector(1, 1, 1));
  ExpectRow(m, 3, 10, 20, 30, 1);
  Rotator back = Rotator::FromMatrix(m);
  EXPECT_NEAR(back.pitch, r.pitch, 3);
  EXPECT_NEAR(back.yaw, r.yaw, 3);
  EXPECT_NEAR(back.roll, r.roll, 3);

  EXPECT_EQ(Matrix::kZero.M[2][2], 0.0f);
  EXPECT_EQ(Matrix::kIdentity.M[3][3], 1.0f);
}

TEST(RotatorTest, BrokenInputGivesNoUndefinedAngle) {
  Matrix nan = Matrix::kIdentity;
  // Yaw is taken from these two elements, and converting NaN to int would be undefined.
  nan.M[0][0] = std::nanf("");
  nan.M[0][1] = std::nanf("");
  Rotator r = Rotator::FromMatrix(nan);
  EXPECT_EQ(r.yaw, 0);
  EXPECT_EQ(Rotator::FromEular(Vector(std::nanf(""), INFINITY, 0)), Rotator(0, 0, 0));
  // Far beyond the int range the angle keeps its place in the turn.
  Rotator far = Rotator::FromEular(Vector(0, 0, 3.6e12f));
  EXPECT_EQ(gm::TableSin(far.yaw), gm::TableSin(static_cast<int>(std::fmod(3.6e12f * 182.04445f, 65536.0f))));
}

}  // namespace
