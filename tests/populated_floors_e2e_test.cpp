// End to end: floors 1 to 12 built and filled in the game itself (brasswick_dungeonprobe
// -populated on the game's own data file), for a table of seeds. The probe prints what the special-object pass placed in every room; the test checks, on
// every floor of every seed:
// - every room that asks for a special object (a treasure, a crystal, a switch, a warp) has it,
//   but the room before a boss floor's boss room, which gets none;
// - no used-space rectangle of a room lies on an earlier one that its space test should have
//   refused (exclusive space against anything, shared space against shared space, on one side
//   of a section's boundary);
// - no object the pass made stands in a door passage;
// - each enemy group spends no more pack points than its room allows, with at most three kinds;
// - a floor has no more shops than its limit;
// - nothing reports an error.
// On the build's own floors of seeds 1 to 24, no block the pass built (a monument, a vuderedo
// pedestal) stands in the 48 pixels a hero walks straight in from a door.
// The floors run twice: on the build's own data, whose normal room templates have spawn places and
// whose plans ask for the special item, switch crystals, door switches and warps, and on the same
// data file beside a fixture of floor data written from the build's that adds a second set of spawn places to every room template's first
// section and asks for a treasure or a crystal in more rooms of every plan, so that the spawners
// crowd each other and the rules have more to hold against.
// On the build's own data the seeds together must also show every kind of required object held
// and each optional object the data allows placed somewhere, so a data change that leaves the
// pass nothing to place fails here.
// Floor 0's castle door, which the castle's template places by hand, is there once.
// Each floor is built over the one before, as the descent does: nothing the build of a floor made
// (a switch, a crystal, a torch, an enemy) is still there once the next floor is built.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/game_data_variant.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/side_by_side_runs.h"
#include "tests/support/spawn_places_variant.h"
#include "tests/support/temporary_save_home.h"

namespace bw::populated_floors_e2e_test {

namespace fs = std::filesystem;

// Seeds picked to spread over the plans of each floor; each run builds all twelve floors.
constexpr int kSeeds[] = {1, 2, 7, 19, 64, 311, 2027, 40961};
// The enemy groups are read over more seeds, on the build's own floors: 1 to 24.
constexpr int kEnemySeeds = 24;

using Fields = test::ProbeFields;
// The fields of each "probe populated <what> ..." line, in output order.
std::vector<Fields> Lines(const std::string& out, const std::string& what) {
  std::vector<Fields> lines;
  const std::string prefix = "probe populated " + what + " ";
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(test::ProbeWords(line.substr(prefix.size())));
  return lines;
}

struct Box {
  double x1, y1, x2, y2;
};
Box ParseBox(const std::string& text) {
  Box b{};
  char c = 0;
  std::istringstream in(text);
  in >> b.x1 >> c >> b.y1 >> c >> b.x2 >> c >> b.y2;
  if (b.x2 < b.x1) std::swap(b.x1, b.x2);
  if (b.y2 < b.y1) std::swap(b.y1, b.y2);
  return b;
}
// Closed rectangles: a shared border row or column counts, as in the game's own space test.
bool Touch(const Box& a, const Box& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }
// Inside each other by at least a pixel.
bool Inside(const Box& a, const Box& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

using RoomKey = std::pair<std::string, std::string>;  // floor, room
RoomKey Key(const Fields& f) { return {f.at("level"), f.at("room")}; }

// The 32 x 32 blocks the pass built in each room, by the walls of the output's "object" lines: a
// monument's top wall, 32 x 24 at its corner, and a vuderedo pedestal's middle wall, 16 x 24 at
// 8, 8 from its corner.
std::map<RoomKey, std::vector<Box>> BlocksMade(const std::string& out) {
  std::map<RoomKey, std::vector<Box>> blocks;
  for (const Fields& object : Lines(out, "object")) {
    if (object.at("name") != "oWall") continue;
    const Box w = ParseBox(object.at("box"));
    const double width = w.x2 - w.x1, height = w.y2 - w.y1;
    if (width == 32 && height == 24) blocks[Key(object)].push_back({w.x1, w.y1, w.x1 + 32, w.y1 + 32});
    if (width == 16 && height == 24) blocks[Key(object)].push_back({w.x1 - 8, w.y1 - 8, w.x1 + 24, w.y1 + 24});
  }
  return blocks;
}

enum Floors { kBuilt, kWithSpawnPlaces };

class PopulatedFloors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_populated_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    games_[kBuilt] = test::BuildProgramPath("data.win");
    // The game's data file unchanged, in a folder of the test's, beside floor data rewritten.
    const fs::path at = folder_ / "spawns";
    fs::create_directories(at);
    std::string error;
    games_[kWithSpawnPlaces] = test::BuildGameDataVariant("{}", at.string(), &error);
    ASSERT_FALSE(games_[kWithSpawnPlaces].empty()) << error;
    ASSERT_TRUE(test::WriteSpawnPlaces(at / "data" / "data_r", &error)) << error;
    ASSERT_TRUE(test::WriteRequiredObjects(at / "data" / "data_d", &error)) << error;
    // Every run the suite reads, side by side: each is independent of the others.
    test::NoRasterRun noRaster;  // the suite reads no pixel
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    std::vector<std::pair<Floors, int>> keys;
    std::vector<std::vector<std::string>> runs;
    std::set<std::pair<Floors, int>> wanted;
    for (const Floors floors : {kBuilt, kWithSpawnPlaces})
      for (const int seed : kSeeds) wanted.insert({floors, seed});
    for (int seed = 1; seed <= kEnemySeeds; ++seed) wanted.insert({kBuilt, seed});
    for (const auto& [floors, seed] : wanted) {
      keys.push_back({floors, seed});
      runs.push_back({"-game", games_[floors], "-seed", std::to_string(seed), "-populated"});
    }
    const std::vector<test::SideBySideRun> done =
        test::RunSideBySide(test::BuildProgramPath("brasswick_dungeonprobe"), runs, folder_ / "saves");
    for (size_t i = 0; i < done.size(); ++i) Keep(keys[i], done[i].exitCode, done[i].output);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The probe's output for the floors and a seed, run once per suite.
  static const std::string& Run(Floors floors, int seed) {
    const std::pair<Floors, int> key{floors, seed};
    auto found = outputs_.find(key);
    if (found != outputs_.end()) return found->second;
    test::TemporarySaveHome home;
    test::NoRasterRun noRaster;  // the suite reads no pixel
    test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                            {"-game", games_[floors], "-seed", std::to_string(seed), "-populated"});
    const int code = run.Finish();
    return Keep(key, code, run.Output());
  }
  // A run's output as the suite reads it, its exit code added when it is not 0.
  static const std::string& Keep(const std::pair<Floors, int>& key, int code, std::string out) {
    if (code != 0) out += "\nprobe exit code " + std::to_string(code) + "\n";
    if (const char* keep = std::getenv("BW_POPULATED_E2E_KEEP"))
      std::ofstream(std::string(keep) + "." + std::to_string(key.first) + "." + std::to_string(key.second)) << out;
    return outputs_[key] = out;
  }

