#pragma once
// Stand-in until runner/graphics builds the display layer: the display state the window geometry
// reads, and the window changes the display applies.

#include <cstdint>

struct DisplayState {
  int32_t backBufferWidth = 0, backBufferHeight = 0;
  int32_t appSurfaceWidth = 0, appSurfaceHeight = 0;
  bool appSurfaceEnabled = true;
  bool keepAspectRatio = false;
  int32_t displayWidth = 0, displayHeight = 0;
  uint32_t multisampleMask = 0;  // 0x2, 0x4, 0x8, 0x10 for 2, 4, 8, 16 samples
  bool vsync = true;
  int32_t antialias = 0;
  int32_t resetCode = 0;         // 0 none, 1 full reset, 10 window change
  bool windowChanged = false;
  bool fullscreenApplied = false;  // the last state the display applied
};
namespace bw {
DisplayState& Display_GetState();
// Reads the back-buffer and display sizes from the window.
void Display_RefreshSizes();
// Once per frame: applies a pending reset or window change (full screen, size) and clears it.
void Display_ApplyPending();
}  // namespace bw
// Applies the requested client size to the window in windowed mode.
void GR_ApplyWindowSize();
// Shutdown: the display's resources freed (none are held yet).
void Display_Free();
