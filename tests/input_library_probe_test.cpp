// End to end: the game from its start-up room to the dungeon room (a variant of its data file),
// with keys and mouse played back from a raw frame
// file and the probe program (tests/programs/input_library_probe_main.cpp) opening the rebinding
// of "sword" on the keyboard as the controls screen does. The scan waits for the held key to be
// let go, captures the next key, and from then on the new key reports "sword" and the old one
// does not; the exported "keyboard" profile holds the new binding. Mouse motion moves the
// pointer, which the probe prints in room, GUI and device space with the conversions between them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::input_library_probe_test {

namespace fs = std::filesystem;

constexpr int kSteps = 110;
constexpr int kRebindAt = 60;

// "probe step N <what> sword" lines: step → set of <what>.
std::map<int, std::set<std::string>> SwordLines(const std::string& out) {
  std::map<int, std::set<std::string>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    int step = 0;
    char what[32] = {};
    if (std::sscanf(line.c_str(), "probe step %d %31s sword", &step, what) == 2 && line.ends_with(" sword"))
      lines[step].insert(what);
  }
  return lines;
}

struct Pointer {
  double room[2], gui[2], device[2];
};

TEST(InputLibraryProbe, TheRebindingMovesSwordToTheCapturedKeyAndTheMouseMovesThePointer) {
  test::TemporarySaveHome saveHome;
  char tmpl[] = "/tmp/bw_inputlib_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [0, 3]}})", folder.string(), &error);
  ASSERT_FALSE(game.empty()) << error;

  // Record r is read by step r + 1. Q gives player 0 the keyboard; ctrl (sword's default key) is
  // held across the start of the scan, which must wait for it; X is the key the scan captures.
  // Then ctrl and X are each pressed once more.
  constexpr int kQ = 'Q', kCtrl = 17, kX = 'X';
  std::vector<std::vector<int>> held(kSteps + 10);
  held[40] = held[41] = {kQ};
  held[50] = held[51] = {kCtrl};
  for (int s = 58; s <= 63; ++s) held[s] = {kCtrl};
  held[66] = held[67] = {kX};
  held[80] = held[81] = {kCtrl};
  held[90] = held[91] = {kX};
  std::vector<test::MousePosition> mouse(kSteps + 10);
  for (int s = 95; s < int(mouse.size()); ++s) mouse[s] = {s < 100 ? 40 + 20 * (s - 95) : 120, s < 100 ? 30 : 60};
  const fs::path frames = folder / "input.raw";
  ASSERT_TRUE(test::WriteInputFrames(frames.string(), held, mouse, &error)) << error;

  setenv("BW_INPUT_LIBRARY_PROBE_REBIND", std::to_string(kRebindAt).c_str(), 1);
  setenv("BW_INPUT_LIBRARY_PROBE_END", std::to_string(kSteps).c_str(), 1);
  test::NoRasterRun noRaster;  // reads no pixel
  test::UnpacedRun unpaced;    // played by step numbers, not by the clock
  test::ProcessRunner r(test::BuildProgramPath("brasswick_inputlibraryprobe"),
                        {"-game", game, "-playback", frames.string()});
  ASSERT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;

  // The scan starts with ctrl down, waits until it is let go, then takes X.
  const size_t opened = out.find("probe opens the rebinding of sword at step " + std::to_string(kRebindAt));
  ASSERT_NE(opened, std::string::npos) << out;
  EXPECT_NE(out.find("Input: Binding scan started for player 0", opened), std::string::npos) << out;
  const size_t scanning = out.find("Input: Now scanning for a new binding from player 0", opened);
  ASSERT_NE(scanning, std::string::npos) << out;
  EXPECT_NE(out.find("probe step 64 scanning"), std::string::npos) << "still waiting while ctrl is down\n" << out;
  EXPECT_NE(out.find("Input: Binding found for player 0", scanning), std::string::npos) << out;
  EXPECT_EQ(out.find("probe step 68 scanning"), std::string::npos) << "the scan ended on X\n" << out;

  // Ctrl reads sword before the rebinding (and while it is held through the scan's start, until
  // the captured key's set consumes every verb); afterwards only X does.
  const std::map<int, std::set<std::string>> sword = SwordLines(out);
  EXPECT_EQ(sword.count(51), 1u) << out;
  EXPECT_TRUE(sword.count(51) && sword.at(51).count("pressed")) << out;
  for (int s = 78; s <= 89; ++s) EXPECT_EQ(sword.count(s), 0u) << "ctrl no longer reads sword, step " << s << "\n" << out;
  ASSERT_TRUE(sword.count(91)) << out;
  EXPECT_EQ(sword.at(91), (std::set<std::string>{"pressed", "held"})) << out;
  ASSERT_TRUE(sword.count(93)) << out;
  EXPECT_EQ(sword.at(93), (std::set<std::string>{"released"})) << out;

  // The exported keyboard profile binds sword to X (88) and no longer to ctrl.
  const size_t profile = out.find("probe keyboard profile ");
  ASSERT_NE(profile, std::string::npos) << out;
  const std::string json = out.substr(profile, out.find('\n', profile) - profile);
  const size_t swordAt = json.find("\"sword\"");
  ASSERT_NE(swordAt, std::string::npos) << json;
  const std::string swordEntry = json.substr(swordAt, json.find(']', swordAt) - swordAt);
  EXPECT_NE(swordEntry.find("88"), std::string::npos) << swordEntry;
  EXPECT_EQ(swordEntry.find("17"), std::string::npos) << swordEntry;

  // The pointer follows the played-back mouse (record r moves it in step r + 1): in device space
  // at the recorded window pixels, in GUI space by the mouse's own steps, in room space through
  // the view; each space's conversion of the room point converts back to it, and room space
  // converts to itself.
  std::map<int, Pointer> pointers;
  std::map<int, std::vector<std::vector<double>>> converted;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    int step = 0, space = 0;
    Pointer p{};
    double tx, ty, bx, by;
    if (std::sscanf(line.c_str(), "probe step %d pointer room %lf %lf gui %lf %lf device %lf %lf", &step, &p.room[0],
                    &p.room[1], &p.gui[0], &p.gui[1], &p.device[0], &p.device[1]) == 7)
      pointers[step] = p;
    if (std::sscanf(line.c_str(), "probe step %d room point in space %d %lf %lf back %lf %lf", &step, &space, &tx, &ty,
                    &bx, &by) == 6)
      converted[step].push_back({double(space), tx, ty, bx, by});
  }
  for (int step = 96; step <= 101; ++step) {
    ASSERT_TRUE(pointers.count(step)) << step << "\n" << out;
    const test::MousePosition& played = mouse[step - 1];
    EXPECT_DOUBLE_EQ(pointers[step].device[0], played.x) << step;
    EXPECT_DOUBLE_EQ(pointers[step].device[1], played.y) << step;
  }
  for (int step = 97; step <= 100; ++step) {
    EXPECT_DOUBLE_EQ(pointers[step].gui[0] - pointers[step - 1].gui[0], 20) << step;
    EXPECT_DOUBLE_EQ(pointers[step].gui[1], pointers[96].gui[1]) << step;
    EXPECT_GT(pointers[step].room[0], pointers[step - 1].room[0]) << step;
    EXPECT_DOUBLE_EQ(pointers[step].room[1], pointers[96].room[1]) << step;
  }
  EXPECT_DOUBLE_EQ(pointers[101].gui[1] - pointers[100].gui[1], 30);
  EXPECT_GT(pointers[101].room[1], pointers[100].room[1]);
  for (const auto& [step, p] : pointers) {
    ASSERT_EQ(converted[step].size(), 3u) << step;
    EXPECT_DOUBLE_EQ(converted[step][0][1], p.room[0]) << step;
    EXPECT_DOUBLE_EQ(converted[step][0][2], p.room[1]) << step;
    for (const std::vector<double>& c : converted[step]) {
      EXPECT_NEAR(c[3], p.room[0], 1e-6) << "space " << c[0] << " step " << step;
      EXPECT_NEAR(c[4], p.room[1], 1e-6) << "space " << c[0] << " step " << step;
    }
  }
  fs::remove_all(folder);
}

}  // namespace bw::input_library_probe_test
