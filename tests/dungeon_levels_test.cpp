// End to end: real floors built by the game itself in the dungeon room (brasswick_dungeonprobe on
// a variant of the game's data file that starts there). The game controller builds floor 0; the
// probe then builds the floor asked for and dumps the level record, the rooms and doors, the door
// instances and a digest of every tile layer.
// - Floors 0 to 13 and a save level match the reviewed dumps in tests/data/dungeon_levels.txt.
// - Over many seeds, each floor built over the one before in the same run: every door that leads to
//   a built room is paired with that room's door facing it, no door instance is left from an
//   earlier floor, every room's template has a door at each of the room's door places, and no tile
//   lies outside the rooms.
// - The saved frame shows the start room's floor tile in its tileset row's colour.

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
#include "tests/support/dungeon_frame.h"
#include "tests/support/game_data_variant.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/tile_art.h"

namespace bw::dungeon_levels_test {

namespace fs = std::filesystem;

class DungeonLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_levels_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The probe's output for the arguments; the run must end without a reported error.
  static std::string Run(std::vector<std::string> args, const test::TemporarySaveHome&) {
    args.insert(args.begin(), {"-game", game_});
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(r.Finish(), 0) << r.Output();
    EXPECT_EQ(r.Output().find("ERROR in"), std::string::npos) << r.Output();
    EXPECT_EQ(r.Output().find("FATAL ERROR"), std::string::npos) << r.Output();
    return r.Output();
  }
  // The dumps of one run, each the list of its "dump " lines without the prefix.
  static std::vector<std::vector<std::string>> Dumps(const std::string& out) {
    std::vector<std::vector<std::string>> dumps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("dump ", 0) != 0) continue;
      line = line.substr(5);
      if (line.rfind("build ", 0) == 0) dumps.emplace_back();
      if (!dumps.empty()) dumps.back().push_back(line);
    }
    return dumps;
  }

  static fs::path folder_;
  static std::string game_;
};
fs::path DungeonLevels::folder_;
std::string DungeonLevels::game_;

// "key=value" of a dump line.
std::string Field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 2, to = line.find(' ', from);
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// What the walking tests read of one dump: the level's rooms of note and every door record.
struct FloorDump {
  int entrance = -1, bossRoom = -1, bossAdjacent = -1;
  bool boss = false;
  struct Door {
    int room, position;
    std::string wall;
    int status, to;
  };
  std::vector<Door> doors;
  std::map<std::pair<int, int>, int> instances;  // (room, position) of each door instance -> status

  explicit FloorDump(const std::vector<std::string>& dump) {
    for (const std::string& line : dump) {
      std::istringstream words(line);
      std::string kind;
      words >> kind;
      if (kind == "level") {
        entrance = std::stoi(Field(line, "Entrance"));
        bossRoom = std::stoi(Field(line, "BossRoom"));
        bossAdjacent = std::stoi(Field(line, "BossAdjacent"));
        boss = Field(line, "Boss") == "1";
      } else if (kind == "door") {
        int r, k;
        words >> r >> k;
        doors.push_back({r, std::stoi(Field(line, "pos")), Field(line, "loc"), std::stoi(Field(line, "status")),
                         std::stoi(Field(line, "to"))});
      } else if (kind == "doorinst") {
        std::string at;
        words >> at;
        instances[{std::stoi(at.substr(0, at.find(':'))), std::stoi(at.substr(at.find(':') + 1))}] =
            std::stoi(Field(line, "status"));
      }
    }
  }
};

const fs::path kReference = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "dungeon_levels.txt";

TEST_F(DungeonLevels, FloorsZeroToThirteenAndASaveLevelMatchTheReviewedDumps) {
  test::TemporarySaveHome home;
  struct Case {
    std::vector<std::string> args;
  };
  std::vector<Case> cases;
  for (int level = 0; level <= 13; ++level) cases.push_back({{"-level", std::to_string(level), "-seed", "1"}});
  cases.push_back({{"-level", "5", "-save", "-seed", "1"}});
  std::string all;
  for (const Case& c : cases) {
    const auto dumps = Dumps(Run(c.args, home));
    ASSERT_EQ(dumps.size(), 1u);
    for (const std::string& line : dumps[0]) all += line + "\n";
  }
  if (const char* keep = std::getenv("BW_DUNGEON_LEVELS_KEEP")) std::ofstream(keep) << all;
  std::ifstream in(kReference);
  const std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(reference.empty()) << kReference;
  EXPECT_EQ(all, reference) << "set BW_DUNGEON_LEVELS_KEEP to write the new dumps for review";
}

