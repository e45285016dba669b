// End to end: floors 1 to 12 built and filled in the game itself (brasswick_dungeonprobe
// -populated on a variant of the game's data file that starts in the dungeon room), for a table of
// seeds. The probe prints what the special-object pass placed in every room; the test checks, on
// every floor of every seed:
// - every room that asks for a special object (a treasure, a crystal, a switch, a warp) has it;
// - no two used-space rectangles of a room block each other (exclusive space against anything,
//   shared space against shared space, on one side of a section's boundary);
// - no used-space rectangle and no object the pass made stands in a door passage;
// - each enemy group spends no more pack points than its room allows, with at most three kinds;
// - a floor has no more shops than its limit;
// - nothing reports an error.
// Floor 0's castle door, which the castle's template places by hand, is checked once the
// template object pass has replaced its stand-in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/game_data_variant.h"
#include "tests/support/process_runner.h"
#include "tests/support/temporary_save_home.h"

namespace bw::populated_floors_e2e_test {

namespace fs = std::filesystem;

// Seeds picked to spread over the plans of each floor; each run builds all twelve floors.
constexpr int kSeeds[] = {1, 2, 7, 19, 64, 311, 2027, 40961};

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

// The fields of each "probe populated <what> ..." line, in output order.
std::vector<Fields> Lines(const std::string& out, const std::string& what) {
  std::vector<Fields> lines;
  const std::string prefix = "probe populated " + what + " ";
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(Words(line.substr(prefix.size())));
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

class PopulatedFloors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_populated_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::string error;
    game_ = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder_.string(), &error);
    ASSERT_FALSE(game_.empty()) << error;
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  // The probe's output for a seed, run once per suite.
  static const std::string& Run(int seed) {
    auto found = outputs_.find(seed);
    if (found != outputs_.end()) return found->second;
    test::TemporarySaveHome home;
    test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"),
                            {"-game", game_, "-seed", std::to_string(seed), "-populated"});
    const int code = run.Finish();
    std::string out = run.Output();
    if (code != 0) out += "\nprobe exit code " + std::to_string(code) + "\n";
    if (const char* keep = std::getenv("BW_POPULATED_E2E_KEEP"))
      std::ofstream(std::string(keep) + "." + std::to_string(seed)) << out;
    return outputs_[seed] = out;
  }

  static fs::path folder_;
  static std::string game_;
  static std::map<int, std::string> outputs_;
};
fs::path PopulatedFloors::folder_;
std::string PopulatedFloors::game_;
std::map<int, std::string> PopulatedFloors::outputs_;

TEST_F(PopulatedFloors, EveryRoomIsFilledByTheRulesOnEveryFloor) {
  for (const int seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string& out = Run(seed);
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
        const Fields pass = Words(line);
        passes[Key(pass)] = pass;
        objects[Key(pass)].clear();
      } else if (line.rfind("probe populated object ", 0) == 0) {
        const Fields object = Words(line);
        objects[Key(object)].push_back(object);
      }
    }
    std::map<std::string, int> floors;
    for (const auto& [key, pass] : passes) {
      ++floors[key.first];
      EXPECT_EQ(pass.at("ok"), "1") << "floor " << key.first << " room " << key.second;
      const std::string required = pass.at("required");
      if (required == "1" || required == "2" || required == "3" || required == "4" || required == "9") {
        EXPECT_EQ(pass.at("has"), "1") << "floor " << key.first << " room " << key.second << " asks for " << required;
      }
    }
    for (int floor = 1; floor <= 12; ++floor)
      EXPECT_GT(floors[std::to_string(floor)], 0) << "floor " << floor << " has no filled room";

    // Used space: no two rectangles of a room that the game's space test would have kept apart.
    std::map<RoomKey, std::vector<std::tuple<Box, std::string, std::string>>> space;
    for (const Fields& line : Lines(out, "space"))
      space[Key(line)].emplace_back(ParseBox(line.at("box")), line.at("type"), line.at("section"));
    for (const auto& [key, rects] : space) {
      for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
          const auto& [a, ta, sa] = rects[i];
          const auto& [b, tb, sb] = rects[j];
          if (sa != sb || !Touch(a, b)) continue;
          const bool blocks = ta == "0" || tb == "0" || (ta == "1" && tb == "1");
          EXPECT_FALSE(blocks) << "floor " << key.first << " room " << key.second << ": space " << i << " (type "
                               << ta << ") and " << j << " (type " << tb << ") overlap";
        }
      }
    }

    // Door passages: clear of used space and of what the pass made.
    for (const Fields& door : Lines(out, "door")) {
      const Box d = ParseBox(door.at("box"));
      const RoomKey key = Key(door);
      for (const auto& [b, type, section] : space[key])
        EXPECT_FALSE(Inside(b, d)) << "floor " << key.first << " room " << key.second << ": used space in the door at "
                                   << door.at("box");
      for (const Fields& object : objects[key])
        EXPECT_FALSE(Inside(ParseBox(object.at("box")), d))
            << "floor " << key.first << " room " << key.second << ": " << object.at("name") << " in the door at "
            << door.at("box");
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
}

// The castle's North room places its castle door (template object 236, object 48) by hand: it is
// there once the template object pass stands where its stand-in is now.
TEST_F(PopulatedFloors, FloorZeroHasItsCastleDoor) {
  const fs::path standIn = fs::path(BW_SOURCE_DIR) / "game" / "dungeon" / "special_objects_standin.cpp";
  std::ifstream in(standIn);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.find("Dungeon_Draw_SpecialObjs_Forced") != std::string::npos)
    GTEST_SKIP() << "the template object pass is still a stand-in (" << standIn << ")";
  const std::string& out = Run(kSeeds[0]);
  const std::vector<Fields> castle = Lines(out, "castle");
  ASSERT_EQ(castle.size(), 1u) << out;
  EXPECT_GE(std::stoi(castle[0].at("template")), 1) << out;
  EXPECT_EQ(castle[0].at("doors"), castle[0].at("template")) << out;
}

}  // namespace bw::populated_floors_e2e_test
