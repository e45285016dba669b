// End to end, by pictures: the screens a player reads on the shipped `brasswick` on `build/data.win`
// (the front end's menus, the first levels with their HUD, overlays, a sign's pages, the sword's
// swings, the castle door and the bomb's blast, a saved game at the tent, its way out and the mine,
// a fairy's room, the village from outside and its houses, store, cabinets (a round to its end and
// the way out of it) and games, a blow given and a blow taken, the game over, the title rolling into
// the credits, the ending and the credits, the game put in a window of its own by Alt+Return and
// back), reached by keys alone on a fixed seed (tests/support/game_walk.h, the program answering step by
// step), drawn in a full-screen window of an Xvfb server of the test's own at 1600x900, 800x500 and
// 1280x800, and compared with the reference pictures kept in tests/data/pictures/.
//
// A reference is the game's own 1600x900 frame (at 1280x800 each screen has one of its own, see
// Size). At another window size the game shows its frame scaled to fit with even black bars; the
// capture is compared with the reference scaled the same way (each window pixel against the mean of the reference pixels it covers), and the bars must be
// black: nothing is drawn outside the game's area. Two pixels differ when a channel differs by
// more than kChannelTolerance (scaled, a pixel matches the scaled reference's at it or next to
// it, since positions between two window pixels land on either); a screen passes while no more than kShareTolerance of its pixels
// differ: a moved panel, a missing cursor or a wrong sprite differs by more. The hero's first
// palette follows the date (Christmas Day), so the references hold on every other day.
//
// A failing screen leaves its capture, the reference as compared and their difference (differing
// pixels red over a dimmed capture) in BUILD/Testing/pictures/SIZE/. BW_PICTURES_RECORD=1 makes
// the 1600x900 captures the new references, then checks the other size against them, and writes
// BUILD/Testing/pictures/contact_sheet.png (the references in order, four to a row, named in
// contact_sheet.txt): tests/scripts/record_pictures runs that.
//
// The frames are drawn only where a picture is taken ("-pictures", runner/main/frame_pictures.h):
// the run between them drops its drawing. Only where Xvfb is not installed does the test skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/side_by_side_tests.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/walk_village.h"
#include "tests/support/x_client.h"
#include "tests/support/xvfb_server.h"

namespace bw::pictures_e2e_test {

namespace fs = std::filesystem;
using namespace test::walk;
using test::GameState;

constexpr int kFrameWidth = 1600, kFrameHeight = 900;
constexpr int kChannelTolerance = 48;
// A run draws the same pixels every time (measured: no pixel over the channel tolerance at either
// size, run after run), so the share allowed is small: at 800x500 it is 8 pixels, fewer than a
// choice's cursor covers there (6x6).
constexpr double kShareTolerance = 0.00002;
constexpr int kEscape = 27, kM = 'M', kF1 = 112;

struct Size {
  int width, height;
  // Every screen has a reference of this size's own, NAME.SIZE.png: a window the room's pixels do
  // not fill a whole number of times (1280x800: 3.2 window pixels a room pixel) puts each room
  // pixel on 3 or 4 window pixels, which no scaled 1600x900 frame reproduces.
  bool ownReferences = false;
};
std::string Name(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

bool Recording() {
  const char* record = std::getenv("BW_PICTURES_RECORD");
  return record != nullptr && std::string(record) == "1";
}
fs::path ReferenceFolder() { return fs::path(BW_SOURCE_DIR) / "tests" / "data" / "pictures"; }
fs::path OutputFolder() { return fs::path(test::BuildProgramPath("Testing")) / "pictures"; }

bool Read(const fs::path& path, CBitmap32* picture) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !bytes.empty() && Graphics_ImageDecode(bytes.data(), bytes.size(), picture);
}
bool Write(const fs::path& path, const CBitmap32& picture) {
  std::vector<uint8_t> png;
  if (!Graphics_ImageEncodePng(picture, &png)) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

int Channel(uint32_t c, int i) { return int((c >> (8 * i)) & 0xFF); }

// Where the game's frame lies in a window of `width` x `height`: scaled to fit, centred.
struct Fit {
  double scale;
  int x, y, width, height;
};
Fit FitOf(int width, int height) {
  const double scale = std::min(double(width) / kFrameWidth, double(height) / kFrameHeight);
  const int w = int(std::lround(kFrameWidth * scale)), h = int(std::lround(kFrameHeight * scale));
  return {scale, (width - w) / 2, (height - h) / 2, w, h};
}

// The reference as the window shows it: scaled into the fitted area (each window pixel the mean of
// the reference pixels it covers), black bars around it.
CBitmap32 AsShown(const CBitmap32& reference, int width, int height) {
  const Fit fit = FitOf(width, height);
  CBitmap32 shown(width, height, 0xFF000000u);
  for (int y = 0; y < fit.height; ++y) {
    const int y0 = int(y / fit.scale), y1 = std::max(y0 + 1, std::min(kFrameHeight, int((y + 1) / fit.scale)));
    for (int x = 0; x < fit.width; ++x) {
      const int x0 = int(x / fit.scale), x1 = std::max(x0 + 1, std::min(kFrameWidth, int((x + 1) / fit.scale)));
      int sum[3] = {0, 0, 0}, n = 0;
      for (int ry = y0; ry < y1; ++ry)
        for (int rx = x0; rx < x1; ++rx, ++n)
          for (int i = 0; i < 3; ++i) sum[i] += Channel(reference.Row(ry)[rx], i);
      shown.Row(fit.y + y)[fit.x + x] =
          0xFF000000u | uint32_t(sum[0] / n) | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n) << 16;
    }
  }
  return shown;
}

struct Comparison {
  double share = 1;        // of the pixels that differ
  int outsideDrawn = 0;    // pixels drawn on the bars outside the game's area
  CBitmap32 difference;
};
// The largest channel difference of two pixels.
int Distance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(Channel(a, i) - Channel(b, i)));
  return most;
}

// At the game's own size each pixel is held to the reference's at the same place. Scaled, a
// position drawn between two window pixels lands on either (the game rounds what it draws at the
// window's size, the scaled reference averages), so a pixel also matches the scaled reference's
// next to it.
Comparison Compare(const CBitmap32& capture, const CBitmap32& shown) {
  Comparison c;
  const Fit fit = FitOf(capture.width, capture.height);
  const int reach = fit.scale == 1 ? 0 : 1;
  c.difference = CBitmap32(capture.width, capture.height, 0xFF000000u);
  int differ = 0;
  for (int y = 0; y < capture.height; ++y)
    for (int x = 0; x < capture.width; ++x) {
      const uint32_t a = capture.Row(y)[x];
      int nearest = 255;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx >= 0 && sy >= 0 && sx < shown.width && sy < shown.height)
            nearest = std::min(nearest, Distance(a, shown.Row(sy)[sx]));
        }
      const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
      if (!inside && (Channel(a, 0) > 8 || Channel(a, 1) > 8 || Channel(a, 2) > 8)) ++c.outsideDrawn;
      if (nearest > kChannelTolerance) {
        ++differ;
        c.difference.Row(y)[x] = 0xFF0000FFu;
      } else {
        c.difference.Row(y)[x] =
            0xFF000000u | uint32_t(Channel(a, 0) / 3) | uint32_t(Channel(a, 1) / 3) << 8 | uint32_t(Channel(a, 2) / 3) << 16;
      }
    }
  c.share = double(differ) / (double(capture.width) * capture.height);
  return c;
}

