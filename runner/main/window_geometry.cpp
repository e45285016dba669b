/*
 * Places, sizes and styles the window, and converts points between window, application surface,
 * view port and room. Setters store their values in the shared block, the window state or the
 * display state, then call the platform layer or leave a reset code and change flag for the
 * display layer. A window point loses its letterbox bars, is scaled to the surface, loses the port
 * origin and then, if the view has a camera, goes through that camera's inverse matrix. Ports come
 * from a table filled by ViewPort_Register, so a view must be registered before points can be
 * converted through it.
 */
#include "runner/room/camera_registry.h"
#include "runner/room/view_camera.h"
#include "runner/main/window_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "runner/main/options.h"
#include "runner/graphics/display_state.h"
#include "runner/input/input_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/base/room.h"
#include "runner/value/runtime_hooks.h"

namespace bw::window_geometry_detail {

// The error Windows gives for a window that does not exist.
constexpr int kInvalidWindowError = 1400;

// Indexed by view number, 0 to 31. A record counts only while its valid flag is set;
// ViewPort_Clear leaves the other fields behind.
ViewPortRecord g_ports[32];
// Equals the number of records in g_ports with valid set. Code that changes a valid flag must keep
// this in step, because ViewHolding gives up at once when it is 0.
int32_t g_validPorts = 0;

// A converted coordinate as an integer: truncated, NaN as 0, clamped to the int32 range.
int32_t ToInt(double v) {
  if (!(v == v)) return 0;
  // Both bounds are tested before the cast because converting an out-of-range double to int32_t is
  // undefined behaviour in C++.
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int32_t>(v);
}

// A scale from one extent onto another; 1 when the target extent is empty, so a collapsed
// window converts as identity instead of dividing by zero.
double Scale(double numerator, double denominator) {
  return denominator > 0 ? numerator / denominator : 1.0;
}

// Tells whether a view can take part in the room conversion: it has a valid port, is visible in
// the current room and has surface id -1. The n > 7 test comes first because the port table
// reaches 31 while the room's views are looked up here for 0 to 7 alone.
bool Eligible(int32_t n) {
  if (n > 7 || !g_ports[n].valid || g_currentRoom == nullptr) return false;
  const RoomView& v = g_currentRoom->views[n];
  return v.visible && v.surfaceId == -1;
}

// Step 2 of the view conversion: the application-surface point of a window point.
void AppSurfacePoint(int32_t x, int32_t y, double* ax, double* ay) {
  // The bars are taken off both sides, hence twice the offset in the divisor. With a 400 wide
  // surface, an 800 wide client area, no bars and a port scale of 1, window x 300 becomes 300 *
  // 0.5 = 150. A port scale of 0 counts as 1, which keeps the division defined.
  int32_t ox = 0, oy = 0;
  Window_LetterboxOffsets(&ox, &oy);
  const SharedRunnerBlock* b = Window_Block();
  const DisplayState& ds = Display_GetState();
  const WindowState& st = Window_State();
  *ax = std::trunc((x - ox) * Scale(ds.appSurfaceWidth, b->clientWidth - 2.0 * ox) /
                   (st.portScaleX != 0 ? st.portScaleX : 1.0f));
  *ay = std::trunc((y - oy) * Scale(ds.appSurfaceHeight, b->clientHeight - 2.0 * oy) /
                   (st.portScaleY != 0 ? st.portScaleY : 1.0f));
}

// The left and top edges belong to the port, the right and bottom edges do not, so ports that
// touch do not both claim the shared edge. A port at x 200 with width 100 holds 299 but not 300.
bool InPort(const ViewPortRecord& p, double ax, double ay) {
  return p.portX <= ax && ax < p.portX + p.portW && p.portY <= ay && ay < p.portY + p.portH;
}

// Restyles the window keeping its client area where it is on screen.
void Restyle(uint32_t style) {
  DisplayState& ds = Display_GetState();
  ds.resetCode = 10;
  int32_t x = 0, y = 0;
  // Read before the style changes, since a different frame can shift the client area. If the
  // position cannot be read, the window is left where the new style puts it.
  const bool placed = PlatformWindow_GetPosition(&x, &y);
  PlatformWindow_SetStyle(style);
  if (placed) PlatformWindow_SetPosition(x, y);
}

// Squared gap between two rectangles, 0 on an axis where they touch or overlap. The edges are
// summed in 64 bits because x + w can exceed int32. For a monitor spanning x 1920 to 3200 and a
// window at x 5000 in the same rows, dx is 1800 and the result 3240000.
int64_t Distance(const bw::DisplayRect& m, const bw::DisplayRect& r) {
  const int64_t dx = std::max<int64_t>({0, int64_t{m.x} - (int64_t{r.x} + r.w), int64_t{r.x} - (int64_t{m.x} + m.w)});
  const int64_t dy = std::max<int64_t>({0, int64_t{m.y} - (int64_t{r.y} + r.h), int64_t{r.y} - (int64_t{m.y} + m.h)});
  return dx * dx + dy * dy;
}

}  // namespace bw::window_geometry_detail

