#pragma once
// The device's record: whether it exists and is ready, whether a frame is open, the bound
// target's kind and size, and the viewport and scissor last set on it. The device's life
// (graphics_device.cpp) writes the first three; the files that bind targets and set rectangles
// write the rest here, and every file of the device reads it.

#include <cstdint>

namespace bw {

struct DeviceViewportRecord {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

struct DeviceRecord {
  bool exists = false;
  // The device and everything that depends on it exist (cleared while they are rebuilt).
  bool ready = false;
  // Between the frame's begin and end of scene.
  bool frameOpen = false;
  uint32_t target = 0;  // 0: the back buffer, else a framebuffer object
  int32_t targetWidth = 0, targetHeight = 0;
  DeviceViewportRecord viewport, scissor;
};
DeviceRecord& Graphics_DeviceRecord();

bool Graphics_DeviceExists();
bool Graphics_DeviceReady();
// The viewport and scissor last set, in the target's top-down pixels.
const DeviceViewportRecord& Graphics_DeviceViewport();
bool Graphics_DeviceFrameOpen();
const DeviceViewportRecord& Graphics_DeviceScissor();
// The size of the bound target.
void Graphics_DeviceTargetSize(int32_t* width, int32_t* height);
// The window's drawable size in pixels (0 by 0 without a window).
void Graphics_DeviceDrawableSize(int32_t* width, int32_t* height);
// The device row of a top-down rectangle's top: the window's back buffer keeps its rows
// bottom-up, so rectangles given top-down are turned over there.
int32_t Graphics_DeviceTargetY(int32_t y, int32_t h);
// For code that binds its own framebuffer objects: records that the bound target is one
// (offscreen) or the back buffer, and its size, so rectangles and drawing follow it.
// frameOnWindow: the back buffer holds the frame (Graphics_FrameOnWindow()).
void Graphics_DeviceTargetChanged(bool offscreen, bool frameOnWindow, int32_t width, int32_t height);

void Graphics_DeviceSetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth, float maxDepth);
void Graphics_DeviceSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t Graphics_DeviceMapSurfaceFormat(int32_t surfaceFormat);
bool Graphics_DeviceQueryFormatSupport(int32_t deviceFormat, uint32_t* supportBits);

}  // namespace bw