// The references, four to a row at a quarter of their size, in the order the test meets them.
void WriteContactSheet(const std::vector<std::string>& names) {
  constexpr int kColumns = 4, kW = kFrameWidth / 4, kH = kFrameHeight / 4, kGap = 8;
  const int rows = int((names.size() + kColumns - 1) / kColumns);
  CBitmap32 sheet(kColumns * (kW + kGap) + kGap, rows * (kH + kGap) + kGap, 0xFF404040u);
  std::ofstream list(OutputFolder() / "contact_sheet.txt");
  for (size_t i = 0; i < names.size(); ++i) {
    CBitmap32 reference;
    if (!Read(ReferenceFolder() / (names[i] + ".png"), &reference)) continue;
    const CBitmap32 small = AsShown(reference, kW, kH);
    const int left = kGap + int(i % kColumns) * (kW + kGap), top = kGap + int(i / kColumns) * (kH + kGap);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) sheet.Row(top + y)[left + x] = small.Row(y)[x];
    list << "row " << i / kColumns + 1 << " column " << i % kColumns + 1 << ": " << names[i] << "\n";
  }
  Write(OutputFolder() / "contact_sheet.png", sheet);
}

// One run at one window size: the screens are taken as the keys reach them and compared at once.
class Screens {
 public:
  Screens(Walk& walk, const Size& size) : w_(walk), size_(size), out_(OutputFolder() / Name(size)) {
    fs::create_directories(out_);
  }
  // Lets the screen settle for `steps` steps with nothing held, takes its picture and compares it
  // with its reference (`same`: the reference of another screen that looks the same).
  void Take(const std::string& name, int steps = 30, const std::string& same = "") {
    w_.Driver().HoldUntil({}, steps, [](const GameState&) { return false; });
    if (same.empty()) names_.push_back(name);
    const fs::path capture = out_ / (name + ".png");
    if (!w_.Driver().Picture(capture.string())) {
      ADD_FAILURE() << name << ": no picture was taken (" << w_.Driver().Error() << ")";
      return;
    }
    // The picture is the window's: the screen's size, unless the game is in a window of its own.
    const Size shot = window_.width > 0 ? window_ : size_;
    const bool frameSize = shot.width == kFrameWidth && shot.height == kFrameHeight;
    const bool ownSize = !frameSize && (size_.ownReferences || (atEachSize_ && same.empty()));
    const fs::path reference =
        ReferenceFolder() / ((same.empty() ? name : same) + (ownSize ? "." + Name(shot) : "") + ".png");
    if (Recording() && same.empty() && (frameSize || ownSize)) {
      fs::create_directories(ReferenceFolder());
      fs::copy_file(capture, reference, fs::copy_options::overwrite_existing);
    }
    CBitmap32 got, want;
    ASSERT_TRUE(Read(capture, &got)) << name << ": the capture " << capture << " does not read";
    EXPECT_EQ(got.width, shot.width) << name;
    EXPECT_EQ(got.height, shot.height) << name;
    const Size wanted = ownSize ? shot : Size{kFrameWidth, kFrameHeight};
    if (!Read(reference, &want) || want.width != wanted.width || want.height != wanted.height) {
      ADD_FAILURE() << name << ": no reference picture " << reference << " of " << Name(wanted)
                    << " (tests/scripts/record_pictures records them)";
      return;
    }
    const CBitmap32 shown = ownSize ? want : AsShown(want, got.width, got.height);
    const Comparison c = Compare(got, shown);
    std::printf("[ pictures %s ] %s at step %d: %.4f%% of the pixels differ\n", Name(shot).c_str(), name.c_str(),
                w_.State().step, c.share * 100);
    const bool failed = c.share > kShareTolerance || c.outsideDrawn > 0;
    EXPECT_LE(c.share, kShareTolerance) << name << " at " << Name(shot) << " differs from its reference; see "
                                        << out_ / (name + ".difference.png");
    EXPECT_EQ(c.outsideDrawn, 0) << name << " at " << Name(shot) << ": pixels drawn outside the game's area";
    if (failed) {
      Write(out_ / (name + ".reference.png"), shown);
      Write(out_ / (name + ".difference.png"), c.difference);
    }
  }
  // A screen the window's size draws differently, not only larger or smaller (a cabinet's game
  // screen, drawn through the CRT effect at the window's own resolution): at another size its
  // reference is its own capture there, NAME.SIZE.png.
  void TakeAtEachSize(const std::string& name, int steps) {
    atEachSize_ = true;
    Take(name, steps);
    atEachSize_ = false;
  }
  // The game in a window of `width` x `height` on the screen: what it draws there is the frame
  // scaled to fit that window. A window of the frame's shape is held to the frame's reference
  // scaled as a screen of that size is; one of another shape has a reference of its size,
  // NAME.WxH.png.
  void TakeInWindow(const std::string& name, int width, int height, int steps) {
    window_ = Size{width, height};
    if (width * kFrameHeight == height * kFrameWidth) Take(name, steps);
    else TakeAtEachSize(name, steps);
    window_ = Size{0, 0};
  }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  Walk& w_;
  Size size_;
  fs::path out_;
  std::vector<std::string> names_;
  bool atEachSize_ = false;
  Size window_{0, 0};  // the game's own window, when it is not the whole screen
};

// The state-line items the box check reads.
const std::vector<std::string> kBoxItems = {"oDialogueBox.x",        "oDialogueBox.y",        "oDialogueBox.TextX",
                                            "oDialogueBox.TextY",    "oDialogueBox.SurfaceW", "oDialogueBox.SurfaceH",
                                            "oDialogueBox.ShowBox"};

// Where a picture alone is weak: the open dialogue box's frame (200x62 room pixels at its x, y)
// lies inside the room shown, and the surface its lines are written on lies inside the frame, so
// no line is cut by the box or by the edge of the view, at any window size.
void CheckBoxInView(const GameState& s, const std::string& name) {
  const double x = s.Number("oDialogueBox.x"), y = s.Number("oDialogueBox.y");
  const double roomX = s.Number("global.CurrentRoomX"), roomY = s.Number("global.CurrentRoomY");
  const double roomW = s.Number("global.CurrentRoomW"), roomH = s.Number("global.CurrentRoomH");
  ASSERT_FALSE(std::isnan(x) || std::isnan(y) || std::isnan(roomX) || std::isnan(roomW)) << name << ": " << s.line;
  EXPECT_TRUE(x >= roomX && x + 200 <= roomX + roomW && y >= roomY && y + 62 <= roomY + roomH)
      << name << ": the box at (" << x << ", " << y << ") leaves the room shown at (" << roomX << ", " << roomY << ") "
      << roomW << "x" << roomH;
  const double tx = s.Number("oDialogueBox.TextX"), ty = s.Number("oDialogueBox.TextY");
  const double tw = s.Number("oDialogueBox.SurfaceW"), th = s.Number("oDialogueBox.SurfaceH");
  EXPECT_TRUE(tx >= x && tx + tw <= x + 200 && ty >= y && ty + th <= y + 62)
      << name << ": the text at (" << tx << ", " << ty << ") " << tw << "x" << th << " is cut by its box at (" << x << ", "
      << y << ")";
}

// Opens an overlay of the dungeon by its key, takes it, and closes it by the key again.
void TakeOverlay(Walk& w, Screens& screens, const std::string& name, int key, const std::string& count) {
  const bool opened = w.PressUntil(key, [&](const GameState& s) { return s.Number(count) > 0; }, 4, 30);
  EXPECT_TRUE(opened) << name << " did not open: " << w.State().line;
  if (!opened) return;
  screens.Take(name, 40);
  EXPECT_TRUE(w.PressUntil(key, [&](const GameState& s) { return s.Number(count) == 0; }, 4, 60))
      << name << " did not close: " << w.State().line;
}

// Moves the selector of the open menu's window (`selector`: the main or the options window's) to
// `item`, a press at a time; false when it does not get there.
bool SelectorTo(Walk& w, const std::string& selector, int item) {
  for (int presses = 0; presses < 12; ++presses) {
    const double at = w.State().Number(selector);
    if (at == item) return true;
    w.PressUntil(at < item ? kDown : kUp, [&](const GameState& s) { return s.Number(selector) != at; }, 2, 20);
  }
  return w.State().Number(selector) == item;
}

