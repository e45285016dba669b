#include "runner/debug/overlay/overlay_backend.h"

#include <imgui.h>

#include <algorithm>

#include "platform/sdl_window.h"
#include "runner/debug/overlay/overlay_host.h"
#include "runner/debug/overlay/debug_text.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/input/input_state.h"
#include "runner/base/frame_timing.h"

namespace bw {
namespace {

struct RendererData {
  GPUTexture* fontTexture = nullptr;
};
RendererData& Renderer() {
  static RendererData data;
  return data;
}

// The overlay pass's saved matrices.
struct SavedPass {
  Matrix4 view, projection;
};
SavedPass& Saved() {
  static SavedPass saved;
  return saved;
}

constexpr int32_t kOverlayBackendTriangleList = 4;

// The keys the GUI sees, by virtual-key code.
constexpr bool IsGuiKey(int32_t vk) {
  switch (vk) {
    case 0x08: case 0x09: case 0x0D: case 0x13: case 0x1B: case 0x20: case 0x21: case 0x22:
    case 0x23: case 0x24: case 0x25: case 0x26: case 0x27: case 0x28: case 0x2C: case 0x2D:
    case 0x2E: case 0x5B: case 0x5C: case 0x6A: case 0x6B: case 0x6D: case 0x6E: case 0x6F:
    case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF: case 0xC0: case 0xDB:
    case 0xDC: case 0xDD: case 0xDE:
      return true;
    default:
      return (vk >= 0x30 && vk <= 0x39) || (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x69) ||
             (vk >= 0x70 && vk <= 0x7B) || (vk >= 0xA0 && vk <= 0xA5);
  }
}

// The game window's client size; 0 by 0 without a window (markers opened by a loop without a
// device start host frames too).
void ClientSize(int32_t* w, int32_t* h) {
  if (!PlatformWindow_GetClientSize(w, h)) *w = *h = 0;
}

void SaveMatrices() {
  Graphics::GetMatrix(kMatrixView, &Saved().view);
  Graphics::GetMatrix(kMatrixProjection, &Saved().projection);
}

void RestoreMatrices() {
  Graphics::SetMatrix(kMatrixView, &Saved().view);
  Graphics::SetMatrix(kMatrixProjection, &Saved().projection);
}

// Writes one command's triangles, expanded from its indices, in pieces the batch takes whole.
void DrawCommand(const ImDrawList* list, const ImDrawCmd& cmd, float sx, float sy) {
  auto* texture = static_cast<GPUTexture*>(cmd.TextureId);
  const ImDrawIdx* indices = list->IdxBuffer.Data + cmd.IdxOffset;
  const ImDrawVert* vertices = list->VtxBuffer.Data + cmd.VtxOffset;
  const int32_t piece = Graphics::GetMaxBatchVerts() / 3 * 3;
  for (int32_t done = 0; done < int32_t(cmd.ElemCount);) {
    const int32_t n = std::min(piece, int32_t(cmd.ElemCount) - done);
    auto* out = static_cast<Graphics::TexturedVertex*>(
        Graphics::AllocVerts(kOverlayBackendTriangleList, texture, Graphics::kFormatTextured, n));
    for (int32_t k = 0; k < n; ++k) {
      const ImDrawVert& v = vertices[indices[done + k]];
      out[k] = Graphics::TexturedVertex{v.uv.x, v.uv.y, v.col, v.pos.x * sx, v.pos.y * sy, 0.0f};
    }
    done += n;
  }
}

}  // namespace
}  // namespace bw

void bw::Debug_OverlayInitBackend() {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendPlatformName = "imgui_impl_Bw";
  io.BackendPlatformUserData = const_cast<char*>("");
  io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
  io.BackendRendererName = "imgui_impl_bw_gfx";
  io.BackendRendererUserData = &bw::Renderer();
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  const struct {
    ImGuiKey key;
    int32_t vk;
  } map[] = {{ImGuiKey_Tab, 0x09},      {ImGuiKey_LeftArrow, 0x25}, {ImGuiKey_RightArrow, 0x27},
             {ImGuiKey_UpArrow, 0x26},  {ImGuiKey_DownArrow, 0x28}, {ImGuiKey_PageUp, 0x21},
             {ImGuiKey_PageDown, 0x22}, {ImGuiKey_Home, 0x24},      {ImGuiKey_End, 0x23},
             {ImGuiKey_Insert, 0x2D},   {ImGuiKey_Delete, 0x2E},    {ImGuiKey_Backspace, 0x08},
             {ImGuiKey_Space, 0x20},    {ImGuiKey_Enter, 0x0D},     {ImGuiKey_Escape, 0x1B},
             {ImGuiKey_A, 0x41},        {ImGuiKey_C, 0x43},         {ImGuiKey_V, 0x56},
             {ImGuiKey_X, 0x58},        {ImGuiKey_Y, 0x59},         {ImGuiKey_Z, 0x5A}};
  for (const auto& m : map) io.KeyMap[m.key] = m.vk;
}

