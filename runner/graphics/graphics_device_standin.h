#pragma once
// Stand-in until runner/graphics builds the graphics device: the release-mode switch that
// chooses between the two forms of the vertex builder built-ins, the device made for the window,
// the render states pushed when the game is prepared, the device operations behind the device
// rectangles, the screen read-back and the surface-format test, and the device resources freed
// at shutdown. Without a device the operations record what was asked (the last call's
// arguments) and the read-back answers false.

#include <cstdint>

void VertexBuilder_SetReleaseMode(bool release);
void VertexFormats_Free();
void ReadBack_Free();
void RenderStates_Free();

namespace bw {

// Creates the device for the window; false when it cannot be made.
bool GameData_CreateGraphicsDevice(int32_t width, int32_t height, uint32_t flags);
// RenderStateManager::PushStates when the game is prepared.
void Prepare_PushRenderStates();

struct DeviceRectCalls {
  int32_t viewport[4] = {0, 0, 0, 0};
  int32_t scissor[4] = {0, 0, 0, 0};  // left, top, right, bottom as given to the device
  int32_t viewportCalls = 0;
  int32_t scissorCalls = 0;
};
DeviceRectCalls& Device_RecordedCalls();
void Device_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth,
                        float maxDepth);
void Device_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Reads a rectangle of the back buffer as 32-bit pixels; false when there is no device.
bool Device_ReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t** pixels,
                           int32_t* format);
bool Device_Exists();
// The device format of a surface format, and whether the device's support query succeeds with
// the given support bits all set.
int32_t Device_MapSurfaceFormat(int32_t surfaceFormat);
bool Device_QueryFormatSupport(int32_t deviceFormat, uint32_t* supportBits);

}  // namespace bw
