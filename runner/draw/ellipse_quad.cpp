#include "runner/draw/ellipse_quad.h"

#include <array>
#include <cstddef>
#include <vector>

#include "runner/base/draw_state.h"
#include "runner/draw/transparent_leaves_target.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

// The picture's side. A pixel centre lands within half a texel of where the polygon test would
// put it, so an ellipse of radius r is placed to within r / kSide pixels.
constexpr int32_t kSide = 256;
// The largest radius drawn so: 32 / 256, an eighth of a pixel.
constexpr float kMaxRadius = 32.0f;
// Precisions run 4 to 64 in fours.
constexpr int32_t kPrecisions = 16;

std::array<GPUTexture*, kPrecisions>& Pictures() {
  static std::array<GPUTexture*, kPrecisions> pictures{};
  return pictures;
}

// The polygon of the circle tables at precision n over [-1, 1]: opaque white at each texel whose
// centre the polygon holds, transparent black elsewhere. The tables' own corners are used, so
// the picture is the polygon the triangles would draw.
GPUTexture* MakePicture(int32_t n) {
  const float* cs = Base_DrawCircleCos();
  const float* sn = Base_DrawCircleSin();
  std::vector<uint32_t> texels(static_cast<size_t>(kSide) * kSide, 0u);
  for (int32_t j = 0; j < kSide; ++j) {
    const float y = (static_cast<float>(j) + 0.5f) * (2.0f / kSide) - 1.0f;
    for (int32_t i = 0; i < kSide; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) * (2.0f / kSide) - 1.0f;
      bool inside = true;
      // The corners go round with the angle, so the inside is left of every edge in these axes.
      for (int32_t k = 0; k < n && inside; ++k) {
        const float ex = cs[k + 1] - cs[k], ey = sn[k + 1] - sn[k];
        inside = ex * (y - sn[k]) - ey * (x - cs[k]) >= 0.0f;
      }
      if (inside) texels[static_cast<size_t>(j) * kSide + i] = 0xFFFFFFFFu;
    }
  }
  GPUTexture* t = Graphics::CreateTexture(kSide, kSide, 0, 0, 6);
  if (t == nullptr) return nullptr;
  if (!Graphics::CopySurface(t, kSide, kSide, texels.data(), static_cast<int32_t>(texels.size() * 4), 6)) {
    Graphics::FreeTexture(t);
    return nullptr;
  }
  return t;
}

GPUTexture* Picture(int32_t n) {
  const int32_t slot = n / 4 - 1;
  if (n % 4 != 0 || slot < 0 || slot >= kPrecisions) return nullptr;
  GPUTexture*& t = Pictures()[static_cast<size_t>(slot)];
  if (t == nullptr) t = MakePicture(n);
  return t;
}

// A multisampled target gives the polygon's edge pixels partial coverage; the quad's texels
// cover a pixel whole.
bool TargetMultisampled() {
  const GPUTexture* t = Graphics_RenderTargetColour(Graphics_RenderTargetLevel(), 0);
  if (t == nullptr) t = Graphics_FrameTarget();
  if (t == nullptr) return false;
  return t->sampleCount > 1 || (t->resources != nullptr && (t->resources->flags & 0x2u) != 0);
}

}  // namespace

bool& Draw_EllipseQuadAllowed() {
  static bool allowed = true;
  return allowed;
}

bool Draw_EllipseQuadDraw(float cx, float cy, float rx, float ry, uint32_t word, float z) {
  constexpr int32_t kFillSolid = 3;
  if (!Draw_EllipseQuadAllowed() || !(rx > 0.0f && ry > 0.0f) || rx > kMaxRadius || ry > kMaxRadius) return false;
  // Each pixel takes one texel: filtered sampling would blend the edge texels into partly
  // transparent pixels the polygon never draws.
  if (Graphics_RenderStates().GetRenderState(kRsFillMode) != kFillSolid || !Graphics_SamplesNearest() ||
      !Draw_TransparentLeavesTarget() || TargetMultisampled())
    return false;
  GPUTexture* picture = Picture(Draw_GetCirclePrecision());
  if (picture == nullptr) return false;
  const float l = cx - rx, r = cx + rx, t = cy - ry, b = cy + ry;
  auto* v = static_cast<Graphics::TexturedVertex*>(Graphics::AllocVerts(4, picture, Graphics::kFormatTextured, 6));
  // The same turn as the polygon's triangles, so culling treats both alike.
  v[0] = {0, 0, word, l, t, z};
  v[1] = {1, 0, word, r, t, z};
  v[2] = {1, 1, word, r, b, z};
  v[3] = v[2];
  v[4] = {0, 1, word, l, b, z};
  v[5] = v[0];
  return true;
}

}  // namespace bw
