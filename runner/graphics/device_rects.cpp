#include "runner/graphics/device_rects.h"

#include "runner/graphics/batch_hooks.h"
#include "runner/graphics/device_record.h"

namespace bw {
namespace {
bw::DeviceRect g_lastViewport = {0, 0, 0, 0};
bw::DeviceRect g_lastScissor = {0, 0, 0, 0};
}  // namespace
}  // namespace bw

bool bw::Surface_IsFormatSupported(int32_t surfaceFormat) {
  const int32_t deviceFormat = bw::Graphics_DeviceMapSurfaceFormat(surfaceFormat);
  if (bw::Graphics_DeviceExists()) {
    // 2D texture, shader sample, render target and blendable.
    constexpr uint32_t kNeeded = 0x20u | 0x200u | 0x4000u | 0x8000u;
    uint32_t bits = 0;
    return bw::Graphics_DeviceQueryFormatSupport(deviceFormat, &bits) && (bits & kNeeded) == kNeeded;
  }
  switch (surfaceFormat) {
    case 6: case 9: case 10: case 12: case 13: case 14: case 15: return true;
    default: return false;
  }
}

void bw::Graphics_SetScissor(int32_t x, int32_t y, int32_t w, int32_t h) {
  bw::g_lastScissor = {x, y, w, h};
  bw::Graphics_DeviceSetScissorRect(x, y, x + w, y + h);
}

void bw::GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!bw::Graphics_DeviceExists()) return;
  bw::Graphics_BatchFlush();
  // The scissor goes with the viewport: one left from an earlier size (the window's first one,
  // before the window system gave it another) would cut every later frame short.
  Graphics_SetViewport(x, y, width, height);
}

void bw::Graphics_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
  bw::g_lastViewport = {x, y, w, h};
  bw::Graphics_DeviceSetViewport(x, y, w, h, 0.0f, 1.0f);
  Graphics_SetScissor(x, y, w, h);
}

namespace bw {
DeviceRect Graphics_LastViewport() { return g_lastViewport; }
DeviceRect Graphics_LastScissor() { return g_lastScissor; }
}  // namespace bw
