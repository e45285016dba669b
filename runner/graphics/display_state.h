#pragma once
// The display's record and queries: the back-buffer, application-surface and display sizes, the
// multisample support mask and the antialiasing level, the vertical-sync switch, the window
// change the next frame applies; the display built-ins' answers (display size, the system
// cursor, the monitor nearest the window).

#include <cstdint>

struct DisplayState {
  int32_t backBufferWidth = 0, backBufferHeight = 0;
  int32_t appSurfaceWidth = 0, appSurfaceHeight = 0;
  bool appSurfaceEnabled = true;
  bool keepAspectRatio = false;
  int32_t displayWidth = 0, displayHeight = 0;
  uint32_t multisampleMask = 0;  // 0x2, 0x4, 0x8, 0x10 for 2, 4, 8, 16 samples
  bool vsync = true;
  int32_t antialias = 0;         // samples of the frame target and render targets, 0 for none
  int32_t resetCode = 0;         // 0 none, 1 full reset (next frame), 10 window change
  bool windowChanged = false;
  bool fullscreenApplied = false;  // the last state the display applied
  // Set while the back buffer follows a new size, so the window code ignores the size messages
  // that this causes.
  bool resizing = false;
};

namespace bw {
// The display's changes reach the device, which stands above the display's record (it reads the
// record as it makes the back buffer), through these: the device fills them when the program
// starts (graphics_device.cpp); unfilled, no device is there to reach.
struct DisplayHooks {
  void (*setBackbufferSize)(int32_t width, int32_t height) = nullptr;  // GR_SetBackbufferSize
  void (*applyDisplayMode)() = nullptr;                                // Graphics::ApplyDisplayMode
};
DisplayHooks& Graphics_DisplayHooks();

DisplayState& Graphics_DisplayGetState();
// Reads the back-buffer and display sizes from the window.
void Graphics_DisplayRefreshSizes();
// Between frames: applies a pending window change (full screen, size) and clears it. A full
// reset waits for the frame's resize countdown (GR_ResetDisplay).
void Graphics_DisplayApplyPending();

// Applies the requested client size to the window in windowed mode.
void GR_ApplyWindowSize();
// Shutdown: the display keeps nothing that needs freeing beyond the device.
void Display_Free();

// The display size (display_get_width, display_get_height).
int32_t Display_GetWidth();
int32_t Display_GetHeight();
// The size the window is meant to have in its current mode.
int32_t Display_GetModeWidth();
int32_t Display_GetModeHeight();
}  // namespace bw
// While input is played back, the desktop cursor is the played-back pointer over the window where
// it is now, so the desktop position less the window's gives the recorded pointer wherever the
// window opened. The player hands down where it keeps the played-back window position (it stays
// there for the whole playback and changes with every step read); null pointers for the system's
// cursor.
namespace bw {
void Graphics_DisplaySetPlaybackPointer(const int32_t* windowX, const int32_t* windowY);
int32_t Display_GetMouseX();
int32_t Display_GetMouseY();
void Display_SetMouse(int32_t x, int32_t y);
// The level becomes the antialiasing level when it is one the device supports, else 0.
void Display_SetAntialias(int32_t level);
void Display_SetVsync(bool on);
// The monitor nearest the window (left, top, right, bottom); the display size at the origin
// when there is none.
void Display_GetMonitorRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
void Display_GetMonitorSize(int32_t* width, int32_t* height);
}  // namespace bw