  static fs::path folder_;
  static std::map<Floors, std::string> games_;
  static std::map<std::pair<Floors, int>, std::string> outputs_;
};
fs::path PopulatedFloors::folder_;
std::map<Floors, std::string> PopulatedFloors::games_;
std::map<std::pair<Floors, int>, std::string> PopulatedFloors::outputs_;

// What every floor of one run must hold.
void CheckFloors(const std::string& out) {
  ASSERT_NE(out.find("probe populated end"), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
  EXPECT_EQ(out.find("Cannot generate level"), std::string::npos) << out;
  EXPECT_EQ(out.find("probe exit code"), std::string::npos) << out;

  // The last pass of each room is the one that stands; earlier ones were rebuilt.
  // An object line belongs to the pass of its room printed before it.
  std::map<RoomKey, Fields> passes;
  std::map<RoomKey, std::vector<Fields>> objects;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("probe populated pass ", 0) == 0) {
      const Fields pass = test::ProbeWords(line);
      passes[Key(pass)] = pass;
      objects[Key(pass)].clear();
    } else if (line.rfind("probe populated object ", 0) == 0) {
      const Fields object = test::ProbeWords(line);
      objects[Key(object)].push_back(object);
    }
  }
  std::map<std::string, int> floors;
  for (const auto& [key, pass] : passes) {
    ++floors[key.first];
    EXPECT_EQ(pass.at("ok"), "1") << "floor " << key.first << " room " << key.second;
    const std::string required = pass.at("required");
    // The room before a boss floor's boss room gets no special object, whatever it asks for.
    const bool asks = required == "1" || required == "2" || required == "3" || required == "4" || required == "9";
    if (asks && pass.at("bossadjacent") == "0") {
      EXPECT_EQ(pass.at("has"), "1") << "floor " << key.first << " room " << key.second << " asks for " << required;
    }
  }
  for (int floor = 1; floor <= 12; ++floor)
    EXPECT_GT(floors[std::to_string(floor)], 0) << "floor " << floor << " has no filled room";

  // Used space: no rectangle lies on an earlier one that its space test should have refused:
  // exclusive space (kind 0) refuses everything, a kind-1 request is also refused by kind 1, a
  // kind-2 request (the star's, which comes last) only by kind 0; never across a section's
  // boundary. A rectangle recorded without a test of its own is held to its own kind. A container
  // (a monument, an altar) records its contents and itself one right after the other, one of the
  // two without a test of its own; those two are one placement and may lie on each other.
  struct Space {
    Box box;
    std::string kind, asked, section;
  };
  std::map<RoomKey, std::vector<Space>> space;
  for (const Fields& line : Lines(out, "space"))
    space[Key(line)].push_back({ParseBox(line.at("box")), line.at("type"), line.at("asked"), line.at("section")});
  for (const auto& [key, rects] : space) {
    for (size_t j = 0; j < rects.size(); ++j) {
      const std::string asked = rects[j].asked == "-1" ? rects[j].kind : rects[j].asked;
      for (size_t i = 0; i < j; ++i) {
        if (rects[i].section != rects[j].section || !Touch(rects[i].box, rects[j].box)) continue;
        if (i + 1 == j && (rects[i].asked == "-1" || rects[j].asked == "-1")) continue;
        const bool refused = rects[i].kind == "0" || asked == "0" || (asked == "1" && rects[i].kind == "1");
        EXPECT_FALSE(refused) << "floor " << key.first << " room " << key.second << ": space " << j << " (asked "
                              << rects[j].asked << ", kind " << rects[j].kind << ") lies on space " << i << " (kind "
                              << rects[i].kind << ")";
      }
    }
  }

  // Door passages: clear of what the pass made. (A reservation around an object may reach into
  // a door's box; the object itself may not.)
  for (const Fields& door : Lines(out, "door")) {
    const Box d = ParseBox(door.at("box"));
    const RoomKey key = Key(door);
    for (const Fields& object : objects[key])
      // The Poe floats 12 pixels up through walls and doors along its curve from its first step:
      // no passage is kept clear of it. The gurus turn about their bar, which in its first step
      // turns their ring until its tip is clear of the doors.
      if (object.at("name") != "oEnemy_Poe" && object.at("name") != "oEnemy_Guru") {
        EXPECT_FALSE(Inside(ParseBox(object.at("box")), d))
          << "floor " << key.first << " room " << key.second << ": " << object.at("name") << " in the door at "
          << door.at("box");
      }
  }

  // Enemy groups keep to their budget and their kinds.
  for (const Fields& group : Lines(out, "enemies")) {
    EXPECT_LE(std::stod(group.at("spent")), std::stod(group.at("budget")))
        << "floor " << group.at("level") << " room " << group.at("room");
    EXPECT_LE(std::stoi(group.at("kinds")), 3) << "floor " << group.at("level") << " room " << group.at("room");
  }

  // Shops keep to the floor's limit.
  const std::vector<Fields> shops = Lines(out, "shops");
  EXPECT_EQ(shops.size(), 13u) << out;
  for (const Fields& floor : shops) {
    EXPECT_LE(std::stoi(floor.at("count")), std::stoi(floor.at("max"))) << "floor " << floor.at("level");
    EXPECT_EQ(floor.at("instances"), floor.at("count")) << "floor " << floor.at("level");
  }
}

