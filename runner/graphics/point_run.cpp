// Quads held aside through a run of points, drawn after them unless a later square comes near.
#include "runner/graphics/point_run.h"

#include <algorithm>
#include <cstring>

namespace bw {

void PointRun::Box::Grow(const Box& o) {
  if (x1 < x0) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

bool PointRun::NearHeld(const Box& box) const {
  for (int g = 0; g < kGroups; ++g) {
    if (groups_[g].empty() || !bounds_[g].Meets(box)) continue;
    for (const uint32_t i : groups_[g])
      if (held_[i].box.Meets(box)) return true;
  }
  return false;
}

void PointRun::AddPoint(GPUTexture* texture, float x, float y, float z, float side, uint32_t colour) {
  if (!held_.empty()) {
    const float h = side * 0.5f;
    if (NearHeld({x - h, y - h, x + h, y + h})) End();
  }
  PointSprite_Add(texture, x, y, z, side, colour);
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
  q.box = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const int k : {1, 2, 4}) q.box.Grow({corners[k].x, corners[k].y, corners[k].x, corners[k].y});
  q.box.x0 -= m, q.box.y0 -= m, q.box.x1 += m, q.box.y1 += m;
  // Where the quad's centre lies against the viewport, in clip units.
  const float mx = (q.box.x0 + q.box.x1) * 0.5f, my = (q.box.y0 + q.box.y1) * 0.5f;
  const float cx = placement_.sx * mx + placement_.ox, cy = placement_.sy * my + placement_.oy;
  const int group = cx < -1 ? 1 : cx > 1 ? 2 : cy < -1 ? 3 : cy > 1 ? 4 : 0;
  groups_[group].push_back(static_cast<uint32_t>(held_.size()));
  bounds_[group].Grow(q.box);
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
  for (int g = 0; g < kGroups; ++g) groups_[g].clear(), bounds_[g] = Box{};
}

int64_t& PointRun::Held() {
  static int64_t held = 0;
  return held;
}

}  // namespace bw
