// End to end in a real X window: the shipped `brasswick` on `build/data.win`, in an Xvfb server
// of the test's own at 1600x900 and at 1280x720, played by X key events alone (XTEST) and watched
// by the screen's pixels, never by anything inside the game. At each milestone the screen is
// captured, saved as build/real_window/<size>/<milestone>.png, and checked:
// - the game's full-screen window covers the screen, and the whole screen is drawn: the picture
//   (the game's 1600x900 frame) scaled to fit with even black bars, no row or column left
//   uncleared (this server shows an uncleared area white);
// - the screen is the one expected: the title, the user list, the name grid, the user list with
//   the new user, the user menu, the new game's menu, the dungeon with its HUD, the hero in view at
//   his start, the hero moved by each arrow key (against the floor, so a following camera counts),
//   the pause menu, the map and the inventory, each opened and closed by its key.
// Points of a screen are given in the frame's 1600x900 coordinates and found on the screen
// through the fitted picture, so a picture drawn at the wrong place or scale fails them.
// The test skips only when Xvfb is not installed (./dev installs it).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/process_runner.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"

namespace bw::real_window_e2e_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrameWidth = 1600, kFrameHeight = 900;  // the game's frame, which the window shows

struct Rgb {
  int r, g, b;
};
Rgb At(const CBitmap32& p, int x, int y) {
  const uint32_t c = p.Row(y)[x];
  return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}
bool Black(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }
bool Bright(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Same(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// The hero's hair, skin, shirt and trousers have more red than green, even under the level's
// bluish light; the floor and walls (grey), the rain (blue) and the grass do not.
bool Warm(Rgb c) { return c.r > c.g + 10; }

// The game's frame as the screen shows it: scaled to fit, centred between even bars.
struct Fit {
  double scale = 1;
  int x = 0, y = 0, width = 0, height = 0;
  static Fit For(int screenWidth, int screenHeight) {
    Fit f;
    f.scale = std::min(double(screenWidth) / kFrameWidth, double(screenHeight) / kFrameHeight);
    f.width = int(std::lround(kFrameWidth * f.scale));
    f.height = int(std::lround(kFrameHeight * f.scale));
    f.x = (screenWidth - f.width) / 2;
    f.y = (screenHeight - f.height) / 2;
    return f;
  }
  int X(double frameX) const { return x + std::clamp(int(frameX * scale), 0, width - 1); }
  int Y(double frameY) const { return y + std::clamp(int(frameY * scale), 0, height - 1); }
};

// A screen seen through the fit: colours and counts at frame coordinates.
struct Screen {
  const CBitmap32& picture;
  Fit fit;
  Rgb Pixel(double fx, double fy) const { return At(picture, fit.X(fx), fit.Y(fy)); }
  int Count(double fx, double fy, double fw, double fh, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int y = fit.Y(fy); y <= fit.Y(fy + fh - 1); ++y)
      for (int x = fit.X(fx); x <= fit.X(fx + fw - 1); ++x) n += test(At(picture, x, y));
    return n;
  }
  // Mean difference per channel from another screen over a frame rectangle.
  double Difference(const Screen& other, double fx, double fy, double fw, double fh) const {
    double sum = 0;
    int n = 0;
    for (double y = fy; y < fy + fh; y += 4)
      for (double x = fx; x < fx + fw; x += 4) {
        const Rgb a = Pixel(x, y), b = other.Pixel(x, y);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        ++n;
      }
    return n > 0 ? sum / (3.0 * n) : 0;
  }
};

// What is wrong with the drawing of the whole screen ("" when nothing is): the window covers the
// screen, the bars outside the fitted picture are black and even, and no row or column of the
// screen is left uncleared.
std::string WholeScreenFault(const CBitmap32& p, const Fit& fit, int windowX, int windowY, int windowW, int windowH) {
  std::string fault;
  if (windowX != 0 || windowY != 0 || windowW != p.width || windowH != p.height)
    fault += "the game's window is " + std::to_string(windowW) + "x" + std::to_string(windowH) + " at (" +
             std::to_string(windowX) + ", " + std::to_string(windowY) + "), not the whole " + std::to_string(p.width) +
             "x" + std::to_string(p.height) + " screen; ";
  if (fit.x != p.width - fit.x - fit.width || fit.y != p.height - fit.y - fit.height) fault += "uneven bars; ";
  int barPixels = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
      if (!inside && !Black(At(p, x, y))) ++barPixels;
    }
  if (barPixels > 0) fault += std::to_string(barPixels) + " pixels of the bars are not black; ";
  auto white = [&](int x, int y) { return (p.Row(y)[x] & 0xFFFFFFu) == 0xFFFFFFu; };
  int whiteRows = 0, firstRow = -1, whiteColumns = 0, firstColumn = -1;
  for (int y = 0; y < p.height; ++y) {
    bool all = true;
    for (int x = 0; x < p.width && all; ++x) all = white(x, y);
    if (all && whiteRows++ == 0) firstRow = y;
  }
  for (int x = 0; x < p.width; ++x) {
    bool all = true;
    for (int y = 0; y < p.height && all; ++y) all = white(x, y);
    if (all && whiteColumns++ == 0) firstColumn = x;
  }
  if (whiteRows > 0)
    fault += std::to_string(whiteRows) + " rows left uncleared (white), the first at y " + std::to_string(firstRow) + "; ";
  if (whiteColumns > 0)
    fault += std::to_string(whiteColumns) + " columns left uncleared (white), the first at x " +
             std::to_string(firstColumn) + "; ";
  return fault;
}

