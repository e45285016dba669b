#include "platform/x11_present_sync.h"

// gtest before the X library: Xlib defines None as a macro, which breaks gtest's own None type.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/sdl_window.h"
#include "platform/x11_window_geometry.h"
#include "tests/fixtures/platform/named_display_window.h"

namespace bw::x11_present_sync_test {

using host::X11PresentSync_Deferred;
using host::X11PresentSync_WaitsMade;

constexpr unsigned long kWindow = 0x400007, kOther = 0x500003;

// The server's side of two connections: the requests sent, sent to the server (flushed) and
// answered, by serial; and the syncs asked of the library.
// A put that asked for its completion has it sent (`told`) once the server has read the pixels;
// the library knows of it (`answered`) when it reads the connection.
struct Connection {
  unsigned long next = 1, flushed = 0, answered = 0;
  unsigned long completionAsked = 0, told = 0;
  int syncs = 0, reads = 0;
};
Connection g_connections[2];
Display* AsDisplay(int i) { return reinterpret_cast<Display*>(&g_connections[i]); }
Connection& Of(void* display) { return *static_cast<Connection*>(display); }

host::X11PresentCalls FakeCalls() {
  host::X11PresentCalls c{};
  c.put = [](void* d, unsigned long, void*, void*, int, int, int, int, unsigned int, unsigned int, int sendEvent) {
    Connection& k = Of(d);
    if (sendEvent) k.completionAsked = k.next;
    ++k.next;
    return 1;
  };
  c.sync = [](void* d, int) {
    Connection& k = Of(d);
    ++k.syncs;
    k.flushed = k.answered = k.next++;
    return 1;
  };
  c.flush = [](void* d) {
    Of(d).flushed = Of(d).next - 1;
    return 1;
  };
  c.nextRequest = [](void* d) { return Of(d).next; };
  c.lastKnownProcessed = [](void* d) { return Of(d).answered; };
  c.eventsQueued = [](void* d, int) {
    Connection& k = Of(d);
    ++k.reads;
    k.answered = std::max(k.answered, k.told);
    return 0;
  };
  return c;
}

int FakeGeometry(void*, unsigned long, unsigned long* root, int* x, int* y, unsigned int* width,
                 unsigned int* height, unsigned int* border, unsigned int* depth) {
  *root = 1;
  *x = *y = 0;
  *width = 640;
  *height = 360;
  *border = 0;
  *depth = 24;
  return 1;
}

struct Step {
  enum What { kPut, kSync, kDiscardingSync, kGeometry, kServerAnswersLater, kServerReadThePut, kSettle, kUnwatch } what;
  int display = 0;
  unsigned long drawable = kWindow;
  int syncsAfter = 0;  // the syncs the library was asked for on the step's display, so far
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// A present's put of the watched window followed at once by its sync sends the put and leaves the
// wait owed until the window's next geometry query, another sync or the window's end; a put of
// anything else, or a sync after something other than the put, waits as the library does.
TEST(X11PresentSync, APresentsWaitIsMadeBeforeTheWindowIsDrawnOnAgain) {
  using S = Step;
  const std::vector<Case> cases = {
      {"the present's wait is owed until the next geometry query",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kGeometry, 0, kWindow, 1}, {S::kGeometry, 0, kWindow, 1}}},
      {"a query of another drawable on the display makes it too",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kGeometry, 0, kOther, 1}}},
      {"a query on another display leaves it owed",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kGeometry, 1, kWindow, 0}, {S::kGeometry, 0, kWindow, 1}}},
      {"a put of another drawable waits at once", {{S::kPut, 0, kOther}, {S::kSync, 0, kOther, 1}}},
      {"a sync with no put before it waits", {{S::kSync, 0, kWindow, 1}}},
      {"a sync that discards the events waits", {{S::kPut}, {S::kDiscardingSync, 0, kWindow, 1}}},
      {"a sync after the owed one is the wait, and the query asks no more",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kSync, 0, kWindow, 1}, {S::kGeometry, 0, kWindow, 1}}},
      {"an answer to a later request means the pixels were read",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kServerAnswersLater}, {S::kGeometry, 0, kWindow, 0}}},
      {"the put's completion, on the connection by the next draw, spares the wait",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kServerReadThePut}, {S::kGeometry, 0, kWindow, 0}}},
      {"a completion for an earlier put does not stand for the owed one",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kServerReadThePut}, {S::kGeometry, 0, kWindow, 0}, {S::kPut},
        {S::kSync, 0, kWindow, 0}, {S::kGeometry, 0, kWindow, 1}}},
      {"the window's end makes it", {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kSettle, 0, kWindow, 1}}},
      {"no window watched: every present waits", {{S::kUnwatch}, {S::kPut}, {S::kSync, 0, kWindow, 1}}},
      {"the next present's put is owed after the last one's wait",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kGeometry, 0, kWindow, 1}, {S::kPut}, {S::kSync, 0, kWindow, 1},
        {S::kGeometry, 0, kWindow, 2}}},
      {"a present on another display makes the owed one's wait first",
       {{S::kPut}, {S::kSync, 0, kWindow, 0}, {S::kPut, 1}, {S::kSync, 1, kWindow, 0}, {S::kGeometry, 0, kWindow, 1},
        {S::kGeometry, 1, kWindow, 1}}},
  };
  const host::X11PresentCalls calls = FakeCalls();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_connections[0] = g_connections[1] = {};
    host::X11PresentSync_SetCalls(&calls);
    host::X11WindowGeometry_SetServerQuery(FakeGeometry);
    host::X11PresentSync_Watch(kWindow);
    bool watching = true;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      Display* d = AsDisplay(s.display);
      switch (s.what) {
        case Step::kPut:
          EXPECT_NE(XShmPutImage(d, s.drawable, nullptr, nullptr, 0, 0, 0, 0, 8, 8, False), 0);
          // Only a present whose wait may be owed asks the server to say when it has read it.
          EXPECT_EQ(Of(d).completionAsked + 1 == Of(d).next, watching && s.drawable == kWindow);
          break;
        case Step::kSync:
        case Step::kDiscardingSync:
          EXPECT_EQ(XSync(d, s.what == Step::kDiscardingSync ? True : False), 1);
          // Whether waited for or owed, the put has been sent to the server.
          EXPECT_EQ(Of(d).flushed + 1, Of(d).next);
          break;
        case Step::kGeometry: {
          ::Window root = 0;
          int x = 0, y = 0;
          unsigned int w = 0, h = 0, border = 0, depth = 0;
          EXPECT_NE(XGetGeometry(d, s.drawable, &root, &x, &y, &w, &h, &border, &depth), 0);
          break;
        }
        case Step::kServerAnswersLater: Of(d).answered = Of(d).next++; break;
        case Step::kServerReadThePut: Of(d).told = Of(d).completionAsked; break;
        case Step::kSettle: host::X11PresentSync_Settle(nullptr); break;
        case Step::kUnwatch: host::X11PresentSync_Watch(0), watching = false; break;
      }
      if (s.what != Step::kPut && s.what != Step::kServerAnswersLater && s.what != Step::kServerReadThePut &&
          s.what != Step::kUnwatch) {
        EXPECT_EQ(Of(d).syncs, s.syncsAfter);
      }
    }
    host::X11PresentSync_Settle(nullptr);
  }
  host::X11PresentSync_Watch(0);
  host::X11PresentSync_SetCalls(nullptr);
  host::X11WindowGeometry_SetServerQuery(nullptr);
}