TEST_F(PopulatedFloors, EveryRoomOfTheBuiltFloorsIsFilledByTheRules) {
  for (const int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CheckFloors(Run(kBuilt, seed));
  }
}

TEST_F(PopulatedFloors, EveryRoomIsFilledByTheRulesWhereTemplatesHaveSpawnPlaces) {
  for (const int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CheckFloors(Run(kWithSpawnPlaces, seed));
  }
}

// Over all seeds, the build's own floors hold each required object by some container, and each
// optional object the templates give places for stands in some room.
TEST_F(PopulatedFloors, TheBuiltFloorsHoldEveryKindTheirDataAllows) {
  std::map<std::string, int> held, made;
  for (const int seed : kSeeds) {
    const std::string& out = Run(kBuilt, seed);
    for (const Fields& pass : Lines(out, "pass"))
      if (pass.at("has") == "1") ++held[pass.at("required")];
    for (const Fields& object : Lines(out, "object")) ++made[object.at("name")];
  }
  // The required objects: the special item, a switch crystal, a door switch, a warp.
  for (const char* code : {"1", "2", "3", "4"}) EXPECT_GT(held[code], 0) << "required object " << code;
  // The optional objects, each by an instance only it makes (a jail by its prisoner).
  for (const char* name : {"oPot", "oItem_Treasure", "oTorch", "oShop", "oWarp", "oCrystalSwitch", "oFloorSwitch",
                           "oEnemy_Guru_Bar", "oEnemy_MovingSpikeBlock", "oPrisoner", "oItem_Star", "oItem_Key",
                           "oSwitchBlock", "oEnemy_RollingSpike", "oItem_Vuderedo_Main", "oRodCharger"})
    EXPECT_GT(made[name], 0) << name;
}

