// End to end in a real X window: the shipped `brasswick` on `build/data.win`, in an Xvfb server
// of its own at 1600x900 and at 1280x720, the two runs side by side, each played by X key events
// alone (XTEST). The game runs at its own pace; the test knows where it is by the runner's state
// lines ("-statelines", read through tests/support/playthrough_driver.h), and every wait is
// counted in the game's own steps, never in wall time, so a busy machine's slow frames give the
// game as many steps to answer a key as a quick machine's. A key goes up only once the game has run two steps with it
// down; a key the game did not take (its state unchanged for a number of steps) is pressed again.
// Once the state says a screen is up, the screen's pixels are judged: it is captured, step after
// step within a bound, until it shows what the state says, saved as
// build/real_window/<size>/<milestone>.png, and checked:
// - the game's full-screen window covers the screen, and the whole screen is drawn: the picture
//   (the game's 1600x900 frame) scaled to fit with even black bars, no row or column left
//   uncleared (this server shows an uncleared area white);
// - the screen is the one expected: the title, the user list, the name grid, the user list with
//   the new user, the user menu, the new game's menu, the dungeon with its HUD, the hero in view at
//   his start where the state has him, the hero moved by each arrow key as far as the state has
//   him moved (measured against the floor, so a following camera counts), the pause menu, the map
//   and the inventory, each opened and closed by its key.
// Points of a screen are given in the frame's 1600x900 coordinates and found on the screen
// through the fitted picture, so a picture drawn at the wrong place or scale fails them. A wait
// that runs out fails saying what it waited for and the last state line it read.
// The test skips only when Xvfb is not installed (./dev installs it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/game_walk.h"
#include "tests/support/playthrough_driver.h"
#include "tests/support/process_runner.h"
#include "tests/support/side_by_side_tests.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"

namespace bw::real_window_e2e_test {

namespace fs = std::filesystem;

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
bool IsDungeon(const Screen& s) {
  return HeartsShown(s) && Panel(s, 800, 450) && Panel(s, 400, 120) && Panel(s, 1200, 800);
}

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
// Where the state has the hero in the view, in game pixels: his place less the camera's corner.
struct ViewPlace {
  double x, y;
};
// The hero drawn about that place, his feet at it: the middle of his colours within his sprite's
// reach of it, in game pixels from the view's corner. Only there: the warm wood of a sign, a leaf
// blowing past elsewhere in the view are not him.
constexpr double kHeroLeft = 12, kHeroRight = 12, kHeroAbove = 28, kHeroBelow = 6;
std::optional<std::pair<double, double>> HeroAt(const Screen& s, ViewPlace at) {
  const double gx = std::clamp(at.x - kHeroLeft, 0.0, kViewW / 4), gy = std::clamp(at.y - kHeroAbove, 0.0, kViewH / 4);
  const double gw = std::min(kHeroLeft + kHeroRight, kViewW / 4 - gx),
               gh = std::min(kHeroAbove + kHeroBelow, kViewH / 4 - gy);
  const auto found = HeroIn(s, kViewX + gx * 4, kViewY + gy * 4, gw * 4, gh * 4);
  if (!found) return std::nullopt;
  return std::make_pair(gx + found->first, gy + found->second);
}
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


// "07-dungeon": milestones sort in the order they are reached.
std::string Numbered(int n, const std::string& name) { return (n < 10 ? "0" : "") + std::to_string(n) + "-" + name; }

struct Size {
  int width, height;
};
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

using test::GameState;
using namespace test::walk;  // the game's keys, rooms and menus and the tests of them

// What the test reads of the game after every step.
const std::vector<std::string> kItems = {"room",
                                         "oTitle.AllowStart",
                                         "oMenu.Menu_ActiveIndex",
                                         "oMenu.NameEntry_Name",
                                         "oMenu.NameEntryCross_GridY",
                                         "oMenu.NameEntryCross_Y",
                                         "oMenu.NameEntryCross_MoveEndY",
                                         "global.LetterGridRows",
                                         "global.Level.Index",
                                         "#oTavin",
                                         "oTavin.x",
                                         "oTavin.y",
                                         "oTavin.State",
                                         "#oIntro",
                                         "oIntro.State",
                                         "global.GlobalLighting",
                                         "oCamera.X",
                                         "oCamera.Y",
                                         "#oMenu_Game",
                                         "oMenu_Game.Open",
                                         "oMenu_Game.Close",
                                         "#oMap",
                                         "oMap.Open",
                                         "oMap.Close",
                                         "#oInventory",
                                         "global.Inventory.Bags[5].Status"};

// The hero's state once he stands with the player's control (the intro's walk-in, which moves
// him by himself, is a state of its own).
constexpr int kStanding = 1;
// No lightning flash now: the storm turns the level's lighting off for the flash.
bool Unlit(const GameState& s) { return s.Number("global.GlobalLighting") == 0; }
// What tells the hero and the view at rest from one step to the next.
std::string Rest(const GameState& s) {
  return s.Text("oTavin.State") + " " + s.Text("oTavin.x") + " " + s.Text("oTavin.y") + " " + s.Text("oCamera.X") +
         " " + s.Text("oCamera.Y");
}

ViewPlace HeroPlace(const GameState& s) {
  return {s.Number("oTavin.x") - s.Number("oCamera.X"), s.Number("oTavin.y") - s.Number("oCamera.Y")};
}

// Steps a screen is given to show what the state says once the state says it (the frame drawn,
// presented and on the X server's screen; a menu's slide, a lightning flash over).
constexpr int kScreenSteps = 240;

// One run of the game on one server: the game's steps and state through the driver, the
// screen's captures through the test's own X connection.
class Session {
 public:
  Session(test::XClient& x, test::PlaythroughDriver& game, const fs::path& folder)
      : x_(x), game_(game), folder_(folder) {}