// From the menu open, the entry `item` opened by the action key, taken, and left by the back key
// for the menu it came from, its selector put back on the first entry.
// `inside` is played in it before it is left.
void TakeSubMenu(Walk& w, Screens& screens, const std::string& name, const std::string& selector, int item,
                 const std::function<void()>& inside = {}) {
  const double from = w.State().Number("oMenu.Menu_ActiveIndex");
  const bool there = SelectorTo(w, selector, item) &&
                     w.PressUntil(kEnter, [from](const GameState& s) { return s.Number("oMenu.Menu_ActiveIndex") != from; });
  EXPECT_TRUE(there) << name << " did not open: " << w.State().line;
  if (there) screens.Take(name);
  if (there && inside) inside();
  EXPECT_TRUE(w.PressUntil(kEscape, [from](const GameState& s) { return s.Number("oMenu.Menu_ActiveIndex") == from; }))
      << "back from " << name << ": " << w.State().line;
  EXPECT_TRUE(SelectorTo(w, selector, 0)) << w.State().line;
}

// The level's sign read from below: the hero walks up to it, pushes against it and presses the
// action key; its box is taken when its text is written out, then closed by the action key.
void TakeSign(Walk& w, Screens& screens, const std::string& name) {
  const std::vector<Point> signs = Points(w.State().Text(kSigns));
  ASSERT_FALSE(signs.empty()) << "no sign in the room: " << w.State().line;
  const auto reading = [](const GameState& s) { return s.Number("#oDialogueBox") > 0; };
  w.WalkTo(signs[0].x, signs[0].y + 26, 3, 900, reading);
  w.Driver().HoldUntil({kUp}, 6, reading);
  const bool read = w.Driver().HoldUntil({kUp, kAlt}, 4, reading) || w.Driver().HoldUntil({kUp}, 4, reading) ||
                    w.Driver().HoldUntil({kUp, kAlt}, 4, reading);
  ASSERT_TRUE(read) << "the sign did not answer: " << w.State().line;
  screens.Take(name, 120);
  CheckBoxInView(w.State(), name);
  // The action key turns to the next page, written out in its turn.
  const std::string firstPage = w.State().Text("oDialogueBox.SurfaceY");
  const bool turned = w.PressUntil(kAlt, [&](const GameState& s) {
    return !reading(s) || s.Text("oDialogueBox.SurfaceY") != firstPage;
  }, 2, 30);
  EXPECT_TRUE(turned && reading(w.State())) << name << " has no later page: " << w.State().line;
  if (turned && reading(w.State())) {
    screens.Take(name + "_next_page", 120);
    CheckBoxInView(w.State(), name + "'s next page");
  }
  for (int presses = 0; presses < 12 && reading(w.State()); ++presses)
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") == 0; }, 1, 30);
  EXPECT_FALSE(reading(w.State())) << "the sign's box stays open: " << w.State().line;
}

// The sword swung facing each way, taken at its thrust: the blade out at its whole reach.
void TakeSwings(Walk& w, Screens& screens) {
  const struct {
    int key;
    const char* name;
  } kWays[] = {{kUp, "sword_swing_up"}, {kRight, "sword_swing_right"}, {kDown, "sword_swing_down"}, {kLeft, "sword_swing_left"}};
  const auto swinging = [](const GameState& s) { return s.Number("oTavin.State") == 12; };
  // Clear of the sign he has read, in the open.
  w.Driver().HoldUntil({kDown}, 24, [](const GameState&) { return false; });
  for (const auto& way : kWays) {
    // A step that way turns him; then he stands.
    w.Driver().HoldUntil({way.key}, 3, [](const GameState&) { return false; });
    w.WaitUntil(20, [](const GameState& s) { return s.Number("oTavin.State") == 1; });
    const bool swung = w.PressUntil(kControl, swinging, 3, 6);
    EXPECT_TRUE(swung) << way.name << ": no swing: " << w.State().line;
    if (!swung) continue;
    screens.Take(way.name, 0);
    w.WaitUntil(90, [](const GameState& s) { return s.Number("oTavin.State") == 1; });
  }
}

// Whether an enemy of the room is being knocked back by a blow.
bool Struck(const GameState& s) {
  for (const std::vector<double>& e : Records(s, "oEnemy[KnockBackTime]"))
    if (!e.empty() && e[0] > 0) return true;
  return false;
}

// The nearest enemy struck by the sword, as a player strikes: he walks up to it, turns to it along
// the way it lies and swings; taken as it flashes and is knocked back. A swing that meets a
// soldier's sword head-on instead (the spark, the soldier pushed back) is taken too.
void TakeEnemyStruck(Walk& w, Screens& screens, const std::string& name) {
  bool clashed = false;
  for (int steps = 0; steps < 2400 && !Struck(w.State()); ++steps) {
    if (!clashed && w.State().Number("#oWallHit") > 0 && w.State().Number("#oSoldierWeapon") > 0) {
      clashed = true;
      screens.Take("sword_clash", 0);
      continue;
    }
    const std::vector<Point> foes = NearestFirst(w.State(), Foes(w.State()));
    if (foes.empty()) break;
    const double dx = foes[0].x - w.State().Number("oTavin.x"), dy = foes[0].y - w.State().Number("oTavin.y");
    std::vector<int> keys;
    if (std::abs(dx) < 26 && std::abs(dy) < 26) {
      // Facing: 1 up, 2 down, 3 left, 4 right.
      const int face = std::abs(dx) > std::abs(dy) ? (dx < 0 ? 3 : 4) : (dy < 0 ? 1 : 2);
      const int key = face == 1 ? kUp : face == 2 ? kDown : face == 3 ? kLeft : kRight;
      const bool ready = w.State().Number("oTavin.Facing") == face && w.State().Number("oTavin.State") != 12;
      if (ready && steps % 2 == 0) keys = {kControl};
      if (!ready && w.State().Number("oTavin.State") != 12) keys = {key};
    } else {
      if (dx < -4) keys.push_back(kLeft);
      if (dx > 4) keys.push_back(kRight);
      if (dy < -4) keys.push_back(kUp);
      if (dy > 4) keys.push_back(kDown);
    }
    if (!w.Driver().Step(keys)) break;
  }
  EXPECT_TRUE(Struck(w.State())) << name << ": no enemy was struck: " << w.State().line;
  if (Struck(w.State())) screens.Take(name, 0);
}

// The save the game wrote at the save tent of level 9, before the mine (the special rooms' walk
// keeps it).
const fs::path kMineSave = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "save_before_mine" / "Users";
constexpr int kBeforeMine = 9, kMine = 10;
constexpr uint32_t kMineSeed = 3;

// One run of a scenario at one window size: an X server of its own at that size and a save area of
// its own, both handed to the program in its environment, so that runs go side by side.
struct PictureRun {
  Size size;
  fs::path home;  // the program's save area (XDG_DATA_HOME)
  std::unique_ptr<test::XvfbServer> server;
  std::vector<std::string> names;  // the screens taken, in order

  // A walk on `seed` that reads the overlays and menus besides the walk's own items (and `more`).
  std::unique_ptr<Walk> Start(uint32_t seed, const std::vector<std::string>& more = {}, int stepLimit = 80000) {
    test::PlaythroughOptions options = Walk::Options(seed, stepLimit);
    options.items.insert(options.items.end(), more.begin(), more.end());
    options.items.insert(options.items.end(), {"#oInventory", "#oMap", "#oMenu_Game", "oTitle.ShowBG",
                                               "oMenu.Selector_Index_Main", "#oSave", "oSaveTent.x", "oSaveTent.y",
                                               "oDialogueBox.InputChoice", "oDialogueBox.SurfaceY",
                                               "#oBombExplosion", "oTavin.Facing", "oEnemy[KnockBackTime]", "#oWallHit", "#oSoldierWeapon",
                                               "global.Users[0].Prefs[2]"});
    options.items.insert(options.items.end(), kBoxItems.begin(), kBoxItems.end());
    options.environment = {"DISPLAY=" + server->Display(), "XDG_DATA_HOME=" + home.string()};
    auto w = std::make_unique<Walk>(home / "walk.log", options);
    EXPECT_TRUE(w->Driver().Running()) << w->Driver().Error();
    return w;
  }
  void Keep(const Screens& screens) { names = screens.Names(); }
};