namespace bw {

// A function-local static, built on the first call, so callers share one instance whatever the
// initialisation order of other globals.
WindowState& Window_State() {
  static WindowState state;
  return state;
}

// Attaches the block when none is found and then looks again, so callers need no set-up step of
// their own.
SharedRunnerBlock* Window_Block() {
  if (SharedRunnerBlock* b = SharedRunnerBlock_Get(); b != nullptr) return b;
  SharedRunnerBlock_Attach();
  return SharedRunnerBlock_Get();
}

// Maps a cursor kind to the slot number given to the platform layer. Several kinds may share a
// slot, and a kind not listed, such as -20, gives -1, which Window_SetCursor takes as "leave the
// shown cursor alone".
int32_t Cursor_SlotForKind(int32_t kind) {
  switch (kind) {
    case 0: case -2: return 0;
    case -1: case -5: return 1;
    case -3: return 2;
    case -4: return 3;
    case -6: return 4;
    case -7: return 5;
    case -8: return 6;
    case -9: return 7;
    case -10: return 8;
    case -11: return 9;
    case -12: case -21: return 10;
    case -13: case -14: case -15: case -16: case -17: case -18: return 11;
    case -19: return 12;
    case -22: return 14;
    default: return -1;
  }
}

void Window_LetterboxOffsets(int32_t* ox, int32_t* oy) {
  const DisplayState& ds = Display_GetState();
  *ox = *oy = 0;
  // Both offsets are already 0 here, so an unletterboxed or empty surface reports no bars. The
  // size tests also protect the divisions by height and ratio below.
  if (!ds.keepAspectRatio || !ds.appSurfaceEnabled || ds.appSurfaceWidth <= 0 || ds.appSurfaceHeight <= 0) return;
  const double w = ds.backBufferWidth, h = ds.backBufferHeight;
  const double ratio = static_cast<double>(ds.appSurfaceWidth) / ds.appSurfaceHeight;
  // The surface is limited by the height when h <= w / ratio, which puts the bars left and right.
  // A 1280 x 1024 surface on a 1920 x 1080 buffer has ratio 1.25: 1080 <= 1536, the picture is
  // 1350 wide and ox is (1920 - 1350) / 2 = 285.
  if (h <= w / ratio) *ox = static_cast<int32_t>(std::nearbyint((w - ratio * h) / 2));
  else *oy = static_cast<int32_t>(std::nearbyint((h - w / ratio) / 2));
}

std::vector<double> VisibleRects_Compute(const std::vector<bw::DisplayRect>& monitors, double x1,
                                         double y1, double x2, double y2) {
  // Eight numbers per monitor, in list order: the visible part's left, top, right and bottom, then
  // the monitor's own edges. The zero fill is what a monitor without overlap reports for its first
  // four.
  std::vector<double> out(monitors.size() * 8, 0.0);
  for (size_t i = 0; i < monitors.size(); ++i) {
    const double mx1 = monitors[i].x, my1 = monitors[i].y;
    const double mx2 = mx1 + monitors[i].w, my2 = my1 + monitors[i].h;
    double* o = &out[i * 8];
    // Strict comparisons, so a rectangle that merely touches a monitor's edge is not visible on
    // it.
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

// Returns the index of the monitor sharing the largest area with r, or the nearest one if none
// overlaps, and -1 for an empty list. Ties go to the earlier monitor because both loops replace
// the best on a strict improvement.
int32_t Monitor_FindBest(const std::vector<bw::DisplayRect>& monitors, const bw::DisplayRect& r, bool* overlaps) {
  int32_t best = -1;
  int64_t bestArea = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const bw::DisplayRect& m = monitors[i];
    // Goes to zero or below when the two are apart on this axis. The sign of both sides is checked
    // before multiplying, since two negative sides would give a positive area.
    const int64_t w = std::min<int64_t>(int64_t{r.x} + r.w, int64_t{m.x} + m.w) - std::max(r.x, m.x);
    const int64_t h = std::min<int64_t>(int64_t{r.y} + r.h, int64_t{m.y} + m.h) - std::max(r.y, m.y);
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = static_cast<int32_t>(i);
    }
  }
  *overlaps = best >= 0;
  if (best >= 0) return best;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t d = window_geometry_detail::Distance(monitors[i], r);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

std::vector<bw::DisplayRect> Monitors_List() { return Platform_Displays(); }

// Returns a pointer into the table itself, so later registrations show through it. Non-null means
// the index is in range; the caller still has to check valid.
const ViewPortRecord* ViewPort_Get(int32_t view) {
  if (view < 0 || view > 31) return nullptr;
  return &window_geometry_detail::g_ports[view];
}

int32_t ViewPort_ValidCount() { return window_geometry_detail::g_validPorts; }

// These factors divide the surface point in AppSurfacePoint, so changing them moves the results of
// the view and room conversions.
void ViewPort_SetScale(float x, float y) {
  Window_State().portScaleX = x;
  Window_State().portScaleY = y;
}

}  // namespace bw

void ViewPort_ResetAll() {
  namespace d = bw::window_geometry_detail;
  for (ViewPortRecord& p : d::g_ports) p = ViewPortRecord{};
  d::g_validPorts = 0;
  // Also switches the application surface back on, which lets letterbox bars apply again if the
  // aspect ratio is kept.
  bw::Display_GetState().appSurfaceEnabled = true;
}

void ViewPort_Register(int32_t view, int32_t portX, int32_t portY, int32_t portW, int32_t portH,
                       float viewX, float viewY, float viewW, float viewH, float angle,
                       int32_t surface, int32_t camera) {
  namespace d = bw::window_geometry_detail;
  if (view < 0 || view > 31) return;
  ViewPortRecord& p = d::g_ports[view];
  // Counted before the record is overwritten with valid set; registering the same view twice
  // therefore raises the count once.
  if (!p.valid) ++d::g_validPorts;
  p = ViewPortRecord{true, portX, portY, portW, portH, viewX, viewY, viewW, viewH, angle, surface, camera};
}

void ViewPort_Clear(int32_t view) {
  namespace d = bw::window_geometry_detail;
  if (view < 0 || view > 31) return;
  // The count drops only for a record that was valid, so clearing a view twice cannot push it
  // below zero.
  if (d::g_ports[view].valid) --d::g_validPorts;
  d::g_ports[view].valid = false;
}

// --- Placement and style ---

int32_t Window_GetClientWidth() {
  int32_t w = 0, h = 0;
  if (!bw::PlatformWindow_GetClientSize(&w, &h)) {
    bw::MainConsole_Printf("GetClientRect failed (%d)\n", bw::window_geometry_detail::kInvalidWindowError);
    return 0;
  }
  return w;
}

int32_t Window_GetClientHeight() {
  int32_t w = 0, h = 0;
  return bw::PlatformWindow_GetClientSize(&w, &h) ? h : 0;
}

int32_t Window_GetClientX() {
  int32_t x = 0, y = 0;
  return bw::PlatformWindow_GetPosition(&x, &y) ? x : 0;
}

int32_t Window_GetClientY() {
  int32_t x = 0, y = 0;
  return bw::PlatformWindow_GetPosition(&x, &y) ? y : 0;
}

bool Window_IsFullscreen() { return bw::Window_Block()->fullscreen != 0; }

// Compares the recorded style, not the platform's, so the answer in full screen is the border
// choice that applies to windowed mode.
bool Window_HasBorder() {
  const SharedRunnerBlock* b = bw::Window_Block();
  return b->currentStyle == b->windowedStyle;
}

bool Window_GetBorderlessFullscreenEnabled() { return bw::Window_Block()->borderlessFullscreen != 0; }
void Window_SetBorderlessFullscreenEnabled(bool enabled) {
  bw::Window_Block()->borderlessFullscreen = enabled ? 1 : 0;
}

int32_t Window_GetCursor() { return bw::Window_State().cursorKind; }
const char* Window_GetCaption() { return bw::Window_State().caption.c_str(); }
uint32_t Window_GetColour() { return bw::Window_State().colour & 0xffffffu; }
// The top byte is forced to 0xff in storage and masked off on reading: 0x123456 is kept as
// 0xff123456 and read back as 0x123456.
void Window_SetColour(uint32_t colour) { bw::Window_State().colour = colour | 0xff000000u; }
int32_t Window_GetMouseX() { return bw::Input_Step().mouseX; }
int32_t Window_GetMouseY() { return bw::Input_Step().mouseY; }
int32_t Window_GetMouseDeltaX() { return bw::Input_MouseDeltaX(); }
int32_t Window_GetMouseDeltaY() { return bw::Input_MouseDeltaY(); }
bool Window_GetMouseLocked() { return bw::Window_State().mouseLocked; }

namespace bw::window_geometry_detail {
// The platform call takes the four limits together, so each setter stores its one value and sends
// the whole set again.
void ApplyLimits() {
  const SharedRunnerBlock* b = Window_Block();
  PlatformWindow_SetSizeLimits(b->minWidth, b->minHeight, b->maxWidth, b->maxHeight);
}
}  // namespace bw::window_geometry_detail

void Window_SetMinWidth(int32_t width) {
  bw::Window_Block()->minWidth = width;
  bw::window_geometry_detail::ApplyLimits();
}
void Window_SetMaxWidth(int32_t width) {
  bw::Window_Block()->maxWidth = width;
  bw::window_geometry_detail::ApplyLimits();
}
void Window_SetMinHeight(int32_t height) {
  bw::Window_Block()->minHeight = height;
  bw::window_geometry_detail::ApplyLimits();
}
void Window_SetMaxHeight(int32_t height) {
  bw::Window_Block()->maxHeight = height;
  bw::window_geometry_detail::ApplyLimits();
}

void Window_Center() {
  if (Window_IsFullscreen() || bw::Window_State().wallpaper) return;
  int32_t w = 0, h = 0;
  if (!bw::PlatformWindow_GetClientSize(&w, &h)) return;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bw::PlatformWindow_GetFrame(&top, &left, &bottom, &right);
  const DisplayState& ds = bw::Display_GetState();
  // Centres the outer frame, then adds the left and top borders because the position call takes
  // the client area. On a 1920 wide display, an 800 wide client with 8 pixel side borders gives
  // (1920 - 816) / 2 = 552, so the client goes to 560.
  const int32_t outerLeft = (ds.displayWidth - (w + left + right)) / 2;
  const int32_t outerTop = (ds.displayHeight - (h + top + bottom)) / 2;
  bw::PlatformWindow_SetPosition(outerLeft + left, outerTop + top);
  SharedRunnerBlock* b = bw::Window_Block();
  b->windowX = outerLeft + left;
  b->windowY = outerTop + top;
}

void Window_SetPosition(int32_t x, int32_t y) {
  if (Window_IsFullscreen() || bw::Window_State().wallpaper) return;
  // The window system places the client area itself, frame and caption around it.
  bw::PlatformWindow_SetPosition(x, y);
  SharedRunnerBlock* b = bw::Window_Block();
  b->windowX = x;
  b->windowY = y;
}

void Window_SetSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  bw::WindowState& st = bw::Window_State();
  // Stored before the early returns, so the request is remembered even in full screen or when the
  // size already matches.
  st.requestedWidth = width;
  st.requestedHeight = height;
  int32_t w = 0, h = 0;
  if (!bw::PlatformWindow_GetClientSize(&w, &h)) {
    bw::MainConsole_Printf("GetClientRect failed (%d)\n", bw::window_geometry_detail::kInvalidWindowError);
    return;
  }
  if (w == width && h == height) return;
  if (Window_IsFullscreen()) return;
  DisplayState& ds = bw::Display_GetState();
  // A reset code of 1 that is already pending is kept; other values are replaced by 10.
  if (ds.resetCode != 1) ds.resetCode = 10;
  ds.windowChanged = true;
  GR_ApplyWindowSize();
}

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  Window_SetPosition(x, y);
  Window_SetSize(width, height);
  // Set here as well because both calls above can return early without setting it.
  bw::Display_GetState().windowChanged = true;
}

