#include "platform/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include "platform/desktop_bus.h"
#include "platform/gl_device.h"
#include "platform/gl_driver_settings.h"
#include "platform/gl_no_raster.h"
#include "platform/gl_texture.h"
#include "platform/lazy_library.h"
#include "platform/sdl_keymap.h"
#include "platform/x11_present_sync.h"
#include "platform/x11_window_geometry.h"

namespace bw {
namespace {
SDL_Window* g_window = nullptr;
void (*g_overlayDraw)() = nullptr;
bool (*g_overlayTakeEvent)(const void* event) = nullptr;
SDL_GLContext g_sdlWindowContext = nullptr;
int32_t g_interval = -100;
SDL_Cursor* g_cursors[15] = {};
// The video subsystem started ahead of the window (PlatformWindow_StartVideo) that no window has
// taken over yet.
bool g_videoHeld = false;
// Times the video subsystem was brought up from down (test support).
int32_t g_videoStarts = 0;
// The event subsystem started by PlatformWindow_StartEventsAhead, held until the video's start
// that follows it returns.
bool g_eventsAhead = false;
// A drain of the window's events (PlatformWindow_NextEvent until it returns false) is under way:
// its events were read from the window system once, at its start.
bool g_draining = false;

SDL_Cursor* CursorForSlot(int32_t slot) {
  static constexpr SDL_SystemCursor kShapes[15] = {
      SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_CROSSHAIR,
      SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
      SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_ARROW,
      SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_NO,
      SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_SIZEALL};
  if (g_cursors[slot] == nullptr) g_cursors[slot] = SDL_CreateSystemCursor(kShapes[slot]);
  return g_cursors[slot];
}

void FreeCursors() {
  for (SDL_Cursor*& c : g_cursors) {
    if (c != nullptr) SDL_FreeCursor(c);
    c = nullptr;
  }
}

// The size the window knows its drawable has, for the geometry told to the GL driver.
bool KnownDrawableSize(int* width, int* height) {
  if (g_window == nullptr) return false;
  SDL_GL_GetDrawableSize(g_window, width, height);
  return true;
}

// Any event on a window may follow a change of its geometry: the next query asks the server.
int StaleGeometryOnWindowEvent(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT) host::X11WindowGeometry_Stale();
  return 0;
}

// The window's geometry answered from what it knows, on the X11 driver (see x11_window_geometry.h).
void WatchGeometry() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (g_window == nullptr || !SDL_GetWindowWMInfo(g_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  host::X11WindowGeometry_Watch(info.info.x11.window, KnownDrawableSize);
  host::X11PresentSync_Watch(info.info.x11.window);
  SDL_DelEventWatch(StaleGeometryOnWindowEvent, nullptr);
  SDL_AddEventWatch(StaleGeometryOnWindowEvent, nullptr);
}

void UnwatchGeometry() {
  SDL_DelEventWatch(StaleGeometryOnWindowEvent, nullptr);
  host::X11WindowGeometry_Watch(0, nullptr);
  host::X11PresentSync_Watch(0);
}

// Deletes the window's context, and with it every object made in it: the GL adapters forget the
// names they kept of its objects first. Told by the window rather than found out by the address
// of the current context, which the next context may be given once this one is freed.
void DeleteContext() {
  if (g_sdlWindowContext == nullptr) return;
  // The context's buffers go with it: the server reads the last frame's pixels first.
  host::X11PresentSync_Settle(nullptr);
  GlRenderTargets_ForgetContext();
  GlDevice_ForgetContext();
  SDL_GL_DeleteContext(g_sdlWindowContext);
  g_sdlWindowContext = nullptr;
}

uint32_t Modifiers(uint16_t mod) {
  return ((mod & KMOD_SHIFT) ? 1u : 0u) | ((mod & KMOD_ALT) ? 2u : 0u) | ((mod & KMOD_CTRL) ? 4u : 0u);
}

// Buttons as the runner numbers them: 1 left, 2 right, 3 middle, 4 and 5 the extra ones.
int32_t Button(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    case SDL_BUTTON_X1: return 4;
    case SDL_BUTTON_X2: return 5;
    default: return 0;
  }
}

// The video subsystem for one query: started for it when no window holds it, ended after.
struct VideoScope {
  bool started = false;
  bool up = false;
  VideoScope() {
    up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!up) up = started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (started) ++g_videoStarts;
  }
  ~VideoScope() {
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  VideoScope(const VideoScope&) = delete;
  VideoScope& operator=(const VideoScope&) = delete;
};

// Translates one SDL event; false for events the runner does not take.
bool Translate(const SDL_Event& e, PlatformEvent* out) {
  using K = PlatformEventKind;
  *out = PlatformEvent{};
  switch (e.type) {
    case SDL_QUIT: out->kind = K::kQuit; return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out->kind = K::kClose; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out->kind = K::kFocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out->kind = K::kFocusLost; return true;
        case SDL_WINDOWEVENT_MOVED:
          out->kind = K::kMoved;
          out->x = e.window.data1;
          out->y = e.window.data2;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED: out->kind = K::kMinimised; return true;
        case SDL_WINDOWEVENT_RESTORED: out->kind = K::kRestored; return true;
        case SDL_WINDOWEVENT_RESIZED:
          out->kind = K::kUserResized;
          out->width = e.window.data1;
          out->height = e.window.data2;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out->kind = K::kSizeChanged;
          out->width = e.window.data1;
          out->height = e.window.data2;
          return true;
        default: return false;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool numLock = (e.key.keysym.mod & KMOD_NUM) != 0;
      out->kind = e.type == SDL_KEYDOWN ? K::kKeyDown : K::kKeyUp;
      out->key = Key_VirtualKeyFromSdl(e.key.keysym.scancode, e.key.keysym.sym, numLock);
      out->rightSide = Key_IsRightSide(e.key.keysym.scancode);
      out->repeat = e.key.repeat != 0;
      out->modifiers = Modifiers(e.key.keysym.mod);
      return out->key != 0;
    }
    case SDL_TEXTINPUT:
      out->kind = K::kText;
      static_assert(sizeof out->text == sizeof e.text.text, "text events are copied whole");
      std::memcpy(out->text, e.text.text, sizeof out->text);
      out->text[sizeof out->text - 1] = 0;
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out->kind = K::kMouseMove;
      out->x = e.motion.x;
      out->y = e.motion.y;
      out->dx = e.motion.xrel;
      out->dy = e.motion.yrel;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      out->kind = e.type == SDL_MOUSEBUTTONDOWN ? K::kButtonDown : K::kButtonUp;
      out->button = Button(e.button.button);
      out->x = e.button.x;
      out->y = e.button.y;
      return out->button != 0;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      out->kind = K::kWheel;
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out->wheel = e.wheel.preciseY * sign;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      out->x = x;
      out->y = y;
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      out->kind = e.type == SDL_FINGERDOWN ? K::kTouchDown
                  : e.type == SDL_FINGERUP ? K::kTouchUp
                                            : K::kTouchMove;
      int w = 0, h = 0;
      if (g_window != nullptr) SDL_GetWindowSize(g_window, &w, &h);
      out->x = static_cast<int32_t>(e.tfinger.x * static_cast<float>(w));
      out->y = static_cast<int32_t>(e.tfinger.y * static_cast<float>(h));
      out->pointerId = static_cast<int64_t>(e.tfinger.fingerId);
      return true;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      out->kind = K::kDeviceChange;
      return true;
    default: return false;
  }
}

