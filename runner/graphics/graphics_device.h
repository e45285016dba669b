#pragma once
// The one graphics device on the window's OpenGL context and the frame's lifecycle on it:
// start-up, begin and end of every frame, present, the back-buffer size, read-back of the back
// buffer, and shutdown. Without a window the device does not exist: frames report false and the
// device calls do nothing. Its record (whether it exists, the bound target, the viewport and
// scissor on it) is device_record.h, and the rectangles the drawing code sets on it are
// device_rects.h; both are included here for the device's users.

#include <cstdint>

#include "runner/graphics/device_record.h"
#include "runner/graphics/device_rects.h"

namespace bw {
bool GR_D3D_Init(int32_t width, int32_t height, uint32_t flags);
bool GR_BeginFrame();
bool GR_EndFrame(bool present);
void GR_Shutdown();
void GR_SetBackbufferSize(int32_t width, int32_t height);
void GR_GetBackbufferSize(int32_t* width, int32_t* height);
// The display reset at the end of the resize countdown: clears colour, depth and stencil and
// forces every render and sampler state onto the device.
bool GR_ResetDisplay();
// One pixel of the render area as 0xAABBGGRR; false (and 0) when nothing could be read.
bool GR_ReadPixel(int32_t x, int32_t y, uint32_t* value);
// Flushes the pending vertex batch and reads a rectangle of the back buffer; false (with null
// pixels) when the device cannot read it. The caller frees the pixels with BW_FREE.
bool Screen_ReadRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t** pixels,
                             int32_t* format);
void Timing_Sleep(int64_t microseconds, bool precise);
}  // namespace bw

namespace bw::Graphics {
bool InitDisplay(int32_t width, int32_t height, uint32_t flags);
// Makes the device on the window's context (logs which kind of device it is).
void CreateDevice();
// The window's back buffer at the given size: made the first time, followed after changes;
// the display size is read when it is made. Leaves the back buffer cleared to black.
void SetupSwapChain(int32_t width, int32_t height, uint32_t flags);
// Applies the full-screen wish and window size, then remakes the back buffer, the frame target
// and the render area at the new size.
void ApplyDisplayMode();
// Copies the frame target onto the back buffer and presents it (paced on the vertical blank).
bool Present();
void BeginScene();
void EndScene();
void ReleaseDevice();
// Rebuilds the device after its context was lost: every device object is released, a new
// context is made and the objects are made again. Render states, textures (remade from their
// pixel sources when next used) and surfaces' records survive; surfaces' contents and the
// device buffers of frozen vertex buffers do not.
void RecoverLostDevice();
// Copies the frame target onto the whole back buffer (resolving its samples first); matrices,
// states and the render targets are as they were afterwards.
void BlitFrameTarget();
bool ShadersSupported();
// The failure report of device calls: a negative result shows "Win32 function failed" with the
// call, line and file; a lost device is reported once, on the console, and mutes later reports.
void CheckHResult(int32_t result, const char* call, const char* file, int32_t line);
}  // namespace bw::Graphics

namespace bw {
// Freed at shutdown with the device.
void VertexBuilder_SetReleaseMode(bool release);
void ReadBack_Free();
void RenderStates_Free();


// Creates the device for the window (headless: no device, still true).
bool Graphics_GameDataCreateGraphicsDevice(int32_t width, int32_t height, uint32_t flags);
// The render states saved when the game is prepared.
void Graphics_PreparePushRenderStates();

// Binds a framebuffer object of the given size as the target (0: the back buffer); rectangles
// and drawing follow its orientation.
void Graphics_DeviceSetTarget(uint32_t framebuffer, int32_t width, int32_t height);
// Reads a rectangle of the back buffer as RGBA8 rows, top row first (format 6), into a block
// the caller frees with std::free; false when there is no device or the rectangle leaves it.
bool Graphics_DeviceReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t** pixels,
                           int32_t* format);
// One pixel of the window's back buffer (0xAABBGGRR, from the top-left), whatever target is
// bound: what the last copy of the frame target left there (test support).
bool Graphics_DeviceReadWindowPixel(int32_t x, int32_t y, uint32_t* pixel);

}  // namespace bw
