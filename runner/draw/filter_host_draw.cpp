// Filters around a layer's drawing. A single-layer filter sends the layer into a temporary
// surface at the layer's begin and, at its end, composites that surface back onto the real
// target through the filter's shader (premultiplied, since the surface accumulated alpha). A
// whole-target filter runs its shader over everything drawn into the current target so far, by
// way of a temporary surface, and copies the result back.
//
// The device keeps the clip-space convention of the original renderer on every target (clip
// y = +1 is the top row, also on surfaces), so the layer draws into the temporary surface with
// the projection it would have used on the real target, and the full-target quad is placed with
// a vertical sign of +1.

#include <cmath>
#include <iterator>
#include <vector>

#include "runner/base/draw_depth.h"
#include "runner/draw/effect_description.h"
#include "runner/draw/effects.h"
#include "runner/draw/filter_host.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/surface_drawing.h"
#include "runner/graphics/frame_no_raster.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/graphics/device_rects.h"
#include "runner/base/event_context.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_ports.h"
#include "runner/graphics/view_camera.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

constexpr float kClipSign = 1.0f;
// Blend factors as the render states number them.
constexpr int32_t kBlendOne = 2, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6, kBlendInvDestAlpha = 8;

bool InDrawEvent() {
  const EventContext c = Base_EventContextGet();
  return c.type == 8 && c.number == 0;
}

bool SingleLayerWanted(VxObjectBase* host) {
  const RValue* flag = Struct_GetMemberSlot(host, "bwAffectsSingleLayerOnly", nullptr);
  return flag != nullptr && RValue_ToBool(flag);
}

void SetMatrices(const Matrix4& world, const Matrix4& view, const Matrix4& projection) {
  Graphics::SetMatrix(kMatrixWorld, &world);
  Graphics::SetMatrix(kMatrixView, &view);
  Graphics::SetMatrix(kMatrixProjection, &projection);
}
void SetIdentityMatrices() {
  Matrix4 identity;
  Graphics_MatrixIdentity(&identity);
  SetMatrices(identity, identity, identity);
}

// The surface as one quad over the whole clip space.
void DrawFullTarget(int32_t surface, int32_t width, int32_t height) {
  Surface_Draw(surface, -1, kClipSign, 2.0f / static_cast<float>(width),
                   kClipSign * (-2.0f / static_cast<float>(height)), 0, 0xFFFFFF, 1);
  Graphics::FlushBatch();
}

double Reciprocal(double v) { return v < 1.0 ? 0.0 : 1.0 / v; }

// A sampler parameter: its sprite's first frame on the stage the shader reads, the sprite's
// size in the two companion uniforms and the parameter's sampling options. A value that names no
// bitmap sprite changes nothing.
void BindSampler(const EffectParameterInfo& p, const RValue* value, int32_t stage,
                 int32_t dimensions, int32_t texelSize) {
  if (stage < 0) return;
  const int32_t index = static_cast<int32_t>(RValue_ToReal(value));
  CSprite* sprite = Sprite_Exists(index) ? Sprite_Get(index) : nullptr;
  // Vector (1, 3) and skeleton (2) sprites have no bitmap frame to sample.
  if (sprite == nullptr || sprite->kind == 1 || sprite->kind == 2 || sprite->kind == 3) return;
  GPUTexture* texture = GR_Texture_GetGPUTexture(sprite->GetFrameTexture(0).TextureIndex());
  if (texture == nullptr) return;
  Graphics::SetTexture(stage, texture);
  const double size[2] = {static_cast<double>(sprite->width), static_cast<double>(sprite->height)};
  const double texel[2] = {Reciprocal(size[0]), Reciprocal(size[1])};
  Graphics::Shader_SetUniformF(dimensions, 2, size);
  Graphics::Shader_SetUniformF(texelSize, 2, texel);
  RenderStateManager& rs = Graphics_RenderStates();
  rs.SetSamplerState(stage, kSsAddressU, p.repeat ? 0 : 1);
  rs.SetSamplerState(stage, kSsAddressV, p.repeat ? 0 : 1);
  rs.SetSamplerState(stage, kSsMagFilter, p.filter ? 1 : 0);
  rs.SetSamplerState(stage, kSsMinFilter, p.filter ? 1 : 0);
}

