#pragma once
// The game window on SDL2 with an OpenGL 3.3 core context (through libepoxy). Until the
// graphics device exists the frame draws through this: clear and present.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// Opens the window and its context; false with the reason in `error` when either fails.
bool Window_Create(int32_t width, int32_t height, const char* title, std::string* error);
void Window_Destroy();
bool Window_Exists();
// Clears the back buffer to the colour (red in the low byte, alpha in the high byte).
void Window_Clear(uint32_t colour);
// Presents the back buffer, waiting for `swapInterval` vertical blanks where the driver can.
void Window_Present(int32_t swapInterval);
// The window's position (screen) and client size; false without a window.
bool Window_GetGeometry(int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// The refresh rate of the display the window is on (else the first display), 0 when unknown.
int Window_DisplayRefreshRate();
// The index of the display the window is on; -1 without a window or when no display holds it.
int Window_DisplayIndex();
// Replaces the window's drawing context by a new one (every object of the old one is gone);
// false when no new context could be made.
bool Window_RecreateContext();
// The swap interval last asked of the context (-100 before the first present).
int32_t Window_SwapInterval();
// Whether the window's back buffer has the frame target's colour and alpha bits and no samples
// of its own, so that a frame can be drawn on it in place of the target. Needs the window's
// context current.
bool Window_BackBufferMatchesFrame();
// Whether it also has the frame target's depth and stencil bits (an X window's has none).
bool Window_BackBufferHasDepth();
// Whether the window's back buffer can be drawn as the frame itself: it matches the frame with
// depth and stencil (above), and its swap keeps its picture for the next frame. Needs the
// window's context current.
bool Window_BackBufferHoldsFrames();

// A layer drawn over the game: `draw` runs before each present, into the frame about to be shown;
// `takeEvent` sees each window event (an SDL event) first and keeps those it returns true for.
// Null for none.
void Window_SetOverlay(void (*draw)(), bool (*takeEvent)(const void* event));

// The game window and its drawing context as opaque handles; null without a window.
void* Window_NativeHandle();
void* Window_DeviceHandle();
// True while the game window has the desktop's input focus.
bool Window_IsForeground();

// --- Creation with the placement and style worked out by the runner ---

// Style words: the bits are the window flags of the same meaning.
constexpr uint32_t kWindowStyleBorderless = 0x10;
constexpr uint32_t kWindowStyleResizable = 0x20;

struct PlatformWindowSpec {
  int32_t x = 0, y = 0;           // client origin on the screen
  bool centred = true;            // ignore x, y and centre on the first display
  int32_t width = 640, height = 480;
  uint32_t style = 0;
  bool hidden = false;            // shown later by PlatformWindow_Show
  bool desktopLevel = false;      // kept at the desktop's level, below other windows
  const char* title = "";
};
// Opens the window on a video driver that shows it: the one named in SDL_VIDEODRIVER when it
// starts (whichever it is), else the first of SDL's own that does, never one that shows nothing
// unless it was named. False with the reason in `error` when no window can be shown; when the
// named driver failed and another was taken, `notice` says so.
bool PlatformWindow_Open(const PlatformWindowSpec& spec, std::string* error, std::string* notice = nullptr);
// Starts the video subsystem the window will open on, ahead of it, chosen and told as
// PlatformWindow_Open does: the display queries made meanwhile (where the window goes) use it
// instead of each connecting to the display and ending again, and the window opened next takes
// it over. Bringing video up is the dearest part of opening a window (the display connection,
// its input method and compose tables): done once, not once for the query and again for the
// window. True at once while a window is open or video is already held.
bool PlatformWindow_StartVideo(std::string* error, std::string* notice = nullptr);
// Starts SDL's event subsystem ahead of the video, held until PlatformWindow_StartVideo returns.
// Its start sets up SDL's link to the session's message bus: it opens that library and looks up
// its functions, which waits on the system loader's lock. Started before the graphics driver's
// load (gl_driver_preload.h), it is done before the load takes the lock, and the video's start
// that follows (the display connection, its input method) needs the lock no more: it runs beside
// the load instead of waiting for it to end. Nothing while a window is open or video is held.
void PlatformWindow_StartEventsAhead();
// Ends video held by PlatformWindow_StartVideo that no window took over (nothing when none is).
void PlatformWindow_ReleaseVideo();
// Times the video subsystem was brought up from down since the process began (test support).
int32_t PlatformVideo_Starts();
void PlatformWindow_Show();
// Shows the window, raises it above the others and takes the input focus; the always-on-top
// state is switched on and off again so that window managers that refuse a plain raise bring it
// up too. Position and size are kept.
void PlatformWindow_BringToFront();

void PlatformWindow_SetTitle(const char* utf8);
// Client origin in screen coordinates.
bool PlatformWindow_GetPosition(int32_t* x, int32_t* y);
void PlatformWindow_SetPosition(int32_t x, int32_t y);
// Client size in screen units, and the drawable (back-buffer) size in pixels.
bool PlatformWindow_GetClientSize(int32_t* width, int32_t* height);
bool PlatformWindow_GetDrawableSize(int32_t* width, int32_t* height);
void PlatformWindow_SetClientSize(int32_t width, int32_t height);
// The frame around the client area; all 0 when the window system does not say.
void PlatformWindow_GetFrame(int32_t* top, int32_t* left, int32_t* bottom, int32_t* right);
void PlatformWindow_SetStyle(uint32_t style);
// 0 windowed, 1 exclusive full screen, 2 full screen at the desktop's mode. Where the window
// system does not carry a full-screen request out (no window manager), the window is made to
// cover its display without a border instead.
void PlatformWindow_SetFullscreen(int mode);
void PlatformWindow_Minimise();
void PlatformWindow_Restore();
// Size limits of the client area; 0 or less lifts the limit.
void PlatformWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                                  int32_t maxHeight);

