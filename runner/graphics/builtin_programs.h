#pragma once
// The programs the runner draws with when no user shader is set: transform by the
// world-view-projection matrix, vertex colour times texture, per-vertex lighting with eight
// directional and eight point lights, linear fog by eye depth and an alpha test. Their uniform
// blocks hold the byte layouts the device state fills.
//
// Compiled with BW_PLAIN defined, fog and the alpha test are left out (drawn while both are off).
// With BW_DEPTH_ORDER defined as well, the vertex program replaces the depth by the drawing order
// of the vertex's quad (uniform bw_DepthOrder: the order of the draw's first quad and its first
// vertex; four vertices a quad), each later quad nearer, and keeps the near and far planes in
// clip distances 0 and 1. Orders run from 0 to kDepthOrderCapacity - 1 between depth clears.
//
// The point-sprite program draws each vertex as a point: a square of the vertex's side (in world
// units, carried in the texture-coordinate slot) times bw_PointScale pixels, textured across
// from gl_PointCoord, each axis turned back where bw_PointMirror holds 1 (so that the texture
// lies as it would on the square drawn as two triangles), tinted by the vertex colour. The
// point-colour program draws the same points in the vertex colour alone: points of no texture,
// which would sample the default texture, white throughout, and need neither it nor the point's
// texture coordinates (each an input the device sets up for every point).

#include <cstdint>

constexpr int32_t kDepthOrderCapacity = 1 << 21;

enum BuiltinProgram : int32_t {
  kProgramPositionColour = 0,
  kProgramTextured = 1,
  kProgramNormalUnlit = 2,
  kProgramNormalLit = 3,
  kProgramPointSprite = 4,
  kProgramPointColour = 5,
  kBuiltinProgramCount = 6,
};

struct BuiltinProgramText {
  const char* vertex;
  const char* fragment;
};
namespace bw {
const BuiltinProgramText& Graphics_BuiltinProgramText(BuiltinProgram program);
}  // namespace bw
