// End to end: the front end in the game itself (brasswick_frontendprobe on the game's own data
// file, from the start-up room), the keys played back from a raw frame file, the level build's
// seed fixed.
// - A first run goes from the title to the user menu, registers a new user through the name
//   entry, starts a new game and is in the dungeon on level 0 with the intro; a saved frame
//   shows the floor in the game's view and the HUD in the strip around it. The pause menu's
//   "Quit to Title" brings back the title; from there the same user
//   starts a second game, in which the probe opens the save screen: the game is saved into the
//   "Users" file and the save screen's "Quit to Title" goes back to the title.
// - A second run in the same save home chooses that user, whose menu now offers "Continue": the
//   game goes on on the save level of the saved level number, with the saved hero and inventory.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::frontend_e2e_test {

namespace fs = std::filesystem;

constexpr int kEnter = 13, kEscape = 27, kDown = 40;  // the default keys of the menu verbs
// Any key: the input library takes the first key press as the choice of the keyboard, not as a verb.
constexpr int kShift = 16;

// Keys held at single steps, and keys held over ranges of steps.
struct KeyAt {
  int step, key, steps = 1;
};

bool WriteKeys(const fs::path& path, const std::vector<KeyAt>& keys, int steps, std::string* error) {
  std::vector<std::vector<int>> held(steps);
  for (const KeyAt& k : keys)
    for (int s = k.step; s < k.step + k.steps && s < steps; ++s) held[s].push_back(k.key);
  return test::WriteInputFrames(path.string(), held, error);
}

// The states the probe passed through ("room 2 menu 5", ...), in order, without their steps.
std::vector<std::string> States(const std::string& out) {
  std::vector<std::string> states;
  for (const std::string& line : test::OutputLines(out, "probe step ")) states.push_back(line.substr(line.find(' ') + 1));
  return states;
}

std::string RunProbe(const std::vector<std::string>& options, const fs::path& keys) {
  std::vector<std::string> all = {"-game", test::BuildProgramPath("data.win"), "-playback", keys.string()};
  all.insert(all.end(), options.begin(), options.end());
  test::NoRasterRun noRaster;  // only the frames of the pictures it reads are drawn
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_frontendprobe"), all);
  const int code = run.Finish();
  std::string out = run.Output();
  if (code != 0) out += "\nexit code " + std::to_string(code);
  return out;
}

// The game's options file in the save folder: the headless window never has the focus, which
// with the default preference pauses the game as soon as the dungeon starts.
bool WriteOptions(const fs::path& saveFolder) {
  fs::create_directories(saveFolder);
  std::ofstream out(saveFolder / "options.ini");
  out << "[Preferences]\nAltTabPause=0\n";
  return bool(out);
}

