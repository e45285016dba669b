// A camera's matrices: keeping the six consistent, building view and projection from the view
// rectangle and angle, and applying the camera to the graphics layer.

#include <cmath>

#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/graphics/view_camera.h"

namespace bw {
namespace {

// Orthographic cameras look from z = -16000 at the plane z = 0; both kinds see to z = 32000.
constexpr float kOrthoEyeZ = -16000.0f;
constexpr float kFar = 32000.0f;
constexpr float kDegToRad = 0.017453292f;

// The matrix's inverse, or the matrix itself when it has none.
void InverseOrSame(Matrix4* out, const Matrix4& m) {
  *out = m;
  Matrix_Invert(out);
}

bool Recombine(ViewCamera* c) {
  Matrix_Multiply(&c->viewProjection, &c->view, &c->projection);
  c->inverseViewProjection = c->viewProjection;
  const bool inverted = Matrix_Invert(&c->inverseViewProjection);
  c->UpdateIs2D();
  return inverted;
}

// Room y grows downwards on the screen, clip y upwards.
constexpr Matrix4 kFlipY = {{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

}  // namespace

bool ViewCamera::SetViewMat(const Matrix4& m) {
  view = m;
  InverseOrSame(&inverseView, m);
  return Recombine(this);
}

bool ViewCamera::SetProjMat(const Matrix4& m) {
  projection = m;
  InverseOrSame(&inverseProjection, m);
  return Recombine(this);
}

// 2D: the projection neither mixes axes nor divides by depth, and the view does not tilt x or y
// into depth.
void ViewCamera::UpdateIs2D() {
  const float* p = projection.m;
  const float* v = view.m;
  is2D = p[1] == 0 && p[2] == 0 && p[4] == 0 && p[6] == 0 && p[8] == 0 && p[9] == 0 &&
         p[11] == 0 && v[2] == 0 && v[6] == 0;
}

void ViewCamera::BuildOrtho(float cx, float cy) {
  const float a = -(angle * kDegToRad);
  Matrix4 v, p;
  Matrix_BuildLookAt(&v, cx, cy, kOrthoEyeZ, cx, cy, 0, std::sin(a), std::cos(a), 0);
  Matrix_BuildOrtho(&p, viewW, viewH, 0, kFar);
  SetViewMat(v);
  SetProjMat(p);
  dirty = false;
}

// The eye stands one view width in front of the room with a near plane 1 wide at distance 1,
// so the plane z = 0 shows exactly the view rectangle. A view of no width has no such eye: it
// looks from distance 1 through an identity projection rather than from the plane itself.
void ViewCamera::BuildPerspective(float cx, float cy) {
  const float a = -(angle * kDegToRad);
  Matrix4 v, p;
  const float eyeDistance = viewW != 0 ? viewW : 1.0f;
  Matrix_BuildLookAt(&v, cx, cy, -eyeDistance, cx, cy, 0, std::sin(a), std::cos(a), 0);
  Matrix_BuildPerspective(&p, 1, viewW != 0 ? -(viewH / viewW) : 0, 1, kFar);
  SetViewMat(v);
  SetProjMat(p);
  dirty = false;
}

void ViewCamera::RebuildFromRect() {
  const float cx = viewX + viewW * 0.5f, cy = viewY + viewH * 0.5f;
  if (projection.m[11] == 0)
    BuildOrtho(cx, cy);
  else
    BuildPerspective(cx, cy);
}

void ViewCamera::GetAppliedProjection(Matrix4* out) const {
  Matrix_Multiply(out, &projection, &kFlipY);
}

void ViewCamera::Apply() {
  if (dirty) RebuildFromRect();
  GR_SetViewAreaFromMatrices(&view, &projection, &inverseView, &inverseViewProjection);
  Matrix4 flipped;
  GetAppliedProjection(&flipped);
  Graphics::SetMatrices(nullptr, &view, &flipped);
}

void ViewCamera::CopyTransformsFrom(const ViewCamera& source) {
  projection = source.projection;
  view = source.view;
  viewProjection = source.viewProjection;
  inverseProjection = source.inverseProjection;
  inverseView = source.inverseView;
  inverseViewProjection = source.inverseViewProjection;
  viewX = source.viewX;
  viewY = source.viewY;
  viewW = source.viewW;
  viewH = source.viewH;
  angle = source.angle;
}

void ViewCamera::CopyViewFrom(const ViewCamera& source) {
  viewX = source.viewX;
  viewY = source.viewY;
  viewW = source.viewW;
  viewH = source.viewH;
  speedX = source.speedX;
  speedY = source.speedY;
  borderX = source.borderX;
  borderY = source.borderY;
  angle = source.angle;
  SetViewMat(source.view);
  SetProjMat(source.projection);
}

}  // namespace bw
