// Stand-in until runner/graphics builds the graphics device (see graphics_device_standin.h).
#include "runner/graphics/graphics_device_standin.h"

// These four have empty bodies, so callers can run their shutdown and mode steps in whatever order
// they like.
void VertexBuilder_SetReleaseMode(bool) {}
void VertexFormats_Free() {}
void ReadBack_Free() {}
void RenderStates_Free() {}

namespace bw::graphics_device_standin_detail {
// The one record the setters below write and Device_RecordedCalls hands out by reference, so a
// caller can also clear it between checks.
DeviceRectCalls g_deviceCalls;
}  // namespace bw::graphics_device_standin_detail

namespace bw {

// Reports success although Device_Exists answers false, so a caller that tests only this result
// carries on without a device.
bool GameData_CreateGraphicsDevice(int32_t, int32_t, uint32_t) { return true; }
void Prepare_PushRenderStates() {}

DeviceRectCalls& Device_RecordedCalls() { return graphics_device_standin_detail::g_deviceCalls; }

// Keeps the latest rectangle and counts every call: widths 640 then 320 leave viewport[2] at 320
// and the count up by two. The depth range is not recorded.
void Device_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float, float) {
  DeviceRectCalls& c = graphics_device_standin_detail::g_deviceCalls;
  c.viewport[0] = x;
  c.viewport[1] = y;
  c.viewport[2] = w;
  c.viewport[3] = h;
  ++c.viewportCalls;
}

void Device_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DeviceRectCalls& c = graphics_device_standin_detail::g_deviceCalls;
  c.scissor[0] = left;
  c.scissor[1] = top;
  c.scissor[2] = right;
  c.scissor[3] = bottom;
  ++c.scissorCalls;
}

// Either output may be null. Those given are cleared before the false return, so the caller has no
// pixels to free.
bool Device_ReadBackBuffer(int32_t, int32_t, int32_t, int32_t, uint32_t** pixels,
                           int32_t* format) {
  if (pixels != nullptr) *pixels = nullptr;
  if (format != nullptr) *format = 0;
  return false;
}

bool Device_Exists() { return false; }
int32_t Device_MapSurfaceFormat(int32_t surfaceFormat) { return surfaceFormat; }
bool Device_QueryFormatSupport(int32_t, uint32_t* supportBits) {
  if (supportBits != nullptr) *supportBits = 0;
  return false;
}

}  // namespace bw