void Finished(Walk& w) {
  w.Driver().Finish(5000);
  EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
  EXPECT_EQ(w.Driver().Output().find("pictures:"), std::string::npos) << w.Driver().Output();
}

// A new player's first minutes: the title's dark opening and the title, a new user by the name
// grid, the user's and the new game's menus, level 0 with its HUD, its overlays, its sign's pages,
// the sword swung each way, the castle door and the bomb's blast, and the way down to level 2.
void PlayFirstMinutes(PictureRun& run) {
  std::unique_ptr<Walk> walk = run.Start(Seed());
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);

  ASSERT_TRUE(w.WaitUntil(900, [](const GameState& s) { return InRoom(s, kTitleRoom); })) << w.State().line;
  // The dark opening before the title's picture comes in.
  screens.Take("title_lead_in", 60);
  // The title's picture comes in after its opening; the keys are not pressed before it shows.
  ASSERT_TRUE(w.WaitUntil(1200, [](const GameState& s) { return s.Text("oTitle.ShowBG") == "true" || s.Text("oTitle.ShowBG") == "1"; }))
      << w.State().line;
  screens.Take("title", 60);
  w.Driver().PressUntil(kShift, 20, [](const GameState&) { return false; });
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kUserList); }, 10, 60)) << w.State().line;
  screens.Take("user_list");
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNameEntry); })) << w.State().line;
  screens.Take("name_grid");
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return s.Text("oMenu.NameEntry_Name") == "\"A\""; }));
  ASSERT_TRUE(w.Driver().HoldUntil({kDown}, 300, [](const GameState& s) {
    return s.Number("oMenu.NameEntryCross_GridY") == s.Number("global.LetterGridRows") - 1;
  }));
  screens.Take("name_grid_typed_on_ok");
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kUserList); })) << w.State().line;
  screens.Take("user_list_with_new_user");
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNewUserMenu); })) << w.State().line;
  screens.Take("new_user_menu");
  constexpr const char* kMain = "oMenu.Selector_Index_Main";
  constexpr const char* kOptions = "oMenu.Selector_Index_Options";
  TakeSubMenu(w, screens, "user_options", kMain, 1, [&] {
    TakeSubMenu(w, screens, "controls_menu", kMain, 1);
    TakeSubMenu(w, screens, "user_settings_menu", kMain, 2);
  });
  TakeSubMenu(w, screens, "user_stats", kMain, 2);
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kNewGameMenu); })) << w.State().line;
  screens.Take("new_game_menu");
  TakeSubMenu(w, screens, "character_menu", kOptions, 1);
  TakeSubMenu(w, screens, "bonus_item_menu", kOptions, 2);
  TakeSubMenu(w, screens, "challenges_menu", kOptions, 3);
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, 0); })) << w.State().line;
  screens.Take("level0_walk_in", 90);
  // The walk-in is waited out by its length (the hero's own visible flag stays off).
  screens.Take("level0_with_hud", 600);
  TakeOverlay(w, screens, "pause_menu", kEscape, "#oMenu_Game");
  TakeOverlay(w, screens, "map", kM, "#oMap");
  TakeOverlay(w, screens, "inventory", kEnter, "#oInventory");
  // The HUD key hides the HUD whole, the counters' pictures with their numbers, and shows it again.
  const auto hudShown = [](const GameState& s) { return s.Number("global.Users[0].Prefs[2]"); };
  const double shown = hudShown(w.State());
  EXPECT_TRUE(w.PressUntil(kF1, [&](const GameState& s) { return hudShown(s) != shown; }, 3, 10)) << w.State().line;
  screens.Take("level0_hud_hidden", 10);
  EXPECT_TRUE(w.PressUntil(kF1, [&](const GameState& s) { return hudShown(s) == shown; }, 3, 10)) << w.State().line;
  TakeSign(w, screens, "level0_sign");
  TakeSwings(w, screens);
  ASSERT_TRUE(PlayLevel0(w, [&](const std::string& what) {
    if (what == "castle door") screens.Take("level0_castle_door", 10);
    if (what == "bomb blast") screens.Take("level0_bomb_blast", 0);
  })) << w.State().line;
  screens.Take("level1_first_room", 60);
  ASSERT_TRUE(PlayLevel1Fight(w)) << w.State().line;
  screens.Take("level1_room_fought", 30);
  TakeOverlay(w, screens, "level1_map", kM, "#oMap");
  ASSERT_TRUE(PlayStairs(w, 2, kFightOnTheWay)) << w.State().line;
  screens.Take("level2", 60);

  run.Keep(screens);
  Finished(w);
}

// From the save the game wrote at the tent of level 9: the saved user's menu, Continue onto that
// save level, its HUD and overlays with what the hero carries by then, the tent's question with
// the cursor on each answer, the save screen, Quit to Title, and, continued again, the way down
// into the mine.
void PlaySavedGame(PictureRun& run) {
  fs::copy_file(kMineSave, run.home / "Brasswick" / "Users", fs::copy_options::overwrite_existing);
  std::unique_ptr<Walk> walk = run.Start(kMineSeed);
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);
  ASSERT_TRUE(PlayTitle(w)) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); })) << w.State().line;
  screens.Take("saved_user_menu");
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, kBeforeMine); })) << w.State().line;
  screens.Take("save_level", 600);
  TakeOverlay(w, screens, "save_level_inventory", kEnter, "#oInventory");
  TakeOverlay(w, screens, "save_level_map", kM, "#oMap");

  const double tentX = w.State().Number("oSaveTent.x"), tentY = w.State().Number("oSaveTent.y");
  ASSERT_FALSE(std::isnan(tentX)) << "no save tent: " << w.State().line;
  const auto asking = [](const GameState& s) { return s.Number("#oDialogueBox") > 0 && s.Number("oDialogueBox.Status") == 4; };
  w.WalkTo(tentX - 24, tentY + 12, 3, 2000, asking);
  w.Driver().HoldUntil({kRight}, 40, [&](const GameState& s) { return s.Number("oTavin.x") >= tentX; });
  ASSERT_TRUE(w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") > 0; }, 4, 30) && w.WaitUntil(300, asking))
      << "the tent asked nothing: " << w.State().line;
  screens.Take("tent_prompt_first_answer", 60);
  CheckBoxInView(w.State(), "the tent's question");
  const double first = w.State().Number("oDialogueBox.InputChoice");
  EXPECT_TRUE(w.PressUntil(kRight, [first](const GameState& s) { return s.Number("oDialogueBox.InputChoice") != first; }, 3, 10))
      << w.State().line;
  screens.Take("tent_prompt_second_answer", 30);
  // Back on the first answer, Yes, the action key saves.
  const auto saving = [](const GameState& s) { return s.Number("#oSave") > 0; };
  EXPECT_TRUE(w.PressUntil(kLeft, [first](const GameState& s) { return s.Number("oDialogueBox.InputChoice") == first; }, 3, 10))
      << w.State().line;
  w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") == 0; }, 3, 20);
  w.WaitUntil(90, saving);
  ASSERT_TRUE(saving(w.State())) << "the save screen did not open: " << w.State().line;
  screens.Take("save_screen", 90);
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kTitleRoom); }, 3, 300)) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(1200, [](const GameState& s) { return s.Text("oTitle.ShowBG") == "true" || s.Text("oTitle.ShowBG") == "1"; }));
  screens.Take("title_after_quitting", 30, "title");
  // Continued again, the save just made: down the stairs into the mine, lit by its fires.
  ASSERT_TRUE(PlayTitle(w)) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); })) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, kBeforeMine); })) << w.State().line;
  // The room of the save level's way out, as he comes to it, then the way down.
  const auto atTheWayOut = [](const GameState& s) {
    return s.Number("global.SaveLevel") == 1 &&
           s.Number("global.CurrentRoomIndex") == s.Number("global.Level.RoomIndex_BossAdjacent");
  };
  ASSERT_TRUE(PlayStairs(w, kMine, kFightOnTheWay, atTheWayOut)) << w.State().line;
  EXPECT_TRUE(atTheWayOut(w.State())) << "the save level's way out was not seen: " << w.State().line;
  // He stands before the door that leads on, in its wall's middle.
  for (const DoorSeen& d : Doors(w.State()))
    if (d.leadsTo == -1 && d.location == "Bottom" && atTheWayOut(w.State())) {
      w.WalkTo(d.x + 16, d.y - 12, 3, 900, [](const GameState&) { return false; });
      screens.Take("save_level_way_out", 10);
    }
  ASSERT_TRUE(PlayStairs(w, kMine, kFightOnTheWay)) << w.State().line;
  screens.Take("mine_first_room", 60);
  TakeOverlay(w, screens, "mine_map", kM, "#oMap");
  run.Keep(screens);
  Finished(w);
}

