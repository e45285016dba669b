#include "runner/graphics/frame_on_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_texture.h"
#include "platform/sdl_window.h"
#include "runner/graphics/depth_order.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/port_pictures.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/invariant.h"

namespace bw {
namespace {

struct FrameOnWindowState {
  bool canMove = false;
  bool active = false;
  // What the cover left of the window: copied there when the frame moved, back at its end.
  GlPixelRect strips[4];
  int32_t stripCount = 0;
  int32_t width = 0, height = 0;
  int32_t moves = 0;
  // A full clear of the frame's colour kept back until something draws on the frame or reads it:
  // most frames clear a window-sized buffer that the next thing drawn (the application surface)
  // covers whole. Kept for the buffer the frame was drawn on when it came: the back buffer while
  // the frame is moved there, the frame target before.
  bool colourWaits = false;
  bool colourOnWindow = false;
  float colour[4] = {};
  // Whether the back buffer has depth and stencil of its own. Without them, the clears of depth
  // and stencil a moved frame asks for (flags 2 and 4, with their values) are kept for its own
  // target, put in when a draw needs them there.
  bool windowDepth = true;
  uint32_t depthFlags = 0;
  float depthValue = 1.0f;
  int32_t stencilValue = 0;
  int32_t movesBack = 0;
};
FrameOnWindowState& OnWindow() {
  static FrameOnWindowState s;
  return s;
}

// A pixel whose area a cover's edge misses by less than this is still taken as covered: its
// centre is well inside.
constexpr float kEdgeSlack = 1e-3f;

// The frame alone is bound, in the buffer a kept clear was kept for.
bool FrameBound() {
  const FrameOnWindowState& s = OnWindow();
  return Graphics_RenderTargetLevel() == 0 && Graphics_RenderTargetFrameAlone() &&
         Graphics_FrameTarget() != nullptr && s.colourOnWindow == s.active;
}

void ForgetColour() {
  OnWindow().colourWaits = false;
  GlDevice_SetBeforeWrite(nullptr);
}

// The kept clear put in the bound frame.
void PutColourIn() {
  FrameOnWindowState& s = OnWindow();
  ForgetColour();
  GlDevice_ClearColourNow(s.colour);
}

// Ahead of any write while a clear is kept: one on the frame gets the clear first.
void BeforeWrite() {
  if (FrameBound()) PutColourIn();
}

// The kept clear put in the frame now, whatever is bound.
void SettleColour() {
  FrameOnWindowState& s = OnWindow();
  if (!s.colourWaits) return;
  if (FrameBound()) return PutColourIn();
  GPUTexture* frame = Graphics_FrameTarget();
  // A move settles or drops what its frame target kept, and the end of a moved frame settles
  // what the back buffer kept: a clear kept for a buffer the frame is not drawn on is not
  // reached.
  BW_ASSERT(frame != nullptr && s.colourOnWindow == s.active, "a kept clear belongs to the frame's buffer");
  if (frame == nullptr || s.colourOnWindow != s.active) return ForgetColour();
  Graphics::PushRenderTarget();
  Graphics::SetRenderTarget(0, frame, nullptr);
  if (FrameBound()) PutColourIn();
  Graphics::PopRenderTarget();
}

// The bound target's viewport and scissor issued again: the back buffer counts its rows the
// other way up from a frame target, so the same rectangles land elsewhere until then.
void ReissueRects() {
  const DeviceViewportRecord vp = Graphics_DeviceViewport();
  Graphics_DeviceSetViewport(vp.x, vp.y, vp.w, vp.h, 0.0f, 1.0f);
  const DeviceViewportRecord sc = Graphics_DeviceScissor();
  Graphics_DeviceSetScissorRect(sc.x, sc.y, sc.x + sc.w, sc.y + sc.h);
}

// The rest of the frame on the back buffer, given the whole pixels (left, top)-(right, bottom)
// that the next draw replaces.
void Move(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  FrameOnWindowState& s = OnWindow();
  GPUTexture* frame = Graphics_FrameTarget();
  if (!s.canMove || s.active || !Graphics_DeviceFrameOpen() || !Graphics_RenderTargetFrameAlone() || frame == nullptr ||
      frame->resources == nullptr)
    return;
  int32_t w = 0, h = 0;
  if (!PlatformWindow_GetDrawableSize(&w, &h) || w != frame->width || h != frame->height) return;
  left = std::clamp(left, 0, w), right = std::clamp(right, left, w);
  top = std::clamp(top, 0, h), bottom = std::clamp(bottom, top, h);
  // The strips go to the window and back: worth it while they are smaller than the cover.
  if (2 * int64_t{right - left} * (bottom - top) < int64_t{w} * h) return;
  Graphics::FlushBatch();
  s.stripCount = 0;
  const GlPixelRect around[4] = {{0, 0, w, top},
                                 {0, bottom, w, h - bottom},
                                 {0, top, left, bottom - top},
                                 {right, top, w - right, bottom - top}};
  for (const GlPixelRect& r : around)
    if (r.w > 0 && r.h > 0) s.strips[s.stripCount++] = r;
  // A clear the frame target kept shows only in the strips; with none, nothing of it is seen.
  if (s.colourWaits && s.stripCount > 0) SettleColour();
  else if (s.colourWaits) ForgetColour();
  GlTexture_CopyWindowRects(frame->resources->texture, h, s.strips, s.stripCount, true);
  s.width = w, s.height = h;
  s.active = true;
  ++s.moves;
  Graphics::ApplyRenderTargets();
  ReissueRects();
  s.depthFlags = 0;
  // A back buffer without depth or stencil takes none of the frame target's: what it waits to be
  // cleared to stays its own, for a draw that needs them (MoveBack).
  if (!s.windowDepth) return;
  // The back buffer's depth and stencil hold nothing of the frame's: they start as the frame
  // target's own buffer does.
  Graphics_DepthOrderDepthMade();
  const float black[4] = {0, 0, 0, 1};
  // Kept until a draw tests them, which most frames never do.
  if (const uint32_t drawn = bw::Graphics_KeepWaitingDepthClear(6, 1.0f, 0); drawn != 0) {
    D3DState_Save();
    GlDevice_Clear(drawn, black, 1.0f, 0);
    D3DState_Restore();
  }
  Graphics_DepthOrderDepthCleared(1.0f);
}

// The moved frame bound, on a back buffer without depth or stencil.
bool DepthlessFrameBound() {
  const FrameOnWindowState& s = OnWindow();
  return s.active && !s.windowDepth && Graphics_RenderTargetLevel() == 0 && Graphics_RenderTargetFrameAlone();
}

// A draw or clear on the moved frame needs depth or stencil that the back buffer lacks: the
// frame goes back to its own target with the picture drawn so far, and the clears it asked for
// since are put in its depth buffer; the present then copies it as for a frame never moved.
void MoveBack() {
  FrameOnWindowState& s = OnWindow();
  if (!DepthlessFrameBound()) return;
  GPUTexture* frame = Graphics_FrameTarget();
  if (frame == nullptr || frame->resources == nullptr) return;
  // What the batch holds was asked for on the window (a draw that asked waits aside, or is
  // being sent through a vertex buffer of the script's).
  Graphics::FlushBatch();
  SettleColour();
  const GlPixelRect whole = {0, 0, s.width, s.height};
  GlTexture_CopyWindowRects(frame->resources->texture, s.height, &whole, 1, false);
  s.active = false;
  s.stripCount = 0;
  ++s.movesBack;
  Graphics::ApplyRenderTargets();
  ReissueRects();
  if (s.depthFlags == 0) return;
  const uint32_t flags = s.depthFlags;
  s.depthFlags = 0;
  // Kept as the target's own waiting clear when it can be, sent now otherwise.
  if (const uint32_t drawn = bw::Graphics_KeepWaitingDepthClear(flags, s.depthValue, s.stencilValue); drawn != 0) {
    const float none[4] = {0, 0, 0, 0};
    D3DState_Save();
    GlDevice_Clear(drawn, none, s.depthValue, s.stencilValue);
    D3DState_Restore();
  }
  if (flags & 2u) Graphics_DepthOrderDepthCleared(s.depthValue);
}

bool KeepDepthClear(uint32_t flags, float depth, int32_t stencil) {
  FrameOnWindowState& s = OnWindow();
  if (!DepthlessFrameBound()) return false;
  s.depthFlags |= flags & 6u;
  if (flags & 2u) s.depthValue = depth;
  if (flags & 4u) s.stencilValue = stencil;
  return true;
}

// The window pixel a point of the current coordinates lands on (top-down), false when it is
// behind the eye or outside the depth range.
bool ToWindow(const Matrix4& m, float x, float y, float z, float* wx, float* wy) {
  const float* a = m.m;
  const float cx = x * a[0] + y * a[4] + z * a[8] + a[12];
  const float cy = x * a[1] + y * a[5] + z * a[9] + a[13];
  const float cz = x * a[2] + y * a[6] + z * a[10] + a[14];
  const float cw = x * a[3] + y * a[7] + z * a[11] + a[15];
  if (!(cw > 0)) return false;
  const float nz = cz / cw;
  if (!(nz >= 0 && nz <= 1)) return false;
  const DeviceViewportRecord& vp = Graphics_DeviceViewport();
  *wx = static_cast<float>(vp.x) + (cx / cw + 1) * 0.5f * static_cast<float>(vp.w);
  *wy = static_cast<float>(vp.y) + (1 - cy / cw) * 0.5f * static_cast<float>(vp.h);
  return true;
}

}  // namespace
}  // namespace bw