TEST(FrontEnd, ANewUserPlaysPausesQuitsSavesAndContinues) {
  test::TemporarySaveHome home;
  const fs::path saveFolder = home.Path() / "Brasswick";
  ASSERT_TRUE(WriteOptions(saveFolder));
  char tmpl[] = "/tmp/bw_frontend_e2e_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;

  // Title; the user list's first slot, empty: the name entry. "A" at the grid's first cell, then
  // down to the last row's OK; the user, then "New Game" and "Start". In the dungeon the pause
  // menu: three down to "Quit to Title", OK. From the title again the same user, a new game,
  // and at step 1500 the save screen, whose first item is "Quit to Title".
  const fs::path first = folder / "first.raw";
  ASSERT_TRUE(WriteKeys(first,
                        {{10, kShift},   {30, kEnter},  {90, kEnter},   {150, kEnter},  {170, kDown, 90},
                         {280, kEnter},  {340, kEnter}, {400, kEnter},  {460, kEnter},  {900, kEscape},
                         {920, kDown},   {925, kDown},  {930, kDown},   {940, kEnter},  {950, kDown},
                         {960, kEnter},  {1100, kEnter}, {1160, kEnter}, {1220, kEnter}, {1280, kEnter},
                         {1560, kEnter}},
                        1700, &error))
      << error;
  const std::string out = RunProbe({"-picture", "890", "-save", "1500", "-end", "1700"}, first);
  if (const char* keep = std::getenv("BW_FRONTEND_E2E_KEEP")) std::ofstream(keep) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("exit code"), std::string::npos) << out;
  const std::vector<std::string> expected = {
      "room 0",          "room 1",          "room 2 menu 0", "room 2 menu 5", "room 2 menu 0", "room 2 menu 1",
      "room 2 menu 3",   "room 3",          "room 3 pause 1", "room 1",       "room 2 menu 0", "room 2 menu 1",
      "room 2 menu 3",   "room 3",          "room 3 save 1",  "room 1"};
  EXPECT_EQ(States(out), expected) << out;
  // Both games begin on level 0 with the starting gear only; the save holds what the probe set.
  const std::string gear = "inventory=44:0:0,46:0:0,24:0:0";
  EXPECT_EQ(test::OutputLines(out, "probe game "),
            (std::vector<std::string>{"level=0 saveLevel=0 character=0 boomerang=0 " + gear,
                                      "level=0 saveLevel=0 character=0 boomerang=0 " + gear}))
      << out;
  ASSERT_EQ(test::OutputLines(out, "probe saves "), (std::vector<std::string>{"level=3 saveLevel=0 character=4 boomerang=1 " + gear + ",6:0:0"}))
      << out;
  EXPECT_TRUE(fs::exists(saveFolder / "Users")) << out;

  // The frame during the first game: the game's view shows the floor, and the HUD's strip around
  // it shows the HUD: its hearts, its rupee counter and its small map are drawn, and the strip's
  // margin, where the HUD draws nothing, is cleared.
  const fs::path saved = saveFolder / "frame.png";
  ASSERT_TRUE(fs::exists(saved)) << out;
  CBitmap32 frame;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &frame));
  ASSERT_GE(frame.width, 1000);
  ASSERT_GE(frame.height, 700);
  const test::DungeonFrame at{frame};
  EXPECT_NE(at.Game(100, 112), 0u) << "the floor inside the view";
  // Pixels drawn inside a rectangle of the HUD strip's room coordinates.
  auto drawnIn = [&](int x0, int y0, int w, int h) {
    int drawn = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) drawn += at.Hud(x, y) != 0;
    return drawn;
  };
  struct HudPart {
    const char* what;
    int x, y, w, h;
  };
  for (const HudPart& part : {HudPart{"the hearts", -395, 12, 64, 8}, HudPart{"the rupee counter", -362, 67, 24, 8},
                              HudPart{"the small map", -68, 4, 64, 60}})
    EXPECT_GT(drawnIn(part.x, part.y, part.w, part.h), 0) << part.what << " on the HUD's strip";
  EXPECT_EQ(drawnIn(-400, 150, 2, 60), 0) << "the strip's left margin is cleared";

  // The second run: the title, the user (whose menu now begins with "Continue"), "Continue".
  const fs::path second = folder / "second.raw";
  ASSERT_TRUE(WriteKeys(second, {{10, kShift}, {30, kEnter}, {90, kEnter}, {150, kEnter}}, 300, &error)) << error;
  const std::string again = RunProbe({"-end", "300"}, second);
  EXPECT_EQ(again.find("ERROR in action"), std::string::npos) << again;
  EXPECT_EQ(States(again), (std::vector<std::string>{"room 0", "room 1", "room 2 menu 0", "room 2 menu 2", "room 3"}))
      << again;
  EXPECT_EQ(test::OutputLines(again, "probe game "),
            (std::vector<std::string>{"level=3 saveLevel=1 character=4 boomerang=1 " + gear + ",6:0:0"}))
      << again;
  if (std::getenv("BW_FRONTEND_E2E_KEEP") == nullptr) fs::remove_all(folder);
}

// The title's countdown starts the credits 1500 steps after the title is made, in the alarm that
// runs before the title's Step. A press held for just that step leads on to the user menu (it
// was lost to the new roll, which ignores presses while it opens); one step earlier it does too,
// one step later the roll has begun and the title stays.
TEST(FrontEnd, APressInTheStepTheCreditsWouldStartLeadsToTheUserMenu) {
  test::TemporarySaveHome home;
  ASSERT_TRUE(WriteOptions(home.Path() / "Brasswick"));
  char tmpl[] = "/tmp/bw_frontend_credits_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  const struct {
    int step;
    bool menu;
  } cases[] = {{1501, true}, {1502, true}, {1503, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    std::string error;
    const fs::path keys = folder / "keys.raw";
    ASSERT_TRUE(WriteKeys(keys, {{10, kShift}, {c.step, kEnter}}, c.step + 20, &error)) << error;
    const std::string out = RunProbe({"-end", std::to_string(c.step + 20)}, keys);
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(States(out), c.menu ? (std::vector<std::string>{"room 0", "room 1", "room 2 menu 0"})
                                   : (std::vector<std::string>{"room 0", "room 1"}))
        << out;
  }
  fs::remove_all(folder);
}

