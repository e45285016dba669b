// End to end: a census of the world the shipped data builds. The probe (brasswick_dungeonprobe on
// the build's own data.win, started as a new player starts the game) builds every floor of a run,
// 0 to 13 and the save levels, for each of 24 seeds without playing them (each build starting from
// the seed's random state, one over the other as the descent builds them), and reads what each
// build made (-census). Every object the level build's placing code can make must be made on some
// floor of some seed, or stand in the table below with the reason it is not.
//
// What the placing code can make is read from the game itself where it can be:
// - the hand-placed pass and the floor-object pass of the room templates: the probe runs them on
//   test input (-placeable: every gid of the object tables, every object the game's own templates
//   hold, and the names and types the pass chooses a character's or a cabinet's object by) and
//   prints what they made; the item objects among it (a chest's contents, a shop's stock) are
//   what the item tables draw, not the world's objects, and are left out;
// - the enemy groups of the special-object pass: every kind the enemy table gives a ticket on
//   some floor (-census prints them);
// - what the special-object pass's other spawners and the level build itself make, which depends
//   on the room and no single input shows: the table kBuiltBy below, written from their routines.
//
// The exception table states what the shipped data makes today: an object made on some floor
// must leave it, and every entry must be an object the placing code can make.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::world_census_e2e_test {

namespace fs = std::filesystem;

constexpr int kSeeds = 24;
constexpr int kAtOnce = 4;  // probe runs at a time

// What the special-object pass's spawners and the level build make, by the routine that makes it.
struct BuiltBy {
  const char* object;
  const char* by;
};
const BuiltBy kBuiltBy[] = {
    {"oPot", "the special-object pass (SpawnPots, a floor switch's pot)"},
    {"oItem_Treasure", "the special-object pass (a treasure, a treasure row)"},
    {"oTorch", "the special-object pass (SpawnTorches)"},
    {"oShop", "the special-object pass (SpawnShop)"},
    {"oShopKeeper", "the special-object pass (SpawnShop)"},
    {"oShopCounter", "the special-object pass (SpawnShop)"},
    {"oWarp", "the special-object pass (SpawnWarp)"},
    {"oCrystalSwitch", "the special-object pass (a switch crystal)"},
    {"oFloorSwitch", "the special-object pass (SpawnSwitch)"},
    {"oSwitchBlock", "the special-object pass (SpawnSwitchBlocks)"},
    {"oEnemy_Guru_Bar", "the special-object pass (SpawnGuruBars)"},
    {"oEnemy_MovingSpikeBlock", "the special-object pass (SpawnMovingSpikeBlocks)"},
    {"oEnemy_RollingSpike", "the special-object pass (SpawnRollingSpikes)"},
    {"oMonumentOrnament", "the special-object pass (SpawnMonuments)"},
    {"oItem_Star", "the special-object pass (a monument's star)"},
    {"oItem_Key", "the special-object pass (the special item)"},
    {"oItem_Vuderedo_Main", "the special-object pass (SpawnVuderedo)"},
    {"oRodCharger", "the special-object pass (SpawnVuderedo)"},
    {"oPrisoner", "the special-object pass (SpawnJail)"},
    {"oKeyBlock", "the special-object pass (a jail that takes over a door)"},
    {"oHeartGuy", "the special-object pass (SpawnObj)"},
    {"oHungryGuy", "the special-object pass (SpawnObj)"},
    {"oDeadGuy", "the special-object pass (SpawnObj)"},
    {"oEnemyTrap", "the special-object pass (an enemy-trap room's enemy group)"},
    {"oSign", "the special-object pass and the hand-placed pass (SignCreate)"},
    {"oPushBlock", "the room painting (a template's block object marked as a switch)"},
    {"oSpikeBlock", "the room painting (a template's block object in an obstacle room)"},
    {"oCastleWallDoor", "the level build (level 0's castle)"},
    {"oIntro", "the level build (level 0's intro)"},
    {"oSaveTent", "the level build (a save level)"},
    {"oFinalBossGate", "the level build (level 13's final boss hall)"},
    {"oCrystalEnd", "the level build (level 13)"},
    {"oBoss_Sorvane", "the level build (level 13's final boss)"},
    {"oStarfield", "the level build (level 13)"},
};

// The objects the placing code can make that no floor of the 24 seeds makes today, and why.
struct NotMade {
  const char* object;
  const char* reason;
};
const NotMade kNotMade[] = {
    // Its lines are fixed test text whatever a template gives it: no room of the game asks for it.
    {"oVillager_Walking_0", "a test villager, which no room of the game holds"},
    // From floor 4 on a floor's bonus treasure, when it is a treasure object and not a switch, an
    // altar or a monument, is the standing traveller one time in twenty-five: the floors of the 24
    // seeds roll none.
    {"oHeartGuy", "a bonus treasure's standing traveller, made by chance (one try in twenty-five from floor 4 on), "
                  "which no floor of the 24 seeds rolls"},
};

