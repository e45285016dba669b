#include "runner/graphics/port_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gl_device.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/colour_corners.h"
#include "runner/graphics/device_matrices.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/device_rects.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"

namespace bw {
namespace {

struct Picture {
  GPUTexture* texture = nullptr;
  float uvs[4] = {};
  PixelRect port{};
  std::vector<PixelRect> parts;
};

struct PortPicturesState {
  GPUTexture* target = nullptr;
  std::vector<Picture> pictures;
};
PortPicturesState& S() {
  static PortPicturesState s;
  return s;
}

void PortPicturesWait(GPUTexture* target) {
  S().target = target;
  Graphics_GpuTextureWaitingTarget() = target;
}

void NeededNow(bool replaced) {
  if (replaced) Graphics_PortPicturesForget();
  else Graphics_PortPicturesSettle();
}

// Each picture's parts as quads in coordinates where target pixel (px, py) lies at
// (x + px * sx, y + py * sy), sampled nearest neighbour with the states as they are.
void DrawParts(const std::vector<Picture>& pictures, float x, float y, float sx, float sy, const uint32_t* corners) {
  RenderStateManager& states = Graphics_RenderStates();
  states.SetSamplerState(0, kSsMagFilter, 0);
  states.SetSamplerState(0, kSsMinFilter, 0);
  for (const Picture& p : pictures) {
    const float du = (p.uvs[2] - p.uvs[0]) / static_cast<float>(p.port.w);
    const float dv = (p.uvs[3] - p.uvs[1]) / static_cast<float>(p.port.h);
    for (const PixelRect& r : p.parts) {
      const float l = static_cast<float>(r.x), t = static_cast<float>(r.y);
      const float right = l + static_cast<float>(r.w), bottom = t + static_cast<float>(r.h);
      const float u0 = p.uvs[0] + (l - static_cast<float>(p.port.x)) * du;
      const float v0 = p.uvs[1] + (t - static_cast<float>(p.port.y)) * dv;
      const float u1 = p.uvs[0] + (right - static_cast<float>(p.port.x)) * du;
      const float v1 = p.uvs[1] + (bottom - static_cast<float>(p.port.y)) * dv;
      const float x0 = x + l * sx, y0 = y + t * sy, x1 = x + right * sx, y1 = y + bottom * sy;
      GR_Texture_DrawQuad(p.texture, x0, y0, x1, y0, x1, y1, x0, y1, u0, v0, u1, v1, corners[0], corners[1], corners[2],
                               corners[3]);
    }
  }
  Graphics::FlushBatch();
}

// Where a point of the current coordinates lands on the bound target, in its pixels from the top
// left; false behind the eye.
bool OnTarget(const Matrix4& m, float x, float y, float z, float* tx, float* ty) {
  const float* a = m.m;
  const float cx = x * a[0] + y * a[4] + z * a[8] + a[12];
  const float cy = x * a[1] + y * a[5] + z * a[9] + a[13];
  const float cw = x * a[3] + y * a[7] + z * a[11] + a[15];
  if (!(cw > 0)) return false;
  const DeviceViewportRecord& vp = Graphics_DeviceViewport();
  *tx = static_cast<float>(vp.x) + (cx / cw + 1) * 0.5f * static_cast<float>(vp.w);
  *ty = static_cast<float>(vp.y) + (1 - cy / cw) * 0.5f * static_cast<float>(vp.h);
  return true;
}

// Whether a quad drawn now replaces every pixel it covers: no blending, alpha, stencil or depth
// test, no culling, every channel written.
bool PartsReplace(RenderStateManager& states) {
  for (int32_t state : {kRsBlendEnable, kRsAlphaTestEnable, kRsStencilEnable, kRsZTestEnable, kRsCullMode})
    if (states.GetRenderState(state) != 0) return false;
  return (states.GetRenderState(kRsColorWriteEnable) & 15) == 15;
}

// A point within this of a whole pixel lies on it.
constexpr float kOnPixel = 1.0f / 256;

bool PortPicturesWhole(float v) { return std::fabs(v - std::round(v)) <= kOnPixel; }

}  // namespace

void Graphics_PixelRectSubtract(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>* out) {
  const int32_t x0 = std::max(r.x, cut.x), y0 = std::max(r.y, cut.y);
  const int32_t x1 = std::min(r.x + r.w, cut.x + cut.w), y1 = std::min(r.y + r.h, cut.y + cut.h);
  if (x0 >= x1 || y0 >= y1) {
    out->push_back(r);
    return;
  }
  if (r.y < y0) out->push_back({r.x, r.y, r.w, y0 - r.y});
  if (y1 < r.y + r.h) out->push_back({r.x, y1, r.w, r.y + r.h - y1});
  if (r.x < x0) out->push_back({r.x, y0, x0 - r.x, y1 - y0});
  if (x1 < r.x + r.w) out->push_back({x1, y0, r.x + r.w - x1, y1 - y0});
}


void Graphics_PortPicturesPut(GPUTexture* target, GPUTexture* picture, const float uvs[4], const PixelRect& port,
                      const PixelRect* parts, int32_t count) {
  PortPicturesState& s = S();
  if (target == nullptr || picture == nullptr || port.w <= 0 || port.h <= 0) return;
  if (s.target != nullptr && s.target != target) Graphics_PortPicturesSettle();
  Graphics::FlushBatch();
  // The new picture hides what the earlier ones showed where it lies.
  std::vector<PixelRect> left;
  for (Picture& p : s.pictures) {
    for (int32_t i = 0; i < count; ++i) {
      left.clear();
      for (const PixelRect& r : p.parts) Graphics_PixelRectSubtract(r, parts[i], &left);
      p.parts.swap(left);
    }
  }
  s.pictures.erase(std::remove_if(s.pictures.begin(), s.pictures.end(), [](const Picture& p) { return p.parts.empty(); }),
                   s.pictures.end());
  Picture p;
  p.texture = picture;
  std::copy(uvs, uvs + 4, p.uvs);
  p.port = port;
  p.parts.assign(parts, parts + count);
  if (!p.parts.empty()) s.pictures.push_back(std::move(p));
  // The target's pixels change here as far as anything that follows them knows (a copy of its
  // texels kept on the processor is no longer the target's).
  GlDevice_CountWrite();
  PortPicturesWait(s.pictures.empty() ? nullptr : target);
  // A target a script left on a texture stage of its own may be sampled without a new bind.
  for (int32_t stage = 1; stage < 8 && s.target != nullptr; ++stage)
    if (Graphics_StageTexture(stage) == target) Graphics_PortPicturesSettle();
  if (!Graphics_PortPicturesWait()) Graphics_PortPicturesSettle();
}

bool Graphics_PortPicturesShows(const GPUTexture* picture) {
  for (const Picture& p : S().pictures)
    if (p.texture == picture) return true;
  return false;
}

void Graphics_PortPicturesForget() {
  PortPicturesState& s = S();
  s.pictures.clear();
  PortPicturesWait(nullptr);
}

void Graphics_PortPicturesSettle() {
  PortPicturesState& s = S();
  if (s.target == nullptr) return;
  GPUTexture* target = s.target;
  std::vector<Picture> pictures;
  pictures.swap(s.pictures);
  PortPicturesWait(nullptr);
  if (pictures.empty() || !Graphics_DeviceExists()) return;
  // Drawn in the middle of whatever asked: everything it set is put back as it was.
  Graphics::FlushBatch();
  const DeviceViewportRecord viewport = Graphics_DeviceViewport(), scissor = Graphics_DeviceScissor();
  const DeviceRect lastViewport = Graphics_LastViewport(), lastScissor = Graphics_LastScissor();
  const ViewCullRectangle cull = Graphics_GetViewCullRect();
  Matrix4 view, projection, world;
  Graphics::GetMatrix(kMatrixView, &view);
  Graphics::GetMatrix(kMatrixProjection, &projection);
  Graphics::GetMatrix(kMatrixWorld, &world);
  ShaderAsset* shader = Graphics_ShaderCurrent();
  const int32_t baseStage = bw::Graphics_BaseTextureStage();
  const float depth = Base_DrawGetDepth();
  RenderStateManager& states = Graphics_RenderStates();
  states.PushStates();
  if (Graphics::PushRenderTarget()) {
    Graphics_ShaderCurrent() = nullptr;
    bw::Graphics_BaseTextureStage() = 0;
    Draw_SetDepth(0);
    Graphics::SetRenderTarget(0, target, nullptr);
    Graphics_DeviceSetViewport(0, 0, target->width, target->height, 0.0f, 1.0f);
    Graphics_DeviceSetScissorRect(0, 0, target->width, target->height);
    Matrix4 identity;
    Graphics_MatrixIdentity(&identity);
    Graphics::SetMatrix(kMatrixWorld, &identity);
    GR_SetView2D(0, 0, static_cast<float>(target->width), static_cast<float>(target->height), 0);
    for (int32_t state : {kRsCullMode, kRsZTestEnable, kRsZWriteEnable, kRsLightingEnable, kRsFogEnable, kRsBlendEnable,
                          kRsAlphaTestEnable, kRsStencilEnable})
      states.SetRenderState(state, 0);
    states.SetRenderState(kRsColorWriteEnable, 15);
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    DrawParts(pictures, 0, 0, 1, 1, white);
    Graphics::PopRenderTarget();
  }
  states.PopStates(true);
  Graphics_ShaderCurrent() = shader;
  bw::Graphics_BaseTextureStage() = baseStage;
  Draw_SetDepth(depth);
  Graphics::SetMatrix(kMatrixView, &view);
  Graphics::SetMatrix(kMatrixProjection, &projection);
  Graphics::SetMatrix(kMatrixWorld, &world);
  GR_SetViewCullRect(cull);
  Graphics_SetViewport(lastViewport.x, lastViewport.y, lastViewport.w, lastViewport.h);
  Graphics_SetScissor(lastScissor.x, lastScissor.y, lastScissor.w, lastScissor.h);
  Graphics_DeviceSetViewport(viewport.x, viewport.y, viewport.w, viewport.h, 0.0f, 1.0f);
  Graphics_DeviceSetScissorRect(scissor.x, scissor.y, scissor.x + scissor.w, scissor.y + scissor.h);
}

bool Graphics_PortPicturesDrawInstead(const GPUTexture* target, float x, float y, float xScale, float yScale, uint32_t colour,
                              float alpha) {
  PortPicturesState& s = S();
  if (target == nullptr || target != s.target || s.pictures.empty() || Graphics_DeviceMatrices().clipPlaced) return false;
  // The quad's corners on the bound target: upright, on whole pixels, a pixel per texel.
  Matrix4 m;
  Graphics::GetMatrix(kMatrixWorldViewProjection, &m);
  const float z = Base_DrawGetDepth();
  const float w = static_cast<float>(target->width) * xScale, h = static_cast<float>(target->height) * yScale;
  float tx[3], ty[3];
  if (!OnTarget(m, x, y, z, &tx[0], &ty[0]) || !OnTarget(m, x + w, y, z, &tx[1], &ty[1]) ||
      !OnTarget(m, x, y + h, z, &tx[2], &ty[2]))
    return false;
  if (!PortPicturesWhole(tx[0]) || !PortPicturesWhole(ty[0]) || std::fabs(ty[1] - ty[0]) > kOnPixel ||
      std::fabs(tx[2] - tx[0]) > kOnPixel || std::fabs(tx[1] - tx[0] - static_cast<float>(target->width)) > kOnPixel ||
      std::fabs(ty[2] - ty[0] - static_cast<float>(target->height)) > kOnPixel)
    return false;
  RenderStateManager& states = Graphics_RenderStates();
  const int32_t mag = states.GetSamplerState(0, kSsMagFilter), min = states.GetSamplerState(0, kSsMinFilter);
  // With states under which each part replaces the pixels it covers, a clear of the frame kept
  // back is not needed when the parts cover all of it.
  if (PartsReplace(states)) {
    const int32_t left = static_cast<int32_t>(std::round(tx[0])), top = static_cast<int32_t>(std::round(ty[0]));
    static std::vector<PixelRect> covered;  // made once, refilled each frame
    covered.clear();
    for (const Picture& p : s.pictures)
      for (const PixelRect& r : p.parts) covered.push_back({left + r.x, top + r.y, r.w, r.h});
    Graphics_KeptClearCovered(covered.data(), static_cast<int32_t>(covered.size()));
  }
  // Each pixel's centre falls on a texel's centre: filtered or not, it takes that texel alone,
  // which is the small picture's texel the target would have held.
  DrawParts(s.pictures, x, y, xScale, yScale, Draw_QuadColours(colour, alpha));
  states.SetSamplerState(0, kSsMagFilter, mag);
  states.SetSamplerState(0, kSsMinFilter, min);
  return true;
}

bool& Graphics_PortPicturesWait() {
  static bool wait = [] {
    const char* v = std::getenv("BW_PORT_PICTURES_AT_ONCE");
    return v == nullptr || *v == '\0' || *v == '0';
  }();
  return wait;
}


namespace {
// The textures ask for the waiting target's texels here (gpu_texture.h).
[[maybe_unused]] const bool g_portPicturesTextureHooksFilled = [] {
  Graphics_GpuTextureHooks().waitingTargetNeeded = &NeededNow;
  return true;
}();
}  // namespace
}  // namespace bw