// The runs of consecutive rows in [top, bottom) in which `in` holds for some pixel of [left,
// right), each as its first and last row: the rows of ink of a column of labels, or of bars.
std::vector<std::pair<int, int>> RowRuns(int left, int right, int top, int bottom, const std::function<bool(int, int)>& in) {
  std::vector<std::pair<int, int>> runs;
  for (int y = top; y < bottom; ++y) {
    bool any = false;
    for (int x = left; x < right && !any; ++x) any = in(x, y);
    if (!any) continue;
    if (!runs.empty() && runs.back().second == y - 1)
      runs.back().second = y;
    else
      runs.push_back({y, y});
  }
  return runs;
}

// The new game's challenges: a label per challenge down the options window, 10 pixels apart, and
// beside each its bar (the nine levelled ones) or its switch (the last three). Each bar and
// switch stands in line with its label: their middles at most a pixel apart. The labels stand
// where the menu's items stand, the bars and switches where the options window puts them; with
// the window 4 pixels higher than now, every bar rose half a row above its label.
TEST(FrontEnd, TheChallengesBarsAndSwitchesStandInLineWithTheirLabels) {
  test::TemporarySaveHome home;
  ASSERT_TRUE(WriteOptions(home.Path() / "Brasswick"));
  char tmpl[] = "/tmp/bw_frontend_challenges_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  // To the new game's menu as a new user, three down to "Challenges", and in.
  const fs::path keys = folder / "keys.raw";
  ASSERT_TRUE(WriteKeys(keys,
                        {{10, kShift}, {30, kEnter}, {90, kEnter}, {150, kEnter}, {170, kDown, 90}, {280, kEnter},
                         {340, kEnter}, {400, kEnter}, {460, kDown}, {475, kDown}, {490, kDown}, {510, kEnter}},
                        620, &error))
      << error;
  const std::string out = RunProbe({"-surface", "600", "-end", "620"}, keys);
  ASSERT_EQ(States(out).back(), "room 2 menu 11") << out;
  CBitmap32 frame;
  const fs::path saved = home.Path() / "Brasswick" / "surface.png";
  ASSERT_TRUE(test::ReadSavedFrame(saved, &frame)) << out;
  if (const char* keep = std::getenv("BW_FRONTEND_E2E_KEEP")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  fs::remove_all(folder);
  // The menu room's 400 x 225 pixels fill the surface; each is read at its middle.
  const auto at = [&](int x, int y) {
    const uint32_t c = frame.Row(int((y + 0.5) * frame.height / 225))[int((x + 0.5) * frame.width / 400)];
    return std::array<int, 3>{int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
  };
  const auto white = [&](int x, int y) {
    const auto c = at(x, y);
    return c[0] > 200 && c[1] > 200 && c[2] > 200;
  };
  const std::array<int, 3> fill = at(290, 150);  // the window's ground, between the labels and the bars
  const auto drawn = [&](int x, int y) {
    const auto c = at(x, y);
    return std::abs(c[0] - fill[0]) + std::abs(c[1] - fill[1]) + std::abs(c[2] - fill[2]) > 30;
  };
  // The labels from the challenges' first (below "BACK") to their last; the bars and switches
  // in the column right of the longest label, above the window's bottom edge.
  const std::vector<std::pair<int, int>> labels = RowRuns(220, 290, 82, 204, white);
  const std::vector<std::pair<int, int>> marks = RowRuns(294, 330, 78, 204, drawn);
  ASSERT_EQ(labels.size(), 12u) << "the labels' rows of ink";
  ASSERT_EQ(marks.size(), 12u) << "the bars' and switches' rows";
  for (size_t k = 0; k < labels.size(); ++k) {
    const double label = (labels[k].first + labels[k].second) / 2.0, mark = (marks[k].first + marks[k].second) / 2.0;
    EXPECT_LE(std::abs(label - mark), 1.0) << "challenge " << k << ": its label's rows " << labels[k].first << " to "
                                           << labels[k].second << ", its bar's " << marks[k].first << " to " << marks[k].second;
  }
}

}  // namespace bw::frontend_e2e_test
