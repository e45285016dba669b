/*
 * Carries out the game's requests about its window and works out where the application surface
 * lies inside it. Requests pass to the platform window, while the shared runner block, the window
 * state and the display state remember what was chosen. Changes of size and full screen are mostly
 * left as a reset code and the windowChanged flag for the display layer to act on. Positions are
 * those of the client area, not of the frame around it.
 */
#include "runner/graphics/window_placement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "runner/graphics/display_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

void Window_ApplyCaption();

// The error Windows gives for a window that does not exist.
constexpr int kInvalidWindowError = 1400;

// Restyles the window keeping its client area where it is on screen.
void Restyle(uint32_t style) {
  DisplayState& ds = Graphics_DisplayGetState();
  ds.resetCode = 10;
  int32_t x = 0, y = 0;
  // Read before the style changes. If the window gives no position, it is left where the restyle
  // puts it instead of being sent to (0, 0).
  const bool placed = PlatformWindow_GetPosition(&x, &y);
  PlatformWindow_SetStyle(style);
  if (placed) PlatformWindow_SetPosition(x, y);
}

}  // namespace

void Graphics_WindowLetterboxOffsets(int32_t* ox, int32_t* oy) {
  const DisplayState& ds = Graphics_DisplayGetState();
  *ox = *oy = 0;
  if (!ds.keepAspectRatio || !ds.appSurfaceEnabled || ds.appSurfaceWidth <= 0 || ds.appSurfaceHeight <= 0) return;
  const double w = ds.backBufferWidth, h = ds.backBufferHeight;
  const double ratio = static_cast<double>(ds.appSurfaceWidth) / ds.appSurfaceHeight;
  // The limiting side decides where the bars go. A 640 x 480 surface in 1920 x 1080 would need
  // 1440 rows at full width, so height limits it and ox is (1920 - 1440) / 2 = 240. In 1080 x 1920
  // it needs only 810 rows, so oy is 555.
  if (h <= w / ratio) *ox = static_cast<int32_t>(std::nearbyint((w - ratio * h) / 2));
  else *oy = static_cast<int32_t>(std::nearbyint((h - w / ratio) / 2));
}

// Gives eight numbers per monitor: the part of the rectangle on it, then the monitor's own edges.
// With 1920 x 1080 monitors at x 0 and 1920, a window from (1800, 100) to (2200, 500) gives 1800,
// 100, 1920, 500 for the first and 1920, 100, 2200, 500 for the second.
std::vector<double> Graphics_VisibleRectsCompute(const std::vector<bw::DisplayRect>& monitors, double x1,
                                         double y1, double x2, double y2) {
  std::vector<double> out(monitors.size() * 8, 0.0);
  for (size_t i = 0; i < monitors.size(); ++i) {
    const double mx1 = monitors[i].x, my1 = monitors[i].y;
    const double mx2 = mx1 + monitors[i].w, my2 = my1 + monitors[i].h;
    double* o = &out[i * 8];
    // Strict comparisons, so a rectangle that merely touches a monitor's edge is not on it; its
    // first four numbers stay 0.
    if (x2 > mx1 && x1 < mx2 && y2 > my1 && y1 < my2) {
      o[0] = std::max(x1, mx1);
      o[1] = std::max(y1, my1);
      o[2] = std::min(x2, mx2);
      o[3] = std::min(y2, my2);
    }
    o[4] = mx1;
    o[5] = my1;
    o[6] = mx2;
    o[7] = my2;
  }
  return out;
}

// Fits the width first, then the height of that result. With the aspect kept, 3840 x 2400 on a
// 1920 x 1000 screen with a frame height of 100 becomes 1920 x 1200, then 1440 x 900. Each step
// scales the other side before overwriting its own, because the factor needs the old value.
void Graphics_WindowClampRequestedSize(int32_t* width, int32_t* height, int32_t screenWidth,
                               int32_t screenHeight, bool keepAspect, int32_t frameHeight) {
  if (*width > screenWidth) {
    if (keepAspect) {
      *height = static_cast<int32_t>(static_cast<float>(screenWidth) / static_cast<float>(*width) *
                                     static_cast<float>(*height));
    }
    *width = screenWidth;
  }
  const int32_t limit = screenHeight - frameHeight;
  if (*height > limit) {
    if (keepAspect) {
      *width = static_cast<int32_t>(static_cast<float>(limit) / static_cast<float>(*height) *
                                    static_cast<float>(*width));
    }
    *height = limit;
  }
}

}  // namespace bw

// --- Placement and style ---

int32_t bw::Window_GetClientWidth() {
  int32_t w = 0, h = 0;
  if (!bw::PlatformWindow_GetClientSize(&w, &h)) {
    bw::Value_MainConsolePrintf("GetClientRect failed (%d)\n", bw::kInvalidWindowError);
    return 0;
  }
  return w;
}

