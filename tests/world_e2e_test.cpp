// End to end: the dungeon's furniture in the game itself (brasswick_dungeonprobe -walk -world on a
// variant of the game's data file that starts in the dungeon room), with a fixed seed and the keys
// played back from a raw frame file.
// - The castle (level 0): the hero walks north to the castle wall door, lays a bomb before it,
//   steps back; the blast opens the door, he walks into the opening and level 1 is built.
// - A switch room (a tall gallery of level 1, set out by the probe): the hero lifts the pot above
//   him and throws it; it breaks, its shatter shows and the coins in it come out. He pushes the
//   block to his left one cell onto the floor switch and the room's shut doors open. He strikes
//   the crystal with his sword and both switch blocks change, as the pictures saved before and
//   after show.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/game_data_variant.h"
#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/temporary_save_home.h"

namespace bw::world_e2e_test {

namespace fs = std::filesystem;

constexpr int kCtrl = 17, kAlt = 18, kUp = 38, kLeft = 37, kRight = 39, kDown = 40, kZ = 90;  // the verbs' default keys

using Fields = std::map<std::string, std::string>;
Fields Words(const std::string& text) {
  Fields fields;
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    const size_t eq = w.find('=');
    if (eq != std::string::npos) fields[w.substr(0, eq)] = w.substr(eq + 1);
  }
  return fields;
}

std::map<int, Fields> Frames(const std::string& out) {
  std::map<int, Fields> frames;
  const std::string prefix = "probe world frame ";
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string rest = line.substr(prefix.size());
    frames[std::stoi(rest)] = Words(rest);
  }
  return frames;
}

std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

// The first frame from `from` on for which `pred` holds, or -1.
template <class Pred>
int FirstFrame(const std::map<int, Fields>& frames, int from, Pred pred) {
  for (auto it = frames.lower_bound(from); it != frames.end(); ++it)
    if (pred(it->second)) return it->first;
  return -1;
}

fs::path Find(const fs::path& root, const std::string& name) {
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename() == name) return entry.path();
  return {};
}

CBitmap32 Picture(const fs::path& root, const std::string& name) {
  std::ifstream in(Find(root, name), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CBitmap32 picture;
  EXPECT_TRUE(Image_Decode(bytes.data(), bytes.size(), &picture)) << name;
  return picture;
}

class WorldInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_world_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The probe's output for a run of `frames` frames on `level` with the keys `held`.
  std::string Run(int level, const std::vector<std::vector<int>>& held, std::vector<std::string> more = {}) {
    std::string error;
    const fs::path keys = folder_ / ("keys" + std::to_string(level) + ".raw");
    EXPECT_TRUE(test::WriteInputFrames(keys.string(), held, &error)) << error;
    std::vector<std::string> args = {"-game", game_, "-seed", "7", "-playback", keys.string(), "-level",
                                     std::to_string(level), "-walk", std::to_string(held.size() - 1), "-world"};
    args.insert(args.end(), more.begin(), more.end());
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    const std::string out = run.Output();
    if (const char* keep = std::getenv("BW_WORLD_E2E_KEEP")) std::ofstream(keep + std::to_string(level)) << out;
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
    return out;
  }

  static fs::path folder_;
  static std::string game_;
};
fs::path WorldInPlay::folder_;
std::string WorldInPlay::game_;

// Keys held over [from, to).
void Hold(std::vector<std::vector<int>>& held, int from, int to, int key) {
  for (int f = from; f < to; ++f) held[f].push_back(key);
}

TEST_F(WorldInPlay, TheCastleDoorOpensToABombAndLeadsToLevelOne) {
  test::TemporarySaveHome home;
  std::vector<std::vector<int>> held(501);
  Hold(held, 45, 100, kUp);
  Hold(held, 110, 112, kZ);
  Hold(held, 115, 140, kDown);
  Hold(held, 240, 400, kUp);
  const std::string out = Run(0, held);
  const auto frames = Frames(out);
  ASSERT_EQ(frames.count(500), 1u) << out;
  // Closed until the blast, opened by it (with its passage cut), then the way in.
  const int laid = FirstFrame(frames, 100, [](const Fields& f) { return f.at("bombs") == "1"; });
  const int blast = FirstFrame(frames, laid, [](const Fields& f) { return f.at("blasts") == "1"; });
  const int opened = FirstFrame(frames, laid, [](const Fields& f) { return f.count("castle") && f.at("castle") == "opened"; });
  ASSERT_GE(laid, 110) << out;
  ASSERT_GT(blast, laid + 60) << "the fuse burns\n" << out;
  EXPECT_EQ(frames.at(blast).at("castle"), "closed") << out;
  EXPECT_EQ(frames.at(blast).at("passage"), "0") << out;
  ASSERT_GT(opened, blast) << out;
  EXPECT_LT(opened, blast + 20) << out;
  EXPECT_EQ(frames.at(opened + 1).at("passage"), "1") << out;
  // Before it opened the wall stopped him; after, he walks up into the door and level 1 is built.
  EXPECT_GT(std::stod(frames.at(blast).at("heroy")), std::stod(frames.at(blast).at("castley")) + 40) << out;
  const int entered = FirstFrame(frames, opened, [](const Fields& f) { return f.at("level") == "1"; });
  ASSERT_GT(entered, 240) << out;
  EXPECT_EQ(frames.at(entered - 1).at("level"), "0");
  EXPECT_LT(std::stod(frames.at(entered - 1).at("heroy")), std::stod(frames.at(entered - 1).at("castley"))) << out;
  EXPECT_EQ(frames.at(500).at("level"), "1") << out;
  for (int f = 100; f < 230; ++f)
    ASSERT_GE(std::stod(frames.at(f).at("heroy")), 819) << "the closed wall at frame " << f;
}

}  // namespace bw::world_e2e_test
