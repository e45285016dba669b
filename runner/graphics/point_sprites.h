#pragma once
// Squares drawn as one point each. An upright square of a texture drawn whole (a particle's
// shape) costs the device the four corners and two triangles of a quad; as a point it costs one
// vertex and one point's set-up. The device covers the same pixels either way: a point covers
// the pixels whose centres lie in its square, by the same rule for centres on an edge as the
// triangles' shared edges, and its texture runs across it as across the quad. Where a point
// would draw otherwise, the square stays a quad: turned, stretched or mirrored squares, a
// transform that does not keep squares square on the target, sides under one pixel or over the
// device's largest point, culled faces, wireframes, several samples a pixel, a user shader,
// tagged corners, and images of more than one colour sampled nearest (where texels meet on a
// pixel centre, the point's coordinates and the quad's round to either side). A square reaching
// past the edge of the viewport is a point only while its centre lies inside (the device drops a
// point whose centre is outside) and the scissor keeps the pixels to the viewport (a quad is cut
// at the viewport, a point only by the scissor). A square wholly outside the viewport lights no
// pixel either way and is left out: squares drifting off the view would otherwise come between
// the points as quads, and every change between the two ends the device draw.

#include <cmath>
#include <cstdint>

struct GPUTexture;

namespace bw {

// How the bound target and states place squares at one depth, worked out once for a run of them.
struct PointSpritePlacement {
  float sx = 0, ox = 0, sy = 0, oy = 0;  // clip x = sx * x + ox, clip y = sy * y + oy
  float minSide = 0, maxSide = 0;        // the sides a point can take, in world units
  // A quarter of a pixel in clip units across and down: a square may reach that far past the
  // viewport, short of the centres of the pixels beyond it, so that one whose edge lies on the
  // viewport's is not lost to rounding.
  float slackX = 0, slackY = 0;
  // Whether any image may be a point, or only one of a single colour throughout.
  bool anyImage = false;
  // Whether the scissor lies within the viewport (on the target), so that a point reaching past
  // the viewport's edge loses the same pixels there as the quad.
  bool scissorInView = false;
};

// What an upright square is drawn as: a point, nothing (it lies wholly outside the viewport), or
// a quad.
enum class PointSpriteFit { kPoint, kNothing, kQuad };

// False when no square can be drawn as a point under the states as they are; else the
// placement of squares at depth z.
bool Graphics_PointSpritesPlacement(float z, PointSpritePlacement* out);

// What the square of the side (world units) about (x, y), of an image of one colour throughout
// or not, is drawn as.
inline PointSpriteFit Graphics_PointSpriteFit(const PointSpritePlacement& p, float x, float y, float side, bool oneColour) {
  const float cx = p.sx * x + p.ox, cy = p.sy * y + p.oy;
  const float hx = std::fabs(p.sx) * side * 0.5f, hy = std::fabs(p.sy) * side * 0.5f;
  // An edge on the viewport's own edge reaches no pixel centre inside it.
  if (cx + hx <= -1 || cx - hx >= 1 || cy + hy <= -1 || cy - hy >= 1) return PointSpriteFit::kNothing;
  if (!(side >= p.minSide && side <= p.maxSide) || !(oneColour || p.anyImage)) return PointSpriteFit::kQuad;
  if (cx - hx >= -1 - p.slackX && cx + hx <= 1 + p.slackX && cy - hy >= -1 - p.slackY && cy + hy <= 1 + p.slackY)
    return PointSpriteFit::kPoint;
  const bool centreInside = cx >= -1 + p.slackX && cx <= 1 - p.slackX && cy >= -1 + p.slackY && cy <= 1 - p.slackY;
  return p.scissorInView && centreInside ? PointSpriteFit::kPoint : PointSpriteFit::kQuad;
}

// Adds the square of `texture` about (x, y) at depth z to the batch as one point, its side in
// world units, in the colour word (0xAABBGGRR). Only for a square Graphics_PointSpriteFit made a point under
// the placement the states give now.
void Graphics_PointSpriteAdd(GPUTexture* texture, float x, float y, float z, float side, uint32_t colour);

// Sets the point-sprite program's scale and mirroring for a draw with it under the states as
// they are (`program` is the device program about to draw).
void Graphics_PointSpritesSetUniforms(uint32_t program);

// Test support: whether squares may be drawn as points at all (on by default), and the points
// added to the batch so far.
bool& Graphics_PointSpritesEnabled();
int64_t& Graphics_PointSpritesAdded();

}  // namespace bw
