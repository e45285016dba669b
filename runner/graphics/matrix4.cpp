/*
 * Builds, multiplies and inverts 4x4 matrices on plain float arrays, with no state kept between
 * calls. The projection builders clear the output and fill in the few elements that matter, while
 * rotation, translation and scale start from identity and overwrite part of it. Degenerate
 * projection sizes yield identity instead of a division by zero. Depth is mapped to 0 at the near
 * plane and 1 at the far plane by both the orthographic and the perspective forms.
 */
#include "runner/graphics/matrix4.h"

#include <cmath>

namespace bw {
namespace {

struct Vec3 {
  float x, y, z;
};
// Divides by the length without testing it, so a zero vector turns into NaN components that spread
// into the matrix built from it.
Vec3 Normalised(Vec3 v) {
  const float inv = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x * inv, v.y * inv, v.z * inv};
}
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
void Zero(Matrix4* out) {
  for (float& v : out->m) v = 0.0f;
}

}  // namespace

void Graphics_MatrixIdentity(Matrix4* out) {
  Zero(out);
  out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

}  // namespace bw

// Element 4*i+j is row i of a times column j of b. Each result is stored while later ones still
// read both inputs, which is why out must be separate storage.
void bw::Matrix_Multiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  const float* x = a->m;
  const float* y = b->m;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      out->m[4 * i + j] = x[4 * i] * y[j] + x[4 * i + 1] * y[4 + j] + x[4 * i + 2] * y[8 + j] +
                          x[4 * i + 3] * y[12 + j];
    }
  }
}

Matrix4* bw::Matrix_Mul(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  Matrix_Multiply(out, a, b);
  return out;
}

void bw::Matrix_BuildLookAt(Matrix4* out, float fromX, float fromY, float fromZ, float toX, float toY,
                                    float toZ, float upX, float upY, float upZ) {
  const bw::Vec3 from{fromX, fromY, fromZ};
  const bw::Vec3 f = bw::Normalised({toX - fromX, toY - fromY, toZ - fromZ});
  const bw::Vec3 u = bw::Normalised({upX, upY, upZ});
  // The operand order fixes the handedness: up (0,1,0) crossed with forward (0,0,1) gives (1,0,0),
  // so right is +x. Swapping the operands would mirror the view.
  const bw::Vec3 s = bw::Normalised(bw::Cross(u, f));
  // Up is rebuilt from the other two axes because the caller's up need not be perpendicular to the
  // viewing direction.
  const bw::Vec3 v = bw::Normalised(bw::Cross(f, s));
  float* m = out->m;
  // The axes go into columns, which is the transpose and thus the inverse of the camera's
  // rotation. The last row then moves the eye point to the origin.
  m[0] = s.x, m[1] = v.x, m[2] = f.x, m[3] = 0.0f;
  m[4] = s.y, m[5] = v.y, m[6] = f.y, m[7] = 0.0f;
  m[8] = s.z, m[9] = v.z, m[10] = f.z, m[11] = 0.0f;
  m[12] = -bw::Dot(s, from), m[13] = -bw::Dot(v, from), m[14] = -bw::Dot(f, from), m[15] = 1.0f;
}

void bw::Matrix_BuildOrtho(Matrix4* out, float width, float height, float znear, float zfar) {
  // Exact comparisons: negative sizes pass and flip an axis, and NaN passes too and ends up in the
  // matrix.
  if (width == 0.0f || height == 0.0f || znear == zfar) {
    bw::Graphics_MatrixIdentity(out);
    return;
  }
  bw::Zero(out);
  out->m[0] = 2.0f / width;
  out->m[5] = 2.0f / height;
  out->m[10] = 1.0f / (zfar - znear);
  // Shifts the scaled depth so that znear lands on 0. With near 1 and far 3, z = 3 gives 3 * 0.5 -
  // 0.5 = 1.
  out->m[14] = znear / (znear - zfar);
  out->m[15] = 1.0f;
}

void bw::Matrix_BuildPerspective(Matrix4* out, float width, float height, float znear, float zfar) {
  if (width == 0.0f || height == 0.0f || znear == zfar) {
    bw::Graphics_MatrixIdentity(out);
    return;
  }
  bw::Zero(out);
  // Width and height are measured at the near plane: x = width / 2 at z = znear becomes znear, and
  // dividing by w = znear gives 1.
  out->m[0] = 2.0f * znear / width;
  out->m[5] = 2.0f * znear / height;
  out->m[10] = zfar / (zfar - znear);
  // Copies z into w, so the later divide by w shrinks distant points. m[15] has to stay 0 for
  // this.
  out->m[11] = 1.0f;
  out->m[14] = -znear * zfar / (zfar - znear);
}

void bw::Matrix_BuildPerspectiveFov(Matrix4* out, float fovRadians, float aspect, float znear,
                                            float zfar) {
  if (fovRadians == 0.0f || aspect == 0.0f || znear == zfar) {
    bw::Graphics_MatrixIdentity(out);
    return;
  }
  bw::Zero(out);
  // The angle is the full vertical one, so half of it gives the y scale. The x scale follows by
  // dividing by aspect, that is width over height.
  const float ys = 1.0f / std::tan(fovRadians * 0.5f);
  out->m[5] = ys;
  out->m[0] = ys / aspect;
  out->m[10] = zfar / (zfar - znear);
  out->m[11] = 1.0f;
  out->m[14] = -znear * zfar / (zfar - znear);
}

void bw::Matrix_BuildRotationZ(Matrix4* out, float degrees) {
  const float a = degrees * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  bw::Graphics_MatrixIdentity(out);
  // With row vectors, 90 degrees takes (1, 0) to (0, -1), which is counter-clockwise on a screen
  // whose y axis points down.
  out->m[0] = c, out->m[1] = -s;
  out->m[4] = s, out->m[5] = c;
}

namespace bw {

void Graphics_MatrixBuildTranslation(Matrix4* out, float x, float y, float z) {
  Graphics_MatrixIdentity(out);
  out->m[12] = x, out->m[13] = y, out->m[14] = z;
}

void Graphics_MatrixBuildScale(Matrix4* out, float x, float y, float z) {
  Graphics_MatrixIdentity(out);
  out->m[0] = x, out->m[5] = y, out->m[10] = z;
}

}  // namespace bw

bool bw::Matrix_Invert(Matrix4* mat) {
  const float* m = mat->m;
  // Collects the transposed cofactors separately, because m points at the caller's matrix and
  // every term still needs its old values.
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
           m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
           m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
           m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
           m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
            m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
           m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
           m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
            m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
            m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
           m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
           m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
            m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
            m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first row, reusing the four cofactors already computed.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Tested before anything is written back. Just an exact 0 is refused, so a nearly singular
  // matrix still gets inverted, with very large elements.
  if (det == 0.0f) return false;
  const float r = 1.0f / det;
  for (int i = 0; i < 16; ++i) mat->m[i] = inv[i] * r;
  return true;
}