// The screens, each told by a few points of its frame.
bool Panel(const Screen& s, double x, double y) { return !Black(s.Pixel(x, y)); }
// The title: the logo's purple plate with its yellow letters, the lower half dark.
bool IsTitle(const Screen& s) {
  const Rgb plate = s.Pixel(440, 200);
  return plate.b > plate.g + 30 && plate.r > plate.g + 20 &&
         s.Count(440, 270, 720, 20, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 140; }) > 50 &&
         Black(s.Pixel(800, 600)) && Black(s.Pixel(100, 800));
}
// One panel in the middle (from about 577 to 1055), dark on both sides of it.
bool OneMiddlePanel(const Screen& s) {
  const Rgb fill = s.Pixel(800, 450);
  return !Black(fill) && Same(fill, s.Pixel(800, 250)) && Same(fill, s.Pixel(600, 450)) &&
         Same(fill, s.Pixel(1030, 450)) && Black(s.Pixel(540, 450)) && Black(s.Pixel(1090, 450));
}
// The header's words: "Select User" is wide, a user's name of one letter narrow.
int HeaderWordsLeft(const Screen& s) { return s.Count(660, 110, 120, 50, Bright); }
bool IsUserList(const Screen& s) { return OneMiddlePanel(s) && HeaderWordsLeft(s) > 20; }
// A name after the first slot's "1.".
bool FirstSlotNamed(const Screen& s) { return s.Count(758, 295, 72, 40, Bright) > 0; }
bool IsUserMenu(const Screen& s) {
  return OneMiddlePanel(s) && HeaderWordsLeft(s) == 0 && s.Count(780, 110, 50, 50, Bright) > 0;
}
// The user list dimmed on the left and the letter grid's wide panel on the right.
bool IsNameGrid(const Screen& s) {
  return Panel(s, 400, 450) && Panel(s, 750, 450) && Panel(s, 1300, 450) && Black(s.Pixel(100, 450)) &&
         Black(s.Pixel(1500, 450)) && !Same(s.Pixel(400, 450), s.Pixel(1300, 450), 2);
}
// The height of the grid's cursor, the grey line across the row of the chosen cell (-1 when
// there is none); the last row, "Ok" and "Back", lies below 640, the row above it at 608.
int GridCursorRow(const Screen& s) {
  int best = -1, bestCount = 300;
  for (int y = 200; y < 720; ++y) {
    const int n = s.Count(700, y, 700, 1, [](Rgb c) { return Same(c, Rgb{141, 140, 143}, 16); });
    if (n > bestCount) {
      best = y;
      bestCount = n;
    }
  }
  return best;
}
constexpr int kGridLastRow = 640;
// The cursor's line moves 18 game pixels from row to row, 72 of the frame's.
constexpr int kGridRowPitch = 72;
// The name entered so far, in the grid's header: "Register Your Name" while it is empty.
bool NameBegun(const Screen& s) { return IsNameGrid(s) && s.Count(840, 110, 100, 50, Bright) == 0; }