// Returns 0 without a console message on failure, unlike the width.
int32_t bw::Window_GetClientHeight() {
  int32_t w = 0, h = 0;
  return bw::PlatformWindow_GetClientSize(&w, &h) ? h : 0;
}

int32_t bw::Window_GetClientX() {
  int32_t x = 0, y = 0;
  return bw::PlatformWindow_GetPosition(&x, &y) ? x : 0;
}

int32_t bw::Window_GetClientY() {
  int32_t x = 0, y = 0;
  return bw::PlatformWindow_GetPosition(&x, &y) ? y : 0;
}

bool bw::Window_IsFullscreen() { return bw::Graphics_WindowBlock()->fullscreen != 0; }

// Compares the chosen style, not what is on screen: going full screen leaves currentStyle alone,
// so this can be true there.
bool bw::Window_HasBorder() {
  const SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  return b->currentStyle == b->windowedStyle;
}

bool bw::Window_GetBorderlessFullscreenEnabled() { return bw::Graphics_WindowBlock()->borderlessFullscreen != 0; }
void bw::Window_SetBorderlessFullscreenEnabled(bool enabled) {
  bw::Graphics_WindowBlock()->borderlessFullscreen = enabled ? 1 : 0;
}

// The pointer leads into the stored caption, so it should not be kept past the next
// Window_SetCaption.
const char* bw::Window_GetCaption() { return bw::Graphics_WindowState().caption.c_str(); }
uint32_t bw::Window_GetColour() { return bw::Graphics_WindowState().colour & 0xffffffu; }
// The top byte is forced to 0xff for storage and masked off again by the getter: 0x0000ff is kept
// as 0xff0000ff and read back as 0x0000ff.
void bw::Window_SetColour(uint32_t colour) { bw::Graphics_WindowState().colour = colour | 0xff000000u; }

namespace bw {
namespace {
// The platform takes the four limits together, so changing one sends all of them again.
void ApplyLimits() {
  const SharedRunnerBlock* b = Graphics_WindowBlock();
  PlatformWindow_SetSizeLimits(b->minWidth, b->minHeight, b->maxWidth, b->maxHeight);
}
}  // namespace
}  // namespace bw

void bw::Window_SetMinWidth(int32_t width) {
  bw::Graphics_WindowBlock()->minWidth = width;
  bw::ApplyLimits();
}
void bw::Window_SetMaxWidth(int32_t width) {
  bw::Graphics_WindowBlock()->maxWidth = width;
  bw::ApplyLimits();
}
void bw::Window_SetMinHeight(int32_t height) {
  bw::Graphics_WindowBlock()->minHeight = height;
  bw::ApplyLimits();
}
void bw::Window_SetMaxHeight(int32_t height) {
  bw::Graphics_WindowBlock()->maxHeight = height;
  bw::ApplyLimits();
}

void bw::Window_Center() {
  if (Window_IsFullscreen() || bw::Graphics_WindowState().wallpaper) return;
  int32_t w = 0, h = 0;
  if (!bw::PlatformWindow_GetClientSize(&w, &h)) return;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bw::PlatformWindow_GetFrame(&top, &left, &bottom, &right);
  const DisplayState& ds = bw::Graphics_DisplayGetState();
  // Centres the window with its frame, then steps inward to the client corner. On a 1920-wide
  // display, a 640-wide client with 8 on each side is 656 overall, so outerLeft is 632 and the
  // client begins at 640.
  const int32_t outerLeft = (ds.displayWidth - (w + left + right)) / 2;
  const int32_t outerTop = (ds.displayHeight - (h + top + bottom)) / 2;
  bw::PlatformWindow_SetPosition(outerLeft + left, outerTop + top);
  SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  b->windowX = outerLeft + left;
  b->windowY = outerTop + top;
}

void bw::Window_SetPosition(int32_t x, int32_t y) {
  if (Window_IsFullscreen() || bw::Graphics_WindowState().wallpaper) return;
  // The window system places the client area itself, frame and caption around it.
  bw::PlatformWindow_SetPosition(x, y);
  SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  b->windowX = x;
  b->windowY = y;
}

void bw::Window_SetSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  bw::WindowState& st = bw::Graphics_WindowState();
  // Stored ahead of the checks below, so a size asked for in full screen is remembered although
  // the window is not resized then.
  st.requestedWidth = width;
  st.requestedHeight = height;
  int32_t w = 0, h = 0;
  if (!bw::PlatformWindow_GetClientSize(&w, &h)) {
    bw::Value_MainConsolePrintf("GetClientRect failed (%d)\n", bw::kInvalidWindowError);
    return;
  }
  if (w == width && h == height) return;
  if (Window_IsFullscreen()) return;
  DisplayState& ds = bw::Graphics_DisplayGetState();
  // A reset code of 1 is kept; any other value gives way to 10.
  if (ds.resetCode != 1) ds.resetCode = 10;
  ds.windowChanged = true;
  GR_ApplyWindowSize();
}