// Ways in: the middle 16 pixels of each doorway, 48 deep from the inner edge of the door's wall
// band, hold no block the pass built, so a hero who comes through a door does not walk into one.
// A top or bottom door's box hangs 8 pixels below its band (its picture's origin).
TEST_F(PopulatedFloors, NoBlockThePassBuiltStandsInADoorsWayIn) {
  int blocks = 0;
  for (int seed = 1; seed <= kEnemySeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string& out = Run(kBuilt, seed);
    std::map<RoomKey, std::vector<Box>> made = BlocksMade(out);
    for (const auto& [key, list] : made) blocks += int(list.size());
    for (const Fields& door : Lines(out, "door")) {
      const Box d = ParseBox(door.at("box"));
      const std::string wall = door.at("wall");
      const double mx = (d.x1 + d.x2) / 2, my = (d.y1 + d.y2) / 2;
      Box way{};
      if (wall == "Top") way = {mx - 8, d.y2 - 8, mx + 8, d.y2 - 8 + 48};
      else if (wall == "Bottom") way = {mx - 8, d.y1 - 8 - 48, mx + 8, d.y1 - 8};
      else if (wall == "Left") way = {d.x2, my - 8, d.x2 + 48, my + 8};
      else way = {d.x1 - 48, my - 8, d.x1, my + 8};
      for (const Box& b : made[Key(door)])
        EXPECT_FALSE(Inside(b, way)) << "floor " << door.at("level") << " room " << door.at("room") << ": a block at "
                                     << b.x1 << "," << b.y1 << " in the way in from the " << wall << " door at "
                                     << door.at("box");
    }
  }
  EXPECT_GT(blocks, 0) << "no monument or pedestal was built on the floors of the seeds";
}

// The enemy groups place only what the balance table weights on the floor they fill, each kind by
// its name: the floors (level indices) on which the table gives it a weight. The kinds it gives no
// weight anywhere (the bosses, the guru, the moving Kyameron, the chicken, the wallmaster) and
// those it has no record for (the cannon, the Delavant, the foot and slasher soldiers) are never
// placed. Over the seeds, every kind the table weights on some floor is met on one of them.
TEST_F(PopulatedFloors, TheEnemyGroupsPlaceWhatTheBalanceTableWeightsOnTheirFloor) {
  const std::map<std::string, std::set<int>> floorsOf = {
      {"oEnemy_Bubble", {7, 8, 9, 11, 12}},  {"oEnemy_Buzz", {5, 7, 8}},
      {"oEnemy_Hoarder", {7, 8, 11}},        {"oEnemy_Hover", {5, 9}},
      {"oEnemy_Keese", {2, 3, 4, 5, 8, 9}},  {"oEnemy_Poe", {4, 8, 9, 12}},
      {"oEnemy_Rat", {2, 3, 4, 5, 8}},       {"oEnemy_Rope", {2, 3, 4, 5}},
      {"oEnemy_Bari", {5, 9, 12}},           {"oEnemy_Zol", {5, 9}},
      {"oEnemy_BuzzBlob", {5, 7, 8, 11}},    {"oEnemy_Pikit", {5, 7}},
      {"oEnemy_Popo", {5}},                  {"oEnemy_Skeleton", {4}},
      {"oEnemy_Crab", {5, 7}},               {"oEnemy_Gibdo", {4, 7}},
      {"oEnemy_Helmasaur", {8}},             {"oEnemy_Kodongo", {8, 11, 12}},
      {"oEnemy_Leever", {7}},                {"oEnemy_Dozazid", {11}},
      {"oEnemy_Octorok", {7, 11}},           {"oEnemy_Ropa", {7, 11, 12}},
      {"oEnemy_Wizzrobe", {9, 12}},          {"oEnemy_HardhatBeetle", {9}},
      {"oEnemy_SnapDragon", {7, 12}},        {"oEnemy_Geldman", {7}},
      {"oEnemy_Goriya", {8}},                {"oEnemy_Vezud", {8, 12}},
      {"oEnemy_Zazak", {9}},                 {"oEnemy_Eyegore", {9}},
      {"oEnemy_Tektite", {11, 12}},          {"oEnemy_Zidov", {12}},
      {"oEnemy_Zarav", {12}},                {"oEnemy_Beamos", {7, 8, 9, 12}},
      {"oEnemy_Wall", {5, 7, 8, 9, 11, 12}}, {"oEnemy_Kyameron_Emitter", {5, 9}},
      {"oEnemy_Medusa", {7, 8, 9, 11, 12}},  {"oEnemy_Soldier_Advanced", {1, 2, 3, 4, 9, 12}},
      {"oEnemy_Soldier_Simple", {1, 2, 3}},  {"oEnemy_Soldier_Mace", {3, 12}},
  };
  std::map<std::string, int> met;
  for (int seed = 1; seed <= kEnemySeeds; ++seed) {
    const std::string& out = Run(kBuilt, seed);
    ASSERT_NE(out.find("probe populated end"), std::string::npos) << "seed " << seed << "\n" << out;
    for (const Fields& enemy : Lines(out, "enemy")) {
      const std::string& name = enemy.at("name");
      const int floor = std::stoi(enemy.at("level"));
      const auto kind = floorsOf.find(name);
      EXPECT_TRUE(kind != floorsOf.end() && kind->second.count(floor) != 0)
          << "seed " << seed << ": floor " << floor << " room " << enemy.at("room") << " places " << name;
      ++met[name];
    }
  }
  for (const auto& [name, floors] : floorsOf) EXPECT_GT(met[name], 0) << name << " is never placed";
}