// The colour the server holds at the window's middle, read back over the window's own connection
// (its answer comes after everything sent before it).
uint32_t ServerPixel(int32_t width, int32_t height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(Window_NativeHandle()), &info)) return 0;
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xffffffu;
  XDestroyImage(image);
  return pixel;
}

void Clear(int32_t width, int32_t height, const float rgba[4]) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  glClear(GL_COLOR_BUFFER_BIT);
}

// On a real X display: the driver's presents leave their wait owed, each is made before the next
// frame draws on the window, and the server shows each frame presented, not the one being drawn.
TEST(X11PresentSync, ARealWindowShowsEachFramePresented) {
  const char* display = testing_x11::NamedDisplay();
  if (display == nullptr) GTEST_SKIP() << "no X display named in BW_WALK_X_DISPLAY";
  std::string error;
  const bool open = testing_x11::OpenWindowOnDisplay(display, &error);
  ASSERT_TRUE(open) << error;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PlatformWindow_GetDrawableSize(&w, &h));
  const auto drain = [] {
    PlatformEvent e;
    while (PlatformWindow_NextEvent(&e)) {
    }
  };
  const float blue[4] = {0, 0, 1, 1}, red[4] = {1, 0, 0, 1};
  for (int frame = 0; frame < 10; ++frame) {
    Clear(w, h, blue);
    Window_Present(0);
    drain();
  }
  host::X11PresentSync_Settle(nullptr);
  // An owed wait ends before the next draw either way: waited for, or found needless because the
  // server had already said it read the pixels.
  const auto settled = [] { return X11PresentSync_WaitsMade() + host::X11PresentSync_SeenRead(); };
  const int64_t deferred = X11PresentSync_Deferred(), waits = settled();
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const float* colour = frame % 2 == 0 ? red : blue;
    Clear(w, h, colour);
    Window_Present(0);
    EXPECT_EQ(X11PresentSync_Deferred() - deferred, frame + 1) << "the present waited on the server";
    // The next frame's first draw on the window.
    Clear(w, h, frame % 2 == 0 ? blue : red);
    EXPECT_EQ(settled() - waits, frame + 1) << "the owed wait was not made before the draw";
    EXPECT_EQ(ServerPixel(w, h), frame % 2 == 0 ? 0xff0000u : 0x0000ffu);
  }
  Window_Destroy();
}

}  // namespace bw::x11_present_sync_test