  const GameState& State() const { return game_.State(); }
  // The last state line read and, when the driver stopped, why: for a failure's message.
  std::string Seen() const {
    return "last state line: " + State().line +
           (game_.Running() ? "" : "\n(the driver stopped: " + game_.Error() + ")");
  }

  // Steps with no key held until `until` holds on the state, at most `steps` steps.
  bool Until(const std::function<bool(const GameState&)>& until, int steps) {
    return until(State()) || game_.HoldUntil({}, steps, until);
  }
  // `key` pressed (down for two of the game's steps) until `until` holds; pressed again when it
  // does not within `steps` steps, at most `tries` times: a press the game was not ready for.
  bool Press(int key, const std::function<bool(const GameState&)>& until, int tries = 6, int steps = 60) {
    for (int t = 0; t < tries; ++t)
      if (game_.PressUntil(key, steps, until)) return true;
    return false;
  }
  // `keys` held until `until` holds (at most `steps` steps); they go up at the next step.
  bool Hold(const std::vector<int>& keys, const std::function<bool(const GameState&)>& until, int steps) {
    return game_.HoldUntil(keys, steps, until);
  }
  // Steps until the hero and the view have stayed as they are through three steps' lines with no
  // flash among them, at most `steps` steps.
  bool AtRest(int steps) {
    std::string last;
    int same = 0;
    return Until(
        [&](const GameState& s) {
          const std::string now = Rest(s);
          same = now == last && !Unlit(s) ? same + 1 : 0;
          last = now;
          return same >= 3;
        },
        steps);
  }

