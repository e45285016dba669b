#include "runner/graphics/graphics_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/display_state_standin.h"
#include "runner/io/platform_support.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/graphics/view_area.h"
#include "runner/value/runtime_hooks.h"

namespace bw::graphics_device_detail {

bool g_exists = false;
bool g_frameOpen = false;
bool g_vsync = false;
bool g_interpolate = false;
uint32_t g_flags = 0;
int32_t g_backWidth = 640, g_backHeight = 480;
bw::DeviceViewportRecord g_viewport, g_scissor;
uint32_t g_target = 0;
int32_t g_targetWidth = 0, g_targetHeight = 0;

void DrawableSize(int32_t* w, int32_t* h) {
  if (!PlatformWindow_GetDrawableSize(w, h)) *w = *h = 0;
}

// The window's back buffer keeps its rows bottom-up; rectangles given top-down are turned over.
int32_t TargetY(int32_t y, int32_t h) {
  return g_target == 0 ? g_targetHeight - y - h : y;
}

}  // namespace bw::graphics_device_detail

namespace GraphicsDeviceDetail = bw::graphics_device_detail;

namespace Graphics {

bool InitDisplay(int32_t, int32_t, uint32_t flags) {
  GraphicsDeviceDetail::g_vsync = (flags & 2) != 0;
  GraphicsDeviceDetail::g_flags = flags;
  if (!bw::Window_Exists() || !bw::GlDevice_Init()) return true;
  GraphicsDeviceDetail::g_exists = true;
  GraphicsDeviceDetail::g_target = 0;
  GraphicsDeviceDetail::DrawableSize(&GraphicsDeviceDetail::g_targetWidth, &GraphicsDeviceDetail::g_targetHeight);
  SetMaxTextureSize();
  RecreateDefaultTextures();
  InitVertexBuilder();
  Shaders_RecreateDeviceObjects();
  StateManager::DirtyFlags() = ~0u;
  GraphicsDeviceDetail::g_interpolate = (flags & 8) != 0;
  return true;
}

bool Present() {
  bw::Window_Present(GraphicsDeviceDetail::g_vsync ? 1 : 0);
  return true;
}

void BeginScene() {
  if (GraphicsDeviceDetail::g_frameOpen || !GraphicsDeviceDetail::g_exists) return;
  RebindStageTextures();
  // The frame target follows the window's drawable size: a resized window gets a new one.
  int32_t w = 0, h = 0;
  GraphicsDeviceDetail::DrawableSize(&w, &h);
  GPUTexture* frame = bw::Graphics_FrameTarget();
  if (frame != nullptr && w > 0 && h > 0 && (frame->width != w || frame->height != h))
    RecreateFrameTarget();
  bw::Device_SetTarget(0, 0, 0);
  GraphicsDeviceDetail::g_frameOpen = true;
}

void EndScene() {
  if (!GraphicsDeviceDetail::g_frameOpen) return;
  if (GraphicsDeviceDetail::g_exists) {
    FlushBatch();
    EndFrameBatch();
  }
  GraphicsDeviceDetail::g_frameOpen = false;
}

void BlitFrameTarget() {
  namespace d = GraphicsDeviceDetail;
  GPUTexture* frame = bw::Graphics_FrameTarget();
  if (!d::g_exists || frame == nullptr) return;
  PushRenderTarget();
  for (int32_t slot = 0; slot < 4; ++slot) SetRenderTarget(slot, nullptr, nullptr);
  Matrix4 saved[3], identity;
  Matrix_Identity(&identity);
  for (int32_t kind = 0; kind < 3; ++kind) {
    GetMatrix(kind, &saved[kind]);
    SetMatrix(kind, &identity);
  }
  D3DStateDesc& desc = D3DState_Desc();
  desc.blendEnable = 0;
  D3DState_Save();
  desc.colourWriteMask = 15;
  desc.alphaTestEnable = 0;
  desc.cullMode = 0;
  desc.depthEnable = 0;
  StateManager::DirtyFlags() |= kDirtyBlend | kDirtyDepthStencil | kDirtyRasterizer | kDirtyPixelMaterial;
  int32_t w = 0, h = 0;
  d::DrawableSize(&w, &h);
  bw::Device_SetViewport(0, 0, w, h, 0.0f, 1.0f);
  struct BlitVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
  };
  // The frame target's rows run top-down, so its first row lands at the top of the back buffer.
  auto* v = static_cast<BlitVertex*>(AllocVerts(5, frame, kFormatTextured, 4));
  v[0] = {0, 1, 0xffffffffu, -1, -1, 0};
  v[1] = {0, 0, 0xffffffffu, -1, 1, 0};
  v[2] = {1, 1, 0xffffffffu, 1, -1, 0};
  v[3] = {1, 0, 0xffffffffu, 1, 1, 0};
  FlushBatch();
  for (int32_t kind = 0; kind < 3; ++kind) SetMatrix(kind, &saved[kind]);
  D3DState_Restore();
  D3DState_Desc().blendEnable = 1;
  StateManager::DirtyFlags() |= kDirtyBlend;
  bw::Device_SetViewport(0, 0, d::g_backWidth, d::g_backHeight, 0.0f, 1.0f);
  PopRenderTarget();
}

