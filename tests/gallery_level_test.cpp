// End to end: the hand-placed objects of the shipped room templates in a built floor
// (brasswick_dungeonprobe -watch NAME, the game itself on its own data file, come to the dungeon
// room through its title and user menu, headless, fixed seed). Level 10, the mine, is built from the shipped floor plan
// and templates; its two halls of two by two cells ("2", the western hall with its chasm, bridge,
// waterfall and old dig, and "3", the hub where the carts run), which between them hold most of the
// kinds of piece the template object pass handles, are watched.
// - What the pass placed for each object (its handler, the instances and walls it made and the
//   tiles it stamped) matches the reviewed dump in tests/data/gallery_level.txt.
// - The frame saved with the hero in the western hall shows, beside him, an upper wall tile the
//   pass stamped, in its placeholder colour.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/tile_art.h"

namespace bw::gallery_level_test {

namespace fs = std::filesystem;

const fs::path kReference = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "gallery_level.txt";
// The halls watched, and the one whose frame is looked at.
const char* const kHalls[] = {"2", "3"};
const char* const kFramedHall = "2";

class GalleryLevel : public ::testing::Test {
 protected:
  // The probe's output for the mine's hall whose template is `name`, on level 10 for seed 2; the
  // run ends without a reported error.
  static std::string Run(const std::string& name) {
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", test::BuildProgramPath("data.win"), "-level", "10", "-seed", "2", "-watch", name});
    EXPECT_EQ(r.Finish(), 0) << r.Output();
    EXPECT_EQ(r.Output().find("ERROR in action"), std::string::npos) << r.Output();
    EXPECT_EQ(r.Output().find("FATAL ERROR"), std::string::npos) << r.Output();
    // The pass reports a piece it cannot place (a house without its interior room, say).
    EXPECT_EQ(r.Output().find("Room template "), std::string::npos) << r.Output();
    return r.Output();
  }
};

// The lines of `out` that begin with `prefix`.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

TEST_F(GalleryLevel, ThePassPlacesWhatTheReviewedDumpHolds) {
  test::TemporarySaveHome home;
  std::string all;
  for (const char* name : kHalls) {
    const std::string out = Run(name);
    const auto lines = Lines(out, "gallery ");
    ASSERT_FALSE(lines.empty()) << out;
    EXPECT_NE(lines.front().find("room="), std::string::npos);
    EXPECT_EQ(lines.front().find("room=-1"), std::string::npos) << "the mine has the hall " << name << "\n" << out;
    for (const std::string& line : lines)
      if (line.rfind("gallery sample", 0) != 0) all += line + "\n";
  }
  if (const char* keep = std::getenv("BW_GALLERY_LEVEL_KEEP")) std::ofstream(keep) << all;
  std::ifstream in(kReference);
  const std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(reference.empty()) << kReference;
  EXPECT_EQ(all, reference) << "set BW_GALLERY_LEVEL_KEEP to write the new dump for review";
}

TEST_F(GalleryLevel, TheFrameShowsAStampedWallTileBesideTheHero) {
  test::TemporarySaveHome home;
  const std::string out = Run(kFramedHall);
  const auto samples = Lines(out, "gallery sample at=");
  ASSERT_EQ(samples.size(), 1u) << "a stamped wall the camera can centre on\n" << out;
  const std::string view = samples[0].substr(samples[0].find(" view=") + 6);
  const int vx = std::stoi(view), vy = std::stoi(view.substr(view.find(',') + 1));
  const int64_t tile = std::stoll(samples[0].substr(samples[0].find(" tile ") + 6));
  ASSERT_GT(tile, 0) << samples[0];
  const int index = int(tile & 0x7FFFF), row = index / 156, column = index % 156;

  fs::path saved;
  for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
    if (entry.path().filename() == "frame.png") saved = entry.path();
  ASSERT_FALSE(saved.empty()) << out;
  CBitmap32 frame;
  ASSERT_TRUE(test::ReadSavedFrame(saved, &frame));
  if (const char* keep = std::getenv("BW_GALLERY_LEVEL_FRAME"))
    fs::copy_file(saved, std::string(keep) + kFramedHall + ".png", fs::copy_options::overwrite_existing);
  // Inside a tile the tileset shows one of the colours of the tile's kind in its band's
  // palette; the render object's pass scales the picture's brightness as a whole, so the
  // channels keep the colour's proportions.
  ASSERT_GE(frame.height, 700);
  ASSERT_GE(vx, 0) << samples[0];
  ASSERT_LT(vx, 256) << samples[0];
  ASSERT_GE(vy, 0) << samples[0];
  ASSERT_LT(vy, 224) << samples[0];
  const uint32_t got = test::DungeonFrame{frame}.Game(vx, vy);
  const bool found = test::ShowsOneOf(got, datawin::art::TileColours(column, row));
  EXPECT_TRUE(found) << samples[0] << " shows " << std::hex << got;
}

}  // namespace bw::gallery_level_test
