#pragma once
// Ordered quads that nearer ones hide. Opaque quads drawn front to back (see depth_order.h) go
// out nearest first; a quad all of whose pixels the quads sent before it in the same run already
// cover would have every pixel dropped by the depth test, so it is left out of the draw: the
// rasteriser is spared its setup and its depth tests, and the picture is the same.
//
// Decisions are conservative: a quad counts as covering only the pixels it surely covers (its
// corners an upright rectangle on the target, inside the depth range, pixel centres clear of
// its edges), and as touching every pixel its corners' bounds may reach.

#include <cstdint>
#include <vector>

namespace bw {

// Pixel ranges on the target, top-down, half-open; an empty range has x0 >= x1 or y0 >= y1.
struct QuadCover {
  int16_t x0, y0, x1, y1;      // pixels the quad may touch
  int16_t cx0, cy0, cx1, cy1;  // pixels it surely covers
};

// How a draw's positions reach the target's pixels.
struct CoverTransform {
  float m[16];             // world-view-projection: a position row vector times the matrix
  float vx, vy, vw, vh;    // the viewport, top-down pixels
  int32_t clip[4];         // viewport, scissor and target together: x0, y0, x1, y1
  float margin;            // how far an edge must pass from a pixel's centre to decide it
  bool covers;             // whether quads may hide others at all (no faces culled)
  // Made from the above by Graphics_CoverTransformPrepare: without perspective, pixels and depth are
  // straight sums of the position's coordinates.
  bool affine;
  float px[4], py[4], pz[4];
};

// Fills the derived fields of a transform whose other fields are set.
void Graphics_CoverTransformPrepare(CoverTransform* t);

// The cover of a quad drawn as the triangles (p0, p1, p2) and (p1, p3, p2), positions x, y, z.
QuadCover Graphics_QuadCoverOf(const CoverTransform& t, const float* p0, const float* p1, const float* p2,
                       const float* p3);

// The pixels covered so far in a run of ordered draws, one bit each.
class CoverMap {
 public:
  // Starts a run on a target of this size with nothing covered.
  void Begin(int32_t width, int32_t height);
  // Whether every pixel the quad may touch is already covered.
  bool Hidden(const QuadCover& c) const;
  // Adds the pixels the quad surely covers.
  void Mark(const QuadCover& c);

 private:
  int32_t width_ = 0, height_ = 0, words_ = 0;
  int32_t dirtyLo_ = 0, dirtyHi_ = 0;  // rows marked since Begin
  std::vector<uint64_t> bits_;
};

// Quads left out of ordered draws so far (test support).
int64_t& Graphics_HiddenQuadsCount();

}  // namespace bw
