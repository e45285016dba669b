#include "runner/graphics/view_pixel_target.h"

#include <algorithm>
#include <cmath>

#include "platform/gl_work_handoff.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/device_rects.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/port_pictures.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

constexpr int32_t kViewPixelTargetRgba8 = 6, kDepth = 8;
constexpr uint32_t kRenderTarget = 0x2, kDepthTexture = 0x4;

// The views' small targets. Every view of a frame drawn at its own pixel size is drawn into its
// own part of one texture, the parts side by side from the left: the window's draws of their
// pictures then sample one texture, and the rasteriser waits once for the views' drawing, where a
// switch to each further texture drawn into in the frame waited again for everything gathered
// before it, the window's drawing included. Two such textures, drawn in turn frame by frame, so
// that the pictures one frame left waiting for their ports (port_pictures.h) are still there
// while the next frame draws the views again.
struct Target {
  GPUTexture* colour = nullptr;
  GPUTexture* depth = nullptr;
};
constexpr int32_t kViews = 8;

struct ViewPixelTargetState {
  Target targets[2];
  int32_t next = 0;           // the target the next frame's views are drawn into
  Target* frame = nullptr;    // the one this frame's views are drawn into
  int32_t lastView = kViews;  // the view begun last: one of its index or lower begins a frame
  int32_t left = 0;           // where the next view's part begins, in texels from the left
  Target* current = nullptr;
  bool drawing = false;
  bool bound = false;  // the small target is the one drawn into
  ViewPixelPass pass;
  int32_t partLeft = 0;  // where the view's part begins
  Matrix4 placement{};
};
ViewPixelTargetState& S() {
  static ViewPixelTargetState s;
  return s;
}

void Free(Target* t) {
  if (t->colour != nullptr) Graphics::FreeTexture(t->colour);
  if (t->depth != nullptr) Graphics::FreeTexture(t->depth);
  t->colour = t->depth = nullptr;
}

// The small target at least width x height: the textures kept while they are large enough. Its
// pictures still waiting for their ports are put there first when a frame begins drawing into it
// again, or when it is made larger (the parts this frame's earlier views drew go with the old).
bool ViewPixelTargetMade(Target* t, int32_t width, int32_t height, bool frameBegins) {
  if (t->colour != nullptr && frameBegins && Graphics_PortPicturesShows(t->colour)) Graphics_PortPicturesSettle();
  if (t->colour != nullptr && t->colour->width >= width && t->colour->height >= height) return true;
  if (t->colour != nullptr && Graphics_PortPicturesShows(t->colour)) Graphics_PortPicturesSettle();
  if (t->colour != nullptr) width = std::max(width, t->colour->width), height = std::max(height, t->colour->height);
  Free(t);
  t->colour = Graphics::CreateTexture(width, height, 0, kRenderTarget, kViewPixelTargetRgba8);
  t->depth = Graphics::CreateTexture(width, height, 0, kDepthTexture, kDepth);
  if (t->colour != nullptr && t->depth != nullptr) return true;
  Free(t);
  return false;
}

// How far everything drawn into the small target is moved right and down, in texels: what lies
// half a room pixel off the grid (a figure standing between two pixels) would have its edges and
// its texels' edges on pixel centres, where rounding takes one row of it twice and drops the
// next; moved this little, it lands a whole pixel on, every row once. On the grid, nothing moves.
constexpr float kEdgeClearance = 1.0f / 64;

// The port's clip space onto the small target's: port pixel p lands on texel p / scale + fraction,
// in a target one texel larger than the view on each side the camera lies between pixels. The
// left edge is clip x -1 and the top edge clip y +1 on every target (the device turns the rows of
// the targets it keeps bottom-up after this).
Matrix4 Placement(const ViewPixelPass& p, int32_t width, int32_t height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Matrix4 m;
  Graphics_MatrixIdentity(&m);
  m.m[0] = static_cast<float>(p.viewWidth) / w;
  m.m[5] = static_cast<float>(p.viewHeight) / h;
  m.m[12] = (2 * (p.fractionX + kEdgeClearance) - 1) / w + (static_cast<float>(p.viewWidth) + 1 - w) / w;
  m.m[13] = (1 - 2 * (p.fractionY + kEdgeClearance)) / h - (static_cast<float>(p.viewHeight) + 1 - h) / h;
  return m;
}

}  // namespace

