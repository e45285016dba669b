#pragma once
// The game window's placement, style, caption and colour, and where the application surface
// lands in it. Its record and the monitors it can sit on are window_record.h, included here for
// the window's users.

#include <cstdint>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/graphics/window_record.h"

namespace bw {

// The letterbox bars of the application surface on the back buffer (0 when not letterboxed).
void Graphics_WindowLetterboxOffsets(int32_t* ox, int32_t* oy);

// The part of (x1, y1, x2, y2) on each monitor (left as 0 when it misses), then the monitor:
// 8 values per monitor.
std::vector<double> Graphics_VisibleRectsCompute(const std::vector<DisplayRect>& monitors, double x1,
                                         double y1, double x2, double y2);

// Fits a requested client size on the screen: too wide becomes the screen width, too tall the
// screen height less the frame; with `keepAspect` the other side shrinks by the same factor.
void Graphics_WindowClampRequestedSize(int32_t* width, int32_t* height, int32_t screenWidth,
                               int32_t screenHeight, bool keepAspect, int32_t frameHeight);


// Placement and style.
int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();
int32_t Window_GetClientX();
int32_t Window_GetClientY();
bool Window_IsFullscreen();
bool Window_HasBorder();
bool Window_GetBorderlessFullscreenEnabled();
void Window_SetBorderlessFullscreenEnabled(bool enabled);
const char* Window_GetCaption();
uint32_t Window_GetColour();
void Window_SetColour(uint32_t colour);
void Window_SetMinWidth(int32_t width);
void Window_SetMaxWidth(int32_t width);
void Window_SetMinHeight(int32_t height);
void Window_SetMaxHeight(int32_t height);
void Window_Center();
void Window_SetPosition(int32_t x, int32_t y);
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
void Window_SetShowBorder(bool show);
void Window_SetFullscreen(bool fullscreen);
void Window_Minimise();
void Window_Restore();
void Window_SetCaption(const char* text);
std::vector<double> Window_GetVisibleRects(double x1, double y1, double x2, double y2);
void Window_KeepOnScreen();

// The application surface's rectangle on the back buffer, letterbox bars left out.
void Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
}  // namespace bw
