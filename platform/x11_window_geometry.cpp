#include "platform/x11_window_geometry.h"

#include <X11/Xlib.h>

#include <atomic>

#include "platform/lazy_library.h"
#include "platform/x11_present_sync.h"

namespace bw::host {
namespace {

struct Answer {
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
};

struct State {
  unsigned long window = 0;
  bool (*knownSize)(int*, int*) = nullptr;
  // Set by any event or change on a window, from the thread that reads the window's events.
  std::atomic<bool> stale{true};
  Answer last;
  X11GeometryQuery query = nullptr;
  int64_t serverQueries = 0;
};

State& S() {
  static State s;
  return s;
}

// The X library's own query. The window's video driver has the library loaded already; this only
// finds the call in it.
X11GeometryQuery LibraryQuery() {
  static host::LazyLibrary xlib("libX11.so.6");
  static const auto query = reinterpret_cast<X11GeometryQuery>(xlib.Find("XGetGeometry", nullptr));
  return query;
}

int AskServer(Display* display, Drawable drawable, ::Window* root, int* x, int* y, unsigned int* width,
              unsigned int* height, unsigned int* border, unsigned int* depth) {
  State& s = S();
  const X11GeometryQuery query = s.query != nullptr ? s.query : LibraryQuery();
  // Without the library there is no display either: a status of failure, as a bad drawable gets.
  if (query == nullptr) return 0;
  ++s.serverQueries;
  unsigned long rootId = 0;
  const int status = query(display, drawable, &rootId, x, y, width, height, border, depth);
  *root = rootId;
  return status;
}

// Whether the last answer for the watched window still holds.
bool LastHolds() {
  State& s = S();
  if (s.window == 0 || s.stale.load(std::memory_order_acquire) || s.knownSize == nullptr) return false;
  int w = 0, h = 0;
  return s.knownSize(&w, &h) && w > 0 && h > 0 && static_cast<unsigned int>(w) == s.last.width &&
         static_cast<unsigned int>(h) == s.last.height;
}

}  // namespace

void X11WindowGeometry_Watch(unsigned long window, bool (*knownSize)(int*, int*)) {
  S().window = window;
  S().knownSize = knownSize;
  S().stale.store(true, std::memory_order_release);
}

void X11WindowGeometry_Stale() { S().stale.store(true, std::memory_order_release); }

void X11WindowGeometry_SetServerQuery(X11GeometryQuery query) { S().query = query; }

int64_t X11WindowGeometry_ServerQueries() { return S().serverQueries; }

}  // namespace bw::host

// The process's definition of the X library's query, which the GL driver's GLX library binds to.
extern "C" __attribute__((visibility("default"))) Status XGetGeometry(Display* display, Drawable drawable,
                                                                      ::Window* root, int* x, int* y,
                                                                      unsigned int* width, unsigned int* height,
                                                                      unsigned int* border, unsigned int* depth) {
  namespace d = bw::host;
  // The driver asks before it draws on the window again: a put it showed last must be read by now.
  d::X11PresentSync_Settle(display);
  d::State& s = d::S();
  if (drawable == 0 || drawable != s.window) return d::AskServer(display, drawable, root, x, y, width, height, border, depth);
  if (!d::LastHolds()) {
    // Cleared before asking: an event read while the server answers marks it stale again.
    s.stale.store(false, std::memory_order_release);
    d::Answer a;
    const Status status = d::AskServer(display, drawable, &a.root, &a.x, &a.y, &a.width, &a.height, &a.border, &a.depth);
    if (status == 0) {
      s.stale.store(true, std::memory_order_release);
      return status;
    }
    s.last = a;
  }
  *root = s.last.root;
  *x = s.last.x;
  *y = s.last.y;
  *width = s.last.width;
  *height = s.last.height;
  *border = s.last.border;
  *depth = s.last.depth;
  return 1;
}
