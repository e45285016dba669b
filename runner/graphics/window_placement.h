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
int32_t Graphics_WindowGetClientWidth();
int32_t Graphics_WindowGetClientHeight();
int32_t Graphics_WindowGetClientX();
int32_t Graphics_WindowGetClientY();
bool Graphics_WindowIsFullscreen();
bool Graphics_WindowHasBorder();
bool Graphics_WindowGetBorderlessFullscreenEnabled();
void Graphics_WindowSetBorderlessFullscreenEnabled(bool enabled);
const char* Graphics_WindowGetCaption();
uint32_t Graphics_WindowGetColour();
void Graphics_WindowSetColour(uint32_t colour);
void Graphics_WindowSetMinWidth(int32_t width);
void Graphics_WindowSetMaxWidth(int32_t width);
void Graphics_WindowSetMinHeight(int32_t height);
void Graphics_WindowSetMaxHeight(int32_t height);
void Graphics_WindowCenter();
void Graphics_WindowSetPosition(int32_t x, int32_t y);
void Graphics_WindowSetSize(int32_t width, int32_t height);
void Graphics_WindowSetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
void Graphics_WindowSetShowBorder(bool show);
void Graphics_WindowSetFullscreen(bool fullscreen);
void Graphics_WindowMinimise();
void Graphics_WindowRestore();
void Graphics_WindowSetCaption(const char* text);
std::vector<double> Graphics_WindowGetVisibleRects(double x1, double y1, double x2, double y2);
void Graphics_WindowKeepOnScreen();

// The application surface's rectangle on the back buffer, letterbox bars left out.
void Graphics_WindowGetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
}  // namespace bw