// A rolling spike bar rolls along a track that its room's used space holds: the bar's own
// rectangle stretched along its axis of motion to the walls on both sides (so nothing else is put
// in its way), and no longer than the bar across it.
TEST_F(PopulatedFloors, RollingSpikeBarsHaveTheirTracks) {
  int bars = 0;
  for (const int seed : kSeeds) {
    const std::string& out = Run(kBuilt, seed);
    std::map<RoomKey, std::vector<Box>> tracks;
    for (const Fields& line : Lines(out, "space"))
      if (line.at("type") == "1") tracks[Key(line)].push_back(ParseBox(line.at("box")));
    for (const Fields& object : Lines(out, "object")) {
      if (object.at("name") != "oEnemy_RollingSpike") continue;
      ++bars;
      const Box bar = ParseBox(object.at("box"));
      // Upright bars (taller than wide) roll along x, flat ones along y.
      const bool acrossX = bar.y2 - bar.y1 > bar.x2 - bar.x1;
      bool found = false;
      for (const Box& t : tracks[Key(object)]) {
        const bool holds = t.x1 <= bar.x1 && t.y1 <= bar.y1 && t.x2 >= bar.x2 - 1 && t.y2 >= bar.y2 - 1;
        const double along = acrossX ? (t.x2 - t.x1) - (bar.x2 - bar.x1) : (t.y2 - t.y1) - (bar.y2 - bar.y1);
        const double across = acrossX ? (t.y2 - t.y1) - (bar.y2 - bar.y1) : (t.x2 - t.x1) - (bar.x2 - bar.x1);
        if (holds && along >= 64 && across <= 0) found = true;
      }
      EXPECT_TRUE(found) << "seed " << seed << " floor " << object.at("level") << " room " << object.at("room")
                         << ": the bar at " << object.at("box") << " has no track";
    }
  }
  EXPECT_GT(bars, 0);
}

// Clearing a floor destroys what its build made, whatever the object's parent: no instance of the
// floor before is left to wake when the room it stood in is entered on the next floor.
TEST_F(PopulatedFloors, NothingAFloorMadeOutlivesTheNextFloorsBuild) {
  for (const Floors floors : {kBuilt, kWithSpawnPlaces}) {
    for (const int seed : kSeeds) {
      const std::string& out = Run(floors, seed);
      ASSERT_NE(out.find("probe populated end"), std::string::npos) << out;
      for (const Fields& left : Lines(out, "leftover"))
        ADD_FAILURE() << (floors == kBuilt ? "built" : "spawn places") << " floors, seed " << seed << ": floor "
                      << left.at("level") << " still holds " << left.at("name") << " of room " << left.at("room")
                      << " of the floor before";
    }
  }
}

// The castle's North room places its castle door (template object 236, object 48) by hand.
TEST_F(PopulatedFloors, FloorZeroHasItsCastleDoor) {
  const std::string& out = Run(kBuilt, kSeeds[0]);
  const std::vector<Fields> castle = Lines(out, "castle");
  ASSERT_EQ(castle.size(), 1u) << out;
  EXPECT_GE(std::stoi(castle[0].at("template")), 1) << out;
  EXPECT_EQ(castle[0].at("doors"), castle[0].at("template")) << out;
}

}  // namespace bw::populated_floors_e2e_test
