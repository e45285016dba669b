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
// Handles every pending event; returns true when the window was asked to close.
bool Window_PollEvents();

}  // namespace bw
