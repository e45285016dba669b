// Quads held aside through a run of points, drawn after them unless a later square comes near.
#include "runner/graphics/point_run.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bw {

void PointRun::Box::Grow(const Box& o) {
  x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

PointRun::PointRun(const PointSpritePlacement& placement) : placement_(placement) {
  // Eight pixels: a square of a few pixels lies in one cell or two.
  cellSize_ = 8 * placement.minSide;
}

void PointRun::Cells(int g, const Box& box, int64_t* first, int64_t* count) const {
  if (g == 0 || !(cellSize_ > 0)) {
    *first = 0, *count = 1;
    return;
  }
  // Beyond the left or right edge the stretch runs down the world's y, else along its x.
  const bool down = g <= 2;
  const float a0 = (down ? box.y0 : box.x0) / cellSize_, a1 = (down ? box.y1 : box.x1) / cellSize_;
  if (!(a0 > -1e15f && a1 < 1e15f)) {  // far out or not a number: every cell
    *first = 0, *count = kCells;
    return;
  }
  *first = static_cast<int64_t>(std::floor(a0));
  *count = std::min<int64_t>(static_cast<int64_t>(std::floor(a1)) - *first + 1, kCells);
}

bool PointRun::NearHeld(const Box& box) const {
  for (int g = 0; g < kGroups; ++g) {
    const Group& group = groups_[g];
    if (!group.bounds.Meets(box)) continue;
    int64_t first = 0, count = 0;
    Cells(g, box, &first, &count);
    for (int64_t c = 0; c < count; ++c)
      for (const Box& held : group.cells[static_cast<size_t>((first + c) & (kCells - 1))])
        if (held.Meets(box)) return true;
  }
  return false;
}

void PointRun::AddPoint(GPUTexture* texture, float x, float y, float z, float side, uint32_t colour) {
  if (!held_.empty()) {
    const float h = side * 0.5f;
    const Box box{x - h, y - h, x + h, y + h};
    const bool clear = groups_[0].bounds.x1 < groups_[0].bounds.x0 && box.x0 > clear_.x0 && box.x1 < clear_.x1 &&
                       box.y0 > clear_.y0 && box.y1 < clear_.y1;
    if (!clear && NearHeld(box)) End();
  }
  Graphics_PointSpriteAdd(texture, x, y, z, side, colour);
  pointsOpen_ = true;
}

void PointRun::AddQuad(GPUTexture* texture, const Graphics::TexturedVertex (&corners)[6]) {
  using Vertex = Graphics::TexturedVertex;
  if (!pointsOpen_) {
    auto* v = static_cast<Vertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
    std::memcpy(v, corners, sizeof corners);
    return;
  }
  HeldQuad q;
  q.texture = texture;
  std::memcpy(q.corners, corners, sizeof corners);
  // Corners 0, 1, 2 and 4 are the quad's four; the box is widened by a pixel each way so that
  // rounding on the way to the target cannot make squares apart in the world meet in a pixel.
  const float m = placement_.minSide;
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const int k : {1, 2, 4}) box.Grow({corners[k].x, corners[k].y, corners[k].x, corners[k].y});
  box.x0 -= m, box.y0 -= m, box.x1 += m, box.y1 += m;
  // Where the quad's centre lies against the viewport, in clip units: a square stays a quad
  // for its place when its centre is not inside by the slack, on the edge included. (The group
  // only speeds the tests: any box is safe in any group.)
  const float mx = (box.x0 + box.x1) * 0.5f, my = (box.y0 + box.y1) * 0.5f;
  const float cx = placement_.sx * mx + placement_.ox, cy = placement_.sy * my + placement_.oy;
  const float sx = placement_.slackX, sy = placement_.slackY;
  const int g = cx < -1 + sx ? 1 : cx > 1 - sx ? 2 : cy < -1 + sy ? 3 : cy > 1 - sy ? 4 : 0;
  Group& group = groups_[g];
  group.bounds.Grow(box);
  // The edge the group lies beyond, on the world's axes (a mirrored transform turns them).
  if (g == 1 || g == 2) {
    if ((g == 1) == (placement_.sx > 0)) clear_.x0 = std::max(clear_.x0, box.x1);
    else clear_.x1 = std::min(clear_.x1, box.x0);
  } else if (g == 3 || g == 4) {
    if ((g == 3) == (placement_.sy > 0)) clear_.y0 = std::max(clear_.y0, box.y1);
    else clear_.y1 = std::min(clear_.y1, box.y0);
  }
  int64_t first = 0, count = 0;
  Cells(g, box, &first, &count);
  for (int64_t c = 0; c < count; ++c) group.cells[static_cast<size_t>((first + c) & (kCells - 1))].push_back(box);
  held_.push_back(q);
  ++Held();
  if (held_.size() >= kMostHeld) End();
}

void PointRun::End() {
  pointsOpen_ = false;
  if (held_.empty()) return;
  using Vertex = Graphics::TexturedVertex;
  for (const HeldQuad& q : held_) {
    auto* v = static_cast<Vertex*>(Graphics::AllocVerts(4, q.texture, Graphics::kFormatTextured, 6));
    std::memcpy(v, q.corners, sizeof q.corners);
  }
  held_.clear();
  clear_ = Box{-Box::kFar, -Box::kFar, Box::kFar, Box::kFar};
  for (Group& group : groups_) {
    if (group.bounds.x1 < group.bounds.x0) continue;
    group.bounds = Box{};
    for (std::vector<Box>& cell : group.cells) cell.clear();
  }
}

int64_t& PointRun::Held() {
  static int64_t held = 0;
  return held;
}

}  // namespace bw