void Window_SetShowBorder(bool show) {
  SharedRunnerBlock* b = bw::Window_Block();
  const int32_t style = show ? b->windowedStyle : b->fullscreenStyle;
  if (style == b->currentStyle) return;
  // Recorded in full screen too, where nothing is restyled. When borderless full screen ends,
  // Window_SetFullscreen applies this style.
  b->currentStyle = style;
  if (!Window_IsFullscreen()) bw::window_geometry_detail::Restyle(static_cast<uint32_t>(style));
}

void Window_SetFullscreen(bool fullscreen) {
  SharedRunnerBlock* b = bw::Window_Block();
  // Asking for the current state does nothing. This also stops a repeated request from replacing
  // the saved windowed size with the full-screen one.
  if ((b->fullscreen != 0) == fullscreen) return;
  DisplayState& ds = bw::Display_GetState();
  if (fullscreen) {
    b->savedWidth = ds.backBufferWidth;
    b->savedHeight = ds.backBufferHeight;
  }
  b->fullscreen = fullscreen ? 1 : 0;
  if (!b->borderlessFullscreen) {
    b->exclusiveFullscreen = fullscreen ? 1 : 0;
    if (ds.resetCode != 1) ds.resetCode = 10;
  } else {
    // Restyle sets the reset code itself. Leaving full screen goes back to currentStyle rather
    // than windowedStyle, so a hidden border stays hidden.
    bw::window_geometry_detail::Restyle(static_cast<uint32_t>(fullscreen ? b->fullscreenStyle : b->currentStyle));
  }
  // The display layer switches the window to or from full screen at its next frame.
  ds.windowChanged = true;
}

