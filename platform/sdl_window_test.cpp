#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl_window.h"

namespace bw::sdl_window_test {

using K = PlatformEventKind;

// Events put on the queue of a real offscreen window come out translated for the runner.
TEST(PlatformWindowEvents, SdlEventsAreTranslated) {
  PlatformWindowSpec spec;
  spec.width = 200;
  spec.height = 100;
  ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
  PlatformEvent drained;
  while (PlatformWindow_NextEvent(&drained)) {
  }

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RCTRL;
  e.key.keysym.sym = SDLK_RCTRL;
  e.key.keysym.mod = KMOD_RCTRL;
  e.key.repeat = 1;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_X1;
  e.button.x = 5;
  e.button.y = 6;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "\xC3\xA9", sizeof e.text.text);
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_JOYDEVICEADDED;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MOVED;
  e.window.data1 = 30;
  e.window.data2 = 40;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);

  std::vector<PlatformEvent> got;
  PlatformEvent out;
  while (PlatformWindow_NextEvent(&out)) got.push_back(out);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0].kind, K::kKeyDown);
  EXPECT_EQ(got[0].key, 0x11);
  EXPECT_TRUE(got[0].rightSide);
  EXPECT_TRUE(got[0].repeat);
  EXPECT_EQ(got[0].modifiers, 4u);
  EXPECT_EQ(got[1].button, 4);
  EXPECT_EQ(got[1].x, 5);
  EXPECT_EQ(got[2].button, 2);
  EXPECT_STREQ(got[3].text, "\xC3\xA9");
  EXPECT_EQ(got[4].kind, K::kDeviceChange);
  EXPECT_EQ(got[5].kind, K::kMoved);
  EXPECT_EQ(got[5].y, 40);
  EXPECT_EQ(got[6].kind, K::kQuit);
  Window_Destroy();
}

// The window system is read once a drain, so a drain left before its end must not stop the next
// ones: what it left, and whatever comes after, is still taken.
TEST(PlatformWindowEvents, ADrainLeftEarlyLosesNothing) {
  PlatformWindowSpec spec;
  spec.width = 200;
  spec.height = 100;
  ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
  PlatformEvent out;
  while (PlatformWindow_NextEvent(&out)) {
  }
  const auto push = [](int32_t x) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MOVED;
    e.window.data1 = x;
    SDL_PushEvent(&e);
  };
  const auto drain = [&] {
    std::vector<int32_t> xs;
    while (PlatformWindow_NextEvent(&out)) xs.push_back(out.x);
    return xs;
  };
  push(1);
  push(2);
  ASSERT_TRUE(PlatformWindow_NextEvent(&out));  // the caller takes one and stops
  EXPECT_EQ(out.x, 1);
  push(3);
  EXPECT_EQ(drain(), (std::vector<int32_t>{2, 3}));
  push(4);
  EXPECT_EQ(drain(), (std::vector<int32_t>{4}));
  EXPECT_EQ(drain(), (std::vector<int32_t>{}));
  Window_Destroy();
}

// Video started ahead of the window serves the display queries made meanwhile and is taken over
// by the window: the video subsystem comes up once, and the window's close ends it. Video held
// for a window that is not opened after all is released.
TEST(PlatformWindowVideo, StartedAheadIsTheWindowsOwn) {
  Window_Destroy();
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  const int32_t before = PlatformVideo_Starts();
  ASSERT_TRUE(PlatformWindow_StartVideo(nullptr));
  EXPECT_FALSE(Platform_Displays().empty());
  EXPECT_FALSE(Platform_Displays().empty());
  PlatformWindowSpec spec;
  spec.width = 120;
  spec.height = 80;
  ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
  EXPECT_EQ(PlatformVideo_Starts() - before, 1);
  Window_Destroy();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

  ASSERT_TRUE(PlatformWindow_StartVideo(nullptr));
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  PlatformWindow_ReleaseVideo();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(PlatformVideo_Starts() - before, 2);
}