namespace bw {
int32_t DebugOverlay_KeyFromVirtualKey(int32_t virtualKey) {
  return bw::IsGuiKey(virtualKey) ? virtualKey : 0;
}

void DebugOverlay_FeedInput() {
  ImGuiIO& io = ImGui::GetIO();
  const float scale = bw::Debug_OverlayState().scale;
  int32_t w = 0, h = 0;
  bw::ClientSize(&w, &h);
  io.DisplaySize = ImVec2(float(w) / scale, float(h) / scale);
  // The GUI needs time to pass between its frames; the first step of a game has none yet.
  io.DeltaTime = float(std::max<int64_t>(bw::Base_FrameTime().delta, 1)) / 1000000.0f;
  io.MousePos = ImVec2(float(bw::Input_PointerX(0)) / scale, float(bw::Input_PointerY(0)) / scale);
  for (int32_t b = 0; b < 3; ++b) io.MouseDown[b] = bw::IO_MouseButtonDown(b + 1, 0);
  io.MouseWheelH = bw::IO_GetWheelDeltaH(0);
  io.MouseWheel = bw::IO_GetWheelDeltaV(0);
  io.KeyCtrl = bw::IO_KeyDown(0x11);
  io.KeyShift = bw::IO_KeyDown(0x10);
  io.KeyAlt = bw::IO_KeyDown(0x12);
  io.KeySuper = bw::IO_KeyDown(0x5B) || bw::IO_KeyDown(0x5C);
  for (int32_t vk = 0; vk < 256; ++vk) {
    if (const int32_t key = DebugOverlay_KeyFromVirtualKey(vk); key != 0) io.KeysDown[key] = bw::IO_KeyDown(vk);
  }
}

void DebugOverlay_AddInputCharacter(uint32_t character) {
  if (!bw::Debug_OverlayInitialised()) return;
  bw::DebugOverlayContextScope scope;
  ImGui::GetIO().AddInputCharacter(character);
}

bool DebugOverlay_CreateFontTexture() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  bw::Debug_OverlayDestroyFontTexture();
  TextureInfo info;
  GPUTexture* t = bw::Graphics::CreateTextureFromPixels(pixels, w * h * 4, w, h, &info, 6);
  bw::Renderer().fontTexture = t;
  io.Fonts->SetTexID(static_cast<ImTextureID>(t));
  return true;
}
}  // namespace bw

void bw::Debug_OverlayDestroyFontTexture() {
  GPUTexture*& t = bw::Renderer().fontTexture;
  if (t == nullptr) return;
  Graphics_VertexBatchFlushTexture(t);
  Graphics::FreeTexture(t);
  t = nullptr;
  if (ImGui::GetCurrentContext() != nullptr) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

GPUTexture* bw::Debug_OverlayFontTexture() { return bw::Renderer().fontTexture; }

namespace bw {
void DebugOverlay_SetupRenderState(const ImDrawData*) {
  int32_t w = 0, h = 0;
  bw::ClientSize(&w, &h);
  Matrix4 projection, view, world;
  bw::Matrix_BuildOrtho(&projection, float(w), -float(h), 1.0f, 32000.0f);
  bw::Graphics_MatrixIdentity(&view);
  bw::Graphics_MatrixIdentity(&world);
  const float fw = float(std::max(w, 1)), fh = float(std::max(h, 1));
  view.m[12] = -float(w / 2) - 1.0f / fw;
  view.m[13] = -float(h / 2) + 1.0f / fh;
  view.m[14] = 16000.0f;
  bw::Graphics::SetMatrices(&world, &view, &projection);
  RenderStateManager& rs = bw::Graphics_RenderStates();
  rs.SetRenderState(kRsCullMode, 0);
  rs.SetRenderState(kRsZTestEnable, 0);
  rs.SetRenderState(kRsLightingEnable, 0);
  rs.SetRenderState(kRsFogEnable, 0);
  rs.SetRenderState(kRsBlendEnable, 1);
  // The game may have left another blend mode on; the overlay always blends normally.
  bw::GR_SetBlendMode(0);
}

void DebugOverlay_RenderDrawData(const ImDrawData* data) {
  if (data == nullptr) return;
  const float sx = data->FramebufferScale.x, sy = data->FramebufferScale.y;
  const int32_t fbw = int32_t(data->DisplaySize.x * sx), fbh = int32_t(data->DisplaySize.y * sy);
  if (fbw <= 0 || fbh <= 0) return;
  RenderStateManager& rs = bw::Graphics_RenderStates();
  rs.PushStates();
  bw::SaveMatrices();
  DebugOverlay_SetupRenderState(data);
  for (int32_t n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback != nullptr) {
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) DebugOverlay_SetupRenderState(data);
        else cmd.UserCallback(list, &cmd);
        continue;
      }
      const float left = (cmd.ClipRect.x - data->DisplayPos.x) * sx;
      const float top = (cmd.ClipRect.y - data->DisplayPos.y) * sy;
      const float right = (cmd.ClipRect.z - data->DisplayPos.x) * sx;
      const float bottom = (cmd.ClipRect.w - data->DisplayPos.y) * sy;
      if (right - left <= 0 || bottom - top <= 0) continue;
      bw::Graphics::FlushBatch();
      bw::Graphics_DeviceSetScissorRect(int32_t(left), int32_t(top), int32_t(left) + int32_t(right - left),
                                int32_t(top) + int32_t(bottom - top));
      bw::DrawCommand(list, cmd, sx, sy);
    }
  }
  rs.SetRenderState(kRsBlendEnable, 1);
  bw::RestoreMatrices();
  rs.PopStates(true);
  bw::Graphics::FlushBatch();
  int32_t w = 0, h = 0;
  bw::ClientSize(&w, &h);
  bw::Graphics_DeviceSetScissorRect(0, 0, w, h);
}

void DebugOverlay_Begin2D() {
  bw::Graphics_RenderStates().PushStates();
  bw::SaveMatrices();
  DebugOverlay_SetupRenderState(nullptr);
  bw::Graphics::SetTexture(bw::Graphics_BaseTextureStage(), bw::Debug_TextTexture());
}

void DebugOverlay_End2D() {
  bw::Graphics::SetTexture(bw::Graphics_BaseTextureStage(), nullptr);
  bw::Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1);
  bw::RestoreMatrices();
  bw::Graphics_RenderStates().PopStates(true);
}
}  // namespace bw