  // Captures the screen after each of the game's steps until `is` holds (true), at most `steps`
  // steps; the last capture is kept either way.
  bool Shows(const std::function<bool(const Screen&)>& is, int steps = kScreenSteps) {
    for (int s = 0;; ++s) {
      if (Capture() && is(Current())) return true;
      if (s >= steps || !game_.Step({})) return false;
    }
  }
  // As Shows, then until the picture holds still from one step to the next (menus slide in; the
  // rain and the sparkles move only a little) and still is the screen.
  bool Settled(const std::function<bool(const Screen&)>& is, int steps = kScreenSteps) {
    if (!Shows(is, steps)) return false;
    for (int s = 0; s < steps; ++s) {
      const CBitmap32 before = picture_;
      if (!game_.Step({}) || !Capture()) break;
      const Screen then{before, Fit::For(before.width, before.height)};
      if (Current().Difference(then, 0, 0, kFrameWidth, kFrameHeight) < 1.0) break;
    }
    return is(Current());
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
    if (Graphics_ImageEncodePng(picture_, &png)) {
      std::ofstream out(folder_ / (name + ".png"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    const unsigned long window = x_.TopWindow();
    int wx = -1, wy = -1, ww = 0, wh = 0;
    if (window == 0 || !x_.WindowRect(window, &wx, &wy, &ww, &wh)) return "the game's window is gone";
    return WholeScreenFault(picture_, Fit::For(picture_.width, picture_.height), wx, wy, ww, wh);
  }
  std::string Output() const { return game_.Output(); }

 private:
  test::XClient& x_;
  test::PlaythroughDriver& game_;
  fs::path folder_;
  CBitmap32 picture_;
};

// The last lines of the game's output that are not state lines, for a failure's message.
std::string Tail(const std::string& out) {
  std::string kept;
  for (size_t at = 0; at < out.size();) {
    const size_t end = std::min(out.find('\n', at), out.size());
    if (out.compare(at, 6, "state ") != 0) kept.append(out, at, end - at).append("\n");
    at = end + 1;
  }
  return kept.size() > 3000 ? "...\n" + kept.substr(kept.size() - 3000) : kept;
}

// One size's run: an X server of its own, looked for from `firstDisplay` on, and a save area of its
// own; the game gets both, and its window's driver, in its own environment, so that the sizes' runs
// go side by side.
void PlayTheFirstMinutes(const Size& size, int firstDisplay) {
  test::XvfbServer server(size.width, size.height, firstDisplay);
  ASSERT_TRUE(server.Running()) << server.Error();
  test::XClient x(server.Display());
  ASSERT_TRUE(x.Ready()) << "no X connection with XTEST on " << server.Display();

  const fs::path captures = fs::path(test::BuildProgramPath("real_window")) / Name(size);
  fs::remove_all(captures);
  fs::create_directories(captures);

  test::OwnSaveHome saves("real_window_" + Name(size));
  test::PlaythroughOptions options;
  options.program = test::BuildProgramPath("brasswick");
  options.args = {"-game", test::BuildProgramPath("data.win")};
  // The driver plays in the real window of this server, at the game's own pace.
  options.xDisplay = server.Display();
  options.environment = {"HOME=" + saves.Path().string(), saves.Variable(), "SDL_AUDIODRIVER=dummy"};
  options.items = kItems;
  options.stepLimit = 200000;
  // Only a game that hangs waits this long for a step's line; one step of a slow machine that
  // builds a level takes seconds.
  options.lineTimeoutMs = 180000;
  test::PlaythroughDriver game(options);
  ASSERT_TRUE(game.Running()) << game.Error() << "\n" << Tail(game.Output());
  Session s(x, game, captures);

  // Each milestone: the state waited for, then the screen it brings, saved, and the whole
  // screen's drawing checked. For the summary line: the milestones whose screen was reached, and
  // those drawn whole.
  std::vector<std::string> passed, whole;
  auto judge = [&](const std::string& name, bool there, const std::string& seen) {
    const std::string fault = s.Milestone(name);
    EXPECT_TRUE(there) << name << ": " << seen << " (see " << (captures / (name + ".png")).string() << ")\n"
                       << s.Seen() << "\n"
                       << Tail(s.Output());
    EXPECT_EQ(fault, "") << name << ": the whole screen is not drawn";
    if (there) passed.push_back(name);
    if (fault.empty()) whole.push_back(name);
    return there;
  };
  auto reach = [&](const std::string& name, const std::function<bool(const GameState&)>& state, const std::string& what,
                   const std::function<bool(const Screen&)>& is, int steps = 600) {
    if (!s.Until(state, steps))
      return judge(name, false, "the game's state never showed " + what + " in " + std::to_string(steps) + " steps");
    return judge(name, s.Settled(is), "the state shows " + what + ", the screen does not");
  };
  // A key that leads to the next state, pressed again while the game does not take it.
  auto advance = [&](int key, const char* keyName, const std::string& name,
                     const std::function<bool(const GameState&)>& state, const std::string& what,
                     const std::function<bool(const Screen&)>& is, int tries = 6, int steps = 60) {
    if (!s.Press(key, state, tries, steps))
      return judge(name, false,
                   std::string(keyName) + " pressed " + std::to_string(tries) + " times did not bring " + what);
    return reach(name, state, what, is);
  };

  // The title, after the start-up room; any key first (the input library takes it as the choice
  // of the keyboard), then the menu key.
  ASSERT_TRUE(reach(
      "01-title", [](const GameState& st) { return InRoom(st, kTitleRoom) && st.Number("oTitle.AllowStart") == 1; },
      "the title faded in", IsTitle, 3000));
  const auto never = [](const GameState&) { return false; };
  s.Until(never, 20);
  s.Press(kShift, never, 1, 20);
  ASSERT_TRUE(advance(
      kEnter, "Return", "02-user-list", [](const GameState& st) { return InMenu(st, kUserList); }, "the user list",
      IsUserList, 10));
  // The first slot is empty: the name entry. "A" at the grid's first cell, down to "Ok".
  ASSERT_TRUE(advance(
      kEnter, "Return", "03-name-grid", [](const GameState& st) { return InMenu(st, kNameEntry); }, "the name entry",
      IsNameGrid));
  EXPECT_TRUE(s.Press(kEnter, [](const GameState& st) { return st.Text("oMenu.NameEntry_Name") == "\"A\""; }))
      << "the letter A is not entered; " << s.Seen();
  EXPECT_TRUE(s.Shows(NameBegun)) << "the state has the letter A, the grid's header does not show it";
  // Down held chains the cursor from row to row and stops it at the grid's last row, where it
  // is let go once it rests there.
  const auto okRow = [](const GameState& st) {
    return st.Number("oMenu.NameEntryCross_GridY") == st.Number("global.LetterGridRows") - 1 &&
           st.Number("oMenu.NameEntryCross_Y") == st.Number("oMenu.NameEntryCross_MoveEndY");
  };
  EXPECT_TRUE(s.Hold({kDown}, okRow, 600))
      << "Down held does not bring the grid's cursor to its last row; " << s.Seen();
  EXPECT_TRUE(s.Until(okRow, 20)) << "the grid's cursor did not stay on its last row; " << s.Seen();
  EXPECT_TRUE(s.Shows([](const Screen& sc) { return GridCursorRow(sc) >= kGridLastRow; }))
      << "the state has the grid's cursor on \"Ok\", the screen does not (its line at y " << GridCursorRow(s.Current())
      << ")";
  ASSERT_TRUE(advance(
      kEnter, "Return", "04-user-list-with-the-new-user", [](const GameState& st) { return InMenu(st, kUserList); },
      "the user list", [](const Screen& sc) { return IsUserList(sc) && FirstSlotNamed(sc); }));
  ASSERT_TRUE(advance(
      kEnter, "Return", "05-user-menu", [](const GameState& st) { return InMenu(st, kNewUserMenu); },
      "the new user's menu", IsUserMenu));
  ASSERT_TRUE(advance(
      kEnter, "Return", "06-new-game-menu", [](const GameState& st) { return InMenu(st, kNewGameMenu); },
      "the new game's menu", IsNewGameMenu));
  // The press is taken when the game leaves for the dungeon's room, which it does in the step
  // that reads it; only a press not taken is repeated, so that no second one reaches the
  // dungeon, where Return opens the inventory. The level is built and faded in after that.
  const bool started = s.Press(
      kEnter, [](const GameState& st) { return InRoom(st, kDungeonRoom); }, 6, 120);
  ASSERT_TRUE(started ? reach(
                            "07-dungeon",
                            [](const GameState& st) { return OnLevel(st, 0) && st.Number("oIntro.State") == 3; },
                            "level 0 faded in", [](const Screen& sc) { return IsDungeon(sc) && ViewLit(sc); }, 3000)
                      : judge("07-dungeon", false, "Return pressed 6 times did not start the game"));

  // The view's light, to tell the lightning's flashes from it.
  const double lit = ViewBrightness(s.Current());
  const auto calm = [&](const Screen& sc) { return Calm(sc, lit); };

  // The hero at his start, in the view, once the intro's walk-in has brought him there and he
  // stands (the keys move him only then).
  const bool standing =
      s.Until([](const GameState& st) { return st.Number("oTavin.State") == kStanding; }, 600) && s.AtRest(600);
  judge("08-hero-at-his-start", standing && s.Shows([&](const Screen& sc) {
    return IsDungeon(sc) && calm(sc) && HeroAt(sc, HeroPlace(s.State())).has_value();
  }),
        !standing ? "the hero does not come to stand after the intro's walk-in"
                  : std::string(
                        "the state has the hero standing, the view does not show him there (his portrait on the HUD ") +
                        (PortraitSeen(s.Current()) ? "is" : "is not") + " seen by the same test)");

  // Each arrow key held walks him that way: held until the state has him 8 game pixels on, let
  // go, and once he stands the screen shows him moved that way against the floor.
  struct Walk {
    int key;
    const char* name;
    bool horizontal;
    int sign;
  };
  int step = 9;
  for (const Walk w : {Walk{kLeft, "Left", true, -1}, Walk{kRight, "Right", true, 1}, Walk{kUp, "Up", false, -1},
                       Walk{kDown, "Down", false, 1}}) {
    const std::string name = Numbered(step++, std::string("hero-walked-") + w.name);
    const char* along = w.horizontal ? "oTavin.x" : "oTavin.y";
    const char* across = w.horizontal ? "oTavin.y" : "oTavin.x";
    if (!s.AtRest(600) || !s.Shows(calm)) {
      judge(name, false, "the hero and the view never came to rest before the walk");
      continue;
    }
    const CBitmap32 before = s.Picture();
    const Screen then{before, Fit::For(before.width, before.height)};
    const GameState start = s.State();
    const double fromAlong = start.Number(along), fromAcross = start.Number(across);
    const bool walked = s.Hold(
        {w.key}, [&](const GameState& st) { return (st.Number(along) - fromAlong) * w.sign >= 8; }, 600);
    const bool stood = s.AtRest(600);
    const double movedAlong = s.State().Number(along) - fromAlong, movedAcross = s.State().Number(across) - fromAcross;
    const std::string state =
        "the state has him moved " + std::to_string(movedAlong) + " along, " + std::to_string(movedAcross) + " across";
    if (!walked || !stood) {
      judge(name, false,
            std::string(walked ? "he walked, then never came to rest" : "the key held did not walk him 8 pixels") +
                "; " + state);
      continue;
    }
    // The screen's measure: the hero's colours about his place before and after, against the
    // floor's shift (the camera follows him), agree with the state's move within a few pixels
    // (his pose differs, facing the way he walked).
    const ViewPlace place0 = HeroPlace(start), place1 = HeroPlace(s.State());
    std::string seen = "the hero is not in the view where the state has him";
    const auto shown = [&](const Screen& sc) {
      const auto from = HeroAt(then, place0), to = HeroAt(sc, place1);
      if (!calm(sc) || !from) return false;
      if (!to) {
        seen = "the hero is not in the view where the state has him after the walk";
        return false;
      }
      const double a = w.horizontal ? to->first - from->first : to->second - from->second;
      const double c = w.horizontal ? to->second - from->second : to->first - from->first;
      const double moved = a - FloorShift(then, sc, w.horizontal);
      seen = "moved " + std::to_string(moved) + " game pixels along, " + std::to_string(c) + " across";
      return std::abs(moved - movedAlong) <= 3 && std::abs(c - movedAcross) <= 3;
    };
    const bool moved = movedAlong * w.sign >= 8 && std::abs(movedAcross) <= 1;
    if (judge(name, moved && s.Shows(shown), state + "; the screen has him " + seen))
      passed.back() += " (" + seen + "; " + state + ")";
  }

  // The pause menu, the map and the inventory: each opened over the view by its key, the HUD
  // staying, and closed by it again. The state tells when the key was taken, when the overlay is
  // fully open and when it is gone.
  struct Overlay {
    const char* name;
    int key;
    const char* keyName;
    std::function<bool(const GameState&)> taken, open, closing, closed;
    std::function<bool(const Screen& shown, const Screen& plain)> is;
  };
  const Overlay overlays[] = {
      {"pause-menu", 27, "Escape", [](const GameState& st) { return st.Number("#oMenu_Game") > 0; },
       [](const GameState& st) { return st.Number("#oMenu_Game") > 0 && st.Number("oMenu_Game.Open") == 0; },
       [](const GameState& st) { return st.Number("#oMenu_Game") == 0 || st.Number("oMenu_Game.Close") != 0; },
       [](const GameState& st) { return st.Number("#oMenu_Game") == 0; },
       [](const Screen& shown, const Screen& plain) { return shown.Difference(plain, 560, 160, 480, 600) > 10; }},
      // The map's plate covers nearly all of the view in one colour.
      {"map", 'M', "m", [](const GameState& st) { return st.Number("#oMap") > 0; },
       [](const GameState& st) { return st.Number("#oMap") > 0 && st.Number("oMap.Open") == 0; },
       [](const GameState& st) { return st.Number("#oMap") == 0 || st.Number("oMap.Close") != 0; },
       [](const GameState& st) { return st.Number("#oMap") == 0; },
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
      {"inventory", kEnter, "Return", [](const GameState& st) { return st.Number("#oInventory") > 0; },
       [](const GameState& st) {
         return st.Number("#oInventory") > 0 && st.Number("global.Inventory.Bags[5].Status") == 2;
       },
       [](const GameState& st) {
         return st.Number("#oInventory") == 0 || st.Number("global.Inventory.Bags[5].Status") == 3;
       },
       [](const GameState& st) { return st.Number("#oInventory") == 0; },
       [](const Screen& shown, const Screen& plain) { return shown.Difference(plain, 560, 240, 480, 320) > 10; }},
  };
  for (const Overlay& o : overlays) {
    const std::string opened = Numbered(step++, o.name), closed = Numbered(step++, std::string(o.name) + "-closed");
    if (!s.AtRest(600) || !s.Shows(calm)) {
      judge(opened, false, "the hero and the view never came to rest before the key");
      continue;
    }
    const CBitmap32 plainPicture = s.Picture();
    const Screen plain{plainPicture, Fit::For(plainPicture.width, plainPicture.height)};
    auto shown = [&](const Screen& sc) { return HeartsShown(sc) && o.is(sc, plain); };
    auto gone = [&](const Screen& sc) { return IsDungeon(sc) && !o.is(sc, plain); };
    const std::string what = std::string("the ") + o.name;
    if (!s.Press(o.key, o.taken)) {
      judge(opened, false, std::string(o.keyName) + " pressed 6 times did not open " + what);
      continue;
    }
    if (!reach(opened, o.open, what + " fully open", shown)) continue;
    if (!s.Press(o.key, o.closing)) {
      judge(closed, false, std::string(o.keyName) + " pressed 6 times did not close " + what);
      continue;
    }
    reach(closed, o.closed, what + " gone", gone);
  }

  EXPECT_TRUE(game.Running()) << "the game ended or stopped answering: " << game.Error() << "\n" << Tail(s.Output());
  EXPECT_EQ(s.Output().find("ERROR in action"), std::string::npos) << Tail(s.Output());
  std::string list, drawn;
  for (const std::string& p : passed) list += "\n  " + p;
  for (const std::string& p : whole) drawn += " " + p;
  std::printf("[ real window %s ] screens as expected:%s\n[ real window %s ] drawn whole:%s\n", Name(size).c_str(),
              list.c_str(), Name(size).c_str(), drawn.empty() ? " none" : drawn.c_str());
}

const Size kSizes[] = {{1600, 900}, {1280, 720}};

// Each size is a test of its own; the suite plays the runs of those that are to run side by side
// (tests/support/side_by_side_tests.h), and each test reports its own run's findings.
class RealWindow : public testing::TestWithParam<Size> {
 protected:
  static void SetUpTestSuite() {
    if (test::FindXvfb().empty()) return;
    // The first display number tried; each run looks for a free one from ten of its own on.
    const char* first = std::getenv("BW_REAL_WINDOW_DISPLAY");
    const int firstDisplay = first != nullptr ? std::atoi(first) : 90;
    std::vector<test::SideBySidePlay> plays;
    for (const Size& size : kSizes) {
      const int display = firstDisplay + 10 * int(plays.size());
      plays.push_back({"TheFirstMinutesByKeysAlone/At" + Name(size), [size, display] { PlayTheFirstMinutes(size, display); }});
    }
    Plays().Start(std::move(plays));
  }
  static void TearDownTestSuite() { Plays().Stop(); }
  static test::SideBySideTests& Plays() {
    static test::SideBySideTests plays;
    return plays;
  }
};

TEST_P(RealWindow, TheFirstMinutesByKeysAlone) {
  if (test::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed (the xvfb package; ./dev installs it)";
  Plays().Report();
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealWindow, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<Size>& info) { return "At" + Name(info.param); });

}  // namespace bw::real_window_e2e_test
