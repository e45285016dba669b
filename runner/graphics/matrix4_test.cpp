/*
 * Checks the matrix routines against values worked out by hand, then checks inversion by
 * multiplying back to identity. The cases pin down the conventions that callers depend on:
 * multiplication order, rotation direction, the 0 to 1 depth range and the identity fallback.
 */
#include "runner/graphics/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Taking the array by reference fixes its length at 16 at compile time. The index in the message
// tells which element differs.
void ExpectMatrix(const Matrix4& got, const float (&want)[16], float tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want[i], tol) << "element " << i;
}

TEST(Matrix4, MultiplyAppliesTheLeftMatrixFirst) {
  // a: scale x by 2; b: translate by (10, 0, 0). Point (1,0,0): a then b gives 12.
  Matrix4 a, b, ab, ba;
  bw::Graphics_MatrixIdentity(&a);
  bw::Graphics_MatrixIdentity(&b);
  a.m[0] = 2.0f;
  b.m[12] = 10.0f;
  bw::Matrix_Multiply(&ab, &a, &b);
  bw::Matrix_Multiply(&ba, &b, &a);
  EXPECT_FLOAT_EQ(ab.m[0], 2.0f);
  EXPECT_FLOAT_EQ(ab.m[12], 10.0f);  // translation untouched by the earlier scale
  EXPECT_FLOAT_EQ(ba.m[12], 20.0f);  // translation scaled when the scale comes after
  // A full product against hand-computed values.
  Matrix4 p, q, pq;
  for (int i = 0; i < 16; ++i) p.m[i] = float(i + 1), q.m[i] = float(16 - i);
  bw::Matrix_Mul(&pq, &p, &q);
  // The first element is 1*16 + 2*12 + 3*8 + 4*4 = 80, the last 13*13 + 14*9 + 15*5 + 16*1 = 386.
  const float want[16] = {80, 70, 60, 50, 240, 214, 188, 162,
                          400, 358, 316, 274, 560, 502, 444, 386};
  ExpectMatrix(pq, want);
}

TEST(Matrix4, BuildersMatchHandComputedMatrices) {
  Matrix4 m;
  bw::Matrix_BuildOrtho(&m, 640, -480, 1, 32000);
  const float ortho[16] = {2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0,
                           0, 0, 1.0f / 31999, 0, 0, 0, 1.0f / -31999, 1};
  // The depth scale is about 0.00003, so the default tolerance would hide a large relative error.
  ExpectMatrix(m, ortho, 1e-9f);
  bw::Matrix_BuildPerspective(&m, 2, 4, 1, 3);
  // Near 1 and far 3 give 3 / 2 = 1.5 for the depth scale and -1 * 3 / 2 = -1.5 for the offset.
  const float persp[16] = {1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1.5f, 1, 0, 0, -1.5f, 0};
  ExpectMatrix(m, persp);
  bw::Matrix_BuildPerspectiveFov(&m, 3.14159265f / 2, 2, 1, 3);  // tan(45) = 1
  const float fov[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.5f, 1, 0, 0, -1.5f, 0};
  ExpectMatrix(m, fov);
  bw::Matrix_BuildRotationZ(&m, 90);
  const float rot[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrix(m, rot);
  // Looking from (5, 6, -10) down +z with y up: axes stay, translation is -from.
  bw::Matrix_BuildLookAt(&m, 5, 6, -10, 5, 6, 0, 0, 1, 0);
  const float look[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, -6, 10, 1};
  ExpectMatrix(m, look);
}

TEST(Matrix4, DegenerateProjectionsAreIdentity) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Matrix4 m;
  // Each of the three calls trips a different part of the guards: equal planes, zero width, zero
  // aspect.
  bw::Matrix_BuildOrtho(&m, 10, 10, 5, 5);
  ExpectMatrix(m, identity);
  bw::Matrix_BuildPerspective(&m, 0, 10, 1, 100);
  ExpectMatrix(m, identity);
  bw::Matrix_BuildPerspectiveFov(&m, 1, 0, 1, 100);
  ExpectMatrix(m, identity);
  bw::Matrix_BuildOrtho(&m, NAN, 10, 1, 2);  // NaN is no "equal to 0"
  EXPECT_TRUE(std::isnan(m.m[0]));
}

TEST(Matrix4, InvertUndoesAndRefusesSingular) {
  Matrix4 m;
  bw::Graphics_MatrixIdentity(&m);
  m.m[12] = 3, m.m[13] = -4, m.m[14] = 5;
  ASSERT_TRUE(bw::Matrix_Invert(&m));
  EXPECT_FLOAT_EQ(m.m[12], -3);
  EXPECT_FLOAT_EQ(m.m[13], 4);
  EXPECT_FLOAT_EQ(m.m[14], -5);
  Matrix4 r, inv, prod;
  bw::Matrix_BuildRotationZ(&r, 33);
  // Uneven scale and a translation make the matrix more than a pure rotation, so returning the
  // transpose would not pass.
  r.m[0] *= 2;
  r.m[13] = 7;
  inv = r;
  ASSERT_TRUE(bw::Matrix_Invert(&inv));
  bw::Matrix_Multiply(&prod, &r, &inv);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrix(prod, identity);
  Matrix4 zero{};
  // With a single non-zero element each cofactor is 0, hence the determinant is 0 as well.
  zero.m[0] = 1;
  const Matrix4 before = zero;
  EXPECT_FALSE(bw::Matrix_Invert(&zero));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zero.m[i], before.m[i]);
}

}  // namespace