// The offscreen driver (headless runs) has no monitor; its one display is a fixed 1024 x 768,
// smaller than a game's windows commonly are, which would shrink the window and scale every view
// port. Headless runs report a common desktop's 1920 x 1080 instead, so a game's window, its
// application surface and its ports keep the sizes it asks for.
constexpr int kHeadlessDisplayW = 1920, kHeadlessDisplayH = 1080;
bool Headless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

// Drivers that make no window anyone can see: a run lands on them only when it names them.
bool Invisible(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                               std::strcmp(driver, "evdev") == 0);
}

// How long the x11 driver is tried again while the X display named by DISPLAY does not answer: a
// server that is still starting, or one on a machine too busy to take the connection at once,
// refuses the first tries. BW_X_DISPLAY_WAIT_SECONDS sets it (0 for a single try).
constexpr double kDisplayWaitSeconds = 10;
double DisplayWaitSeconds() {
  const char* text = std::getenv("BW_X_DISPLAY_WAIT_SECONDS");
  if (text == nullptr || *text == 0) return kDisplayWaitSeconds;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  return end != text && *end == 0 && seconds >= 0 && seconds <= 3600 ? seconds : kDisplayWaitSeconds;
}

// Starts the video subsystem on the driver SDL is set to (by SDL_VIDEODRIVER or the hint). The
// x11 driver, with DISPLAY set, is tried until the display answers or the wait runs out; the
// first refusal is said on standard error at once, so that a slow start is seen as one. False
// with the reason in `why`: SDL's error, and for x11 the display that was tried.
bool StartDriver(const std::string& driver, std::string* why) {
  const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (!wasUp) ++g_videoStarts;
    return true;
  }
  std::string sdlError = SDL_GetError();
  if (driver != "x11") {
    *why = sdlError;
    return false;
  }
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) {
    *why = sdlError + ": DISPLAY is not set, so no X display was tried";
    return false;
  }
  const double wait = DisplayWaitSeconds();
  const Uint64 limit = SDL_GetTicks64() + static_cast<Uint64>(wait * 1000);
  // An X server may close a connection that comes just as an earlier one of the process ends (the
  // display query before the window makes one), before it answers: one quick try again is said
  // to no one. A display that refuses that too is waited for, and the wait is said at once.
  if (wait > 0) {
    SDL_Delay(20);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      ++g_videoStarts;
      return true;
    }
    sdlError = SDL_GetError();
    std::fprintf(stderr, "The X display \"%s\" (DISPLAY) does not answer yet (%s); trying again for up to %g s\n",
                 display, sdlError.c_str(), wait);
    std::fflush(stderr);
  }
  while (SDL_GetTicks64() < limit) {
    SDL_Delay(100);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      ++g_videoStarts;
      return true;
    }
    sdlError = SDL_GetError();
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", wait);
  *why = sdlError + ": the X display \"" + display + "\" (DISPLAY) did not accept a connection" +
         (wait > 0 ? std::string(" within ") + seconds + " s" : std::string());
  return false;
}