void ReleaseDevice() {
  ShutdownVertexBuilder();
  Shaders_ReleaseDeviceObjects();
  StateManager::Release();
  FreeDefaultTextures();
  bw::GlDevice_Shutdown();
  GraphicsDeviceDetail::g_exists = false;
}

}  // namespace Graphics

bool GR_D3D_Init(int32_t width, int32_t height, uint32_t flags) {
  GraphicsDeviceDetail::g_backWidth = width;
  GraphicsDeviceDetail::g_backHeight = height;
  const bool ok = Graphics::InitDisplay(width, height, flags);
  Matrix4 identity;
  Matrix_Identity(&identity);
  GR_Texture_ClearTable();
  RenderStates().Reset();
  if (GraphicsDeviceDetail::g_exists) {
    Graphics::SetMatrix(kMatrixWorld, &identity);
    Graphics::BaseTextureStage() = 0;
    D3DState_ResetDefaults();
    RenderStates().SetRenderState(kRsBlendEnable, 1);
    Graphics::SetTexture(0, nullptr);
    GR_SetTextureInterpolation(GraphicsDeviceDetail::g_interpolate);
    Graphics::FlushBatch();
    RenderStates().Flush();
  }
  Graphics::Clear(0, 1.0f, 0, 7);
  if (GraphicsDeviceDetail::g_exists) {
    Graphics::FlushBatch();
    bw::Device_SetViewport(0, 0, GraphicsDeviceDetail::g_targetWidth, GraphicsDeviceDetail::g_targetHeight, 0.0f, 1.0f);
    bw::Device_SetScissorRect(0, 0, GraphicsDeviceDetail::g_targetWidth, GraphicsDeviceDetail::g_targetHeight);
  }
  GR_SetViewArea(0, 0, static_cast<float>(GraphicsDeviceDetail::g_targetWidth), static_cast<float>(GraphicsDeviceDetail::g_targetHeight), 0);
  return ok;
}

bool GR_BeginFrame() {
  if (!GraphicsDeviceDetail::g_exists) return false;
  Graphics::BeginScene();
  return true;
}

bool GR_EndFrame(bool present) {
  if (!GraphicsDeviceDetail::g_exists) return false;
  Graphics::EndScene();
  if (present) Graphics::Present();
  return true;
}

void GR_Shutdown() {
  VertexBuffer_ReleaseDeviceBuffers();
  if (GraphicsDeviceDetail::g_exists) Graphics::ReleaseDevice();
}

void GR_SetBackbufferSize(int32_t width, int32_t height) {
  if (width == GraphicsDeviceDetail::g_backWidth && height == GraphicsDeviceDetail::g_backHeight) return;
  GraphicsDeviceDetail::g_backWidth = width;
  GraphicsDeviceDetail::g_backHeight = height;
  if (GraphicsDeviceDetail::g_exists) {
    Graphics::FlushBatch();
    bw::Device_SetViewport(0, 0, width, height, 0.0f, 1.0f);
  }
  GR_SetViewArea(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
}

void GR_GetBackbufferSize(int32_t* width, int32_t* height) {
  *width = GraphicsDeviceDetail::g_backWidth;
  *height = GraphicsDeviceDetail::g_backHeight;
}

void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!GraphicsDeviceDetail::g_exists) return;
  Graphics::FlushBatch();
  bw::Device_SetViewport(x, y, width, height, 0.0f, 1.0f);
}

bool GR_ResetDisplay() {
  if (!GraphicsDeviceDetail::g_exists) return false;
  bw::Display_ApplyPending();
  bw::Device_SetTarget(0, 0, 0);
  Graphics::Clear(0, 1.0f, 0, 7);
  RenderStates().Flush();
  return true;
}