TEST_F(DungeonLevels, OverManySeedsDoorsPairTemplatesHaveTheDoorsAndNoTileLiesOutside) {
  test::TemporarySaveHome home;
  constexpr int kSeeds = 12;
  for (int level = 0; level <= 13; ++level) {
    const auto dumps = Dumps(Run({"-level", std::to_string(level), "-seed", "100", "-builds", std::to_string(kSeeds)}, home));
    ASSERT_EQ(dumps.size(), size_t(kSeeds)) << level;
    for (size_t b = 0; b < dumps.size(); ++b) {
      const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(100 + b);
      // room -> built; (room, position) -> (status, connected room); instance (room:pos) -> partner.
      std::map<int, bool> built;
      std::map<std::pair<int, int>, std::pair<int, int>> doors;
      std::map<std::string, std::string> partner;
      for (const std::string& line : dumps[b]) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "room") {
          int r;
          words >> r;
          built[r] = Field(line, "built") == "1";
        } else if (kind == "door") {
          int r, k;
          words >> r >> k;
          doors[{r, std::stoi(Field(line, "pos"))}] = {std::stoi(Field(line, "status")), std::stoi(Field(line, "to"))};
          EXPECT_NE(Field(line, "template"), "lacks") << where << ": " << line;
        } else if (kind == "doorinst") {
          std::string at;
          words >> at;
          partner[at] = Field(line, "linked");
        } else if (kind == "tiles" && !Field(line, "outside").empty()) {
          EXPECT_EQ(Field(line, "outside"), "0") << where << ": " << line;
        }
      }
      // Every door instance is a door of this floor: the floors built before it left none behind.
      for (const auto& [at, linked] : partner) {
        const int room = std::stoi(at.substr(0, at.find(':'))), position = std::stoi(at.substr(at.find(':') + 1));
        const auto record = doors.find({room, position});
        ASSERT_NE(record, doors.end()) << where << ": door instance " << at << " belongs to no door of the floor";
        EXPECT_NE(record->second.first, 11) << where << ": " << at;
        EXPECT_TRUE(built[room]) << where << ": " << at;
      }
      if (level == 0) continue;  // floor 0 makes no door instances
      for (const auto& [key, value] : doors) {
        const auto [room, position] = key;
        const auto [status, to] = value;
        if (status == 11 || to < 0 || !built[room] || !built[to]) continue;
        const std::string at = std::to_string(room) + ":" + std::to_string(position);
        ASSERT_TRUE(partner.count(at)) << where << ": no door instance " << at;
        const std::string linked = partner[at];
        ASSERT_NE(linked, "none") << where << ": door " << at << " has no partner";
        const int linkedRoom = std::stoi(linked.substr(0, linked.find(':')));
        const int linkedPos = std::stoi(linked.substr(linked.find(':') + 1));
        EXPECT_EQ(linkedRoom, to) << where << ": door " << at;
        // The partner is the neighbour's door that leads back, and its partner is this door.
        const auto back = doors.find({linkedRoom, linkedPos});
        ASSERT_NE(back, doors.end()) << where << ": " << linked;
        EXPECT_EQ(back->second.second, room) << where << ": " << linked;
        EXPECT_EQ(partner[linked], at) << where;
      }
    }
  }
}

// On a boss floor the way down goes through the boss: the room before the boss's leads into it
// by a door in its top wall, and the boss room has a door of its own in its top wall, shut as
// the boss room's doors are made, that leads off the floor: the one the crystal of the beaten
// boss opens as the exit. Under every transformation the floors of the seeds pick.
TEST_F(DungeonLevels, ABossFloorsBossRoomHasATopDoorThatLeadsOn) {
  test::TemporarySaveHome home;
  constexpr int kSeeds = 8;
  for (int level : {3, 7, 11}) {
    const auto dumps = Dumps(Run({"-level", std::to_string(level), "-seed", "200", "-builds", std::to_string(kSeeds)}, home));
    ASSERT_EQ(dumps.size(), size_t(kSeeds)) << level;
    for (size_t b = 0; b < dumps.size(); ++b) {
      const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(200 + b);
      const FloorDump floor(dumps[b]);
      const int bossRoom = floor.bossRoom, before = floor.bossAdjacent;
      ASSERT_GE(bossRoom, 0) << where;
      bool into = false, onward = false;
      for (const FloorDump::Door& door : floor.doors) {
        const auto instance = floor.instances.find({door.room, door.position});
        if (instance == floor.instances.end() || door.wall != "Top") continue;
        into |= door.room == before && door.to == bossRoom;
        if (door.room == bossRoom && door.to < 0) {
          onward = true;
          EXPECT_EQ(instance->second, 1) << where << ": the boss room's top door at " << door.position << " is not shut";
        }
      }
      EXPECT_TRUE(into) << where << ": room " << before << " has no door in its top wall into the boss room " << bossRoom;
      EXPECT_TRUE(onward) << where << ": the boss room " << bossRoom << " has no door in its top wall leading on";
    }
  }
}

