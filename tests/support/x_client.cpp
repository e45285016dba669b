#include "tests/support/x_client.h"

#include <chrono>
#include <thread>

#include "runner/graphics/bitmap32.h"

// Last: their macros must not reach the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace bw::test {

namespace {

Display* Dpy(void* display) { return static_cast<Display*>(display); }

// A window that goes away between the query and the read gives an X error; the default handler
// would end the test program, so errors are only noted and the call reports failure. The handler
// runs in the thread whose call met the error, and runs side by side each use clients of their own.
thread_local int g_lastXError = 0;
int NoteXError(Display*, XErrorEvent* event) {
  g_lastXError = event->error_code;
  return 0;
}

}  // namespace

XClient::XClient(const std::string& display) {
  // A server now and then closes a new connection before it answers (a few in a hundred, on an
  // idle server as on a busy one): the connection is asked for again, for a bounded time.
  Display* d = XOpenDisplay(display.c_str());
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (d == nullptr && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    d = XOpenDisplay(display.c_str());
  }
  if (d == nullptr) return;
  display_ = d;
  XSetErrorHandler(NoteXError);
  int event = 0, error = 0, major = 0, minor = 0;
  xtest_ = XTestQueryExtension(d, &event, &error, &major, &minor) != 0;
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(Dpy(display_));
}

unsigned long XClient::TopWindow() {
  if (display_ == nullptr) return 0;
  Display* d = Dpy(display_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  g_lastXError = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return 0;
  Window best = 0;
  long bestArea = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) == 0) continue;
    if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
    const long area = long(a.width) * a.height;
    if (area > bestArea) {
      best = children[i];
      bestArea = area;
    }
  }
  if (children != nullptr) XFree(children);
  return best;
}

int XClient::ViewableWindows() {
  if (display_ == nullptr) return 0;
  Display* d = Dpy(display_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  g_lastXError = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return 0;
  int viewable = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable && a.c_class == InputOutput)
      ++viewable;
  }
  if (children != nullptr) XFree(children);
  return viewable;
}

bool XClient::WindowSize(unsigned long window, int* width, int* height) {
  if (display_ == nullptr || window == 0) return false;
  XWindowAttributes a;
  g_lastXError = 0;
  if (XGetWindowAttributes(Dpy(display_), Window(window), &a) == 0 || g_lastXError != 0) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

bool XClient::WindowRect(unsigned long window, int* x, int* y, int* width, int* height) {
  if (!WindowSize(window, width, height)) return false;
  Display* d = Dpy(display_);
  Window child = 0;
  g_lastXError = 0;
  if (XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, x, y, &child) == 0) return false;
  return g_lastXError == 0;
}

unsigned long XClient::Root() { return display_ != nullptr ? DefaultRootWindow(Dpy(display_)) : 0; }

void XClient::Focus(unsigned long window) {
  if (display_ == nullptr || window == 0) return;
  Display* d = Dpy(display_);
  int width = 0, height = 0;
  if (!WindowSize(window, &width, &height)) return;
  XSetInputFocus(d, Window(window), RevertToParent, CurrentTime);
  XWarpPointer(d, 0, Window(window), 0, 0, 0, 0, width / 2, height / 2);
  XSync(d, False);
}

bool XClient::Resize(unsigned long window, int width, int height) {
  if (display_ == nullptr || window == 0 || width <= 0 || height <= 0) return false;
  g_lastXError = 0;
  XResizeWindow(Dpy(display_), Window(window), unsigned(width), unsigned(height));
  XSync(Dpy(display_), False);
  return g_lastXError == 0;
}

bool XClient::Capture(unsigned long window, CBitmap32* picture) {
  if (display_ == nullptr || window == 0) return false;
  Display* d = Dpy(display_);
  int width = 0, height = 0;
  if (!WindowSize(window, &width, &height)) return false;
  g_lastXError = 0;
  XImage* image = XGetImage(d, Window(window), 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  XSync(d, False);
  if (image == nullptr || g_lastXError != 0) {
    if (image != nullptr) XDestroyImage(image);
    return false;
  }
  // The masks say where each channel lies in a pixel of whatever depth the server keeps.
  auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long top = mask >> shift;
    return uint32_t(((pixel & mask) >> shift) * 255 / top);
  };
  *picture = CBitmap32(width, height);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = picture->Row(y);
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      row[x] = 0xFF000000u | channel(p, image->blue_mask) << 16 | channel(p, image->green_mask) << 8 |
               channel(p, image->red_mask);
    }
  }
  XDestroyImage(image);
  return true;
}

bool XClient::Send(const std::string& key, bool down) {
  if (!Ready()) return false;
  Display* d = Dpy(display_);
  const KeySym symbol = XStringToKeysym(key.c_str());
  if (symbol == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(d, symbol);
  if (code == 0) return false;
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  XSync(d, False);
  return true;
}

bool XClient::Down(const std::string& key) { return Send(key, true); }
bool XClient::Up(const std::string& key) { return Send(key, false); }

bool XClient::Press(const std::string& key, int holdMs) {
  if (!Down(key)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  return Up(key);
}

}  // namespace bw::test