void Window_Minimise() { bw::PlatformWindow_Minimise(); }
void Window_Restore() { bw::PlatformWindow_Restore(); }

void Window_SetCaption(const char* text) {
  // A null pointer is stored as an empty caption, since a std::string must not be assigned from
  // null.
  bw::Window_State().caption = text != nullptr ? text : "";
  Window_ApplyCaption();
}

void Window_ApplyCaption() { bw::PlatformWindow_SetTitle(bw::Window_State().caption.c_str()); }

void Window_SetCursor(int32_t kind) {
  bw::WindowState& st = bw::Window_State();
  // The requested kind is remembered even if it is not shown: while the mouse is locked slot 1 is
  // used instead, and an unmapped kind or a disabled cursor option leaves the shown slot
  // unchanged.
  st.cursorKind = kind;
  const int32_t slot = st.mouseLocked ? 1 : bw::Cursor_SlotForKind(kind);
  if (slot < 0 || !bw::g_Options.showCursor) return;
  bw::PlatformWindow_SetCursor(slot);
  st.cursorSlot = slot;
}

void Window_SetMouseLocked(bool locked) {
  bw::WindowState& st = bw::Window_State();
  if (st.mouseLocked == locked) return;
  // Must be set before Window_SetCursor runs below, which reads it to choose between slot 1 and
  // the remembered kind. That call is how unlocking brings the earlier cursor back.
  st.mouseLocked = locked;
  IO_NoteMouseLockChanged();
  bw::PlatformWindow_SetMouseRelative(locked);
  Window_SetCursor(st.cursorKind);
}