// A special room on the way down: the first minutes on a seed whose level 2 holds a fairy's room,
// that room as the hero comes in, and the level's map once he is there.
void PlayFairysRoom(PictureRun& run) {
  constexpr uint32_t kFairySeed = 71;
  constexpr int kSpecialRooms = 8, kFairyRoom = 0;
  std::unique_ptr<Walk> walk = run.Start(kFairySeed);
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);
  ASSERT_EQ(PlayStages(w, FirstMinutes(w)), "") << w.State().line;
  const int room = SpecialRoom(w.State(), kSpecialRooms, kFairyRoom);
  ASSERT_GE(room, 0) << "level 2 has no fairy's room on this seed";
  ASSERT_TRUE(WalkToRoom(w, room)) << w.State().line;
  screens.Take("fairy_room", 60);
  TakeOverlay(w, screens, "level2_map", kM, "#oMap");
  run.Keep(screens);
  Finished(w);
}

// ---------------------------------------------------------------------------------------------
// The village

// The save the game wrote at the save tent of level 5, before the village, on the walk's own seed
// (the village walk writes it: BW_VILLAGE_WRITE_SAVE=1, tests/village_e2e_test.cpp).
const fs::path kVillageSave = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "save_before_village" / "Users";
constexpr int kBeforeVillage = 5, kVillage = 6;
constexpr uint32_t kVillageSeed = 7;

// The village walk's stops that are pictured, each with its screen's name and the steps it is
// left to settle: a house once the wipe that opens it is over, a game's screen as the walk gets
// there (a wait would change how its round goes).
struct VillageScreen {
  std::string name;
  int settle;
};
const std::map<std::string, VillageScreen> kVillageScreens = {
    {"house Store", {"store", 60}},
    {"store buy prompt", {"store_buy_prompt", 20}},
    {"store purchase", {"store_after_purchase", 30}},
    {"house Pub", {"pub", 60}},
    {"house Arcade", {"arcade", 60}},
    {"cabinet Pitfall", {"cabinet_pitfall", 0}},
    {"cabinet Zedazid", {"cabinet_zedazid", 0}},
    {"cabinet Vespira", {"cabinet_vespira", 0}},
    {"cabinet Poker", {"cabinet_poker", 0}},
    {"cabinet ShredderTV", {"cabinet_television", 0}},
    {"cabinet Vespira, over", {"cabinet_vespira_round_over", 0}},
    {"cabinet Vespira, left", {"cabinet_vespira_left", 10}},
    {"before the house Arcade", {"village_arcade_outside", 10}},
    {"claw machine", {"claw_machine_play", 0}},
    {"claw machine, the claw down", {"claw_machine_claw_down", 0}},
    {"claw machine, the prize fallen", {"claw_machine_play_end", 0}},
    {"claw machine, back at the chute", {"claw_machine_play_end", 0}},
    {"house Chess", {"chess_house", 60}},
    {"chess board", {"chess_board", 30}},
    {"singing frogs", {"singing_frogs", 0}},
    {"house OldLady", {"old_lady_house", 60}},
    {"house Library", {"library", 60}},
    {"house Elder", {"elder_house", 60}},
    {"house Potions", {"potions_house", 60}},
    {"house MirrorLady", {"mirror_lady_house", 60}},
    {"house Orvessa", {"orvessa_house", 60}},
    {"house Crypt", {"crypt", 60}},
};

// The state-line items the village's geometry checks read.
const std::vector<std::string> kArcadeScreenItems = {
    "global.ArcadeVP_RenderX", "global.ArcadeVP_RenderY", "global.ArcadeVP_RenderW", "global.ArcadeVP_RenderH",
    "oRender.View1X",          "oRender.View1X2",         "oRender.View1Y",          "oRender.View1Y2",
    "gui"};

// A cabinet's game screen, drawn four times enlarged over view 1's port (in the frame's pixels),
// lies inside that port, the game area beside the HUD. It is drawn on the GUI layer, scaled from
// the frame's pixels to the GUI's: the GUI spans the window's fitted frame, so the screen shows
// inside the window at its size too.
void CheckArcadeScreenInView(const GameState& s, const std::string& name, const Size& window) {
  const double x = s.Number("global.ArcadeVP_RenderX"), y = s.Number("global.ArcadeVP_RenderY");
  const double w = s.Number("global.ArcadeVP_RenderW"), h = s.Number("global.ArcadeVP_RenderH");
  const double left = s.Number("oRender.View1X"), right = s.Number("oRender.View1X2");
  const double top = s.Number("oRender.View1Y"), bottom = s.Number("oRender.View1Y2");
  ASSERT_FALSE(std::isnan(x) || std::isnan(w) || std::isnan(left) || std::isnan(bottom)) << name << ": " << s.line;
  EXPECT_EQ(s.Number("global.ArcadeVP_Show"), 1) << name << ": the screen is not shown";
  EXPECT_GT(w * h, 0) << name << ": no screen";
  EXPECT_TRUE(x >= left && x + w <= right + 1 && y >= top && y + h <= bottom + 1)
      << name << ": the screen at (" << x << ", " << y << ") " << w << "x" << h << " leaves the game area (" << left << ", "
      << top << ") to (" << right << ", " << bottom << ")";
  EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= kFrameWidth && y + h <= kFrameHeight) << name << ": the screen leaves the frame";
  const std::vector<double> gui = Numbers(s.Text("gui"), std::nan(""));
  ASSERT_EQ(gui.size(), 2u) << name << ": gui=" << s.Text("gui");
  const Fit fit = FitOf(window.width, window.height);
  EXPECT_EQ(gui[0], fit.width) << name << ": the GUI is not the window's fitted frame";
  EXPECT_EQ(gui[1], fit.height) << name << ": the GUI is not the window's fitted frame";
  const double sx = gui[0] / kFrameWidth, sy = gui[1] / kFrameHeight;
  const double shownLeft = fit.x + x * sx, shownTop = fit.y + y * sy;
  const double shownRight = fit.x + (x + w) * sx, shownBottom = fit.y + (y + h) * sy;
  EXPECT_TRUE(shownLeft >= 0 && shownTop >= 0 && shownRight <= window.width && shownBottom <= window.height)
      << name << " at " << Name(window) << ": the screen shows at (" << shownLeft << ", " << shownTop << ") to ("
      << shownRight << ", " << shownBottom << "), the GUI " << gui[0] << "x" << gui[1];
}

