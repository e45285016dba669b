#pragma once
// The game window's placement, style, caption and colour, the monitors it can sit on, and where
// the application surface lands in it. Sizes, styles, limits and flags live in the shared
// window-state block; the rest here.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_window.h"

struct SharedRunnerBlock;

namespace bw {

struct WindowState {
  int32_t requestedWidth = 0, requestedHeight = 0;  // the client size last asked for
  std::string caption;
  uint32_t colour = 0xff000000u;  // 24-bit colour, top byte 0xff
  int32_t cursorKind = 0;
  int32_t cursorSlot = 0;         // the slot last shown, for the window procedure
  bool mouseLocked = false;
  bool wallpaper = false;         // live-wallpaper mode: the window is never moved or full screen
  float portScaleX = 1, portScaleY = 1;  // the last frame's surface-to-port scale
};
WindowState& Window_State();
// The shared window-state block (attached on first use).
SharedRunnerBlock* Window_Block();

// The letterbox bars of the application surface on the back buffer (0 when not letterboxed).
void Window_LetterboxOffsets(int32_t* ox, int32_t* oy);

// The part of (x1, y1, x2, y2) on each monitor (left as 0 when it misses), then the monitor:
// 8 values per monitor.
std::vector<double> VisibleRects_Compute(const std::vector<DisplayRect>& monitors, double x1,
                                         double y1, double x2, double y2);
// The monitor with the largest overlap, else (only when none overlaps) the nearest one, first of
// equals; -1 without monitors. `overlaps` says which case it was.
int32_t Monitor_FindBest(const std::vector<DisplayRect>& monitors, const DisplayRect& rect,
                         bool* overlaps);
std::vector<DisplayRect> Monitors_List();

// Fits a requested client size on the screen: too wide becomes the screen width, too tall the
// screen height less the frame; with `keepAspect` the other side shrinks by the same factor.
void Window_ClampRequestedSize(int32_t* width, int32_t* height, int32_t screenWidth,
                               int32_t screenHeight, bool keepAspect, int32_t frameHeight);

}  // namespace bw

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
void Window_ApplyCaption();
std::vector<double> Window_GetVisibleRects(double x1, double y1, double x2, double y2);
void Window_KeepOnScreen();

// The application surface's rectangle on the back buffer, letterbox bars left out.
void Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