void Window_SetMousePosition(int32_t x, int32_t y) {
  if (!bw::Window_Exists()) return;
  bw::PlatformWindow_WarpMouse(x, y);
}

std::vector<double> Window_GetVisibleRects(double x1, double y1, double x2, double y2) {
  return bw::VisibleRects_Compute(bw::Monitors_List(), x1, y1, x2, y2);
}

// Moves a window that shares no area with any monitor onto the nearest one. Any overlap, however
// small, leaves it alone, as does an empty monitor list.
void Window_KeepOnScreen() {
  const SharedRunnerBlock* b = bw::Window_Block();
  const bw::DisplayRect rect{Window_GetClientX(), Window_GetClientY(), b->clientWidth, b->clientHeight};
  const std::vector<bw::DisplayRect> monitors = bw::Monitors_List();
  bool overlaps = false;
  const int32_t best = bw::Monitor_FindBest(monitors, rect, &overlaps);
  if (overlaps || best < 0) return;
  const bw::DisplayRect& m = monitors[static_cast<size_t>(best)];
  int32_t x = rect.x, y = rect.y;
  // Off the left, the window goes to the monitor's left edge; off the right, its right edge is
  // lined up with the monitor's. An 800 wide window at x 2500 beside a monitor spanning 0 to 1920
  // moves to 1920 - 800 = 1120. An axis already within range is kept.
  if (x < m.x) x = m.x;
  else if (x >= m.x + m.w) x = m.x + m.w - rect.w;
  if (y < m.y) y = m.y;
  else if (y >= m.y + m.h) y = m.y + m.h - rect.h;
  Window_SetPosition(x, y);
  Window_SetSize(b->clientWidth, b->clientHeight);
  bw::Display_GetState().windowChanged = true;
}

