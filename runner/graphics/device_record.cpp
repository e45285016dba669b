#include "runner/graphics/device_record.h"

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/batch_hooks.h"

namespace bw {
namespace {
// Vertices already batched are drawn under the rectangles set when they were batched: a change
// sends them first.
void FlushBeforeRectChange(const DeviceViewportRecord& now, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (now.x != x || now.y != y || now.w != w || now.h != h) Graphics_BatchFlush();
}
}  // namespace

DeviceRecord& Graphics_DeviceRecord() {
  static DeviceRecord record;
  return record;
}

bool Graphics_DeviceExists() { return Graphics_DeviceRecord().exists; }
bool Graphics_DeviceReady() { return Graphics_DeviceRecord().ready; }
const DeviceViewportRecord& Graphics_DeviceViewport() { return Graphics_DeviceRecord().viewport; }
bool Graphics_DeviceFrameOpen() { return Graphics_DeviceRecord().frameOpen; }
const DeviceViewportRecord& Graphics_DeviceScissor() { return Graphics_DeviceRecord().scissor; }

void Graphics_DeviceTargetSize(int32_t* width, int32_t* height) {
  *width = Graphics_DeviceRecord().targetWidth;
  *height = Graphics_DeviceRecord().targetHeight;
}

void Graphics_DeviceDrawableSize(int32_t* width, int32_t* height) {
  if (!PlatformWindow_GetDrawableSize(width, height)) *width = *height = 0;
}

int32_t Graphics_DeviceTargetY(int32_t y, int32_t h) {
  const DeviceRecord& r = Graphics_DeviceRecord();
  return r.target == 0 ? r.targetHeight - y - h : y;
}

void Graphics_DeviceTargetChanged(bool offscreen, bool frameOnWindow, int32_t width, int32_t height) {
  DeviceRecord& r = Graphics_DeviceRecord();
  if (!r.exists) return;
  Graphics_BatchFlush();
  r.target = offscreen ? 1u : 0u;
  if (!offscreen) Graphics_DeviceDrawableSize(&width, &height);
  r.targetWidth = width;
  r.targetHeight = height;
  // A back buffer that holds the frame is drawn as the frame target would be: turned over as a
  // framebuffer object is, with the window origin at the top so that it lands upright, with the
  // fill rule and faces of the framebuffer object.
  const bool asFrame = !offscreen && frameOnWindow;
  GlDevice_SetWindowOriginUpperLeft(asFrame);
  if (Graphics_BatchHooks().targetFlipped != nullptr) Graphics_BatchHooks().targetFlipped(offscreen || asFrame, asFrame ? height : 0);
}

void Graphics_DeviceSetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth, float maxDepth) {
  DeviceRecord& r = Graphics_DeviceRecord();
  if (r.exists) FlushBeforeRectChange(r.viewport, x, y, w, h);
  r.viewport = {x, y, w, h};
  if (!r.exists) return;
  GlDevice_SetViewport(x, Graphics_DeviceTargetY(y, h), w, h, minDepth, maxDepth);
}

void Graphics_DeviceSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DeviceRecord& r = Graphics_DeviceRecord();
  if (r.exists) FlushBeforeRectChange(r.scissor, left, top, right - left, bottom - top);
  r.scissor = {left, top, right - left, bottom - top};
  if (!r.exists) return;
  GlDevice_SetScissor(left, Graphics_DeviceTargetY(top, bottom - top), right - left, bottom - top);
}

int32_t Graphics_DeviceMapSurfaceFormat(int32_t surfaceFormat) { return surfaceFormat; }

bool Graphics_DeviceQueryFormatSupport(int32_t deviceFormat, uint32_t* supportBits) {
  // The colour formats every OpenGL 3.3 context renders to, samples and blends.
  const bool known = deviceFormat == 6 || deviceFormat == 9 || deviceFormat == 10 ||
                     (deviceFormat >= 12 && deviceFormat <= 15);
  if (supportBits != nullptr) *supportBits = known ? 0x20u | 0x200u | 0x4000u | 0x8000u : 0u;
  return known;
}

}  // namespace bw
