#pragma once
// The graphics layer's 4x4 matrix: 16 floats, row-major, used with row vectors (a point is
// multiplied from the left, the translation sits in m[12..14]), and the routines that build
// and combine them. All arithmetic is single precision.

#include <cstdint>

struct Matrix4 {
  float m[16];
};

// The codes by which the graphics layer names its matrices.
enum MatrixKind : int32_t {
  kMatrixView = 0,
  kMatrixProjection = 1,
  kMatrixWorld = 2,
  kMatrixWorldView = 3,
  kMatrixWorldViewProjection = 4,
};

namespace bw {
// out = a x b (a applied first); out must not be a or b.
void Matrix_Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b);
Matrix4* Matrix_Mul(Matrix4* out, const Matrix4* a, const Matrix4* b);
// Left-handed look-at from `from` towards `to`; no guard against zero-length vectors.
void Matrix_BuildLookAt(Matrix4* out, float fromX, float fromY, float fromZ, float toX, float toY,
                                float toZ, float upX, float upY, float upZ);
void Matrix_BuildOrtho(Matrix4* out, float width, float height, float znear, float zfar);
void Matrix_BuildPerspective(Matrix4* out, float width, float height, float znear, float zfar);
void Matrix_BuildPerspectiveFov(Matrix4* out, float fovRadians, float aspect, float znear,
                                        float zfar);
void Matrix_BuildRotationZ(Matrix4* out, float degrees);
// Inverts m in place; false (m unchanged) when its determinant is 0.
bool Matrix_Invert(Matrix4* m);


void Graphics_MatrixIdentity(Matrix4* out);
// Identity moved by (x, y, z), and identity scaled by (x, y, z).
void Graphics_MatrixBuildTranslation(Matrix4* out, float x, float y, float z);
void Graphics_MatrixBuildScale(Matrix4* out, float x, float y, float z);

}  // namespace bw