// The words after `key=` in a probe line, up to the next " word=" or the end.
std::vector<std::string> ListAfter(const std::string& line, const std::string& key) {
  const std::string text = " " + line;
  const size_t at = text.find(" " + key + "=");
  if (at == std::string::npos) return {};
  std::istringstream words(text.substr(at + key.size() + 2));
  std::vector<std::string> list;
  for (std::string w; words >> w;) {
    if (w.find('=') != std::string::npos) break;
    if (w != "-") list.push_back(w);
  }
  return list;
}

// The value of `key=` in a probe line.
std::string Word(const std::string& line, const std::string& key) {
  const std::vector<std::string> list = ListAfter(line, key);
  return list.empty() ? "-" : list.front();
}

class WorldCensus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = std::make_unique<test::TemporarySaveHome>();
    test::NoRasterRun noRaster;  // the builds are read, never drawn
    test::UnpacedRun unpaced;
    // Each run has a save area of its own: every run registers its user.
    const auto start = [](const std::string& name, const std::vector<std::string>& args) {
      const fs::path area = home_->Path() / name;
      fs::create_directories(area);
      setenv("XDG_DATA_HOME", area.c_str(), 1);
      std::vector<std::string> all = {"-game", test::BuildProgramPath("data.win")};
      all.insert(all.end(), args.begin(), args.end());
      auto run = std::make_unique<test::ProcessRunner>(test::BuildProgramPath("brasswick_dungeonprobe"), all);
      setenv("XDG_DATA_HOME", home_->Path().c_str(), 1);
      return run;
    };
    const auto finish = [](test::ProcessRunner& run, std::string* out) {
      run.Finish();
      *out = run.Output();
    };
    std::unique_ptr<test::ProcessRunner> placeable = start("placeable", {"-seed", "1", "-placeable"});
    std::vector<std::unique_ptr<test::ProcessRunner>> runs;
    censuses_.assign(kSeeds, "");
    for (int seed = 1; seed <= kSeeds; ++seed) {
      runs.push_back(start("seed" + std::to_string(seed), {"-seed", std::to_string(seed), "-census"}));
      if (runs.size() == kAtOnce || seed == kSeeds) {
        for (size_t k = 0; k < runs.size(); ++k) finish(*runs[k], &censuses_[seed - runs.size() + k]);
        runs.clear();
      }
    }
    finish(*placeable, &placeable_);
  }
  static void TearDownTestSuite() { home_.reset(); }

  static std::unique_ptr<test::TemporarySaveHome> home_;
  static std::vector<std::string> censuses_;  // by seed - 1
  static std::string placeable_;
};
std::unique_ptr<test::TemporarySaveHome> WorldCensus::home_;
std::vector<std::string> WorldCensus::censuses_;
std::string WorldCensus::placeable_;

// Every seed's run builds floors 0 to 13 and the save levels before 4, 6, 8, 10 and 12, without an
// error, and the test input of the placing code ran to its end.
TEST_F(WorldCensus, EachRunBuildsEveryFloorOfTheDescent) {
  const std::set<std::string> floors = {"0/0", "1/0", "2/0", "3/0", "3/1", "4/0", "5/0", "5/1", "6/0", "7/0",
                                        "7/1", "8/0", "9/0", "9/1", "10/0", "11/0", "11/1", "12/0", "13/0"};
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const std::string& out = censuses_[seed - 1];
    std::set<std::string> built;
    for (const std::string& line : test::OutputLines(out, "probe census made"))
      built.insert(Word(line, "level") + "/" + Word(line, "save"));
    EXPECT_EQ(built, floors) << "seed " << seed << "\n" << out;
    EXPECT_NE(out.find("probe census end"), std::string::npos) << "seed " << seed << "\n" << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << "seed " << seed << "\n" << out;
  }
  EXPECT_NE(placeable_.find("probe placeable end"), std::string::npos) << placeable_;
  EXPECT_EQ(placeable_.find("ERROR"), std::string::npos) << placeable_;
}

