#pragma once
// The game window on SDL2 with an OpenGL 3.3 core context (through libepoxy). Until the
// graphics device exists the frame draws through this: clear and present.

#include <cstdint>
#include <string>

namespace bw {

// Opens the window and its context; false with the reason in `error` when either fails.
bool Window_Create(int32_t width, int32_t height, const char* title, std::string* error);
void Window_Destroy();
bool Window_Exists();
// Clears the back buffer to the colour (red in the low byte, alpha in the high byte).
void Window_Clear(uint32_t colour);
// Presents the back buffer, waiting for `swapInterval` vertical blanks where the driver can.
void Window_Present(int32_t swapInterval);
struct WindowEvents {
  bool closeRequested = false;
  int focus = -1;  // -1 unchanged, 0 lost, 1 gained (the last change of the pass)
  bool resized = false;  // the drawable size changed; its new size follows
  int32_t width = 0, height = 0;
};
// Handles every pending event.
WindowEvents Window_PollEvents();
// The window's position (screen) and client size; false without a window.
bool Window_GetGeometry(int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// The refresh rate of the display the window is on (else the first display), 0 when unknown.
int Window_DisplayRefreshRate();

}  // namespace bw
