/*
 * Keeps the current view area, the culling rectangle around it and the view frustum in file-level
 * state that the getters hand out by reference. A 2D view enters as a rectangle and an angle,
 * which set the area, the culling rectangle and the matrices together. An arbitrary camera enters
 * as matrices, from which area and culling rectangle are worked back without setting any matrices.
 * The frustum is rebuilt only when it is asked for after a view or projection change.
 */
#include "runner/graphics/view_area.h"

#include <algorithm>
#include <cmath>

#include "runner/graphics/vertex_batch.h"
#include "runner/base/room.h"

bool ViewCullOff = false;

namespace bw {
namespace {

ViewCullRectangle g_cullRect = {0, 0, 0, 0};
ViewArea g_area = {0, 0, 0, 0, 0};
Frustum g_frustum = {{{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}};

struct P3 {
  float x, y, z;
};
// Takes z as 0 and does no divide by w, so the result is a true position only for affine matrices;
// perspective projections are turned away before this is used.
P3 Transform(const Matrix4& m, float x, float y) {
  return {x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13],
          x * m.m[2] + y * m.m[6] + m.m[14]};
}
float Length(P3 a, P3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const float sq = dx * dx + dy * dy + dz * dz;
  return sq > 0.0f ? std::sqrt(sq) : 0.0f;
}

}  // namespace

const ViewArea& Graphics_GetViewArea() { return g_area; }

const ViewCullRectangle& Graphics_GetViewCullRect() { return g_cullRect; }

}  // namespace bw

void bw::GR_SetViewCullRect(const ViewCullRectangle& rect) { bw::g_cullRect = rect; }

namespace bw {
ViewCullRectangle Graphics_CullRectOfArea(float x, float y, float width, float height) {
  return {x - 0.999f, y - 0.999f, x + width + 0.999f, y + height + 0.999f};
}
}  // namespace bw

void bw::GR_SetViewCullRect(float x, float y, float width, float height, float angle) {
  if (std::fabs(angle) < 0.001f) {
    bw::g_cullRect = bw::Graphics_CullRectOfArea(x, y, width, height);
    return;
  }
  // A turned area gets its bounding box about the same centre, without the slack of the unturned
  // case. At 90 degrees, 100 x 50 at (0, 0) becomes 50 x 100, from (25, -25) to (75, 75).
  const float a = angle * 3.14159265f / 180.0f;
  const float s = std::fabs(std::sin(a)), k = std::fabs(std::cos(a));
  const float w2 = k * width + s * height;
  const float h2 = s * width + k * height;
  bw::g_cullRect = {x + (width - w2) / 2, y + (height - h2) / 2, x + (width + w2) / 2,
                                y + (height + h2) / 2};
}

void bw::GR_SetViewArea(float x, float y, float width, float height, float angle) {
  bw::g_area = {x, y, width, height, angle};
  GR_SetViewCullRect(x, y, width, height, angle);
  GR_SetView2D(x, y, width, height, angle);
}

namespace bw {

void Graphics_RecordViewArea(float x, float y, float width, float height, float angle) {
  g_area = {x, y, width, height, angle};
}

}  // namespace bw

void bw::GR_SetView2D(float x, float y, float width, float height, float angle) {
  const float cx = x + width / 2, cy = y + height / 2;
  const float a = -angle * 3.14159265f / 180.0f;
  Matrix4 view, projection;
  // The eye sits 16000 in front of the z = 0 plane, so the depth range 1 to 32000 covers z from
  // -15999 to 16000. Angle 0 gives the up vector (0, 1), angle 90 gives (-1, 0).
  Matrix_BuildLookAt(&view, cx, cy, -16000.0f, cx, cy, 0.0f, std::sin(a), std::cos(a), 0.0f);
  Matrix_BuildOrtho(&projection, width, -height, 1.0f, 32000.0f);
  Graphics::SetMatrices(nullptr, &view, &projection);
}