bool GR_ReadPixel(int32_t x, int32_t y, uint32_t* value) {
  *value = 0;
  uint32_t* block = nullptr;
  int32_t format = 0;
  Graphics::FlushBatch();
  if (!bw::Device_ReadBackBuffer(x, y, 1, 1, &block, &format)) return false;
  *value = block[0];
  std::free(block);
  return true;
}

void Timing_Sleep(int64_t microseconds, bool precise) { Platform_SleepMicroseconds(microseconds, precise); }

void VertexBuilder_SetReleaseMode(bool release) { Vertex_SelectWriters(!release); }
void ReadBack_Free() {}
void RenderStates_Free() { RenderStates().Reset(); }

namespace bw {

bool GameData_CreateGraphicsDevice(int32_t width, int32_t height, uint32_t flags) {
  return GR_D3D_Init(width, height, flags);
}

void Prepare_PushRenderStates() { RenderStates().PushStates(); }

bool Device_Exists() { return GraphicsDeviceDetail::g_exists; }
const DeviceViewportRecord& Device_Viewport() { return GraphicsDeviceDetail::g_viewport; }
const DeviceViewportRecord& Device_Scissor() { return GraphicsDeviceDetail::g_scissor; }

void Device_TargetSize(int32_t* width, int32_t* height) {
  *width = GraphicsDeviceDetail::g_targetWidth;
  *height = GraphicsDeviceDetail::g_targetHeight;
}

void Device_SetTarget(uint32_t framebuffer, int32_t width, int32_t height) {
  if (!GraphicsDeviceDetail::g_exists) return;
  Graphics::FlushBatch();
  GlDevice_BindFramebuffer(framebuffer);
  Device_TargetChanged(framebuffer != 0, width, height);
}

void Device_TargetChanged(bool offscreen, int32_t width, int32_t height) {
  if (!GraphicsDeviceDetail::g_exists) return;
  Graphics::FlushBatch();
  GraphicsDeviceDetail::g_target = offscreen ? 1u : 0u;
  if (!offscreen) GraphicsDeviceDetail::DrawableSize(&width, &height);
  GraphicsDeviceDetail::g_targetWidth = width;
  GraphicsDeviceDetail::g_targetHeight = height;
  Graphics::SetTargetFlipped(offscreen);
}

void Device_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth, float maxDepth) {
  GraphicsDeviceDetail::g_viewport = {x, y, w, h};
  if (!GraphicsDeviceDetail::g_exists) return;
  GlDevice_SetViewport(x, GraphicsDeviceDetail::TargetY(y, h), w, h, minDepth, maxDepth);
}

void Device_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  GraphicsDeviceDetail::g_scissor = {left, top, right - left, bottom - top};
  if (!GraphicsDeviceDetail::g_exists) return;
  GlDevice_SetScissor(left, GraphicsDeviceDetail::TargetY(top, bottom - top), right - left, bottom - top);
}

bool Device_ReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t** pixels,
                           int32_t* format) {
  if (pixels != nullptr) *pixels = nullptr;
  if (format != nullptr) *format = 0;
  if (!GraphicsDeviceDetail::g_exists || pixels == nullptr || w <= 0 || h <= 0 || x < 0 || y < 0 ||
      x + w > GraphicsDeviceDetail::g_targetWidth || y + h > GraphicsDeviceDetail::g_targetHeight) {
    return false;
  }
  auto* block = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(w) * h * 4));
  if (block == nullptr) return false;
  if (!GlDevice_ReadPixels(x, GraphicsDeviceDetail::TargetY(y, h), w, h, block)) {
    std::free(block);
    return false;
  }
  if (GraphicsDeviceDetail::g_target == 0) {
    // Rows arrive bottom-up; the caller reads top row first.
    for (int32_t r = 0; r < h / 2; ++r) {
      std::swap_ranges(block + r * w, block + (r + 1) * w, block + (h - 1 - r) * w);
    }
  }
  *pixels = block;
  if (format != nullptr) *format = 6;
  return true;
}

int32_t Device_MapSurfaceFormat(int32_t surfaceFormat) { return surfaceFormat; }

bool Device_QueryFormatSupport(int32_t deviceFormat, uint32_t* supportBits) {
  // The colour formats every OpenGL 3.3 context renders to, samples and blends.
  const bool known = deviceFormat == 6 || deviceFormat == 9 || deviceFormat == 10 ||
                     (deviceFormat >= 12 && deviceFormat <= 15);
  if (supportBits != nullptr) *supportBits = known ? 0x20u | 0x200u | 0x4000u | 0x8000u : 0u;
  return known;
}

}  // namespace bw
