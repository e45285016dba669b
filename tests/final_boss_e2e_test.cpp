// End to end: the end of the game in the game itself (brasswick_dungeonprobe -level 13 -walk
// -finalboss on the game's own data file), the final level built with a fixed seed, the sword key
// played back now and then to close each message and to leave the ending. The probe puts the
// hero before the gate, then below the boss once the gate is open, and hits the boss with a bomb
// blast whenever it can take one.
// - The crystal scene opens the gate: the crystals show, fly and the gate's beam goes.
// - The boss appears in its room, runs its introduction (the hero is held, the boss fights after
//   its second message), and the probe's hits beat it; the defeat counts the win.
// - The ending follows and hands the game back to the title; the win is in the user's statistics
//   in the "Users" file of the save home. The saved frames show the crystals and the boss.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/input_frames.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::final_boss_e2e_test {

namespace fs = std::filesystem;

constexpr int kCtrl = 17;  // the sword verb's default key: it also closes a message and leaves the ending

using Fields = test::ProbeFields;
std::map<int, Fields> Frames(const std::string& out) { return test::ProbeFrames(out, "probe finalboss frame "); }
using test::FindFile;
using test::FirstFrame;

// The text of an archive entry's "data": base64, then zlib, ending in a NUL.
std::string EntryText(const std::string& base64) {
  std::vector<unsigned char> bytes;
  unsigned value = 0;
  int bits = 0;
  for (char c : base64) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(alphabet, c);
    if (c == '=' || at == nullptr || c == '\0') continue;
    value = value << 6 | unsigned(at - alphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back((unsigned char)(value >> bits & 0xFF));
    }
  }
  std::vector<unsigned char> text(1 << 20);
  uLongf size = uLongf(text.size());
  if (uncompress(text.data(), &size, bytes.data(), uLong(bytes.size())) != Z_OK) return "";
  return std::string(reinterpret_cast<const char*>(text.data()), size > 0 && text[size - 1] == 0 ? size - 1 : size);
}

// The users' JSON in the "Users" file: the data of its [UserData] section.
std::string UsersJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  bool section = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("[", 0) == 0) section = line == "[UserData]";
    if (section && line.rfind("data=\"", 0) == 0) return EntryText(line.substr(6, line.size() - 7));
  }
  return "";
}

class FinalBossInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_finalboss_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path folder_;
  static std::string game_;
};
fs::path FinalBossInPlay::folder_;
std::string FinalBossInPlay::game_;

TEST_F(FinalBossInPlay, TheGateOpensTheBossFallsAndTheEndingReturnsToTheTitleWithTheWinCounted) {
  test::TemporarySaveHome home;
  std::string error;
  constexpr int kFrames = 6000;
  std::vector<std::vector<int>> held(kFrames + 1);
  for (int f = 60; f + 2 <= kFrames; f += 12) held[f] = held[f + 1] = {kCtrl};
  const fs::path keys = folder_ / "keys.raw";
  ASSERT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
  // Only the frames of the saved pictures are drawn.
  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game_, "-seed", "1", "-playback", keys.string(), "-level", "13", "-walk",
                           std::to_string(kFrames), "-finalboss"});
  const int status = run.Finish();
  const std::string out = run.Output();
  if (const char* keep = std::getenv("BW_FINALBOSS_E2E_KEEP")) std::ofstream(keep) << out;
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
  const auto frames = Frames(out);
  ASSERT_FALSE(frames.empty()) << out;
  const auto is = [](const char* key, const char* value) {
    return [=](const Fields& f) { return f.count(key) != 0 && f.at(key) == value; };
  };

  // The crystal scene opens the gate, then ends.
  const std::vector<std::string> rooms = test::OutputLines(out, "probe finalboss rooms ");
  ASSERT_EQ(rooms.size(), 1u) << out;
  EXPECT_NE(rooms[0].find("level=13"), std::string::npos) << out;
  EXPECT_EQ(rooms[0].find("gate=none"), std::string::npos) << out;
  const int first = frames.begin()->first;
  EXPECT_EQ(frames.at(first).at("scene"), "1") << out;
  const int open = FirstFrame(frames, first, is("gate", "open"));
  ASSERT_GT(open, first + 600) << "the scene's three crystals take their time\n" << out;
  EXPECT_EQ(frames.at(open).at("scene"), "0") << out;

  // The boss: its introduction holds the hero, then it fights until the probe's hits beat it.
  const int fight = FirstFrame(frames, open, is("intro", "0"));
  ASSERT_GT(fight, open) << out;
  const int beaten = FirstFrame(frames, fight, is("state", "19"));
  ASSERT_GT(beaten, fight) << out;
  EXPECT_EQ(frames.at(beaten).at("beaten"), "1") << out;
  EXPECT_EQ(frames.at(beaten).at("won"), "1") << out;
  EXPECT_EQ(frames.at(beaten).at("energy").substr(0, 1) == "-" || frames.at(beaten).at("energy") == "0", true) << out;
  int knockBacks = 0, balls = 0;
  for (auto it = frames.find(fight); it != frames.end() && it->first < beaten; ++it) {
    const auto next = std::next(it);
    if (next != frames.end() && it->second.at("state") != "10" && next->second.at("state") == "10") ++knockBacks;
    balls = std::max(balls, std::stoi(it->second.at("balls")));
  }
  EXPECT_GT(knockBacks, 3) << "each hit knocks it back\n" << out;
  EXPECT_GE(balls, 1) << "it threw its balls\n" << out;

  // The ending, then the title.
  const int ending = FirstFrame(frames, beaten, is("ending", "1"));
  ASSERT_GT(ending, beaten + 150) << "message and sixteen explosions first\n" << out;
  const std::vector<std::string> title = test::OutputLines(out, "probe finalboss title at frame ");
  ASSERT_EQ(title.size(), 1u) << out;
  EXPECT_GT(std::stoi(title[0]), ending) << out;

  // The win is in the user's statistics: "Games Won" is the second of them.
  const fs::path usersFile = FindFile(home.Path(), "Users");
  if (const char* keep = std::getenv("BW_FINALBOSS_E2E_USERS"); keep != nullptr && !usersFile.empty())
    fs::copy_file(usersFile, keep, fs::copy_options::overwrite_existing);
  ASSERT_FALSE(usersFile.empty()) << "no Users file in the save home";
  const std::string users = UsersJson(usersFile);
  ASSERT_FALSE(users.empty()) << "no user data in " << usersFile;
  const size_t stats = users.find("\"Stats\":[");
  ASSERT_NE(stats, std::string::npos) << users;
  std::stringstream numbers(users.substr(stats + 9));
  double played = 0, won = 0;
  char comma = 0;
  numbers >> played >> comma >> won;
  EXPECT_EQ(won, 1) << users;

  // The pictures: the crystals over the gate, and the boss in its room.
  for (const char* name : {"crystals.png", "boss.png"}) {
    CBitmap32 picture;
    ASSERT_TRUE(test::ReadSavedFrame(FindFile(home.Path(), name), &picture)) << name << "\n" << out;
    EXPECT_GE(picture.height, 700) << name;
    if (const char* keep = std::getenv("BW_FINALBOSS_E2E_FRAMES"))
      fs::copy_file(FindFile(home.Path(), name), std::string(keep) + name, fs::copy_options::overwrite_existing);
  }
}

}  // namespace bw::final_boss_e2e_test