// The events started ahead of the video are held only until the video's start returns: whether
// the video then comes up and is released, opens a window that closes, was already held, or
// fails, the events end with the video as they do without the early start.
TEST(PlatformWindowVideo, EventsStartedAheadEndWithTheVideo) {
  struct Case {
    const char* what;
    bool heldBefore;  // video already held when the events are started ahead
    bool fails;       // the video cannot start (no driver that shows a window can)
    bool openWindow;  // a window takes the video over and closes
  };
  const Case cases[] = {
      {"video up, then released", false, false, false},
      {"video up, a window opens and closes", false, false, true},
      {"video already held", true, false, false},
      {"video fails to start", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window_Destroy();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    if (c.heldBefore) {
      ASSERT_TRUE(PlatformWindow_StartVideo(nullptr));
    }
    const std::string video = SDL_getenv("SDL_VIDEODRIVER") != nullptr ? SDL_getenv("SDL_VIDEODRIVER") : "";
    const std::string display = SDL_getenv("DISPLAY") != nullptr ? SDL_getenv("DISPLAY") : "";
    if (c.fails) {
      setenv("SDL_VIDEODRIVER", "no_such_video_driver", 1);
      unsetenv("DISPLAY");
    }
    PlatformWindow_StartEventsAhead();
    if (!c.heldBefore && !c.fails) {
      EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    }
    std::string error;
    EXPECT_EQ(PlatformWindow_StartVideo(&error), !c.fails) << error;
    if (c.fails) {
      if (video.empty()) unsetenv("SDL_VIDEODRIVER"); else setenv("SDL_VIDEODRIVER", video.c_str(), 1);
      if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
      EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
      continue;
    }
    if (c.openWindow) {
      PlatformWindowSpec spec;
      spec.width = 64;
      spec.height = 48;
      ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
      Window_Destroy();
    } else {
      PlatformWindow_ReleaseVideo();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  }
}

// Covering a display by hand asks the window system only for what is not so already: without a
// window manager nothing for a window already at the display's place and size, and never a
// border; with one, every step, whatever the window's last known place.
TEST(PlatformWindowCover, AsksOnlyForWhatIsNotSoAlready) {
  const DisplayRect display{0, 0, 1600, 900};
  const struct Case {
    const char* what;
    bool windowManager;
    DisplayRect window;
    bool border, move, resize;
  } cases[] = {
      {"no manager, already covering", false, {0, 0, 1600, 900}, false, false, false},
      {"no manager, elsewhere at the display's size", false, {40, 30, 1600, 900}, false, true, false},
      {"no manager, in place but smaller", false, {0, 0, 1280, 720}, false, false, true},
      {"no manager, neither", false, {10, 0, 1280, 900}, false, true, true},
      {"a manager, already covering", true, {0, 0, 1600, 900}, true, true, true},
      {"a manager, elsewhere", true, {40, 30, 800, 600}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlatformCoverSteps steps = PlatformWindow_StepsToCover(c.windowManager, c.window, display);
    EXPECT_EQ(steps.border, c.border);
    EXPECT_EQ(steps.move, c.move);
    EXPECT_EQ(steps.resize, c.resize);
  }
  // A second display's origin counts as the place to be.
  const PlatformCoverSteps second = PlatformWindow_StepsToCover(false, {1600, 0, 1920, 1080}, {1600, 0, 1920, 1080});
  EXPECT_FALSE(second.move || second.resize || second.border);
}

// The size limits a window is given hold whatever it had before: set, changed, lifted, and given
// again as they are (which asks the window system for nothing). SDL's own record says what holds,
// 0 or 1 for no minimum and 0 or the largest size for no maximum.
TEST(PlatformWindowLimits, HoldWhatWasAskedWhateverCameBefore) {
  PlatformWindowSpec spec;
  spec.width = 320;
  spec.height = 240;
  ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  ASSERT_NE(w, nullptr);
  const auto noMinimum = [](int v) { return v <= 1; };
  const auto noMaximum = [](int v) { return v <= 0 || v >= 16384; };
  const struct Step {
    int minW, minH, maxW, maxH;
  } steps[] = {{0, 0, 0, 0}, {100, 80, 800, 600}, {100, 80, 800, 600}, {120, 80, 0, 0}, {0, 0, 0, 0}, {0, 0, 640, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.minW << "x" << s.minH << " to " << s.maxW << "x" << s.maxH);
    PlatformWindow_SetSizeLimits(s.minW, s.minH, s.maxW, s.maxH);
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    SDL_GetWindowMinimumSize(w, &w0, &h0);
    SDL_GetWindowMaximumSize(w, &w1, &h1);
    if (s.minW > 0) EXPECT_EQ(w0, s.minW); else EXPECT_TRUE(noMinimum(w0)) << w0;
    if (s.minH > 0) EXPECT_EQ(h0, s.minH); else EXPECT_TRUE(noMinimum(h0)) << h0;
    if (s.maxW > 0) EXPECT_EQ(w1, s.maxW); else EXPECT_TRUE(noMaximum(w1)) << w1;
    if (s.maxH > 0) EXPECT_EQ(h1, s.maxH); else EXPECT_TRUE(noMaximum(h1)) << h1;
  }
  Window_Destroy();
}

// The handles scripts see name the open window and its context, and nothing once it is gone.
TEST(PlatformWindowHandles, NameTheOpenWindowOnly) {
  PlatformWindowSpec spec;
  ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
  EXPECT_NE(Window_NativeHandle(), nullptr);
  EXPECT_NE(Window_DeviceHandle(), nullptr);
  Window_Destroy();
  EXPECT_EQ(Window_NativeHandle(), nullptr);
  EXPECT_EQ(Window_DeviceHandle(), nullptr);
  EXPECT_FALSE(Window_IsForeground());
}

}  // namespace bw::sdl_window_test