// Every parameter the host holds, in description order, into the bound filter shader.
void UploadParameters(const FilterHost& host, double seconds) {
  if (host.description == nullptr) return;
  const auto& params = host.description->parameters;
  for (size_t i = 0; i < params.size() && i < host.parameterHandles.size(); ++i) {
    const EffectParameterInfo& p = params[i];
    VxObjectBase* self = const_cast<FilterHost*>(&host);
    const RValue* value = Struct_GetMemberSlot(self, p.name.c_str(), nullptr);
    if (value == nullptr) continue;
    const int32_t handle = host.parameterHandles[i];
    if (value->Kind() == KIND_ARRAY) {
      const int32_t n = value->arr != nullptr ? value->arr->length : 0;
      if (p.type == EffectParameterInfo::kFloat) {
        std::vector<float> floats(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k)
          floats[size_t(k)] = static_cast<float>(
              Draw_EffectTimeModulate(RValue_ToReal(&value->arr->elements[k]), p.period, seconds));
        Graphics::Shader_SetUniformFArray(handle, n, floats.data());
      } else if (p.type == EffectParameterInfo::kInt || p.type == EffectParameterInfo::kBool) {
        std::vector<int32_t> ints(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) ints[size_t(k)] = RValue_ToInt32(&value->arr->elements[k]);
        Graphics::Shader_SetUniformIArray(handle, n, ints.data());
      }
      continue;
    }
    if (p.type == EffectParameterInfo::kFloat) {
      const double v = Draw_EffectTimeModulate(RValue_ToReal(value), p.period, seconds);
      Graphics::Shader_SetUniformF(handle, 1, &v);
    } else if (p.type == EffectParameterInfo::kInt || p.type == EffectParameterInfo::kBool) {
      const double v = RValue_ToInt32(value);
      Graphics::Shader_SetUniformI(handle, 1, &v);
    } else if (p.type == EffectParameterInfo::kSampler) {
      BindSampler(p, value, handle, host.dimensionHandles[i], host.texelSizeHandles[i]);
    }
  }
}

struct Rect {
  int32_t x, y, w, h;
};

// The room's current view port, when the room draws through views (false: it does not, and
// drawing is not kept to a view).
bool ViewRect(Rect* rect) {
  CRoom* room = g_currentRoom;
  if (room == nullptr || !room->viewsEnabled) return false;
  const int32_t index = g_gameVars.viewCurrent;
  if (index < 0 || index >= static_cast<int32_t>(std::size(room->views))) return false;
  const RoomView& view = room->views[index];
  if (view.surfaceId != -1 && Surface_Exists(view.surfaceId)) {
    *rect = {0, 0, Surface_GetWidth(view.surfaceId), Surface_GetHeight(view.surfaceId)};
    return true;
  }
  float sx = 1, sy = 1;
  Graphics_ViewPortsGetPortScale(&sx, &sy);
  *rect = {static_cast<int32_t>(static_cast<float>(view.xport) * sx), static_cast<int32_t>(static_cast<float>(view.yport) * sy),
           static_cast<int32_t>(static_cast<float>(view.wport) * sx), static_cast<int32_t>(static_cast<float>(view.hport) * sy)};
  return true;
}

// Drawing inside the room's current view port only, when the room draws through views.
void ScissorToView() {
  if (Rect r{}; ViewRect(&r)) Graphics_SetScissor(r.x, r.y, r.w, r.h);
}

// Whether the filter's pass drew every pixel of a target this size: no view port keeps it to
// part of the target.
bool PassCoversTarget(int32_t width, int32_t height) {
  Rect r{};
  return !ViewRect(&r) || (r.x <= 0 && r.y <= 0 && r.x + r.w >= width && r.y + r.h >= height);
}

}  // namespace
}  // namespace bw