// Cursor slots: 0 arrow, 1 none, 2 cross, 3 I-beam, 4 size NE-SW, 5 size N-S, 6 size NW-SE,
// 7 size W-E, 8 up arrow, 9 wait, 10 hand, 11 no, 12 app starting, 13 help, 14 size all.
void PlatformWindow_SetCursor(int32_t slot);
void PlatformWindow_WarpMouse(int32_t x, int32_t y);
// Grabs the mouse and reports relative motion while locked.
void PlatformWindow_SetMouseRelative(bool relative);
void PlatformWindow_CaptureMouse(bool capture);

// The system cursor in screen coordinates.
void Platform_GetGlobalMouse(int32_t* x, int32_t* y);
void Platform_SetGlobalMouse(int32_t x, int32_t y);

// Displays: their desktop rectangles in enumeration order, and the mode size of the display
// the window is on (else the first).
struct DisplayRect {
  int32_t x, y, w, h;
};
std::vector<DisplayRect> Platform_Displays();
bool Platform_CurrentDisplaySize(int32_t* width, int32_t* height);

// What covering a display by hand asks of the window system: only what is not so already.
// Without a window manager no window has a border to take away and a window stands exactly where
// it was put, so one already at the display's place and size is left as it is; with one, every
// step is asked, since the manager may have framed or moved the window since it last said.
struct PlatformCoverSteps {
  bool border = false, move = false, resize = false;
};
PlatformCoverSteps PlatformWindow_StepsToCover(bool windowManager, const DisplayRect& window,
                                               const DisplayRect& display);

// Modifier bits: 1 Shift, 2 Alt, 4 Control.
uint32_t Platform_KeyModifiers();
// The screen's dots per inch, 96 each when the system cannot tell.
void Platform_DisplayDpi(float* x, float* y);
// Whether the left and the right Shift key are down now.
void Platform_ShiftSides(bool* left, bool* right);

// --- Events, translated for the window procedure ---
enum class PlatformEventKind : int32_t {
  kNone,
  kQuit,           // the process was asked to end (SIGINT, SIGTERM)
  kClose,          // the window's close request
  kFocusGained,
  kFocusLost,
  kSizeChanged,    // the client size changed (any cause); width, height
  kUserResized,    // the user or the window manager resized the window; width, height
  kMoved,          // the client origin moved; x, y
  kMinimised,
  kRestored,
  kKeyDown,        // key (virtual-key code), rightSide, repeat, modifiers
  kKeyUp,
  kText,           // text (UTF-8)
  kMouseMove,      // x, y (client), dx, dy
  kButtonDown,     // button 1..5, x, y
  kButtonUp,
  kWheel,          // wheel (notches, positive away from the user), x, y
  kTouchDown,      // pointerId, x, y (client pixels)
  kTouchMove,
  kTouchUp,
  kDeviceChange,   // a joystick or game controller was added or removed
};
struct PlatformEvent {
  PlatformEventKind kind = PlatformEventKind::kNone;
  int32_t key = 0;
  bool rightSide = false;
  bool repeat = false;
  uint32_t modifiers = 0;
  int32_t x = 0, y = 0, dx = 0, dy = 0;
  int32_t width = 0, height = 0;
  int32_t button = 0;
  float wheel = 0;
  int64_t pointerId = 0;
  char text[32] = {};
};
// Takes the next pending event that concerns the runner; false when none is left.
bool PlatformWindow_NextEvent(PlatformEvent* out);

}  // namespace bw
