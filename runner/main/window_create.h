#pragma once
// Opening the game window from the size and window flags of the game data header, or from the
// window state a previous game handed over.

#include <cstdint>

namespace bw {
// Header window flags that shape the window.
constexpr uint32_t kWindowFlagFullscreen = 0x1;
constexpr uint32_t kWindowFlagKeepAspect = 0x10;
constexpr uint32_t kWindowFlagShowCursor = 0x20;
constexpr uint32_t kWindowFlagResizable = 0x40;
constexpr uint32_t kWindowFlagBorderless = 0x4000;

// The frame height added around a framed client area: a caption and two sizing borders. The
// window system tells the real frame only once a window exists, so the clamp uses this.
constexpr int32_t kWindowFrameHeight = 31;

// Creates the game window; on failure logs "Failed to create mainwindow\n" and leaves the runner
// without one.
void Window_Create(int32_t requestedWidth, int32_t requestedHeight);
}  // namespace bw
