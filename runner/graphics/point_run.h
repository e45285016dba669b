#pragma once
// A run of squares drawn as points (point_sprites.h) among which some stay quads. Each change
// between a point and a quad ends the device draw, and a few quads scattered through thousands
// of points (squares drifting over the viewport's edge) would cut one draw into hundreds. So a
// quad that comes while points are being drawn is held aside and drawn after them instead: the
// picture is the same as long as no square drawn after the quad shares a pixel with it, so a
// point that comes near a held quad first has every held quad drawn, in order. Two squares that
// light no pixel in common draw the same pixels in either order, whatever the blending, depth
// or stencil; held quads keep their order among themselves and come before anything drawn after
// the run ends.

#include <cstdint>
#include <vector>

#include "runner/graphics/point_sprites.h"
#include "runner/graphics/vertex_batch.h"

struct GPUTexture;

namespace bw {

class PointRun {
 public:
  // The run under the placement the states give now; nothing else may be drawn until End.
  explicit PointRun(const PointSpritePlacement& placement);
  ~PointRun() { End(); }
  PointRun(const PointRun&) = delete;
  PointRun& operator=(const PointRun&) = delete;

  const PointSpritePlacement& Placement() const { return placement_; }
  // The square as one point (see PointSprite_Add), after the held quads when it comes near one.
  void AddPoint(GPUTexture* texture, float x, float y, float z, float side, uint32_t colour);
  // A quad's two triangles, written as the batch sends quads (top right, bottom right, top left;
  // bottom right, bottom left, top left): held while points are being drawn, else added now.
  void AddQuad(GPUTexture* texture, const Graphics::TexturedVertex (&corners)[6]);
  // Every held quad added to the batch in order, before anything else is drawn; the run may go
  // on after it.
  void End();

  // Test support: the quads held so far over all runs.
  static int64_t& Held();

 private:
  struct Box {
    static constexpr float kFar = __builtin_huge_valf();
    float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;  // empty, meeting nothing, while x1 < x0
    bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    void Grow(const Box& o);
  };
  struct HeldQuad {
    GPUTexture* texture;
    Graphics::TexturedVertex corners[6];
  };
  // Held quads are sorted by where their centre lies against the viewport: inside it, or beyond
  // its left, right, upper or lower edge. A point far from every edge meets none of the groups'
  // bounds and is tested against no quad; one near an edge is tested against the quads beyond
  // it in the same stretch along the edge (cells of a few pixels, folded onto a few lists).
  static constexpr int kGroups = 5;
  static constexpr int kCells = 64;
  struct Group {
    Box bounds;
    std::vector<Box> cells[kCells];  // the inside group keeps all in the first
  };
  // Beyond this many held quads the run draws them rather than test points against more.
  static constexpr size_t kMostHeld = 256;

  // The cells a stretch along an edge of group g covers: [first, first + count).
  void Cells(int g, const Box& box, int64_t* first, int64_t* count) const;
  bool NearHeld(const Box& box) const;

  PointSpritePlacement placement_;
  bool pointsOpen_ = false;  // the batch's last vertices are this run's points
  std::vector<HeldQuad> held_;
  Group groups_[kGroups];
  // A point whose box lies strictly inside this one meets no quad held beyond an edge: its
  // sides are the inner sides of those groups' bounds.
  Box clear_{-Box::kFar, -Box::kFar, Box::kFar, Box::kFar};
  float cellSize_ = 0;  // world units along an edge
};

}  // namespace bw