// --- Coordinate conversion ---

void Window_ToViewCoords(int32_t view, int32_t x, int32_t y, int32_t* roomX, int32_t* roomY) {
  namespace d = bw::window_geometry_detail;
  // On an unknown view, an invalid record or an empty port the outputs are left untouched, so
  // callers give them a starting value.
  if (view < 0 || view > 31) return;
  const ViewPortRecord& p = d::g_ports[view];
  if (!p.valid || p.portW == 0 || p.portH == 0) return;
  double ax = 0, ay = 0;
  d::AppSurfacePoint(x, y, &ax, &ay);
  ax -= p.portX;
  ay -= p.portY;
  bw::ViewCamera* cam = bw::CameraRegistry::GetCamera(p.camera);
  // Without a camera the result is the point relative to the port's corner; the record's view
  // position is not added.
  if (cam == nullptr) {
    *roomX = d::ToInt(ax);
    *roomY = d::ToInt(ay);
    return;
  }
  // The matrices are rebuilt from the camera's rectangle before use, otherwise a camera changed
  // since the last rebuild would convert with old values.
  if (cam->dirty) cam->RebuildFromRect();
  const float* m = cam->inverseViewProjection.m;
  // Maps the port onto -1 to 1, the range the inverse matrix expects. In a 200 wide port, 50 gives
  // u = -0.5; a camera spanning x 1000 to 1200 turns that into 1050. The 0.5 added before
  // truncation absorbs float error, so 1049.9999 still gives 1050.
  const double u = ax / p.portW * 2 - 1, v = ay / p.portH * 2 - 1;
  *roomX = d::ToInt(u * m[0] + v * m[4] + m[12] + 0.5);
  *roomY = d::ToInt(u * m[1] + v * m[5] + m[13] + 0.5);
}

namespace bw::window_geometry_detail {
// Step 2 of the room conversion: the first eligible view (from the top) whose port holds the
// point; -1 when there is none. `last` receives the lowest eligible view.
int32_t ViewHolding(int32_t x, int32_t y, int32_t* last) {
  *last = -1;
  if (g_validPorts == 0 || g_currentRoom == nullptr) return -1;
  // The surface point does not depend on the view: worked out once.
  double ax = 0, ay = 0;
  AppSurfacePoint(x, y, &ax, &ay);
  // Runs downwards, so the highest index wins where ports overlap. On a hit the walk stops and
  // last equals the returned view; it reaches the lowest eligible view when no port holds the
  // point.
  for (int32_t n = 31; n >= 0; --n) {
    if (!Eligible(n)) continue;
    *last = n;
    if (InPort(g_ports[n], ax, ay)) return n;
  }
  return -1;
}
}  // namespace bw::window_geometry_detail

void Window_ToRoomCoords(int32_t x, int32_t y, int32_t* roomX, int32_t* roomY) {
  namespace d = bw::window_geometry_detail;
  int32_t last = -1;
  const int32_t holding = d::ViewHolding(x, y, &last);
  // A point outside the eligible ports still converts through the last view found, so it may land
  // outside that view's area.
  if (last >= 0) {
    Window_ToViewCoords(holding >= 0 ? holding : last, x, y, roomX, roomY);
    return;
  }
  int32_t ox = 0, oy = 0;
  bw::Window_LetterboxOffsets(&ox, &oy);
  const SharedRunnerBlock* b = bw::Window_Block();
  const CRoom* room = bw::g_currentRoom;
  // No eligible view: the client area without its bars is stretched over the room. A 400 wide
  // window and an 800 wide room give a factor of 2, so x 100 becomes 200. Without a room the
  // factor is 1.
  const double sx = room ? d::Scale(room->width, b->clientWidth - 2.0 * ox) : 1.0;
  const double sy = room ? d::Scale(room->height, b->clientHeight - 2.0 * oy) : 1.0;
  *roomX = d::ToInt((x - ox) * sx);
  *roomY = d::ToInt((y - oy) * sy);
}