// Starts the video subsystem on a driver that shows a window. A driver named in SDL_VIDEODRIVER
// is tried first, and taken whatever it is; when it fails, or when none is named, the drivers
// are tried in SDL's own order, those that show nothing left out. Every failure is told: in
// `error` when no driver started, in `notice` when the named one failed and another started.
bool StartVideo(std::string* error, std::string* notice) {
  // A process that did not come through the runner's entry (a test, a benchmark) picks them here,
  // still before the driver starts.
  host::GlDriver_ChooseSettings();
  host::DesktopBus_ChooseAddress();
  const char* env = std::getenv("SDL_VIDEODRIVER");
  const std::string asked = env != nullptr ? env : "";
  std::string failures;
  if (!asked.empty()) {
    std::string why;
    if (StartDriver(asked, &why)) return true;
    failures = "the video driver \"" + asked + "\" named by SDL_VIDEODRIVER could not start (" + why + ")";
  }
  std::string tried;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (name == nullptr || Invisible(name) || asked == name) continue;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
    std::string why;
    if (StartDriver(name, &why)) {
      if (!failures.empty() && notice != nullptr) {
        *notice = failures + "; the window opens on \"" + name + "\" instead";
        if (!tried.empty()) *notice += " (" + tried + ")";
      }
      return true;
    }
    if (!tried.empty()) tried += "; ";
    tried += std::string(name) + ": " + why;
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (error != nullptr) {
    std::string text = "No window can be opened: ";
    if (!failures.empty()) text += failures + ", and ";
    text += tried.empty() ? std::string("no video driver that shows a window is built in")
                          : "no display could be reached (" + tried + ")";
    text += ". Start the game where a display runs (DISPLAY or WAYLAND_DISPLAY set), or with -headless to run "
            "it without a window.";
    *error = text;
  }
  return false;
}

