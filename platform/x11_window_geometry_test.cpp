#include "platform/x11_window_geometry.h"

// gtest before the X library: Xlib defines None as a macro, which breaks gtest's own None type.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/sdl_window.h"
#include "tests/fixtures/platform/named_display_window.h"

namespace bw::x11_window_geometry_test {

using host::X11WindowGeometry_ServerQueries;

constexpr unsigned long kWindow = 0x400007, kOther = 0x500003;

// The server's side: the size it holds for every drawable.
struct Server {
  unsigned int width = 640, height = 360;
};
Server g_server;
int FakeQuery(void*, unsigned long, unsigned long* root, int* x, int* y, unsigned int* width, unsigned int* height,
              unsigned int* border, unsigned int* depth) {
  *root = 0x2a1;
  *x = 3;
  *y = 4;
  *width = g_server.width;
  *height = g_server.height;
  *border = 0;
  *depth = 24;
  return 1;
}
int FailingQuery(void*, unsigned long, unsigned long*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                 unsigned int*) {
  return 0;
}

// The size the window knows (false: it cannot tell).
struct Known {
  bool tells = true;
  int width = 640, height = 360;
};
Known g_known;
bool KnownSize(int* width, int* height) {
  *width = g_known.width;
  *height = g_known.height;
  return g_known.tells;
}

struct Step {
  enum What { kQuery, kStale, kServerResized, kWindowKnows, kWindowCannotTell, kUnwatch, kServerFails } what;
  unsigned long drawable = kWindow;
  unsigned int width = 0, height = 0;  // the size answered by a query; the size set otherwise
  bool asked = false;                  // a query: whether it went to the server
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST(X11WindowGeometry, TheWindowIsAnsweredFromWhatItKnowsAndTheServerAskedWhenThatMayHaveChanged) {
  using S = Step;
  const std::vector<Case> cases = {
      {"the first query asks, the next ones are answered",
       {{S::kQuery, kWindow, 640, 360, true}, {S::kQuery, kWindow, 640, 360, false}, {S::kQuery, kWindow, 640, 360, false}}},
      {"another drawable is always asked",
       {{S::kQuery, kWindow, 640, 360, true}, {S::kQuery, kOther, 640, 360, true}, {S::kQuery, kOther, 640, 360, true}}},
      {"an event on the window asks again",
       {{S::kQuery, kWindow, 640, 360, true},
        {S::kServerResized, kWindow, 800, 450},
        {S::kStale},
        {S::kWindowKnows, kWindow, 800, 450},
        {S::kQuery, kWindow, 800, 450, true},
        {S::kQuery, kWindow, 800, 450, false}}},
      {"a size the window knows apart from the answer asks again",
       {{S::kQuery, kWindow, 640, 360, true},
        {S::kServerResized, kWindow, 1280, 720},
        {S::kWindowKnows, kWindow, 1280, 720},
        {S::kQuery, kWindow, 1280, 720, true},
        {S::kQuery, kWindow, 1280, 720, false}}},
      // Until the window hears of the change, the driver's buffer keeps the size the runtime still
      // draws for.
      {"a change the window has not heard of yet keeps the last answer",
       {{S::kQuery, kWindow, 640, 360, true}, {S::kServerResized, kWindow, 800, 450}, {S::kQuery, kWindow, 640, 360, false}}},
      {"a window that cannot tell its size is always asked",
       {{S::kWindowCannotTell},
        {S::kQuery, kWindow, 640, 360, true},
        {S::kQuery, kWindow, 640, 360, true}}},
      {"a window no longer watched is asked",
       {{S::kQuery, kWindow, 640, 360, true}, {S::kUnwatch}, {S::kQuery, kWindow, 640, 360, true}}},
      {"a failed query is not kept",
       {{S::kServerFails}, {S::kQuery, kWindow, 0, 0, true}, {S::kQuery, kWindow, 640, 360, true},
        {S::kQuery, kWindow, 640, 360, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_server = {};
    g_known = {};
    host::X11WindowGeometry_SetServerQuery(FakeQuery);
    host::X11WindowGeometry_Watch(kWindow, KnownSize);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      switch (s.what) {
        case Step::kStale: host::X11WindowGeometry_Stale(); break;
        case Step::kServerResized: g_server = {s.width, s.height}; break;
        case Step::kWindowKnows: g_known = {true, int(s.width), int(s.height)}; break;
        case Step::kWindowCannotTell: g_known.tells = false; break;
        case Step::kUnwatch: host::X11WindowGeometry_Watch(0, nullptr); break;
        case Step::kServerFails: host::X11WindowGeometry_SetServerQuery(FailingQuery); break;
        case Step::kQuery: {
          const int64_t before = X11WindowGeometry_ServerQueries();
          ::Window root = 0;
          int x = -1, y = -1;
          unsigned int w = 0, h = 0, border = 9, depth = 0;
          const Status status = XGetGeometry(nullptr, s.drawable, &root, &x, &y, &w, &h, &border, &depth);
          EXPECT_EQ(X11WindowGeometry_ServerQueries() - before, s.asked ? 1 : 0);
          if (s.width == 0) {
            EXPECT_EQ(status, 0);
            host::X11WindowGeometry_SetServerQuery(FakeQuery);
            break;
          }
          EXPECT_NE(status, 0);
          EXPECT_EQ(w, s.width);
          EXPECT_EQ(h, s.height);
          // The rest of an answer is the server's, kept or asked.
          EXPECT_EQ(root, ::Window{0x2a1});
          EXPECT_EQ(x, 3);
          EXPECT_EQ(y, 4);
          EXPECT_EQ(border, 0u);
          EXPECT_EQ(depth, 24u);
          break;
        }
      }
    }
  }
  host::X11WindowGeometry_Watch(0, nullptr);
  host::X11WindowGeometry_SetServerQuery(nullptr);
}

// The pixel at the window's far corner as the back buffer holds it, after clearing it to `rgba`.
uint32_t ClearedFarCorner(int32_t width, int32_t height, const float rgba[4]) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  uint8_t pixel[4] = {};
  glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return uint32_t{pixel[0]} | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16 | uint32_t{pixel[3]} << 24;
}

// On a real X display: frames drawn and shown on the window, with no event read between them, ask
// the server for its geometry no more, and a window made larger is drawn to its new far corner in the first frame after the
// window hears of it.
TEST(X11WindowGeometry, ARealWindowIsAskedOnlyWhenItChanges) {
  const char* display = testing_x11::NamedDisplay();
  if (display == nullptr) GTEST_SKIP() << "no X display named in BW_WALK_X_DISPLAY";
  std::string error;
  const bool open = testing_x11::OpenWindowOnDisplay(display, &error);
  ASSERT_TRUE(open) << error;
  const auto drain = [] {
    PlatformEvent e;
    while (PlatformWindow_NextEvent(&e)) {
    }
  };
  const float blue[4] = {0, 0, 1, 1}, red[4] = {1, 0, 0, 1};
  drain();
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PlatformWindow_GetDrawableSize(&w, &h));
  // The window's first events (shown, exposed, focus) come in over its first frames.
  for (int frame = 0; frame < 30; ++frame) {
    ClearedFarCorner(w, h, blue);
    Window_Present(0);
    drain();
  }
  // Frames with no event read in between: nothing can have changed the window.
  const int64_t before = X11WindowGeometry_ServerQueries();
  ASSERT_GT(before, 0) << "the driver's query of the window never reached the process's answer";
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(ClearedFarCorner(w, h, blue), 0xffff0000u);
    Window_Present(0);
  }
  EXPECT_EQ(X11WindowGeometry_ServerQueries(), before) << "frames on an unchanged window asked the server";

  // Made larger: the events tell the window, and its next frame covers the new size.
  PlatformWindow_SetClientSize(480, 300);
  int32_t nw = w, nh = h;
  for (int tries = 0; tries < 10000 && nw == w; ++tries) {
    drain();
    ASSERT_TRUE(PlatformWindow_GetDrawableSize(&nw, &nh));
    if (nw == w) SDL_Delay(1);
  }
  ASSERT_EQ(nw, 480) << "the window never heard of its new size";
  EXPECT_EQ(ClearedFarCorner(nw, nh, red), 0xff0000ffu);
  EXPECT_GT(X11WindowGeometry_ServerQueries(), before);
  Window_Destroy();
}

}  // namespace bw::x11_window_geometry_test