void bw::Draw_SetFilterPassStates(RenderStateManager& rs) {
  rs.SetRenderState(kRsZTestEnable, 0);
  rs.SetRenderState(kRsZWriteEnable, 0);
  rs.SetRenderState(kRsBlendEnable, 0);
  rs.SetRenderState(kRsColorWriteEnable, -1);
  rs.SetRenderState(kRsCullMode, 0);
  bw::SetIdentityMatrices();
}

void FilterHost::LayerBegin(int32_t) {
  if (!bw::InDrawEvent() || !bw::SingleLayerWanted(this)) return;
  int32_t width = 0, height = 0;
  const int32_t target = bw::Surface_GetTarget();
  if (target != -1 && bw::Surface_Exists(target)) {
    width = bw::Surface_GetWidth(target);
    height = bw::Surface_GetHeight(target);
  } else {
    bw::GR_GetBackbufferSize(&width, &height);
  }
  tempSurface = EffectsManager::AcquireTempSurface(width, height);
  // The layer goes through it onto the frame only: in a run that drops the frame, it is dropped too.
  bw::Graphics_FrameNoRasterSetStandIn(tempSurface, bw::Graphics_FrameNoRasterIsFrameSurface(target));
  bw::Graphics::GetMatrix(kMatrixWorld, &savedWorld);
  bw::Graphics::GetMatrix(kMatrixView, &savedView);
  bw::Graphics::GetMatrix(kMatrixProjection, &savedProjection);
  const ViewCullRectangle cull = bw::Graphics_GetViewCullRect();
  if (!bw::Surface_PushTarget(0, tempSurface, -1)) {
    // The layer draws straight into the real target then; nothing is left to composite.
    if (tempSurface != -1) {
      bw::Graphics_FrameNoRasterSetStandIn(tempSurface, false);
      EffectsManager::ReleaseTempSurface(tempSurface);
    }
    tempSurface = -1;
    return;
  }
  bw::Graphics::Clear(0, 1.0f, 0, 7);
  // The surface push pointed the view at the whole surface; the layer keeps the view it had, and
  // its tiles and tiled backgrounds the culling rectangle of that view.
  bw::SetMatrices(savedWorld, savedView, savedProjection);
  bw::GR_SetViewCullRect(cull);
  RenderStateManager& rs = bw::Graphics_RenderStates();
  rs.PushStates();
  if (rs.GetRenderState(kRsSepAlphaEnable) == 0 && rs.GetRenderState(kRsSrcBlend) == bw::kBlendSrcAlpha &&
      rs.GetRenderState(kRsDestBlend) == bw::kBlendInvSrcAlpha) {
    // Alpha accumulates as 1 - (1 - source alpha) x (1 - destination alpha).
    rs.SetRenderState(kRsSepAlphaEnable, 1);
    rs.SetRenderState(kRsSrcBlendAlpha, bw::kBlendInvDestAlpha);
    rs.SetRenderState(kRsDestBlendAlpha, bw::kBlendOne);
  }
}