// The claw machine, whose claw and prizes are drawn inside its box, lies inside the room shown.
void CheckClawInView(const GameState& s, const std::string& name) {
  const std::vector<std::vector<double>> claws = Records(s, "oClawMachine[x|y|bbox_left|bbox_top|bbox_right|bbox_bottom|State|Win]");
  ASSERT_FALSE(claws.empty()) << name << ": no claw machine: " << s.line;
  const double roomX = s.Number("global.CurrentRoomX"), roomY = s.Number("global.CurrentRoomY");
  const double roomW = s.Number("global.CurrentRoomW"), roomH = s.Number("global.CurrentRoomH");
  const std::vector<double>& c = claws[0];
  EXPECT_TRUE(c[2] >= roomX && c[4] <= roomX + roomW && c[3] >= roomY && c[5] <= roomY + roomH)
      << name << ": the machine's box (" << c[2] << ", " << c[3] << ") to (" << c[4] << ", " << c[5]
      << ") leaves the room shown at (" << roomX << ", " << roomY << ") " << roomW << "x" << roomH;
}

// From the save the game wrote before the village: Continue, down its stairs, and the village
// walk (tests/support/walk_village.h) round its lanes and into every house, pictured where a
// player reads something: the square, each house inside, the store's question with its cursor
// and the purchase, each cabinet's game screen, the claw machine's play, the chess board, the
// frogs. Every dialogue box the walk opens is held inside the room with its text inside it, and
// every game screen inside the game area.
void PlayVillageScreens(PictureRun& run) {
  fs::copy_file(kVillageSave, run.home / "Brasswick" / "Users", fs::copy_options::overwrite_existing);
  std::vector<std::string> more = VillageItems();
  more.insert(more.end(), kArcadeScreenItems.begin(), kArcadeScreenItems.end());
  std::unique_ptr<Walk> walk = run.Start(kVillageSeed, more);
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);
  ASSERT_TRUE(PlayTitle(w)) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); })) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, kBeforeVillage); })) << w.State().line;
  ASSERT_TRUE(PlayStairs(w, kVillage, false)) << w.State().line;

  bool square = false;
  const StopHook stop = [&](const std::string& what) {
    if (what.rfind("talking ", 0) == 0 || what.rfind("claw machine offer", 0) == 0 || what == "store buy prompt" ||
        what == "pop machine")
      CheckBoxInView(w.State(), what);
    // A game's screen as it plays; its round's end and the way out of it are pictured as they show.
    const bool gameScreen = what.rfind("cabinet ", 0) == 0 && what != "cabinet Fake" && what.find(',') == std::string::npos;
    if (gameScreen) CheckArcadeScreenInView(w.State(), what, run.size);
    if (what.rfind("claw machine", 0) == 0) CheckClawInView(w.State(), what);
    // The square is the first lane he walks into, from the stairs.
    if (what.rfind("room ", 0) == 0 && !square) {
      square = true;
      screens.Take("village_square", 30);
    }
    const auto it = kVillageScreens.find(what);
    if (it == kVillageScreens.end()) return;
    if (gameScreen || what.find(", over") != std::string::npos)
      screens.TakeAtEachSize(it->second.name, it->second.settle);
    else
      screens.Take(it->second.name, it->second.settle);
  };
  VillageLog log;
  EXPECT_TRUE(PlayVillage(w, &log, stop)) << w.Stuck() << "\n" << w.State().line;
  run.Keep(screens);
  Finished(w);
}

// ---- The end of a game: the hero's death and the game over, and the final level to the ending
// and the credits.

// Where the credits' lines stand: line `line` at the top of the box (the lines are 64 of the
// surface's pixels apart, the first 20 below its top edge when in view).
double CreditsAt(int line) { return 20 - 64.0 * line; }

// What the death and its game-over menu show.
const std::vector<std::string> kDeathItems = {"#oTavinDeath", "oTavinDeath.ShowRed", "oTavinDeath.SpinCount",
                                              "oTavinDeath.Falling", "oTavinDeath.ShowMenu",
                                              "oTavinDeath.Selector_Index", "oTavinDeath.Quit"};

// A new game on the fixed seed to level 1, where the hero strikes an enemy of the first room that
// holds some once (taken as it is knocked back), then walks into them and strikes none: his first
// blow taken (he flashes and is knocked back), he falls, spins and lies down on the red screen, and
// the game over offers a new game, the title or the desktop; the cursor is taken on the first two,
// and the second leads back to the title, which, left alone, rolls into the credits.
void PlayGameOver(PictureRun& run) {
  std::vector<std::string> items = kDeathItems;
  items.insert(items.end(), {"#oCredits", "oCredits.Alpha", "oCredits.Open", "oCredits.TextY"});
  std::unique_ptr<Walk> walk = run.Start(Seed(), items);
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);
  Stages stages = FirstMinutes(w);
  stages.resize(4);  // to level 1's first room
  ASSERT_EQ(PlayStages(w, stages), "") << w.State().line;
  // On toward the stairs until a room holds enemies.
  const auto foesHere = [](const GameState& s) { return !Foes(s).empty(); };
  ASSERT_TRUE(PlayStairs(w, 2, kFightOnTheWay, foesHere) && foesHere(w.State())) << "no room with enemies: " << w.State().line;
  // A blow of his first: the enemy struck flashes and is knocked back.
  TakeEnemyStruck(w, screens, "enemy_struck");
  const auto dying = [](const GameState& s) { return s.Number("#oTavinDeath") > 0; };
  // The first blow he takes is pictured: he flashes and is knocked back.
  bool hurt = false;
  const double health = w.State().Number(ItemAmount(kHealth));
  for (int steps = 0; steps < 6000 && !dying(w.State()); ++steps) {
    if (!hurt && w.State().Number(ItemAmount(kHealth)) < health) {
      hurt = true;
      screens.Take("hero_hurt", 0);
      continue;
    }
    const std::vector<Point> foes = NearestFirst(w.State(), Foes(w.State()));
    ASSERT_FALSE(foes.empty()) << "no enemy left to fall to: " << w.State().line;
    const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
    std::vector<int> keys;
    if (foes[0].x < hx - 2) keys.push_back(kLeft);
    if (foes[0].x > hx + 2) keys.push_back(kRight);
    if (foes[0].y < hy - 2) keys.push_back(kUp);
    if (foes[0].y > hy + 2) keys.push_back(kDown);
    ASSERT_TRUE(w.Driver().Step(keys)) << w.Driver().Error();
  }
  ASSERT_TRUE(dying(w.State())) << "the enemies did not fell him: " << w.State().line;
  // Laid down at the end of his spin, on the red screen.
  ASSERT_TRUE(w.WaitUntil(900, [](const GameState& s) {
    return s.Number("oTavinDeath.ShowRed") == 1 && s.Number("oTavinDeath.SpinCount") <= 0 && s.Number("oTavinDeath.Falling") == 0;
  })) << w.State().line;
  screens.Take("hero_fallen", 20);
  ASSERT_TRUE(w.WaitUntil(1200, [](const GameState& s) { return s.Number("oTavinDeath.ShowMenu") == 1; })) << w.State().line;
  EXPECT_EQ(w.State().Number("oTavinDeath.Selector_Index"), 0) << w.State().line;
  screens.Take("game_over_first_choice", 40);
  ASSERT_TRUE(w.PressUntil(kDown, [](const GameState& s) { return s.Number("oTavinDeath.Selector_Index") == 1; }, 3, 20))
      << w.State().line;
  screens.Take("game_over_second_choice", 20);
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return s.Number("oTavinDeath.Quit") == 1; }, 3, 20)) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(600, [](const GameState& s) { return InRoom(s, kTitleRoom); })) << w.State().line;
  EXPECT_TRUE(hurt) << "no blow was pictured";
  // Left alone, the title rolls into the credits.
  ASSERT_TRUE(w.WaitUntil(6000, [](const GameState& s) {
    return s.Number("#oCredits") > 0 && s.Number("oCredits.Open") == 0 && s.Number("oCredits.Alpha") == 1;
  })) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(3000, [](const GameState& s) { return s.Number("oCredits.TextY") <= CreditsAt(0); }))
      << w.State().line;
  screens.Take("title_rolling_into_credits", 0);
  run.Keep(screens);
  Finished(w);
}

