// Squares drawn as one point each: when a square may be a point, and the point program's scale
// and mirroring.
#include "runner/graphics/point_sprites.h"

#include <algorithm>

#include "platform/gl_device.h"
#include "runner/graphics/colour_corners.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

bool g_pointSpritesEnabled = true;
int64_t g_added = 0;

// Pixels of the target per world unit across and down, from the world-view-projection the
// device draws with.
void PixelScale(const Matrix4& m, float* across, float* down) {
  const DeviceViewportRecord& v = Graphics_DeviceViewport();
  *across = std::fabs(m.m[0]) * static_cast<float>(v.w) * 0.5f;
  *down = std::fabs(m.m[5]) * static_cast<float>(v.h) * 0.5f;
}

}  // namespace

bool Graphics_PointSpritesPlacement(float z, PointSpritePlacement* out) {
  const float most = GlDevice_MaxPointSize();
  if (!g_pointSpritesEnabled || !Graphics_DeviceExists() || most < 1 || Graphics_ShaderCurrent() != nullptr || Graphics_DrawCornerTags()) return false;
  // The states as the batch will draw with them (set ones included, applied or not).
  const RenderStateManager& states = Graphics_RenderStates();
  if (states.GetRenderState(kRsCullMode) != 0 || states.GetRenderState(kRsFillMode) != 3) return false;
  const GPUTexture* target = Graphics_RenderTargetColour(Graphics_RenderTargetLevel(), 0);
  if (target != nullptr && target->sampleCount > 1) return false;
  Matrix4 wvp;
  Graphics::GetMatrix(kMatrixWorldViewProjection, &wvp);
  const float* m = wvp.m;
  // x and y each scaled and moved on their own, with the depth and w the same over a square:
  // the square stays an upright square of one depth on the target.
  if (m[1] != 0 || m[4] != 0 || m[2] != 0 || m[6] != 0 || m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1)
    return false;
  if (states.GetRenderState(kRsFogEnable) != 0) {
    // The fog is worked out at the point's centre: it must be the same at the square's corners.
    Matrix4 wv;
    Graphics::GetMatrix(kMatrixWorldView, &wv);
    if (wv.m[2] != 0 || wv.m[6] != 0) return false;
  }
  float across = 0, down = 0;
  PixelScale(wvp, &across, &down);
  if (!(across > 0) || std::fabs(across - down) > across * 1e-5f) return false;
  out->sx = m[0];
  out->ox = z * m[8] + m[12];
  out->sy = m[5];
  out->oy = z * m[9] + m[13];
  // Sampled linearly, the texture's values move smoothly across the square, and the rounding
  // between the point's coordinates and the quad's changes nothing; sampled nearest, texels
  // meet on pixel centres often (a 64-texel image on 16 pixels does everywhere), where that
  // rounding takes one texel or its neighbour: only an image of one colour is the same there.
  const int32_t stage = bw::Graphics_BaseTextureStage();
  out->anyImage = states.GetSamplerState(stage, kSsMagFilter) == 1 && states.GetSamplerState(stage, kSsMinFilter) == 1 &&
                  (states.GetSamplerState(stage, kSsMipEnable) == 0 || states.GetSamplerState(stage, kSsMipFilter) == 1);
  out->minSide = 1 / across;
  out->maxSide = most / across;
  const DeviceViewportRecord& v = Graphics_DeviceViewport();
  out->slackX = 0.5f / static_cast<float>(v.w);
  out->slackY = 0.5f / static_cast<float>(v.h);
  // The scissor as it cuts pixels: within the target.
  const DeviceViewportRecord& s = Graphics_DeviceScissor();
  int32_t tw = 0, th = 0;
  Graphics_DeviceTargetSize(&tw, &th);
  const int32_t x0 = std::max(s.x, 0), y0 = std::max(s.y, 0);
  const int32_t x1 = std::min(s.x + s.w, tw), y1 = std::min(s.y + s.h, th);
  out->scissorInView = x1 <= x0 || y1 <= y0 || (x0 >= v.x && y0 >= v.y && x1 <= v.x + v.w && y1 <= v.y + v.h);
  return true;
}

void Graphics_PointSpriteAdd(GPUTexture* texture, float x, float y, float z, float side, uint32_t colour) {
  auto* v = static_cast<Graphics::PointSpriteVertex*>(
      Graphics::AllocVerts(1, texture, Graphics::kFormatPointSprite, 1));
  *v = {x, y, z, colour, side};
  ++g_added;
}

void Graphics_PointSpritesSetUniforms(uint32_t program) {
  Matrix4 wvp;
  Graphics::GetMatrix(kMatrixWorldViewProjection, &wvp);
  float across = 0, down = 0;
  PixelScale(wvp, &across, &down);
  GlDevice_SetUniformFloat(GlDevice_UniformLocation(program, "bw_PointScale"), across);
  // gl_PointCoord runs right along the target's columns and down from its upper edge as the
  // device numbers its rows: down the clip space's y, or up it where the window origin is
  // turned to the upper left. The quad's texture runs along the world's x and y; an axis the
  // two take in opposite directions is turned back.
  const float clipDown = wvp.m[5] * (bw::Graphics_TargetIsFlipped() ? -1.0f : 1.0f) *
                         (GlDevice_WindowOriginUpperLeft() ? -1.0f : 1.0f);
  GlDevice_SetUniformFloat2(GlDevice_UniformLocation(program, "bw_PointMirror"), wvp.m[0] < 0 ? 1.0f : 0.0f,
                            clipDown > 0 ? 1.0f : 0.0f);
}

bool& Graphics_PointSpritesEnabled() { return g_pointSpritesEnabled; }
int64_t& Graphics_PointSpritesAdded() { return g_added; }

}  // namespace bw