TEST_F(WorldCensus, EveryObjectThePlacingCodeMakesIsMadeOnSomeFloorOrListedWithItsReason) {
  // What can be made, with who makes it.
  std::map<std::string, std::set<std::string>> placeable;
  for (const std::string& line : test::OutputLines(placeable_, "probe placeable ")) {
    if (line.find(" made=") == std::string::npos) continue;
    const bool floor = line.rfind("floor ", 0) == 0;
    std::string input = std::string(floor ? "floor object" : "hand-placed object") + " gid " + Word(line, "gid");
    if (Word(line, "name") != "-") input += " named " + Word(line, "name");
    if (Word(line, "type") != "-") input += " of type " + Word(line, "type");
    for (const std::string& object : ListAfter(line, "made")) placeable[object].insert(input);
  }
  ASSERT_FALSE(placeable.empty()) << placeable_;
  // A blocker stands wherever anything does; it says nothing of what the world holds.
  placeable.erase("oWall");
  const std::vector<std::string> enemies = test::OutputLines(censuses_[0], "probe census enemies ");
  ASSERT_EQ(enemies.size(), 1u) << censuses_[0];
  std::istringstream kinds(enemies[0]);
  for (std::string kind; kinds >> kind;) placeable[kind].insert("the enemy groups (the enemy table)");
  for (const BuiltBy& row : kBuiltBy) placeable[row.object].insert(row.by);

  // What the floors made, with where first.
  std::map<std::string, std::string> made;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    for (const std::string& line : test::OutputLines(censuses_[seed - 1], "probe census made")) {
      const std::string where = "seed " + std::to_string(seed) + " level " + Word(line, "level") +
                                (Word(line, "save") == "1" ? " (save level)" : "");
      for (const std::string& object : ListAfter(line, "objects")) made.emplace(object, where);
    }
  }

  std::map<std::string, std::string> listed;
  for (const NotMade& row : kNotMade) EXPECT_TRUE(listed.emplace(row.object, row.reason).second) << row.object;
  for (const auto& [object, by] : placeable) {
    std::string makers;
    for (const std::string& b : by) makers += "\n  " + b;
    if (made.count(object) == 0)
      EXPECT_TRUE(listed.count(object)) << object << " is made on no floor of seeds 1-" << kSeeds
                                        << " and is not listed; the placing code makes it by:" << makers;
    else
      EXPECT_FALSE(listed.count(object)) << object << " is listed as made nowhere (\"" << listed[object]
                                         << "\") but is made on " << made[object] << ": take it off the list";
  }
  for (const auto& [object, reason] : listed)
    EXPECT_TRUE(placeable.count(object)) << object << " is listed (\"" << reason
                                         << "\") but is not an object the placing code makes";
}

// The props and the furniture that only a room template places (no spawner makes them): each must
// stand on the floor whose rooms its template furnishes, on some seed, or no player ever sees it.
TEST_F(WorldCensus, TheRoomPropsAndTheHousesFurnitureStandOnTheFloorsTheirTemplatesFurnish) {
  constexpr const char* kAny = "";
  const struct {
    const char* object;
    const char* level;  // the floor it must stand on, or any
    const char* where;
  } props[] = {
      {"oBook", "6", "the library, taken down from its shelves"},
      {"oPoolTable", "6", "the pub"},
      {"oGemRock", kAny, "beside the gem ponds"},
      {"oMineFire", "10", "the mine's halls"},
      {"oTombSkeleton", "6", "the crypt beside the drowned king"},
      {"oFurniture_Bookshelf", "6", "the library, the elder's hall, the chess player's and the homes"},
      {"oFurniture_BarCounter", "6", "the pub"},
      {"oFurniture_Table", "6", "the pub, the library and the homes"},
      {"oFurniture_Bed", "6", "the old lady's home"},
      {"oFurniture_PotionCounter", "6", "the potion shop"},
      {"oFurniture_Seat", "6", "the elder's hall"},
      {"oFurniture_Rug", "6", "the elder's hall and the mirror lady's home"},
      {"oFurniture_ShopCounter", "6", "the store, under its goods"},
  };
  std::map<std::string, std::set<std::string>> levels;  // object, the levels it stands on
  for (int seed = 1; seed <= kSeeds; ++seed)
    for (const std::string& line : test::OutputLines(censuses_[seed - 1], "probe census made"))
      if (Word(line, "save") == "0")
        for (const std::string& object : ListAfter(line, "objects")) levels[object].insert(Word(line, "level"));
  for (const auto& p : props) {
    const std::set<std::string>& on = levels[p.object];
    if (*p.level == 0)
      EXPECT_FALSE(on.empty()) << p.object << " (" << p.where << ") is made on no floor";
    else
      EXPECT_TRUE(on.count(p.level)) << p.object << " (" << p.where << ") is made on no level " << p.level
                                     << " of seeds 1-" << kSeeds;
  }
}

}  // namespace bw::world_census_e2e_test
