#include "runner/graphics/device_record.h"

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/batch_hooks.h"

namespace bw {
namespace {
// Vertices already batched are drawn under the rectangles set when they were batched: a change
// sends them first.
void FlushBeforeRectChange(const DeviceViewportRecord& now, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (now.x != x || now.y != y || now.w != w || now.h != h) Batch_Flush();
}
}  // namespace

DeviceRecord& Device_Record() {
  static DeviceRecord record;
  return record;
}

bool Device_Exists() { return Device_Record().exists; }
bool Device_Ready() { return Device_Record().ready; }
const DeviceViewportRecord& Device_Viewport() { return Device_Record().viewport; }
bool Device_FrameOpen() { return Device_Record().frameOpen; }
const DeviceViewportRecord& Device_Scissor() { return Device_Record().scissor; }

void Device_TargetSize(int32_t* width, int32_t* height) {
  *width = Device_Record().targetWidth;
  *height = Device_Record().targetHeight;
}

void Device_DrawableSize(int32_t* width, int32_t* height) {
  if (!PlatformWindow_GetDrawableSize(width, height)) *width = *height = 0;
}

int32_t Device_TargetY(int32_t y, int32_t h) {
  const DeviceRecord& r = Device_Record();
  return r.target == 0 ? r.targetHeight - y - h : y;
}

void Device_TargetChanged(bool offscreen, bool frameOnWindow, int32_t width, int32_t height) {
  DeviceRecord& r = Device_Record();
  if (!r.exists) return;
  Batch_Flush();
  r.target = offscreen ? 1u : 0u;
  if (!offscreen) Device_DrawableSize(&width, &height);
  r.targetWidth = width;
  r.targetHeight = height;
  // A back buffer that holds the frame is drawn as the frame target would be: turned over as a
  // framebuffer object is, with the window origin at the top so that it lands upright, with the
  // fill rule and faces of the framebuffer object.
  const bool asFrame = !offscreen && frameOnWindow;
  GlDevice_SetWindowOriginUpperLeft(asFrame);
  if (Batch_Hooks().targetFlipped != nullptr) Batch_Hooks().targetFlipped(offscreen || asFrame, asFrame ? height : 0);
}

void Device_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth, float maxDepth) {
  DeviceRecord& r = Device_Record();
  if (r.exists) FlushBeforeRectChange(r.viewport, x, y, w, h);
  r.viewport = {x, y, w, h};
  if (!r.exists) return;
  GlDevice_SetViewport(x, Device_TargetY(y, h), w, h, minDepth, maxDepth);
}

void Device_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DeviceRecord& r = Device_Record();
  if (r.exists) FlushBeforeRectChange(r.scissor, left, top, right - left, bottom - top);
  r.scissor = {left, top, right - left, bottom - top};
  if (!r.exists) return;
  GlDevice_SetScissor(left, Device_TargetY(top, bottom - top), right - left, bottom - top);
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