void FilterHost::LayerEnd(int32_t) {
  if (!bw::InDrawEvent()) return;
  const int32_t target = bw::Surface_GetTarget();
  if (target == -1 || !bw::Surface_Exists(target)) return;
  RenderStateManager& rs = bw::Graphics_RenderStates();
  const bool single = tempSurface != -1;
  if (single && target != tempSurface) {
    // The layer's drawing left another surface as the target: the temporary surface cannot be
    // composited from here, so it is only given back with the states the begin saved.
    rs.PopStates(true);
    bw::Graphics_FrameNoRasterSetStandIn(tempSurface, false);
    EffectsManager::ReleaseTempSurface(tempSurface);
    tempSurface = -1;
    return;
  }
  const int32_t width = bw::Surface_GetWidth(target), height = bw::Surface_GetHeight(target);
  int32_t wholeTargetCopy = -1;
  if (single) {
    rs.PopStates(true);
    bw::Surface_PopTarget();
    bw::SetMatrices(savedWorld, savedView, savedProjection);
  } else {
    wholeTargetCopy = EffectsManager::AcquireTempSurface(width, height);
    // A copy of the frame, drawn back onto it: dropped with the frame in a run that drops it.
    bw::Graphics_FrameNoRasterSetStandIn(wholeTargetCopy, bw::Graphics_FrameNoRasterIsFrameSurface(target));
  }

  ShaderAsset* previousShader = bw::Draw_ShaderPending();
  rs.PushStates();
  Matrix4 world, view, projection;
  bw::Graphics::GetMatrix(kMatrixWorld, &world);
  bw::Graphics::GetMatrix(kMatrixView, &view);
  bw::Graphics::GetMatrix(kMatrixProjection, &projection);
  const float depth = bw::Base_DrawGetDepth();
  double camOffset[2] = {0, 0};
  if (const bw::ViewCamera* camera = bw::CameraRegistry::GetActiveCamera()) {
    camOffset[0] = camera->viewX;
    camOffset[1] = camera->viewY;
  }
  const bool pushed = single || bw::Surface_PushTarget(0, wholeTargetCopy, -1);

  if (pushed) {
    bw::Shader_SetPending(shader);
    bw::Shader_Commit();
    bw::Draw_SetFilterPassStates(rs);

    const double t = ElapsedSeconds();
    const double w = width, h = height;
    const double dimensions[2] = {w, h};
    const double texel[2] = {bw::Reciprocal(w), bw::Reciprocal(h)};
    const double premultiplied = single ? 1.0 : 0.0;
    bw::Graphics::Shader_SetUniformF(builtinUniforms[kTime], 1, &t);
    bw::Graphics::Shader_SetUniformF(builtinUniforms[kPixelTime], 1, &t);
    bw::Graphics::Shader_SetUniformF(builtinUniforms[kSurfaceDimensions], 2, dimensions);
    bw::Graphics::Shader_SetUniformF(builtinUniforms[kSurfaceTexelSize], 2, texel);
    bw::Graphics::Shader_SetUniformF(builtinUniforms[kCamOffset], 2, camOffset);
    bw::Graphics::Shader_SetUniformF(builtinUniforms[kPreMultiplyAlpha], 1, &premultiplied);
    bw::UploadParameters(*this, t);

    if (single) {
      rs.SetRenderState(kRsBlendEnable, 1);
      rs.SetRenderState(kRsSepAlphaEnable, 0);
      rs.SetRenderState(kRsSrcBlend, bw::kBlendOne);
      rs.SetRenderState(kRsDestBlend, bw::kBlendInvSrcAlpha);
    }
    bw::Draw_SetDepth(0);
    bw::ScissorToView();
    bw::DrawFullTarget(target, width, height);
  }

  if (single) {
    bw::Graphics_FrameNoRasterSetStandIn(tempSurface, false);
    EffectsManager::ReleaseTempSurface(tempSurface);
    tempSurface = -1;
  } else {
    if (pushed) {
      bw::Surface_PopTarget();
      bw::GR_SetViewport(0, 0, width, height);
      bw::SetIdentityMatrices();
      bw::Shader_SetPending(nullptr);
      bw::Shader_Commit();
      // Where the pass drew the whole target, the copy holds the target's next picture whole:
      // its storage becomes the target's (and the target's old storage the copy's, free for the
      // next use), where drawing it back would cost a full pass over the target for the same
      // pixels. Otherwise the copy is drawn back: the pop gave the target its own scissor back;
      // the copy keeps to the view port too, or it would wipe the target outside it with pixels
      // the filter never drew. Blending is still off: the filtered pixels replace the target's.
      if (!bw::PassCoversTarget(width, height) ||
          !bw::Graphics_TradeStorage(bw::Graphics_SurfaceDeviceTexture(target), bw::Graphics_SurfaceDeviceTexture(wholeTargetCopy))) {
        bw::ScissorToView();
        bw::DrawFullTarget(wholeTargetCopy, width, height);
      }
    }
    bw::Graphics_FrameNoRasterSetStandIn(wholeTargetCopy, false);
    EffectsManager::ReleaseTempSurface(wholeTargetCopy);
  }

  rs.PopStates(true);
  bw::Shader_SetPending(previousShader);
  bw::Shader_Commit();
  bw::Draw_SetDepth(depth);
  bw::SetMatrices(world, view, projection);
}