// The size of the window's drawing surface as the window system has it. Without a window
// manager a full-screen request can leave the window as it was while SDL reports the screen's
// size; this is what tells. False when it cannot be told.
bool SystemDrawableSize(int* width, int* height) {
  if (g_window == nullptr || g_sdlWindowContext == nullptr || SDL_GL_GetCurrentContext() != g_sdlWindowContext) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return false;
  if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0, h = 0;
    if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &w) ||
        !eglQuerySurface(display, surface, EGL_HEIGHT, &h)) {
      return false;
    }
    *width = w;
    *height = h;
    return w > 0 && h > 0;
  }
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == 0) return false;
  // The server's own answer is wanted here, not what the window knows.
  host::X11WindowGeometry_Stale();
  unsigned int w = 0, h = 0;
  glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
  glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return w > 0 && h > 0;
}

// Where the window system has put the window's client area, for the X11 driver; SDL reports
// the place it asked for, which a full-screen request leaves unchanged where no window manager
// carries it out. False when it cannot be told.
bool SystemWindowOrigin(int* x, int* y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (g_window == nullptr || !SDL_GetWindowWMInfo(g_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL has the library loaded already; this only finds the call in it.
  static host::LazyLibrary xlib("libX11.so.6");
  using Translate = int (*)(Display*, ::Window, ::Window, int, int, int*, int*, ::Window*);
  const auto translate = reinterpret_cast<Translate>(xlib.Find("XTranslateCoordinates", nullptr));
  if (translate == nullptr) return false;
  Display* display = info.info.x11.display;
  ::Window child = 0;
  return translate(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, x, y, &child) != 0;
}

// Whether the window is on an X11 display where no window manager runs: one that runs names
// itself in the root window's _NET_SUPPORTING_WM_CHECK. False when it cannot be told (another
// driver, no X library), so that the request goes to SDL as it always did.
bool X11WithoutWindowManager() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (g_window == nullptr || !SDL_GetWindowWMInfo(g_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL has the library loaded already; this only finds the calls in it.
  static host::LazyLibrary xlib("libX11.so.6");
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                              unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  const auto intern = reinterpret_cast<InternAtom>(xlib.Find("XInternAtom", nullptr));
  const auto property = reinterpret_cast<GetProperty>(xlib.Find("XGetWindowProperty", nullptr));
  const auto release = reinterpret_cast<Free>(xlib.Find("XFree", nullptr));
  if (intern == nullptr || property == nullptr || release == nullptr) return false;
  Display* display = info.info.x11.display;
  // Only an atom some client made: none means no window manager ever named itself here.
  const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = property(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                              &count, &after, &data);
  if (data != nullptr) release(data);
  return status == Success && (type != XA_WINDOW || count != 1);
}

// Set when a full-screen request was carried out by hand: the window without its border,
// covering the display, where it was before kept for the way back.
bool g_coveringDisplay = false;
int g_coveredFromX = 0, g_coveredFromY = 0;

}  // namespace

bool PlatformWindow_Open(const PlatformWindowSpec& spec, std::string* error, std::string* notice) {
  if (g_window != nullptr) return true;
  // Touches arrive as touches only, as handled pointer messages are not turned into mouse ones.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (spec.desktopLevel) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DESKTOP");
  // Video started ahead for this window is taken over: the window's close ends it.
  if (!g_videoHeld && !StartVideo(error, notice)) return false;
  g_videoHeld = false;
  g_coveringDisplay = false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A back buffer with the frame target's depth, stencil and (where no screen can show it
  // through the window) alpha can take the frame itself, with no copy at the present. An X
  // window's swap does not keep its picture, so a frame only moves onto it once the frame is
  // covered, and then draws little more than the cover and what lies over it, which tests no
  // depth: its back buffer is made with none. A software device fills a target with no depth or
  // stencil buffer by rows where a quad allows (a copy, not a shaded pixel each), and with one
  // attached pixel by pixel, tested or not; the rare frame that tests depth on it goes back to
  // its own target (frame_on_window.h).
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
  const bool x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, x11 ? 0 : 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, x11 ? 0 : 8);
  // An X window keeps the back buffer's alpha to itself when its visual has none: one that came
  // with an alpha visual (which a compositor would show the desktop through) is made again
  // without asking for alpha.
  if (offscreen || x11) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  }
  uint32_t flags = SDL_WINDOW_OPENGL;
  if (spec.style & kWindowStyleBorderless) flags |= SDL_WINDOW_BORDERLESS;
  if (spec.style & kWindowStyleResizable) flags |= SDL_WINDOW_RESIZABLE;
  if (spec.hidden) flags |= SDL_WINDOW_HIDDEN;
  const int x = spec.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : spec.x;
  const int y = spec.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : spec.y;
  g_window = SDL_CreateWindow(spec.title ? spec.title : "", x, y, spec.width > 0 ? spec.width : 640,
                                 spec.height > 0 ? spec.height : 480, flags);
  if (x11 && g_window != nullptr && SDL_ISPIXELFORMAT_ALPHA(SDL_GetWindowPixelFormat(g_window))) {
    SDL_DestroyWindow(g_window);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    g_window = SDL_CreateWindow(spec.title ? spec.title : "", x, y, spec.width > 0 ? spec.width : 640,
                                   spec.height > 0 ? spec.height : 480, flags);
  }
  if (g_window == nullptr) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  g_sdlWindowContext = SDL_GL_CreateContext(g_window);
  if (g_sdlWindowContext == nullptr) {
    if (error) *error = SDL_GetError();
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  g_interval = -100;
  WatchGeometry();
  return true;
}

void PlatformWindow_StartEventsAhead() {
  if (g_eventsAhead || g_window != nullptr || g_videoHeld) return;
  // The events' start opens the desktop's bus: a process that did not come through the runner's
  // entry picks the address here.
  host::DesktopBus_ChooseAddress();
  // A failure is left to the video's start, which starts the events itself and says why.
  g_eventsAhead = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

bool PlatformWindow_StartVideo(std::string* error, std::string* notice) {
  bool up = g_window != nullptr || g_videoHeld;
  if (!up && StartVideo(error, notice)) {
    g_videoHeld = true;
    up = true;
  }
  // The video holds the events it started on; the hold taken ahead of it ends here, so the
  // events end with the video as they did without it.
  if (g_eventsAhead) {
    g_eventsAhead = false;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  return up;
}

void PlatformWindow_ReleaseVideo() {
  if (!g_videoHeld) return;
  g_videoHeld = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int32_t PlatformVideo_Starts() { return g_videoStarts; }

bool Window_Create(int32_t width, int32_t height, const char* title, std::string* error) {
  PlatformWindowSpec spec;
  spec.width = width;
  spec.height = height;
  spec.style = kWindowStyleResizable;
  spec.title = title;
  return PlatformWindow_Open(spec, error);
}

void Window_Destroy() {
  if (g_window == nullptr) return;
  FreeCursors();
  DeleteContext();
  UnwatchGeometry();
  SDL_DestroyWindow(g_window);
  g_window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window_Exists() { return g_window != nullptr; }

void PlatformWindow_Show() {
  if (g_window != nullptr) SDL_ShowWindow(g_window);
}

void PlatformWindow_BringToFront() {
  SDL_Window* w = g_window;
  if (w == nullptr) return;
  SDL_ShowWindow(w);
  SDL_RaiseWindow(w);
  SDL_SetWindowAlwaysOnTop(w, SDL_FALSE);
  SDL_SetWindowAlwaysOnTop(w, SDL_TRUE);
  SDL_SetWindowAlwaysOnTop(w, SDL_FALSE);
  SDL_ShowWindow(w);
}

void Window_Clear(uint32_t colour) {
  GlDevice_CountWrite();
  if (g_window == nullptr) return;
  glClearColor((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
               ((colour >> 16) & 0xFF) / 255.0f, ((colour >> 24) & 0xFF) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Window_Present(int32_t swapInterval) {
  if (g_window == nullptr) return;
  if (swapInterval != g_interval) {
    // Drivers that refuse an interval keep their own; the frame timing still paces the game.
    SDL_GL_SetSwapInterval(swapInterval > 0 ? 1 : 0);
    g_interval = swapInterval;
  }
  if (g_overlayDraw != nullptr) g_overlayDraw();
  GlTexture_FrameShown();
  // A frame whose drawing was dropped holds nothing drawn: handing it to the window server would
  // only have the server copy a window's worth of undrawn pixels every frame.
  if (GlNoRaster_FrameUndrawn()) return GlNoRaster_CountPresent();
  SDL_GL_SwapWindow(g_window);
}

void Window_SetOverlay(void (*draw)(), bool (*takeEvent)(const void* event)) {
  g_overlayDraw = draw;
  g_overlayTakeEvent = takeEvent;
}

bool PlatformWindow_NextEvent(PlatformEvent* out) {
  // The window system is read once a drain: each read of an empty connection costs the kernel a
  // few calls on the X socket, and polling for each event would read it once an event and once more.
  if (!g_draining) {
    SDL_PumpEvents();
    g_draining = true;
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (g_overlayTakeEvent != nullptr && g_overlayTakeEvent(&e)) continue;
    if (Translate(e, out)) return true;
  }
  g_draining = false;
  return false;
}

bool Window_GetGeometry(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  SDL_Window* w = g_window;
  if (w == nullptr) return false;
  int px = 0, py = 0, pw = 0, ph = 0;
  SDL_GetWindowPosition(w, &px, &py);
  SDL_GL_GetDrawableSize(w, &pw, &ph);
  *x = px;
  *y = py;
  *width = pw;
  *height = ph;
  return true;
}

void PlatformWindow_SetTitle(const char* utf8) {
  if (g_window != nullptr) SDL_SetWindowTitle(g_window, utf8 ? utf8 : "");
}

bool PlatformWindow_GetPosition(int32_t* x, int32_t* y) {
  SDL_Window* w = g_window;
  if (w == nullptr) return false;
  int px = 0, py = 0;
  SDL_GetWindowPosition(w, &px, &py);
  *x = px;
  *y = py;
  return true;
}

void PlatformWindow_SetPosition(int32_t x, int32_t y) {
  if (g_window != nullptr) SDL_SetWindowPosition(g_window, x, y);
}

bool PlatformWindow_GetClientSize(int32_t* width, int32_t* height) {
  SDL_Window* w = g_window;
  if (w == nullptr) return false;
  int pw = 0, ph = 0;
  SDL_GetWindowSize(w, &pw, &ph);
  *width = pw;
  *height = ph;
  return true;
}

bool PlatformWindow_GetDrawableSize(int32_t* width, int32_t* height) {
  SDL_Window* w = g_window;
  if (w == nullptr) return false;
  int pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(w, &pw, &ph);
  *width = pw;
  *height = ph;
  return true;
}

void PlatformWindow_SetClientSize(int32_t width, int32_t height) {
  if (g_window != nullptr) SDL_SetWindowSize(g_window, width, height);
}

void PlatformWindow_GetFrame(int32_t* top, int32_t* left, int32_t* bottom, int32_t* right) {
  int t = 0, l = 0, b = 0, r = 0;
  if (g_window == nullptr ||
      SDL_GetWindowBordersSize(g_window, &t, &l, &b, &r) != 0) {
    t = l = b = r = 0;
  }
  *top = t;
  *left = l;
  *bottom = b;
  *right = r;
}

void PlatformWindow_SetStyle(uint32_t style) {
  SDL_Window* w = g_window;
  if (w == nullptr) return;
  SDL_SetWindowBordered(w, (style & kWindowStyleBorderless) ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(w, (style & kWindowStyleResizable) ? SDL_TRUE : SDL_FALSE);
}

void PlatformWindow_SetFullscreen(int mode) {
  SDL_Window* w = g_window;
  if (w == nullptr) return;
  if (g_coveringDisplay) {
    g_coveringDisplay = false;
    SDL_SetWindowPosition(w, g_coveredFromX, g_coveredFromY);
  }
  const uint32_t flags = mode == 1 ? SDL_WINDOW_FULLSCREEN : mode == 2 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  int fromX = 0, fromY = 0;
  SDL_GetWindowPosition(w, &fromX, &fromY);
  SDL_Rect bounds{};
  const int display = mode != 0 ? SDL_GetWindowDisplayIndex(w) : 0;
  const bool haveBounds = mode != 0 && SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds) == 0;
  // SDL takes the window for full screen at once and waits a moment for the window manager to
  // follow. Where none follows (there is none, or it refused), the window is made to cover the
  // display by hand: at the display's place and size, without the border a manager frames it
  // with. Where no window manager runs at all, SDL would wait in vain (a tenth of a second, and as
  // long again to take the request back): the window covers the display by hand at once.
  const bool noWindowManager = haveBounds && X11WithoutWindowManager();
  if (!noWindowManager) {
    SDL_SetWindowFullscreen(w, flags);
    if (!haveBounds) return;
    int sdlW = 0, sdlH = 0, realW = 0, realH = 0, realX = 0, realY = 0;
    SDL_GL_GetDrawableSize(w, &sdlW, &sdlH);
    const bool sized = !SystemDrawableSize(&realW, &realH) || (realW == sdlW && realH == sdlH);
    const bool placed = !SystemWindowOrigin(&realX, &realY) || (realX == bounds.x && realY == bounds.y);
    if (sized && placed) return;
    SDL_SetWindowFullscreen(w, 0);
  }
  // Each change waits on the window system, the border's the longest: one that would change
  // nothing is not asked for.
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  const PlatformCoverSteps steps = PlatformWindow_StepsToCover(
      !noWindowManager, {fromX, fromY, width, height}, {bounds.x, bounds.y, bounds.w, bounds.h});
  if (steps.border) SDL_SetWindowBordered(w, SDL_FALSE);
  if (steps.move) SDL_SetWindowPosition(w, bounds.x, bounds.y);
  if (steps.resize) SDL_SetWindowSize(w, bounds.w, bounds.h);
  g_coveringDisplay = true;
  g_coveredFromX = fromX;
  g_coveredFromY = fromY;
}

PlatformCoverSteps PlatformWindow_StepsToCover(bool windowManager, const DisplayRect& window,
                                               const DisplayRect& display) {
  PlatformCoverSteps steps;
  steps.border = windowManager;
  steps.move = windowManager || window.x != display.x || window.y != display.y;
  steps.resize = windowManager || window.w != display.w || window.h != display.h;
  return steps;
}

void PlatformWindow_Minimise() {
  if (g_window != nullptr) SDL_MinimizeWindow(g_window);
}

void PlatformWindow_Restore() {
  if (g_window != nullptr) SDL_RestoreWindow(g_window);
}

void PlatformWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
  SDL_Window* w = g_window;
  if (w == nullptr) return;
  constexpr int kNoMaximum = 16384;
  const int minW = minWidth > 0 ? minWidth : 1, minH = minHeight > 0 ? minHeight : 1;
  const int maxW = maxWidth > 0 ? maxWidth : kNoMaximum, maxH = maxHeight > 0 ? maxHeight : kNoMaximum;
  // Each change waits on the window system: limits the window has already are not asked for
  // again. A window that never had one holds 0, the same as a lifted limit.
  const auto minimum = [](int v) { return v <= 1 ? 0 : v; };
  const auto maximum = [](int v) { return v <= 0 || v >= kNoMaximum ? 0 : v; };
  int haveW = 0, haveH = 0;
  SDL_GetWindowMinimumSize(w, &haveW, &haveH);
  if (minimum(haveW) != minimum(minW) || minimum(haveH) != minimum(minH)) SDL_SetWindowMinimumSize(w, minW, minH);
  SDL_GetWindowMaximumSize(w, &haveW, &haveH);
  if (maximum(haveW) != maximum(maxW) || maximum(haveH) != maximum(maxH)) SDL_SetWindowMaximumSize(w, maxW, maxH);
}

void PlatformWindow_SetCursor(int32_t slot) {
  if (slot < 0 || slot > 14 || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (slot == 1) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (SDL_Cursor* c = CursorForSlot(slot); c != nullptr) SDL_SetCursor(c);
  SDL_ShowCursor(SDL_ENABLE);
}

void PlatformWindow_WarpMouse(int32_t x, int32_t y) {
  if (g_window != nullptr) SDL_WarpMouseInWindow(g_window, x, y);
}

void PlatformWindow_SetMouseRelative(bool relative) {
  if (g_window != nullptr) SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

void PlatformWindow_CaptureMouse(bool capture) {
  if (g_window != nullptr) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void Platform_GetGlobalMouse(int32_t* x, int32_t* y) {
  int px = 0, py = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetGlobalMouseState(&px, &py);
  *x = px;
  *y = py;
}

void Platform_SetGlobalMouse(int32_t x, int32_t y) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_WarpMouseGlobal(x, y);
}

std::vector<DisplayRect> Platform_Displays() {
  VideoScope video;
  std::vector<DisplayRect> out;
  if (!video.up) return out;
  if (Headless()) return {DisplayRect{0, 0, kHeadlessDisplayW, kHeadlessDisplayH}};
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back(DisplayRect{r.x, r.y, r.w, r.h});
  }
  return out;
}

bool Platform_CurrentDisplaySize(int32_t* width, int32_t* height) {
  VideoScope video;
  if (!video.up) return false;
  if (Headless()) {
    *width = kHeadlessDisplayW;
    *height = kHeadlessDisplayH;
    return true;
  }
  SDL_Window* w = g_window;
  int display = w != nullptr ? SDL_GetWindowDisplayIndex(w) : 0;
  if (display < 0) display = 0;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

uint32_t Platform_KeyModifiers() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  return Modifiers(static_cast<uint16_t>(SDL_GetModState()));
}

void Platform_DisplayDpi(float* x, float* y) {
  *x = *y = 96.0f;
  float h = 0, v = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayDPI(0, nullptr, &h, &v) == 0 && h > 0 && v > 0) {
    *x = h;
    *y = v;
  }
}

void Platform_ShiftSides(bool* left, bool* right) {
  const SDL_Keymod m = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetModState() : KMOD_NONE;
  *left = (m & KMOD_LSHIFT) != 0;
  *right = (m & KMOD_RSHIFT) != 0;
}

void* Window_NativeHandle() { return g_window; }
void* Window_DeviceHandle() { return g_sdlWindowContext; }
bool Window_IsForeground() {
  SDL_Window* w = g_window;
  return w != nullptr && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int Window_DisplayRefreshRate() {
  VideoScope video;
  if (!video.up) return 0;
  SDL_Window* w = g_window;
  const int display = w != nullptr ? SDL_GetWindowDisplayIndex(w) : 0;
  SDL_DisplayMode mode{};
  return (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) ? mode.refresh_rate : 0;
}

int Window_DisplayIndex() {
  SDL_Window* w = g_window;
  return w != nullptr ? SDL_GetWindowDisplayIndex(w) : -1;
}

bool Window_RecreateContext() {
  if (g_window == nullptr) return false;
  SDL_GL_MakeCurrent(g_window, nullptr);
  DeleteContext();
  g_sdlWindowContext = SDL_GL_CreateContext(g_window);
  g_interval = -100;
  return g_sdlWindowContext != nullptr;
}

int32_t Window_SwapInterval() { return g_interval; }

namespace {
// The back buffer's colour matches the frame target's (eight bits of each colour and alpha, no
// samples of its own); `depth` tells whether it has the target's depth and stencil too.
bool BackBufferMatches(bool* depth) {
  *depth = false;
  if (g_window == nullptr || g_sdlWindowContext == nullptr || SDL_GL_GetCurrentContext() != g_sdlWindowContext) return false;
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const auto bits = [](GLenum attachment, GLenum what) {
    GLint n = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, what, &n);
    return n;
  };
  const bool colour = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                      bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                      bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
                      bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 8;
  *depth = bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
           bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == 8;
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
  while (glGetError() != GL_NO_ERROR) {
  }
  return colour && samples <= 1;
}
}  // namespace

bool Window_BackBufferMatchesFrame() {
  bool depth = false;
  return BackBufferMatches(&depth);
}

bool Window_BackBufferHasDepth() {
  bool depth = false;
  return BackBufferMatches(&depth) && depth;
}

bool Window_BackBufferHoldsFrames() {
  // The frame drawn there from its start has no target of its own to go back to: the back buffer
  // needs the target's depth and stencil too.
  if (!Window_BackBufferHasDepth()) return false;
  // A frame that draws over the one before it needs that picture still there after the swap:
  // the offscreen driver's surface is a pixel buffer, which a swap leaves alone; otherwise only
  // an EGL surface that promises to keep it is taken (asked to, when it can).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) return true;
  if (!epoxy_has_egl()) return false;
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE || eglGetCurrentContext() == EGL_NO_CONTEXT) return false;
  EGLint behaviour = 0;
  if (!eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour)) return false;
  if (behaviour != EGL_BUFFER_PRESERVED) {
    eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    if (!eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour)) return false;
  }
  eglGetError();  // a refused request leaves its error behind
  return behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace bw