bool Graphics_ViewPixelTargetBegin(const ViewPixelPass& pass) {
  ViewPixelTargetState& s = S();
  if (s.drawing || !Graphics_DeviceExists() || pass.scale < 1 || pass.viewWidth <= 0 || pass.viewHeight <= 0 || pass.view < 0 ||
      pass.view >= kViews)
    return false;
  const int32_t width = pass.viewWidth + (pass.fractionX > 0 ? 1 : 0);
  const int32_t height = pass.viewHeight + (pass.fractionY > 0 ? 1 : 0);
  const bool frameBegins = pass.view <= s.lastView || s.frame == nullptr;
  s.lastView = pass.view;
  if (frameBegins) {
    s.frame = &s.targets[s.next];
    s.next ^= 1;
    s.left = 0;
  }
  Target* t = s.frame;
  if (s.left + width > Graphics_MaxTextureSize()) return false;
  if (!ViewPixelTargetMade(t, s.left + width, height, frameBegins)) return false;
  Graphics::FlushBatch();
  if (!Graphics::PushRenderTarget()) return false;
  s.current = t;
  s.pass = pass;
  s.partLeft = s.left;
  s.placement = Placement(pass, width, height);
  s.drawing = true;
  if (!Graphics::SetRenderTarget(0, t->colour, t->depth)) {
    s.drawing = false;
    Graphics::PopRenderTarget();
    return false;
  }
  s.left += width;
  GR_SetViewport(s.partLeft, 0, width, height);
  return true;
}

GPUTexture* Graphics_ViewPixelTargetEnd(float* uvs) {
  ViewPixelTargetState& s = S();
  if (!s.drawing) return nullptr;
  Graphics::FlushBatch();
  if (s.bound) GlWorkHandoff_StartNow();
  s.drawing = false;
  Graphics::PopRenderTarget();
  const float w = static_cast<float>(s.current->colour->width), h = static_cast<float>(s.current->colour->height);
  const float left = static_cast<float>(s.partLeft);
  uvs[0] = (left + s.pass.fractionX) / w;
  uvs[1] = s.pass.fractionY / h;
  uvs[2] = (left + s.pass.fractionX + static_cast<float>(s.pass.viewWidth)) / w;
  uvs[3] = (s.pass.fractionY + static_cast<float>(s.pass.viewHeight)) / h;
  return s.current->colour;
}

bool Graphics_ViewPixelTargetIs(const GPUTexture* texture) {
  const ViewPixelTargetState& s = S();
  if (texture == nullptr) return false;
  for (const Target& t : s.targets)
    if (texture == t.colour || texture == t.depth) return true;
  return false;
}

bool Graphics_ViewPixelTargetReachPastViewEdges(float* left, float* top, float* right, float* bottom) {
  const ViewPixelTargetState& s = S();
  if (!s.drawing || !s.bound || (s.pass.fractionX == 0 && s.pass.fractionY == 0)) return false;
  Matrix4 world;
  Graphics::GetMatrix(kMatrixWorld, &world);
  for (int32_t k = 0; k < 16; ++k)
    if (world.m[k] != (k % 5 == 0 ? 1.0f : 0.0f)) return false;
  // Within this of the view's edge a rectangle's edge lies on it.
  constexpr float kOnEdge = 1.0f / 64;
  const auto on = [](float v, float edge) { return std::fabs(v - edge) <= kOnEdge; };
  const float x0 = s.pass.viewX, y0 = s.pass.viewY;
  const float x1 = x0 + static_cast<float>(s.pass.viewWidth), y1 = y0 + static_cast<float>(s.pass.viewHeight);
  bool moved = false;
  if (s.pass.fractionX > 0) {
    if (on(*left, x0)) *left -= 1, moved = true;
    if (on(*right, x1)) *right += 1, moved = true;
  }
  if (s.pass.fractionY > 0) {
    if (on(*top, y0)) *top -= 1, moved = true;
    if (on(*bottom, y1)) *bottom += 1, moved = true;
  }
  return moved;
}

void Graphics_ViewPixelTargetTargetBound(const GPUTexture* colour) {
  ViewPixelTargetState& s = S();
  s.bound = s.drawing && colour != nullptr && colour == s.current->colour;
  bw::Graphics_SetClipPlacement(s.bound ? &s.placement : nullptr);
}


namespace {
// The textures tell of every target they bind (gpu_texture.h).
[[maybe_unused]] const bool g_targetHooksFilled = [] {
  Graphics_GpuTextureHooks().portTargetBound = &Graphics_ViewPixelTargetTargetBound;
  return true;
}();
}  // namespace
}  // namespace bw