// The save the game wrote on the last save level before the final level (the whole walk keeps it,
// BW_WHOLE_WALK_WRITE_FINAL_SAVE=1), continued on a seed whose last floors the walk gets through.
const fs::path kFinalSave = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "save_before_final" / "Users";
constexpr int kBeforeFinal = 11, kFinalLevel = 13;
constexpr uint32_t kFinalSeed = 2;

// What the ending and the credits' roll show.
const std::vector<std::string> kEndingItems = {"oSorvane_End.EndGraphics", "oSorvane_End.EndGraphicsFade", "#oCredits",
                                               "oCredits.Alpha",           "oCredits.Open",                "oCredits.TextY",
                                               "oCredits.TextYMax"};

// Continued from that save, the walk plays the last two levels and the final boss by its own
// routines; the boss is taken in its room before the fight, the ending at the boss's last words and at its closing texts, and, back at the
// title, the credits' roll when it opens, at the thanks and at its last lines.
void PlayEndingAndCredits(PictureRun& run) {
  fs::copy_file(kFinalSave, run.home / "Brasswick" / "Users", fs::copy_options::overwrite_existing);
  std::unique_ptr<Walk> walk = run.Start(kFinalSeed, kEndingItems, 200000);
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);
  // He plays as the whole walk's hero does, his first purchase made long ago.
  w.shopping.wanted = true;
  w.shopping.bought = "the save's";
  w.careful = true;
  ASSERT_TRUE(PlayTitle(w)) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); })) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120)) << w.State().line;
  ASSERT_TRUE(w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, kBeforeFinal); })) << w.State().line;
  // On to the final level and through its gate, to the door of the boss's room; the boss is
  // taken standing in it before its fight begins, then fought.
  ASSERT_TRUE(PlayOnward(w, kFinalLevel - 1) && OnLevel(w.State(), kFinalLevel) && PlayFinalGate(w))
      << w.Stuck() << "; " << w.State().line;
  const auto inBossRoom = [](const GameState& s) {
    return s.Number("global.CurrentRoomIndex") == s.Number("global.Level.RoomIndex_Boss");
  };
  ASSERT_TRUE(PlayStairs(w, kFinalLevel + 1, kFightOnTheWay, inBossRoom) && inBossRoom(w.State()))
      << w.Stuck() << "; " << w.State().line;
  screens.Take("final_boss_room", 60);
  if (w.State().Number("#oDialogueBox") > 0) CheckBoxInView(w.State(), "the boss's greeting");
  ASSERT_TRUE(PlayStairs(w, kFinalLevel + 1, kFightOnTheWay) && GameWon(w.State())) << w.Stuck() << "; " << w.State().line;
  bool lastWords = false, closing = false;
  ASSERT_TRUE(PlayEnding(w, [&] {
    const GameState& s = w.State();
    if (!lastWords && s.Number("#oDialogueBox") > 0) {
      lastWords = true;
      screens.Take("ending_last_words", 120);
      CheckBoxInView(w.State(), "the boss's last words");
    }
    if (!closing && s.Number("oSorvane_End.EndGraphics") == 1 && s.Number("oSorvane_End.EndGraphicsFade") == 0) {
      closing = true;
      screens.Take("ending_closing_texts", 60);
    }
  })) << w.Stuck() << "; " << w.State().line;
  EXPECT_TRUE(lastWords && closing) << "the ending showed " << (lastWords ? "no closing texts" : "no last words");
  // The credits roll over the title after its countdown; Down rolls them faster.
  ASSERT_TRUE(w.WaitUntil(2400, [](const GameState& s) {
    return s.Number("#oCredits") > 0 && s.Number("oCredits.Open") == 0 && s.Number("oCredits.Alpha") == 1;
  })) << w.State().line;
  const auto rolledTo = [&](double y) {
    return w.Driver().HoldUntil({kDown}, 3000, [y](const GameState& s) { return s.Number("oCredits.TextY") <= y; });
  };
  ASSERT_TRUE(rolledTo(CreditsAt(0))) << w.State().line;
  screens.Take("credits_opening", 4);
  constexpr int kThanks = 53;  // "Special Thanks to:"
  ASSERT_TRUE(rolledTo(CreditsAt(kThanks))) << w.State().line;
  screens.Take("credits_thanks", 4);
  ASSERT_TRUE(rolledTo(w.State().Number("oCredits.TextYMax"))) << w.State().line;
  screens.Take("credits_last_lines", 30);
  run.Keep(screens);
  Finished(w);
}

// A new user's way to the keyboard's remap screen: Options, Controls, Keyboard, then Remap on the
// remap menu's options window; the screen asks for the first action's key.
void PlayRemapScreen(PictureRun& run) {
  std::unique_ptr<Walk> walk = run.Start(Seed(), {"oMenu.Bindings_Remap"});
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);
  ASSERT_TRUE(PlayTitle(w) && PlayNewUser(w)) << w.State().line;
  constexpr const char* kMain = "oMenu.Selector_Index_Main";
  // Each entry is chosen on the menu's main window and opens the next menu.
  constexpr struct {
    int item, menu;
  } kWay[] = {{1, 4}, {1, 12}, {2, 14}};
  for (const auto& step : kWay) {
    ASSERT_TRUE(SelectorTo(w, kMain, step.item)) << w.State().line;
    ASSERT_TRUE(w.PressUntil(kEnter, [&](const GameState& s) { return s.Number("oMenu.Menu_ActiveIndex") == step.menu; }))
        << "menu " << step.menu << " did not open: " << w.State().line;
  }
  // The remap menu's entries are on its options window.
  ASSERT_TRUE(SelectorTo(w, "oMenu.Selector_Index_Options", 1)) << w.State().line;
  ASSERT_TRUE(w.PressUntil(kEnter, [](const GameState& s) { return s.Number("oMenu.Bindings_Remap") == 1; }))
      << "the remap did not start: " << w.State().line;
  screens.Take("remap_screen", 30);
  run.Keep(screens);
  Finished(w);
}

// Alt+Return as a player's keyboard gives it, in the game's window (the keys the game steps on
// are its own input records: these reach only the window): Alt first, then Return, each held over
// a few steps.
void ToggleFullScreen(Walk& w, test::XClient& x) {
  const auto hold = [&](int steps) { w.Driver().HoldUntil({}, steps, [](const GameState&) { return false; }); };
  x.Focus(x.TopWindow());
  x.Down("Alt_L");
  hold(2);
  x.Down("Return");
  hold(3);
  x.Up("Return");
  x.Up("Alt_L");
}

// Steps the game until its window lies at `want` on the screen (x, y, width, height); false, with
// where it lies, when it is not there within `steps` steps.
bool WindowAt(Walk& w, test::XClient& x, const std::array<int, 4>& want, int steps, std::string* where) {
  std::array<int, 4> at{};
  for (int s = 0; s < steps; ++s) {
    if (x.WindowRect(x.TopWindow(), &at[0], &at[1], &at[2], &at[3]) && at == want) return true;
    if (!w.Driver().Step({})) break;
  }
  *where = std::to_string(at[2]) + "x" + std::to_string(at[3]) + " at (" + std::to_string(at[0]) + ", " +
           std::to_string(at[1]) + "), not " + std::to_string(want[2]) + "x" + std::to_string(want[3]) + " at (" +
           std::to_string(want[0]) + ", " + std::to_string(want[1]) + ")";
  return false;
}