namespace bw::Graphics {

void SettleFrameColour() { bw::SettleColour(); }

}  // namespace bw::Graphics

namespace bw {

void Graphics_EndMovedFrame() {
  FrameOnWindowState& s = OnWindow();
  SettleColour();
  GPUTexture* frame = bw::Graphics_FrameTarget();
  if (!s.active || s.stripCount == 0 || frame == nullptr || frame->resources == nullptr) return;
  Graphics::FlushBatch();
  bw::GlTexture_CopyWindowRects(frame->resources->texture, s.height, s.strips, s.stripCount, false);
  s.stripCount = 0;
}

void Graphics_SettleMovedFrame() {
  FrameOnWindowState& s = OnWindow();
  SettleColour();
  if (!s.active) return;
  Graphics::FlushBatch();
  s.active = false;
  s.stripCount = 0;
  if (Graphics_RenderTargetLevel() == 0 && bw::Graphics_FrameTarget() != nullptr && Graphics_RenderTargetFrameAlone()) {
    Graphics::ApplyRenderTargets();
    ReissueRects();
  }
}

void Graphics_MoveFrameBeforeClear() {
  // A clear of the whole target ignores the scissor; one of part of it stays inside both.
  const bw::DeviceViewportRecord& vp = Graphics_DeviceViewport();
  const bw::DeviceViewportRecord& sc = Graphics_DeviceScissor();
  Move(std::max(vp.x, sc.x), std::max(vp.y, sc.y), std::min(vp.x + vp.w, sc.x + sc.w),
            std::min(vp.y + vp.h, sc.y + sc.h));
}

void Graphics_MoveFrameBeforeCover(float x0, float y0, float x1, float y1, float z) {
  FrameOnWindowState& s = OnWindow();
  // A frame already moved (or drawn on the window from the start) may still drop the clear it
  // kept, when the quad covers the whole of it.
  const bool dropsClear = s.colourWaits && FrameBound();
  if (!Graphics_DeviceFrameOpen() || (!dropsClear && (!s.canMove || s.active))) return;
  RenderStateManager& states = Graphics_RenderStates();
  if (states.GetRenderState(kRsBlendEnable) != 0 || states.GetRenderState(kRsAlphaTestEnable) != 0 ||
      states.GetRenderState(kRsStencilEnable) != 0 || states.GetRenderState(kRsZTestEnable) != 0 ||
      states.GetRenderState(kRsCullMode) != 0 || (states.GetRenderState(kRsColorWriteEnable) & 7) != 7)
    return;
  Matrix4 m;
  Graphics::GetMatrix(kMatrixWorldViewProjection, &m);
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  float wx[4], wy[4];
  for (int i = 0; i < 4; ++i)
    if (!ToWindow(m, xs[i], ys[i], z, &wx[i], &wy[i])) return;
  // Only an upright rectangle on the window: one turned or sheared leaves corners uncovered.
  const auto same = [](float a, float b) { return std::fabs(a - b) <= kEdgeSlack; };
  if (!same(wx[0], wx[3]) || !same(wx[1], wx[2]) || !same(wy[0], wy[1]) || !same(wy[2], wy[3])) return;
  float left = std::min(wx[0], wx[1]), right = std::max(wx[0], wx[1]);
  float top = std::min(wy[0], wy[2]), bottom = std::max(wy[0], wy[2]);
  for (const bw::DeviceViewportRecord* r : {&Graphics_DeviceViewport(), &Graphics_DeviceScissor()}) {
    left = std::max(left, static_cast<float>(r->x));
    top = std::max(top, static_cast<float>(r->y));
    right = std::min(right, static_cast<float>(r->x + r->w));
    bottom = std::min(bottom, static_cast<float>(r->y + r->h));
  }
  if (!(right > left && bottom > top)) return;
  if (dropsClear) {
    const GPUTexture* frame = bw::Graphics_FrameTarget();
    if (left <= kEdgeSlack && top <= kEdgeSlack && right + kEdgeSlack >= static_cast<float>(frame->width) &&
        bottom + kEdgeSlack >= static_cast<float>(frame->height))
      ForgetColour();
    if (!s.canMove || s.active) return;
  }
  // The pixels the quad covers whole.
  Move(static_cast<int32_t>(std::ceil(left - kEdgeSlack)), static_cast<int32_t>(std::ceil(top - kEdgeSlack)),
            static_cast<int32_t>(std::floor(right + kEdgeSlack)),
            static_cast<int32_t>(std::floor(bottom + kEdgeSlack)));
}

void Graphics_KeptClearCovered(const PixelRect* rects, int32_t count) {
  FrameOnWindowState& s = OnWindow();
  // Whatever the batch holds was asked for after the clear: it is drawn over the clear.
  Graphics::FlushBatch();
  if (!s.colourWaits || !FrameBound()) return;
  const GPUTexture* frame = Graphics_FrameTarget();
  // A draw writes only inside the viewport and the scissor: what it covers lies inside both.
  const DeviceViewportRecord vp = Graphics_DeviceViewport(), sc = Graphics_DeviceScissor();
  const int32_t x0 = std::max(vp.x, sc.x), y0 = std::max(vp.y, sc.y);
  const int32_t x1 = std::min(vp.x + vp.w, sc.x + sc.w), y1 = std::min(vp.y + vp.h, sc.y + sc.h);
  static std::vector<PixelRect> left, next;  // made once, refilled each frame
  left.assign(1, {0, 0, frame->width, frame->height});
  for (int32_t i = 0; i < count && !left.empty(); ++i) {
    const PixelRect& r = rects[i];
    const int32_t l = std::max(r.x, x0), t = std::max(r.y, y0);
    const int32_t w = std::min(r.x + r.w, x1) - l, h = std::min(r.y + r.h, y1) - t;
    if (w <= 0 || h <= 0) continue;
    next.clear();
    for (const PixelRect& part : left) Graphics_PixelRectSubtract(part, {l, t, w, h}, &next);
    left.swap(next);
  }
  if (left.empty()) ForgetColour();
}

bool Graphics_KeepFrameColourClear(uint32_t colour) {
  FrameOnWindowState& s = OnWindow();
  if (!Graphics_FrameClearMayWait() || !Graphics_DeviceFrameOpen()) return false;
  s.colourOnWindow = s.active;
  if (!FrameBound()) return false;
  s.colourWaits = true;
  s.colour[0] = static_cast<float>(colour & 0xff) / 255.0f;
  s.colour[1] = static_cast<float>((colour >> 8) & 0xff) / 255.0f;
  s.colour[2] = static_cast<float>((colour >> 16) & 0xff) / 255.0f;
  s.colour[3] = static_cast<float>((colour >> 24) & 0xff) / 255.0f;
  bw::GlDevice_SetBeforeWrite(&BeforeWrite);
  return true;
}

bool& Graphics_FrameClearMayWait() {
  static bool may = true;
  return may;
}

bool Graphics_FrameClearWaits() { return OnWindow().colourWaits; }

void Graphics_FrameMoveTargetMade() {
  FrameOnWindowState& s = OnWindow();
  // A new target holds nothing a clear was kept for.
  ForgetColour();
  s.active = false;
  s.stripCount = 0;
  const GPUTexture* frame = Graphics_FrameTarget();
  s.canMove = frame != nullptr && frame->resources != nullptr && (frame->resources->flags & 0x2u) == 0 &&
              !Graphics_FrameOnWindow() && Graphics_FrameMoveAllowed() && GlDevice_CanTurnWindowOrigin() &&
              Window_BackBufferMatchesFrame();
  s.windowDepth = s.canMove && Window_BackBufferHasDepth() && Graphics_FrameMoveWindowDepthUsed();
  s.depthFlags = 0;
}

bool Graphics_FrameMoveActive() { return OnWindow().active; }

// None on a back buffer without depth: nothing is ordered by depth there.
const void* Graphics_FrameMoveDepthIdentity() { return OnWindow().windowDepth ? &OnWindow() : nullptr; }

int32_t Graphics_FrameMoveBackCount() { return OnWindow().movesBack; }

int32_t Graphics_FrameMoveCount() { return OnWindow().moves; }

bool& Graphics_FrameMoveWindowDepthUsed() {
  static bool used = true;
  return used;
}

bool& Graphics_FrameMoveAllowed() {
  static bool allowed = true;
  return allowed;
}


namespace {
// The textures tell of the frame target they make and ask about the moved frame here
// (gpu_texture.h).
[[maybe_unused]] const bool g_frameOnWindowTargetHooksFilled = [] {
  GpuTextureHooks& hooks = Graphics_GpuTextureHooks();
  hooks.frameTargetMade = &Graphics_FrameMoveTargetMade;
  hooks.frameMoved = &Graphics_FrameMoveActive;
  hooks.movedFrameDepthIdentity = &Graphics_FrameMoveDepthIdentity;
  hooks.keepFrameColourClear = &bw::Graphics_KeepFrameColourClear;
  hooks.boundDepthNeeded = &MoveBack;
  hooks.boundDepthMissing = &DepthlessFrameBound;
  hooks.keepMovedFrameDepthClear = &KeepDepthClear;
  return true;
}();
}  // namespace
}  // namespace bw