void bw::GR_SetViewAreaFromMatrices(const Matrix4* view, const Matrix4* projection,
                                          const Matrix4* inverseView, const Matrix4* inverseViewProjection) {
  // A non-zero element here makes w depend on depth, so no single rectangle fits the view; the
  // whole room stands in, or a 1 x 1 area when there is no room.
  if (projection->m[11] != 0.0f) {
    const CRoom* room = bw::g_currentRoom;
    const float w = room != nullptr ? static_cast<float>(room->width) : 1.0f;
    const float h = room != nullptr ? static_cast<float>(room->height) : 1.0f;
    bw::g_area = {0, 0, w, h, 0};
    GR_SetViewCullRect(0, 0, w, h, 0);
    return;
  }
  Matrix4 invView, invViewProj;
  if (inverseView != nullptr) {
    invView = *inverseView;
  } else {
    invView = *view;
    Matrix_Invert(&invView);
  }
  if (inverseViewProjection != nullptr) {
    invViewProj = *inverseViewProjection;
  } else {
    Matrix_Multiply(&invViewProj, view, projection);
    Matrix_Invert(&invViewProj);
  }
  // Opposite edge midpoints of clip space are taken back to the room; their distances give the
  // size whatever the turn.
  const bw::P3 right = bw::Transform(invViewProj, 1, 0), left = bw::Transform(invViewProj, -1, 0);
  const bw::P3 up = bw::Transform(invViewProj, 0, 1), down = bw::Transform(invViewProj, 0, -1);
  const float width = bw::Length(right, left);
  const float height = bw::Length(up, down);
  // The inverse view's translation is the camera position, used as the centre of the area.
  const float x = invView.m[12] - width / 2;
  const float y = invView.m[13] - height / 2;
  const float ex = up.x - down.x, ey = up.y - down.y;
  const float len = height;
  // The clamp keeps rounding from pushing the cosine outside acos's domain. Since acos covers only
  // half a turn, a negative x picks the other half: direction (1, 0) gives 90 degrees, (-1, 0)
  // gives 270.
  float angle = std::acos(std::clamp(ey / len, -1.0f, 1.0f));
  if (ex / len < 0.0f) angle = 2.0f * 3.14159265f - angle;
  angle = angle * 360.0f / (2.0f * 3.14159265f);
  bw::g_area = {x, y, width, height, angle};
  GR_SetViewCullRect(x, y, width, height, angle);
}

void bw::Frustum_FromMatrix(Frustum* frustum, const Matrix4* mat) {
  const float* m = mat->m;
  // Points are row vectors, so a point's dot product with column j is its clip coordinate j.
  auto column = [m](int j, float out[4]) {
    out[0] = m[j], out[1] = m[4 + j], out[2] = m[8 + j], out[3] = m[12 + j];
  };
  float k0[4], k1[4], k2[4], k3[4];
  column(0, k0), column(1, k1), column(2, k2), column(3, k3);
  for (int i = 0; i < 4; ++i) {
    frustum->planes[0][i] = k3[i] + k0[i];
    frustum->planes[1][i] = k3[i] - k0[i];
    frustum->planes[2][i] = k3[i] - k1[i];
    frustum->planes[3][i] = k3[i] + k1[i];
    // The near plane is the z column alone because depth runs from 0 to w, not from -w.
    frustum->planes[4][i] = k2[i];
    frustum->planes[5][i] = k3[i] - k2[i];
  }
  for (auto& p : frustum->planes) {
    // Dividing all four values by the normal's length makes a plane's dot product with a point a
    // signed distance, positive inside.
    const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    for (float& v : p) v /= len;
  }
}

const Frustum& bw::GR_GetFrustum() {
  if (bw::Graphics_ViewOrProjectionChanged()) {
    Matrix4 view, projection, vp;
    Graphics::GetMatrix(kMatrixView, &view);
    Graphics::GetMatrix(kMatrixProjection, &projection);
    Matrix_Multiply(&vp, &view, &projection);
    Frustum_FromMatrix(&bw::g_frustum, &vp);
    // Cleared after the rebuild, so later calls return the cached planes until the flag is set
    // again.
    bw::Graphics_ViewOrProjectionChanged() = false;
  }
  return bw::g_frustum;
}