// The game in a window: on the new user's menu, Alt+Return puts the game in a window of the
// largest size of the frame's shape the screen holds, in the middle of the screen, showing the
// menu; the window dragged to a narrower shape shows the menu scaled to fit with even black bars
// above and below; Alt+Return again fills the screen with the menu as before.
void PlayInAWindow(PictureRun& run) {
  std::unique_ptr<Walk> walk = run.Start(Seed());
  ASSERT_TRUE(walk->Driver().Running());
  Walk& w = *walk;
  Screens screens(w, run.size);
  ASSERT_TRUE(PlayTitle(w) && PlayNewUser(w)) << w.State().line;
  test::XClient x(run.server->Display());
  ASSERT_TRUE(x.Ready()) << "no X connection to " << run.server->Display();
  const Fit fit = FitOf(run.size.width, run.size.height);
  std::string where;
  ToggleFullScreen(w, x);
  ASSERT_TRUE(WindowAt(w, x, {fit.x, fit.y, fit.width, fit.height}, 120, &where)) << "in a window: " << where;
  screens.TakeInWindow("window_new_user_menu", fit.width, fit.height, 30);
  // A quarter narrower: the frame's shape no longer fills it.
  const int narrower = fit.width * 3 / 4;
  ASSERT_TRUE(x.Resize(x.TopWindow(), narrower, fit.height));
  ASSERT_TRUE(WindowAt(w, x, {fit.x, fit.y, narrower, fit.height}, 120, &where)) << "made narrower: " << where;
  screens.TakeInWindow("window_narrower_new_user_menu", narrower, fit.height, 30);
  ToggleFullScreen(w, x);
  ASSERT_TRUE(WindowAt(w, x, {0, 0, run.size.width, run.size.height}, 120, &where)) << "full screen again: " << where;
  screens.Take("window_back_to_full_screen", 30, "new_user_menu");
  run.Keep(screens);
  Finished(w);
}

// ---- The runs side by side.

// The scenarios, in the order of their tests; `rank` orders the runs longest first, so that the
// short ones fill in beside the long ones instead of leaving a long one to run alone at the end.
struct Scenario {
  const char* test;
  void (*play)(PictureRun&);
  int rank;
};
const Scenario kScenarios[] = {
    {"TheFirstMinutesReadAsTheirReferences", &PlayFirstMinutes, 2},
    {"ASavedGameReadsAsItsReferences", &PlaySavedGame, 5},
    {"AFairysRoomReadsAsItsReference", &PlayFairysRoom, 3},
    {"TheVillageReadsAsItsReferences", &PlayVillageScreens, 0},
    {"TheGameOverReadsAsItsReferences", &PlayGameOver, 4},
    {"TheEndingAndTheCreditsReadAsTheirReferences", &PlayEndingAndCredits, 1},
    {"TheRemapScreenReadsAsItsReference", &PlayRemapScreen, 6},
    {"TheGameInAWindowReadsAsItsReferences", &PlayInAWindow, 7},
};
const Size kSizes[] = {{1600, 900}, {800, 500}, {1280, 800, true}};

// Plays one scenario at one window size on an X server of its own, in a save area of its own;
// `names` gets the screens it took.
void Play(const Scenario& scenario, const Size& size, const std::string& test, int firstDisplay,
          std::vector<std::string>* names) {
  test::OwnSaveHome home("pictures_" + test);
  PictureRun run;
  run.size = size;
  run.home = home.Path();
  WriteOptions(run.home / "Brasswick");
  run.server = std::make_unique<test::XvfbServer>(size.width, size.height, firstDisplay);
  ASSERT_TRUE(run.server->Running()) << run.server->Error();
  scenario.play(run);
  *names = run.names;
}

bool PicturesWanted() {
  const char* wanted = std::getenv("BW_PICTURES");
  return wanted != nullptr && std::string(wanted) == "1";
}

// Each test is one scenario at one window size, its run independent of the others': the suite
// plays the runs of all the tests that are to run side by side (tests/support/side_by_side_tests.h),
// each program with its X display and save area in its own environment and the switches all share
// set for the suite, and each test reports its own run's findings. Recording compares the other
// sizes with the new 1600x900 references, so those runs come first then. The contact sheet is
// written once every run is done.
class Pictures : public testing::TestWithParam<Size> {
 protected:
  static void SetUpTestSuite() {
    if (!PicturesWanted() || test::FindXvfb().empty()) return;
    driver_ = std::make_unique<test::ScopedVariable>("SDL_VIDEODRIVER", "x11");
    noWindowWalk_ = std::make_unique<test::ScopedVariable>("BW_WALK_X_DISPLAY", "");
    noRaster_ = std::make_unique<test::NoRasterRun>();  // only the frames pictured are drawn
    unpaced_ = std::make_unique<test::UnpacedRun>();
    const char* first = std::getenv("BW_PICTURES_DISPLAY");
    const int firstDisplay = first != nullptr ? std::atoi(first) : 130;
    std::vector<test::SideBySidePlay> plays;
    Taken().assign(std::size(kScenarios) * std::size(kSizes), {});
    for (const Scenario& scenario : kScenarios)
      for (const Size& size : kSizes) {
        const std::string test = std::string(scenario.test) + "/At" + Name(size);
        const bool frameSize = size.width == kFrameWidth && size.height == kFrameHeight;
        // Each play's X servers are looked for on displays of its own, ten from its first.
        const int display = firstDisplay + 10 * int(plays.size());
        std::vector<std::string>* names = &Taken()[plays.size()];
        plays.push_back({test, [&scenario, size, test, display, names] { Play(scenario, size, test, display, names); },
                         scenario.rank, Recording() && !frameSize ? 1 : 0});
      }
    Plays().Start(std::move(plays));
  }
  static void TearDownTestSuite() {
    Plays().Stop();
    if (Recording() && PicturesWanted()) {
      std::vector<std::string> names;
      for (const std::vector<std::string>& run : Taken())
        for (const std::string& name : run)
          if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
      WriteContactSheet(names);
    }
    unpaced_.reset();
    noRaster_.reset();
    noWindowWalk_.reset();
    driver_.reset();
  }
  void SetUp() override {
    if (!PicturesWanted()) GTEST_SKIP() << "run by its own entry, pictures (BW_PICTURES=1)";
    if (test::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  }
  void Report() { Plays().Report(); }

  static test::SideBySideTests& Plays() {
    static test::SideBySideTests plays;
    return plays;
  }
  // The screens each run took, in the order of the tests.
  static std::vector<std::vector<std::string>>& Taken() {
    static std::vector<std::vector<std::string>> taken;
    return taken;
  }
  static std::unique_ptr<test::ScopedVariable> driver_, noWindowWalk_;
  static std::unique_ptr<test::NoRasterRun> noRaster_;
  static std::unique_ptr<test::UnpacedRun> unpaced_;
};
std::unique_ptr<test::ScopedVariable> Pictures::driver_, Pictures::noWindowWalk_;
std::unique_ptr<test::NoRasterRun> Pictures::noRaster_;
std::unique_ptr<test::UnpacedRun> Pictures::unpaced_;

TEST_P(Pictures, TheFirstMinutesReadAsTheirReferences) { Report(); }
TEST_P(Pictures, ASavedGameReadsAsItsReferences) { Report(); }
TEST_P(Pictures, AFairysRoomReadsAsItsReference) { Report(); }
TEST_P(Pictures, TheVillageReadsAsItsReferences) { Report(); }
TEST_P(Pictures, TheGameOverReadsAsItsReferences) { Report(); }
TEST_P(Pictures, TheEndingAndTheCreditsReadAsTheirReferences) { Report(); }
TEST_P(Pictures, TheRemapScreenReadsAsItsReference) { Report(); }
TEST_P(Pictures, TheGameInAWindowReadsAsItsReferences) { Report(); }

INSTANTIATE_TEST_SUITE_P(Sizes, Pictures, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<Size>& info) { return "At" + Name(info.param); });

}  // namespace bw::pictures_e2e_test