// The user menu dimmed on the left, the new game's menu on the right, apart.
bool IsNewGameMenu(const Screen& s) {
  return Panel(s, 500, 450) && Panel(s, 1050, 450) && Black(s.Pixel(750, 450)) && Black(s.Pixel(200, 450)) &&
         Black(s.Pixel(1450, 450));
}
// The dungeon: the HUD's hearts on the left strip and the game's view (288..1312) drawn.
bool HeartsShown(const Screen& s) {
  return s.Count(20, 60, 140, 40, [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 110; }) > 30;
}
bool IsDungeon(const Screen& s) { return HeartsShown(s) && Panel(s, 800, 450) && Panel(s, 400, 120) && Panel(s, 1200, 800); }

// The game's view, in frame coordinates: 256 x 224 game pixels of four frame pixels each.
constexpr double kViewX = 288, kViewY = 0, kViewW = 1024, kViewH = 896;

// The hero in a rectangle of the frame (the view, or his portrait on the HUD): the middle of his
// warm-coloured pixels, sampled at the game pixels' middles, in game pixels; nothing when too few
// are seen.
std::optional<std::pair<double, double>> HeroIn(const Screen& s, double fx, double fy, double fw, double fh) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int gy = 0; gy < int(fh / 4); ++gy)
    for (int gx = 0; gx < int(fw / 4); ++gx)
      if (Warm(s.Pixel(fx + gx * 4 + 2, fy + gy * 4 + 2))) {
        sx += gx;
        sy += gy;
        ++n;
      }
  if (n < 12) return std::nullopt;
  return std::make_pair(sx / n, sy / n);
}
std::optional<std::pair<double, double>> HeroInView(const Screen& s) { return HeroIn(s, kViewX, kViewY, kViewW, kViewH); }
// The HUD's portrait of the hero, right of the view: what tells the hero's colours apart.
bool PortraitSeen(const Screen& s) { return HeroIn(s, 1320, 290, 100, 110).has_value(); }
// The view's mean brightness, from a coarse grid.
double ViewBrightness(const Screen& s) {
  double sum = 0;
  int n = 0;
  for (double y = kViewY + 40; y < kViewY + kViewH - 40; y += 64)
    for (double x = kViewX + 40; x < kViewX + kViewW - 40; x += 64) {
      const Rgb c = s.Pixel(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
      ++n;
    }
  return sum / n;
}
// Once the level's fade-in is over, the view is lit.
bool ViewLit(const Screen& s) { return ViewBrightness(s) > 40; }
// Not in one of the storm's lightning flashes, which wash the whole view out for a moment.
bool Calm(const Screen& s, double brightness) { return std::abs(ViewBrightness(s) - brightness) < 0.15 * brightness; }

// How far the floor moved between two screens, in game pixels, along one axis (the camera
// following the hero): the shift that best lays the later view over the earlier one.
int FloorShift(const Screen& before, const Screen& after, bool horizontal) {
  auto grey = [](Rgb c) { return c.r + c.g + c.b; };
  std::vector<int> a(256 * 224), b(256 * 224);
  for (int gy = 0; gy < 224; ++gy)
    for (int gx = 0; gx < 256; ++gx) {
      a[gy * 256 + gx] = grey(before.Pixel(kViewX + gx * 4 + 2, kViewY + gy * 4 + 2));
      b[gy * 256 + gx] = grey(after.Pixel(kViewX + gx * 4 + 2, kViewY + gy * 4 + 2));
    }
  auto centre = [](std::vector<int>& v) {
    long sum = 0;
    for (int g : v) sum += g;
    const int mean = int(sum / long(v.size()));
    for (int& g : v) g -= mean;
  };
  centre(a);
  centre(b);
  int best = 0;
  double bestCost = 1e300;
  for (int d = -48; d <= 48; ++d) {
    double cost = 0;
    int n = 0;
    for (int gy = 48; gy < 224 - 48; gy += 2)
      for (int gx = 48; gx < 256 - 48; gx += 2) {
        const int bx = horizontal ? gx - d : gx, by = horizontal ? gy : gy - d;
        cost += std::abs(a[gy * 256 + gx] - b[by * 256 + bx]);
        ++n;
      }
    cost /= n;
    if (cost < bestCost - 1e-9 || (std::abs(cost - bestCost) < 1e-9 && std::abs(d) < std::abs(best))) {
      bestCost = cost;
      best = d;
    }
  }
  return best;
}

using test::ScopedVariable;

// "07-dungeon": milestones sort in the order they are reached.
std::string Numbered(int n, const std::string& name) { return (n < 10 ? "0" : "") + std::to_string(n) + "-" + name; }

struct Size {
  int width, height;
};
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// One run of the game on one server: its window, the screen's captures, the keys.
class Session {
 public:
  Session(test::XClient& x, test::ProcessRunner& game, const fs::path& folder) : x_(x), game_(game), folder_(folder) {}

  bool FindWindow(double seconds) {
    const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < limit && !game_.Ended()) {
      game_.ReadAvailable();
      window_ = x_.TopWindow();
      if (window_ != 0) {
        x_.Focus(window_);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Captures the screen until `is` holds or the time runs out; the last capture is kept either way.
  bool WaitFor(const std::function<bool(const Screen&)>& is, double seconds) {
    const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      game_.ReadAvailable();
      if (Capture() && is(Current())) return true;
      if (Clock::now() > limit || game_.Ended()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }
  // Captures the screen until `is` holds (true), or until the game has drawn `frames` frames of
  // its own since the call, each seen as a capture that differs from the one before (the rain,
  // the sparkles, a flashing selector), without it (false); on a screen that holds still, until
  // `seconds` have passed. Waiting by the game's frames, not by the clock, a slow machine is
  // given as many frames to show a key's effect as a fast one.
  bool WaitForFrames(const std::function<bool(const Screen&)>& is, int frames, double seconds) {
    const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
    int drawn = 0;
    CBitmap32 before;
    bool have = false;
    for (;;) {
      game_.ReadAvailable();
      if (Capture()) {
        if (is(Current())) return true;
        if (have) {
          const Screen then{before, Fit::For(before.width, before.height)};
          if (Current().Difference(then, 0, 0, kFrameWidth, kFrameHeight) > 0) ++drawn;
        }
        before = picture_;
        have = true;
      }
      if (drawn >= frames || Clock::now() > limit || game_.Ended()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // Holds `key` down until the game has drawn `frames` frames (as WaitForFrames counts them) or
  // `seconds` have passed, then lets it go: a walk the length of which the game, not the clock,
  // measures.
  bool HoldForFrames(const char* key, int frames, double seconds) {
    if (!x_.Down(key)) return false;
    WaitForFrames([](const Screen&) { return false; }, frames, seconds);
    return x_.Up(key);
  }

  // As WaitFor, then until the picture holds still (menus slide in; the rain and the sparkles
  // move only a little) and still is the screen, for a capture worth keeping.
  bool WaitSettled(const std::function<bool(const Screen&)>& is, double seconds) {
    if (!WaitFor(is, seconds)) return false;
    const auto limit = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < limit) {
      const CBitmap32 before = picture_;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      game_.ReadAvailable();
      if (!Capture()) break;
      const Screen then{before, Fit::For(before.width, before.height)};
      if (Current().Difference(then, 0, 0, kFrameWidth, kFrameHeight) < 1.0) break;
    }
    return is(Current());
  }
  // Lets the game run on, then captures.
  bool Settle(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    game_.ReadAvailable();
    return Capture();
  }

  bool Capture() {
    CBitmap32 p;
    if (!x_.Capture(x_.Root(), &p)) return false;
    picture_ = std::move(p);
    return true;
  }
  Screen Current() const { return Screen{picture_, Fit::For(picture_.width, picture_.height)}; }
  const CBitmap32& Picture() const { return picture_; }

  // Saves the current capture under the milestone's name and says what is wrong with the whole
  // screen's drawing in it.
  std::string Milestone(const std::string& name) {
    std::vector<uint8_t> png;
    if (Image_EncodePng(picture_, &png)) {
      std::ofstream out(folder_ / (name + ".png"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    int wx = -1, wy = -1, ww = 0, wh = 0;
    if (!x_.WindowRect(window_, &wx, &wy, &ww, &wh)) return "the game's window is gone";
    return WholeScreenFault(picture_, Fit::For(picture_.width, picture_.height), wx, wy, ww, wh);
  }

  bool Press(const char* key, int holdMs = 150) {
    const bool sent = x_.Press(key, holdMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return sent;
  }
  std::string Output() {
    game_.ReadAvailable();
    return game_.Output();
  }

 private:
  test::XClient& x_;
  test::ProcessRunner& game_;
  fs::path folder_;
  unsigned long window_ = 0;
  CBitmap32 picture_;
};

// The last lines of the game's output, for a failure's message.
std::string Tail(const std::string& out) {
  return out.size() > 3000 ? "...\n" + out.substr(out.size() - 3000) : out;
}

class RealWindow : public testing::TestWithParam<Size> {};

TEST_P(RealWindow, TheFirstMinutesByKeysAlone) {
  if (test::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (the xvfb package; ./dev installs it)";
  const Size size = GetParam();
  // The first display number tried; each test takes the next free one from there.
  const char* first = std::getenv("BW_REAL_WINDOW_DISPLAY");
  test::XvfbServer server(size.width, size.height, first != nullptr ? std::atoi(first) : 90);
  ASSERT_TRUE(server.Running()) << server.Error();
  test::XClient x(server.Display());
  ASSERT_TRUE(x.Ready()) << "no X connection with XTEST on " << server.Display();

  const fs::path captures = fs::path(test::BuildProgramPath("real_window")) / Name(size);
  fs::remove_all(captures);
  fs::create_directories(captures);

  test::TemporarySaveHome saves;
  ScopedVariable home("HOME", saves.Path().string());
  ScopedVariable display("DISPLAY", server.Display());
  ScopedVariable video("SDL_VIDEODRIVER", "x11");
  ScopedVariable audio("SDL_AUDIODRIVER", "dummy");
  test::ProcessRunner game(test::BuildProgramPath("brasswick"), {"-game", test::BuildProgramPath("data.win")});
  Session s(x, game, captures);
  ASSERT_TRUE(s.FindWindow(60)) << "no window appeared\n" << Tail(s.Output());

  // Each milestone: the screen waited for, saved, and the whole screen's drawing checked.
  // For the summary line: the milestones whose screen was reached, and those drawn whole.
  std::vector<std::string> passed, whole;
  auto reach = [&](const std::string& name, const std::function<bool(const Screen&)>& is, double seconds) {
    const bool there = s.WaitSettled(is, seconds);
    const std::string fault = s.Milestone(name);
    EXPECT_TRUE(there) << name << ": not the screen expected (see " << (captures / (name + ".png")).string() << ")\n"
                       << Tail(s.Output());
    EXPECT_EQ(fault, "") << name << ": the whole screen is not drawn";
    if (there) passed.push_back(name);
    if (fault.empty()) whole.push_back(name);
    // A player looks before pressing on: a menu just shown may not take keys at once.
    if (there) s.Settle(0.5);
    return there;
  };
  // A key that leads from one screen to the next: pressed again while the screen stays what it
  // was through `retryFrames` frames of the game's (a press the game was not ready for: a menu
  // still sliding in), at most three times; on a screen that holds still through `retrySeconds`.
  // Counted in the game's frames, a slow machine's frames give the game as long to answer as a
  // fast one's. A screen that takes long to build before it changes (the dungeon's first floor)
  // waits longer, so that a second press does not reach the screen that follows.
  auto advance = [&](const char* key, const std::function<bool(const Screen&)>& was, const std::string& name,
                     const std::function<bool(const Screen&)>& is, double seconds, double retrySeconds = 20,
                     int retryFrames = 90) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      s.Press(key);
      if (s.WaitForFrames(is, retryFrames, retrySeconds)) break;
      if (!was(s.Current())) break;
    }
    return reach(name, is, seconds);
  };

  // The title, after the start-up room; any key first (the input library takes it as the choice
  // of the keyboard), then the menu key.
  ASSERT_TRUE(reach("01-title", IsTitle, 90));
  s.Press("Shift_L");
  ASSERT_TRUE(advance("Return", IsTitle, "02-user-list", IsUserList, 20));
  // The first slot is empty: the name entry. "A" at the grid's first cell, down to "Ok".
  ASSERT_TRUE(advance("Return", [](const Screen& sc) { return IsUserList(sc) && !FirstSlotNamed(sc); }, "03-name-grid",
                      IsNameGrid, 20));
  // Each key waited for on the screen: a press the game missed is pressed again, and no press
  // goes on to type a second letter.
  for (int attempt = 0; attempt < 3 && !s.WaitForFrames(NameBegun, attempt == 0 ? 0 : 90, 20); ++attempt)
    s.Press("Return");
  EXPECT_TRUE(s.WaitFor(NameBegun, 1)) << "the letter A is not entered";
  // Down is held until the cursor is well on its way (let go within its first 5 pixels, it turns
  // back to the row it left), then let go, and the cursor is waited for on the next row; so many
  // frames as that takes, fast or slow.
  const int firstRow = GridCursorRow(s.Current());
  const auto atRest = [&](int at) {  // on a row, not between two
    const int off = ((at - firstRow) % kGridRowPitch + kGridRowPitch) % kGridRowPitch;
    return off <= 4 || off >= kGridRowPitch - 4;
  };
  for (int presses = 0; presses < 12; ++presses) {
    const int row = GridCursorRow(s.Current());
    if (row >= kGridLastRow) break;
    x.Down("Down");
    s.WaitFor([&](const Screen& sc) { return GridCursorRow(sc) >= row + kGridRowPitch / 3; }, 20);
    x.Up("Down");
    s.WaitFor([&](const Screen& sc) {
      const int at = GridCursorRow(sc);
      return at > row + kGridRowPitch / 2 && atRest(at);
    }, 20);
  }
  EXPECT_GE(GridCursorRow(s.Current()), kGridLastRow) << "the grid's cursor does not reach \"Ok\"";
  ASSERT_TRUE(advance("Return", IsNameGrid, "04-user-list-with-the-new-user",
                      [](const Screen& sc) { return IsUserList(sc) && FirstSlotNamed(sc); }, 20));
  ASSERT_TRUE(advance("Return", IsUserList, "05-user-menu", IsUserMenu, 20));
  ASSERT_TRUE(advance("Return", IsUserMenu, "06-new-game-menu", IsNewGameMenu, 20));
  // Return in the dungeon opens the inventory: a press repeated too soon would cover the view.
  ASSERT_TRUE(advance("Return", IsNewGameMenu, "07-dungeon", [](const Screen& sc) { return IsDungeon(sc) && ViewLit(sc); }, 90,
                      60, 600));

  // The view's light, to tell the lightning's flashes from it.
  const double lit = ViewBrightness(s.Current());

  // The hero at his start, in the view, once the intro's walk-in has brought him there and he
  // stands (the keys move him only then).
  std::optional<std::pair<double, double>> last;
  const bool heroSeen = s.WaitFor(
      [&](const Screen& sc) {
        const auto at = HeroInView(sc);
        const bool still = at && last && std::abs(at->first - last->first) < 0.5 && std::abs(at->second - last->second) < 0.5;
        last = at;
        return IsDungeon(sc) && still;
      },
      20);
  const std::string heroFault = s.Milestone("08-hero-at-his-start");
  EXPECT_TRUE(heroSeen) << "the hero is not standing in the game's view at his start (his portrait on the HUD "
                        << (PortraitSeen(s.Current()) ? "is" : "is not") << " seen by the same test)";
  EXPECT_EQ(heroFault, "") << "08-hero-at-his-start: the whole screen is not drawn";
  if (heroSeen) passed.push_back("08-hero-at-his-start");
  if (heroFault.empty()) whole.push_back("08-hero-at-his-start");

  // Each arrow key held walks him that way, measured against the floor.
  struct Walk {
    const char* key;
    bool horizontal;
    int sign;
  };
  int step = 9;
  for (const Walk w : {Walk{"Left", true, -1}, Walk{"Right", true, 1}, Walk{"Up", false, -1}, Walk{"Down", false, 1}}) {
    const std::string name = Numbered(step++, std::string("hero-walked-") + w.key);
    s.Settle(0.3);
    s.WaitFor([&](const Screen& sc) { return Calm(sc, lit); }, 5);
    const CBitmap32 before = s.Picture();
    const Screen then{before, Fit::For(before.width, before.height)};
    // Held through 24 of the game's frames (400 ms at full speed), and let go.
    s.HoldForFrames(w.key, 24, 20);
    s.Settle(0.4);
    s.WaitFor([&](const Screen& sc) { return Calm(sc, lit); }, 5);
    const Screen now = s.Current();
    const std::string fault = s.Milestone(name);
    const auto from = HeroInView(then), to = HeroInView(now);
    bool walked = false;
    std::string seen = "the hero is not in the view";
    if (from && to) {
      const double along = w.horizontal ? to->first - from->first : to->second - from->second;
      const double across = w.horizontal ? to->second - from->second : to->first - from->first;
      const double moved = along - FloorShift(then, now, w.horizontal);
      walked = moved * w.sign >= 2 && std::abs(across) <= std::max(2.0, std::abs(moved) / 2);
      seen = "moved " + std::to_string(moved) + " game pixels along, " + std::to_string(across) + " across";
    }
    EXPECT_TRUE(walked) << name << ": " << seen;
    EXPECT_EQ(fault, "") << name << ": the whole screen is not drawn";
    if (walked) passed.push_back(name + " (" + seen + ")");
    if (fault.empty()) whole.push_back(name);
  }

  // The pause menu, the map and the inventory: each opened over the view by its key, the HUD
  // staying, and closed by it again.
  struct Overlay {
    const char* name;
    const char* open;
    const char* close;
    std::function<bool(const Screen& shown, const Screen& plain)> is;
  };
  const Overlay overlays[] = {
      {"pause-menu", "Escape", "Escape",
       [](const Screen& shown, const Screen& plain) { return shown.Difference(plain, 560, 160, 480, 600) > 10; }},
      // The map's plate covers nearly all of the view in one colour.
      {"map", "m", "m",
       [](const Screen& shown, const Screen&) {
         const Rgb plate = shown.Pixel(800, 200);
         int same = 0, all = 0;
         for (double y = 120; y < 800; y += 40)
           for (double x = 440; x < 1160; x += 40) {
             same += Same(shown.Pixel(x, y), plate, 4);
             ++all;
           }
         return same * 10 >= all * 7;
       }},
      {"inventory", "Return", "Return",
       [](const Screen& shown, const Screen& plain) { return shown.Difference(plain, 560, 240, 480, 320) > 10; }},
  };
  for (const Overlay& o : overlays) {
    s.Settle(0.3);
    s.WaitFor([&](const Screen& sc) { return Calm(sc, lit); }, 5);
    const CBitmap32 plainPicture = s.Picture();
    const Screen plain{plainPicture, Fit::For(plainPicture.width, plainPicture.height)};
    auto shown = [&](const Screen& sc) { return HeartsShown(sc) && o.is(sc, plain); };
    auto gone = [&](const Screen& sc) { return IsDungeon(sc) && !o.is(sc, plain); };
    if (advance(o.open, gone, Numbered(step++, o.name), shown, 30))
      advance(o.close, shown, Numbered(step++, std::string(o.name) + "-closed"), gone, 30);
  }

  EXPECT_FALSE(game.Ended()) << "the game ended\n" << Tail(s.Output());
  EXPECT_EQ(s.Output().find("ERROR in action"), std::string::npos) << Tail(s.Output());
  std::string list, drawn;
  for (const std::string& p : passed) list += "\n  " + p;
  for (const std::string& p : whole) drawn += " " + p;
  std::printf("[ real window %s ] screens as expected:%s\n[ real window %s ] drawn whole:%s\n", Name(size).c_str(),
              list.c_str(), Name(size).c_str(), drawn.empty() ? " none" : drawn.c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealWindow, testing::Values(Size{1600, 900}, Size{1280, 720}),
                         [](const testing::TestParamInfo<Size>& info) { return "At" + Name(info.param); });

}  // namespace bw::real_window_e2e_test
