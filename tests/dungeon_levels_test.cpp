// End to end: real floors built by the game itself in the dungeon room (brasswick_dungeonprobe on
// the game's own data file). The game controller builds floor 0; the probe then builds the floor
// asked for and dumps the level record, the rooms and doors, the door instances and a digest of
// every tile layer.
// - Floors 0 to 13 and a save level match the reviewed dumps in tests/data/dungeon_levels.txt.
// - Over many seeds, each floor built over the one before in the same run: every door that leads to
//   a built room is paired with that room's door facing it, no door instance is left from an
//   earlier floor, every room's template has a door at each of the room's door places, and no tile
//   lies outside the rooms.
// - The saved frame shows the start room's floor tile in its tileset row's colour.
// - An uncaught script error on a built floor ends the process by its report and exit code 1.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/dungeon_frame.h"
#include "tests/support/floor_walk.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/side_by_side_runs.h"
#include "tests/support/temporary_save_home.h"
#include "game/core/door_coordinates_table.h"
#include "tools/datawin/tile_art.h"

namespace bw::dungeon_levels_test {

namespace fs = std::filesystem;
using test::FloorDump;
using test::FloorWalk;

class DungeonLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_levels_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The probe's output for the arguments; the run must end without a reported error. A run
  // that reads no pixel of its frames (`drawn` false) drops their drawing.
  static std::string Run(std::vector<std::string> args, const test::TemporarySaveHome&, bool drawn = false) {
    args.insert(args.begin(), {"-game", game_});
    std::optional<test::NoRasterRun> noRaster;
    if (!drawn) noRaster.emplace();
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"), args);
    EXPECT_EQ(r.Finish(), 0) << r.Output();
    EXPECT_EQ(r.Output().find("ERROR in"), std::string::npos) << r.Output();
    EXPECT_EQ(r.Output().find("FATAL ERROR"), std::string::npos) << r.Output();
    return r.Output();
  }
  // The probe's output for each run's arguments, the runs side by side, a few at a time, each
  // with a save area of its own in `home` (a probe registers its user there); each must end
  // without a reported error. The runs read no pixel of their frames.
  static std::vector<std::string> RunAll(const std::vector<std::vector<std::string>>& runs,
                                         const test::TemporarySaveHome& home) {
    test::NoRasterRun noRaster;
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    std::vector<std::vector<std::string>> all = runs;
    for (std::vector<std::string>& args : all) args.insert(args.begin(), {"-game", game_});
    std::vector<std::string> outputs;
    for (const test::SideBySideRun& run : test::RunSideBySide(test::BuildProgramPath("brasswick_dungeonprobe"), all, home.Path())) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_EQ(run.output.find("ERROR in"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("FATAL ERROR"), std::string::npos) << run.output;
      outputs.push_back(run.output);
    }
    return outputs;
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

const fs::path kReference = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "dungeon_levels.txt";

TEST_F(DungeonLevels, FloorsZeroToThirteenAndASaveLevelMatchTheReviewedDumps) {
  test::TemporarySaveHome home;
  struct Case {
    std::vector<std::string> args;
  };
  std::vector<Case> cases;
  for (int level = 0; level <= 13; ++level) cases.push_back({{"-level", std::to_string(level), "-seed", "1"}});
  cases.push_back({{"-level", "5", "-save", "-seed", "1"}});
  std::vector<std::vector<std::string>> runs;
  for (const Case& c : cases) runs.push_back(c.args);
  std::string all;
  for (const std::string& out : RunAll(runs, home)) {
    const auto dumps = Dumps(out);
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
  std::vector<std::vector<std::string>> runs;
  for (int level = 0; level <= 13; ++level)
    runs.push_back({"-level", std::to_string(level), "-seed", "100", "-builds", std::to_string(kSeeds)});
  const std::vector<std::string> outputs = RunAll(runs, home);
  for (int level = 0; level <= 13; ++level) {
    const auto dumps = Dumps(outputs[size_t(level)]);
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
          built[r] = test::DumpField(line, "built") == "1";
        } else if (kind == "door") {
          int r, k;
          words >> r >> k;
          doors[{r, std::stoi(test::DumpField(line, "pos"))}] = {std::stoi(test::DumpField(line, "status")), std::stoi(test::DumpField(line, "to"))};
          EXPECT_NE(test::DumpField(line, "template"), "lacks") << where << ": " << line;
        } else if (kind == "doorinst") {
          std::string at;
          words >> at;
          partner[at] = test::DumpField(line, "linked");
        } else if (kind == "tiles" && !test::DumpField(line, "outside").empty()) {
          EXPECT_EQ(test::DumpField(line, "outside"), "0") << where << ": " << line;
        }
      }
      // Every door instance is a door of this floor: the floors built before it left none behind.
      // A door a room's template places by hand (the mine's track doors) stands at no door place.
      for (const auto& [at, linked] : partner) {
        const int room = std::stoi(at.substr(0, at.find(':'))), position = std::stoi(at.substr(at.find(':') + 1));
        if (position == -1) continue;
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
  const std::vector<int> levels = {3, 7, 11};
  std::vector<std::vector<std::string>> runs;
  for (int level : levels) runs.push_back({"-level", std::to_string(level), "-seed", "200", "-builds", std::to_string(kSeeds)});
  const std::vector<std::string> outputs = RunAll(runs, home);
  for (size_t run = 0; run < levels.size(); ++run) {
    const int level = levels[run];
    const auto dumps = Dumps(outputs[run]);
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

// Every floor is walked by the hero's own movement rules (FloorWalk): from where the level puts
// him at its entrance, through every room he comes to, on both floor levels by the rooms' stairs.
// Every door of every built room that leads to a built room, and the exit, is walked through
// from inside the room on the door's own floor level (places 1-12 the upper, 13-24 the lower),
// and the way down is reached: the exit door, or on a boss floor the boss room.
TEST_F(DungeonLevels, EveryDoorOfEveryFloorIsWalkedThroughOnItsOwnLevelFromTheEntrance) {
  test::TemporarySaveHome home;
  constexpr int kSeeds = 6;
  const std::vector<int> levels = {1, 2, 3, 4, 5, 7, 8, 9, 11, 12};
  std::vector<std::vector<std::string>> runs;
  for (int level : levels)
    runs.push_back({"-level", std::to_string(level), "-seed", "300", "-builds", std::to_string(kSeeds), "-walls"});
  const std::vector<std::string> outputs = RunAll(runs, home);
  for (size_t run = 0; run < levels.size(); ++run) {
    const int level = levels[run];
    const auto dumps = Dumps(outputs[run]);
    ASSERT_EQ(dumps.size(), size_t(kSeeds)) << level;
    for (size_t b = 0; b < dumps.size(); ++b) {
      const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(300 + b);
      const FloorDump floor(dumps[b]);
      const FloorWalk walk{floor};
      // The hero's start: he walks in through the entrance door, on the level of the floor under
      // the door's corner.
      const FloorDump::Room& first = floor.rooms.at(floor.entrance);
      std::vector<std::pair<int, std::vector<std::array<int, 3>>>> visits;  // room, seeds (x, y, level)
      for (const FloorDump::Door& d : floor.doors) {
        if (d.room != floor.entrance || d.status != 3) continue;
        const int dx = first.x + game::door_coordinates::kDoorXY[first.size][2 * (d.position - 1)];
        const int dy = first.y + game::door_coordinates::kDoorXY[first.size][2 * (d.position - 1) + 1];
        const int cell = first.cells[size_t((dy - first.y) / 8) * (first.w / 8) + (dx - first.x) / 8] - '0';
        visits.push_back({floor.entrance, walk.Arrivals(first, d, cell & 1)});
      }
      ASSERT_FALSE(visits.empty()) << where << ": no entrance door";
      std::set<std::pair<int, int>> entered;                // (room, level)
      std::map<std::pair<int, int>, std::set<int>> crossed;  // door -> levels it was walked through on
      std::set<int> reached;
      for (size_t v = 0; v < visits.size(); ++v) {
        const int r = visits[v].first;
        const FloorDump::Room& room = floor.rooms.at(r);
        reached.insert(r);
        FloorWalk::Fill fill(room, floor.walls);
        std::vector<FloorDump::Door> own;
        for (const FloorDump::Door& d : floor.doors)
          if (d.room == r && d.status != 11) own.push_back(d);
        fill.leaves = [&](int x, int y, int l) {
          bool inDoor = false;
          for (const FloorDump::Door& d : own) {
            if (walk.Through(room, d, x, y, l)) return true;
            inDoor |= walk.InDoor(d, x, y);
          }
          return !inDoor && FloorWalk::OverTheEdge(room, x, y);
        };
        for (const auto& [x, y, l] : visits[v].second) fill.Add(x, y, l);
        fill.Run();
        for (const FloorDump::Door& d : floor.doors) {
          if (d.room != r || d.status == 11) continue;
          bool beyond[2] = {false, false};  // whether he leaves by it, per level
          for (int l = 0; l < 2; ++l)
            for (const auto& [x, y, fl] : walk.Crossings(room, d, l))
              if (fill.seen[l][fill.At(x, y)]) {
                crossed[{r, d.position}].insert(l);
                beyond[l] = true;
              }
          const auto partner = floor.partners.find({r, d.position});
          if (partner == floor.partners.end() || !floor.rooms.at(partner->second.first).built) continue;
          for (int l = 0; l < 2; ++l) {
            if (!beyond[l] || !entered.insert({partner->second.first, l}).second) continue;
            // He comes in through the facing door, anywhere he would leave it from on this level.
            const FloorDump::Room& next = floor.rooms.at(partner->second.first);
            FloorDump::Door facing{};
            for (const FloorDump::Door& e : floor.doors)
              if (e.room == partner->second.first && e.position == partner->second.second) facing = e;
            visits.push_back({partner->second.first, walk.Arrivals(next, facing, l)});
          }
        }
      }
      std::string seen;
      for (const int r : reached) seen += " " + std::to_string(r);
      bool down = false;
      for (const FloorDump::Door& d : floor.doors) {
        if (d.status == 11 || !floor.rooms.at(d.room).built) continue;
        if (floor.boss && d.room == floor.bossRoom && reached.count(d.room)) down = true;
        const bool exit = d.status == 4;
        if (!exit && (d.to < 0 || !floor.rooms.at(d.to).built)) continue;
        const int own = d.position <= 12 ? 1 : 0;
        const auto levels = crossed.find({d.room, d.position});
        const bool walked = levels != crossed.end() && levels->second.count(own);
        if (exit && walked && !floor.boss) down = true;
        EXPECT_TRUE(walked) << where << ": room " << d.room << "'s " << d.wall << " door at place " << d.position
                            << (exit ? " (the exit)" : " to room " + std::to_string(d.to)) << " is not walked through on the "
                            << (own ? "upper" : "lower") << " level (rooms reached:" << seen << ")";
      }
      EXPECT_TRUE(down) << where << ": from the entrance room " << floor.entrance << " the hero reaches only rooms" << seen;
    }
  }
}

// A read of a member no instance set, inside a `with` over the floor's instances, is a script
// error nobody catches: the launch ends with its report and exit code 1. The process then ends
// with the floor still built (its shaders, drawn, left to the process's exit); that end once
// freed a list twice, now and then, so each floor runs a few times.
TEST_F(DungeonLevels, AnUncaughtScriptErrorOnABuiltFloorEndsWithItsReportAndExitCodeOne) {
  test::TemporarySaveHome home;
  test::NoRasterRun noRaster;  // reads no pixel
  test::UnpacedRun unpaced;    // played by frame numbers
  for (const char* level : {"1", "3"}) {
    for (int run = 0; run < 3; ++run) {
      test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"),
                            {"-game", game_, "-seed", "1", "-level", level, "-walk", "4", "-unsetread", "2"});
      const int code = r.Finish();
      EXPECT_EQ(code, 1) << "level " << level << ": " << r.HowItEnded() << "\n" << r.Output();
      EXPECT_NE(r.Output().find(".ProbeNeverSet("), std::string::npos) << r.Output();
      EXPECT_NE(r.Output().find("not set before reading it."), std::string::npos) << r.Output();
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
    const std::string out = Run({"-level", level, "-seed", "3", "-nointro"}, home, true);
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
    const bool found = test::ShowsOneOf(got, datawin::art::TileColours(column, row));
    EXPECT_TRUE(found) << "level " << level << " tile " << index << " shows " << std::hex << got;
  }
}

}  // namespace bw::dungeon_levels_test