void bw::Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  Window_SetPosition(x, y);
  Window_SetSize(width, height);
  // Raised here as well because Window_SetSize returns early, without raising it, when the size
  // already matches.
  bw::Graphics_DisplayGetState().windowChanged = true;
}

void bw::Window_SetShowBorder(bool show) {
  SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  const int32_t style = show ? b->windowedStyle : b->fullscreenStyle;
  if (style == b->currentStyle) return;
  b->currentStyle = style;
  // In full screen only the choice is recorded; leaving borderless full screen then restyles the
  // window with it.
  if (!Window_IsFullscreen()) bw::Restyle(static_cast<uint32_t>(style));
}

void bw::Window_SetFullscreen(bool fullscreen) {
  SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  // A repeated request must stop here, or entering twice would overwrite the saved windowed size
  // with the full-screen one.
  if ((b->fullscreen != 0) == fullscreen) return;
  DisplayState& ds = bw::Graphics_DisplayGetState();
  if (fullscreen) {
    b->savedWidth = ds.backBufferWidth;
    b->savedHeight = ds.backBufferHeight;
  }
  b->fullscreen = fullscreen ? 1 : 0;
  if (!b->borderlessFullscreen) {
    b->exclusiveFullscreen = fullscreen ? 1 : 0;
    if (ds.resetCode != 1) ds.resetCode = 10;
  } else {
    // Leaving uses currentStyle, not windowedStyle, so a border hidden earlier stays hidden.
    bw::Restyle(static_cast<uint32_t>(fullscreen ? b->fullscreenStyle : b->currentStyle));
  }
  // The display layer switches the window to or from full screen at its next frame.
  ds.windowChanged = true;
}

void bw::Window_Minimise() { bw::PlatformWindow_Minimise(); }
void bw::Window_Restore() { bw::PlatformWindow_Restore(); }

void bw::Window_SetCaption(const char* text) {
  bw::Graphics_WindowState().caption = text != nullptr ? text : "";
  Window_ApplyCaption();
}

namespace bw {
namespace {

void Window_ApplyCaption() { bw::PlatformWindow_SetTitle(bw::Graphics_WindowState().caption.c_str()); }

}  // namespace
}  // namespace bw

std::vector<double> bw::Window_GetVisibleRects(double x1, double y1, double x2, double y2) {
  return bw::Graphics_VisibleRectsCompute(bw::Graphics_MonitorsList(), x1, y1, x2, y2);
}

void bw::Window_KeepOnScreen() {
  const SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  const bw::DisplayRect rect{Window_GetClientX(), Window_GetClientY(), b->clientWidth, b->clientHeight};
  const std::vector<bw::DisplayRect> monitors = bw::Graphics_MonitorsList();
  bool overlaps = false;
  const int32_t best = bw::Monitor_FindBest(monitors, rect, &overlaps);
  // Nothing moves when an overlap is reported or no monitor is found.
  if (overlaps || best < 0) return;
  const bw::DisplayRect& m = monitors[static_cast<size_t>(best)];
  int32_t x = rect.x, y = rect.y;
  // Each axis is moved only if its near edge lies outside the monitor. An 800-wide window at x
  // 2500, with the monitor spanning 0 to 1920, goes to 1120; one at -900 goes to 0.
  if (x < m.x) x = m.x;
  else if (x >= m.x + m.w) x = m.x + m.w - rect.w;
  if (y < m.y) y = m.y;
  else if (y >= m.y + m.h) y = m.y + m.h - rect.h;
  Window_SetPosition(x, y);
  Window_SetSize(b->clientWidth, b->clientHeight);
  bw::Graphics_DisplayGetState().windowChanged = true;
}

void bw::Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  const DisplayState& ds = bw::Graphics_DisplayGetState();
  const int32_t w = ds.backBufferWidth, h = ds.backBufferHeight;
  *left = 0;
  *top = 0;
  *right = w;
  *bottom = h;
  // The same conditions as in Graphics_WindowLetterboxOffsets; when there are no bars the whole
  // back buffer is the answer.
  if (!ds.keepAspectRatio || !ds.appSurfaceEnabled || ds.appSurfaceWidth <= 0 || ds.appSurfaceHeight <= 0) return;
  int32_t ox = 0, oy = 0;
  bw::Graphics_WindowLetterboxOffsets(&ox, &oy);
  const double ratio = static_cast<double>(ds.appSurfaceWidth) / ds.appSurfaceHeight;
  // Must choose the same axis as the offsets do. For 640 x 480 in 1920 x 1080, left is 240 and
  // right is 240 + 1440 = 1680, with top and bottom still 0 and 1080.
  if (h <= w / ratio) {
    *left = ox;
    *right = ox + static_cast<int32_t>(std::nearbyint(ratio * h));
  } else {
    *top = oy;
    *bottom = oy + static_cast<int32_t>(std::nearbyint(w / ratio));
  }
}