// A floor is walked from its entrance room to its way down by doors alone. A room with a door on
// the upper floor level stands in its upper outline wall, whose doorways are cut for its upper
// doors only: a hero in such a room leaves it by its upper doors (he enters it by any door); a
// room with doors on the lower level alone has no outline wall to stop him. The way down is the
// room of the exit door, or on a boss floor the boss room.
TEST_F(DungeonLevels, EveryFloorsWayDownIsReachedFromItsEntranceByDoorsTheHeroCanWalkThrough) {
  test::TemporarySaveHome home;
  constexpr int kSeeds = 6;
  for (int level : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12}) {
    const auto dumps = Dumps(Run({"-level", std::to_string(level), "-seed", "300", "-builds", std::to_string(kSeeds)}, home));
    ASSERT_EQ(dumps.size(), size_t(kSeeds)) << level;
    for (size_t b = 0; b < dumps.size(); ++b) {
      const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(300 + b);
      const FloorDump floor(dumps[b]);
      const std::vector<FloorDump::Door>& doors = floor.doors;
      const int entrance = floor.entrance, bossRoom = floor.bossRoom;
      const bool boss = floor.boss;
      std::map<int, bool> walled;
      for (const FloorDump::Door& d : doors)
        if (d.status != 11 && d.position <= 12) walled[d.room] = true;
      std::map<int, bool> reached = {{entrance, true}};
      std::vector<int> queue = {entrance};
      bool down = false;
      for (size_t q = 0; q < queue.size(); ++q) {
        const int room = queue[q];
        if (boss && room == bossRoom) down = true;
        for (const FloorDump::Door& d : doors) {
          if (d.room != room || d.status == 11 || (walled[room] && d.position > 12)) continue;
          if (!boss && d.status == 4) down = true;
          if (d.to >= 0 && !reached[d.to]) reached[d.to] = true, queue.push_back(d.to);
        }
      }
      std::string seen;
      for (const int r : queue) seen += " " + std::to_string(r);
      EXPECT_TRUE(down) << where << ": from the entrance room " << entrance << " the hero reaches only rooms" << seen;
    }
  }
}

// The save level is where a player saves: its room holds the save tent with its fire place, beside
// the way from its entrance down to its exit.
TEST_F(DungeonLevels, TheSaveLevelHoldsTheSaveTent) {
  test::TemporarySaveHome home;
  const std::string out = Run({"-level", "3", "-save", "-walk", "10", "-statelines", "#oSaveTent,#oSaveTentFire"}, home);
  const size_t at = out.rfind("state 10 ");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.substr(at, out.find('\n', at) - at), "state 10 #oSaveTent=1 #oSaveTentFire=1");
}

// A room whose random objects can never be placed is cleared and built again a bounded number of
// times, then the floor is reported as one that cannot be generated.
TEST_F(DungeonLevels, ARoomThatNeverGetsItsObjectsEndsTheBuildWithTheReport) {
  test::TemporarySaveHome home;
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"),
                        {"-game", game_, "-level", "0", "-seed", "1", "-failrooms"});
  r.Finish();
  const std::string& out = r.Output();
  EXPECT_NE(out.find("Error: Cannot generate level"), std::string::npos) << out;
  EXPECT_NE(out.find("probe special objects tried 16\n"), std::string::npos) << out;
}

TEST_F(DungeonLevels, TheFrameShowsTheStartRoomsFloorInItsBandsColours) {
  test::TemporarySaveHome home;
  for (const char* level : {"0", "1", "6"}) {
    // Level 0's intro lays its night over the floor: the floor is looked at without it.
    const std::string out = Run({"-level", level, "-seed", "3", "-nointro"}, home);
    const size_t at = out.find("probe floor sample ");
    ASSERT_NE(at, std::string::npos) << out;
    std::istringstream words(out.substr(at + 19));
    int dx, dy;
    std::string word;
    int64_t tile;
    words >> dx >> dy >> word >> tile;
    ASSERT_GT(tile, 0) << "the start room has an upper floor under the hero";
    const int index = int(tile & 0x7FFFF), row = index / 156, column = index % 156;

    fs::path saved;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path()))
      if (entry.path().filename() == "frame.png") saved = entry.path();
    ASSERT_FALSE(saved.empty());
    CBitmap32 frame;
    ASSERT_TRUE(test::ReadSavedFrame(saved, &frame));
    fs::remove(saved);
    // The iris is centred at game pixel (127, 112).
    const uint32_t got = test::DungeonFrame{frame}.Game(127 + dx, 112 + dy);
    // Inside a tile the tileset shows one of the colours of the tile's kind in its band's
    // palette; the render object's pass scales the picture's brightness as a whole, so the
    // channels keep the colour's proportions.
    bool found = false;
    for (uint32_t colour : datawin::art::TileColours(column, row)) {
      int want[3], have[3];
      for (int channel = 0; channel < 3; ++channel) {
        want[channel] = int((colour >> (8 * channel)) & 0xFF);
        have[channel] = int((got >> (8 * channel)) & 0xFF);
      }
      const int brightest = want[0] >= want[1] && want[0] >= want[2] ? 0 : want[1] >= want[2] ? 1 : 2;
      if (want[brightest] == 0) continue;
      const double k = double(have[brightest]) / want[brightest];
      bool near = k > 0.75 && k < 1.05;
      for (int channel = 0; channel < 3; ++channel) near = near && std::abs(have[channel] - k * want[channel]) <= 4;
      found = found || near;
    }
    EXPECT_TRUE(found) << "level " << level << " tile " << index << " shows " << std::hex << got;
  }
}

}  // namespace bw::dungeon_levels_test