int32_t Window_ViewAtPoint(int32_t x, int32_t y) {
  int32_t last = -1;
  return bw::window_geometry_detail::ViewHolding(x, y, &last);
}

// Both window coordinates are needed even for one axis, because the view is chosen by the whole
// point and a camera matrix can mix the axes. Devices outside 0 to 9 give 0, and without a room
// the window coordinate is returned as it is.
int32_t Mouse_GetRoomX(int32_t device) {
  if (device < 0 || device > 9) return 0;
  const int32_t x = bw::Input_PointerX(device), y = bw::Input_PointerY(device);
  if (bw::g_currentRoom == nullptr) return x;
  int32_t rx = 0, ry = 0;
  Window_ToRoomCoords(x, y, &rx, &ry);
  return rx;
}

int32_t Mouse_GetRoomY(int32_t device) {
  if (device < 0 || device > 9) return 0;
  const int32_t x = bw::Input_PointerX(device), y = bw::Input_PointerY(device);
  if (bw::g_currentRoom == nullptr) return y;
  int32_t rx = 0, ry = 0;
  Window_ToRoomCoords(x, y, &rx, &ry);
  return ry;
}

// A view without a usable port answers 0.
int32_t Window_GetViewMouseX(int32_t view) {
  int32_t rx = 0, ry = 0;
  Window_ToViewCoords(view, bw::Input_PointerX(0), bw::Input_PointerY(0), &rx, &ry);
  return rx;
}

// Uses pointer device 0. The zeros set here are the answer when Window_ToViewCoords leaves its
// outputs alone.
int32_t Window_GetViewMouseY(int32_t view) {
  int32_t rx = 0, ry = 0;
  Window_ToViewCoords(view, bw::Input_PointerX(0), bw::Input_PointerY(0), &rx, &ry);
  return ry;
}

void Window_ViewToWindowCoords(int32_t view, float roomX, float roomY, int32_t* x, int32_t* y) {
  namespace d = bw::window_geometry_detail;
  *x = d::ToInt(std::nearbyint(roomX));
  *y = d::ToInt(std::nearbyint(roomY));
  // The rounded room point written above remains the answer for each early return below.
  if (view < 0 || view > 31) return;
  const ViewPortRecord& p = d::g_ports[view];
  if (!p.valid || p.viewW == 0 || p.viewH == 0) return;
  bw::ViewCamera* cam = bw::CameraRegistry::GetCamera(p.camera);
  if (cam == nullptr) return;
  if (cam->dirty) cam->RebuildFromRect();
  const float* m = cam->viewProjection.m;
  // The projected point is divided by w, then moved from -1..1 to 0..1 and stretched over the
  // port. The result is in the port rectangle's own units, without letterbox bars or port scale.
  const double w = m[3] * roomX + m[7] * roomY + m[15];
  const double cx = (m[0] * roomX + m[4] * roomY + m[12]) / w;
  const double cy = (m[1] * roomX + m[5] * roomY + m[13]) / w;
  *x = d::ToInt((cx * 0.5 + 0.5) * p.portW + p.portX);
  *y = d::ToInt((cy * 0.5 + 0.5) * p.portH + p.portY);
}

void Window_GetAppSurfaceRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  const DisplayState& ds = bw::Display_GetState();
  const int32_t w = ds.backBufferWidth, h = ds.backBufferHeight;
  *left = 0;
  *top = 0;
  *right = w;
  *bottom = h;
  // The whole back buffer is the answer when there is no letterboxing. This test and the branch
  // below must match those in Window_LetterboxOffsets, or the offset and the extent would be for
  // different axes.
  if (!ds.keepAspectRatio || !ds.appSurfaceEnabled || ds.appSurfaceWidth <= 0 || ds.appSurfaceHeight <= 0) return;
  int32_t ox = 0, oy = 0;
  bw::Window_LetterboxOffsets(&ox, &oy);
  const double ratio = static_cast<double>(ds.appSurfaceWidth) / ds.appSurfaceHeight;
  // For a 200 x 100 surface on a 1000 x 1000 buffer the ratio is 2 and 1000 > 500, so top is 250
  // and bottom 250 + 500 = 750.
  if (h <= w / ratio) {
    *left = ox;
    *right = ox + static_cast<int32_t>(std::nearbyint(ratio * h));
  } else {
    *top = oy;
    *bottom = oy + static_cast<int32_t>(std::nearbyint(w / ratio));
  }
}
