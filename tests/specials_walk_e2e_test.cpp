// End to end: the special rooms of the floors the shipped program builds, met by a player on the
// shipped program and its data file, moved by key presses alone and watched through the runner's
// state lines (tests/support/game_walk.h, walk_specials.cpp). They run under their own CTest entry
// (specials_walk, which sets BW_SPECIALS_WALK); elsewhere they skip. For a fixed seed each:
// - from the title down to level 2, its large treasure's room, the chest opened from below;
// - on level 2 of another seed, its fairy room: the fairy speaks, her box closed, his health
//   filled to its maximum, and she leaves;
// - on level 2 of another seed, its gem pond: the gems lying there picked up, then, from the
//   bag, taken in hand and thrown in one after another; both land, and the second calls up the
//   pond's Razi, who thanks the hero;
// - from a save the game wrote at the save tent before level 10 (tests/data/save_before_mine,
//   written by BW_SPECIALS_WRITE_MINE_SAVE=1, below), on into the mine, to the hall where the
//   carts run: the hero stands on their track and the carts roll along it, past and through him.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/side_by_side_tests.h"
#include "tests/support/temporary_save_home.h"

namespace bw::specials_walk_e2e_test {

using namespace test::walk;
using test::GameState;
namespace fs = std::filesystem;

// The seeds whose floors hold what each stop needs, on the walk's way down; BW_WALK_SEED plays
// another seed, to look for one after a change of the floors.
constexpr uint32_t kTreasureSeed = 5, kFairySeed = 71, kGemPondSeed = 5, kMineSeed = 3;
uint32_t SeedOr(uint32_t seed) { return std::getenv("BW_WALK_SEED") != nullptr ? Seed() : seed; }
// The save the game wrote on the save level before the mine, and its level.
const fs::path kMineSave = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "save_before_mine" / "Users";
constexpr int kBeforeMine = 9, kMine = 10;

// The walk's stages through `w` and what they left, for the failure's message.
std::string Played(Walk& w, const Stages& stages) {
  const std::string failure = PlayStages(w, stages);
  if (const char* keep = std::getenv("BW_WALK_OUTPUT")) std::ofstream(keep) << w.Driver().Output();
  w.Driver().Finish(5000);
  EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
  return failure.empty() ? "" : failure + "; reached: " + ::testing::PrintToString(w.ReachedStages());
}

// The stage that goes to the level's special room of `cls`, `sub` (and `name`) and plays `visit`
// there.
std::pair<std::string, std::function<bool()>> Visit(Walk& w, const std::string& what, int cls, int sub,
                                                     const std::string& name, std::function<bool()> visit) {
  return {what, [&w, what, cls, sub, name, visit] {
            const int room = SpecialRoom(w.State(), cls, sub, name);
            if (room < 0) {
              w.Note("level " + w.State().Text("global.Level.Index") + " has no " + what);
              return false;
            }
            return WalkToRoom(w, room) && visit();
          }};
}

// The walk's options for a run on `seed` in the save area `home`, with its step limit.
test::PlaythroughOptions OptionsIn(const test::OwnSaveHome& home, uint32_t seed, int stepLimit = 80000) {
  test::PlaythroughOptions options = Walk::Options(seed, stepLimit);
  options.environment = {home.Variable()};
  return options;
}

void OpenTheLargeTreasure() {
  test::OwnSaveHome home("specials_treasure");
  WriteOptions(home.Path() / "Brasswick");
  Walk w(home.Path() / "walk.log", OptionsIn(home, SeedOr(kTreasureSeed)));
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  Stages stages = FirstMinutes(w);
  stages.push_back(Visit(w, "large treasure room", 8, 4, "", [&] { return PlayLargeTreasure(w); }));
  ASSERT_EQ(Played(w, stages), "");
}

void MeetTheFairy() {
  test::OwnSaveHome home("specials_fairy");
  WriteOptions(home.Path() / "Brasswick");
  Walk w(home.Path() / "walk.log", OptionsIn(home, SeedOr(kFairySeed)));
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  FairyVisit fairy;
  Stages stages = FirstMinutes(w);
  stages.push_back(Visit(w, "fairy room", 8, 0, "", [&] { return PlayFairy(w, &fairy); }));
  ASSERT_EQ(Played(w, stages), "");
  // She speaks and her box waits for the player, the hero in his talking state (27); closed, he is
  // held (state 0) while her trail flies to him; his health fills to its maximum while the HUD
  // still shows it coming in; she flickers a while before she goes, and he is free again.
  EXPECT_TRUE(fairy.boxWaited);
  EXPECT_EQ(fairy.stateWhileTalking, 27);
  EXPECT_EQ(fairy.freeWhileHealing, 0);
  EXPECT_LT(fairy.before, w.State().Number(ItemAmount(kContainers))) << "the hero comes hurt";
  EXPECT_EQ(fairy.after, w.State().Number(ItemAmount(kContainers)));
  EXPECT_GT(fairy.shownAtHeal, 0);
  EXPECT_GT(fairy.leftAfter, 85);
  EXPECT_EQ(fairy.stateAfter, 1);
}

void ThrowInTheGemPond() {
  test::OwnSaveHome home("specials_gem_pond");
  WriteOptions(home.Path() / "Brasswick");
  Walk w(home.Path() / "walk.log", OptionsIn(home, SeedOr(kGemPondSeed)));
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  GemPondVisit pond;
  Stages stages = FirstMinutes(w);
  stages.push_back(Visit(w, "gem pond room", 8, 2, "", [&] { return PlayGemPond(w, &pond); }));
  ASSERT_EQ(Played(w, stages), "");
  // The hero brings two gems: both land, and the second calls up the pond's Razi.
  EXPECT_EQ(pond.landed, 2);
  EXPECT_TRUE(pond.raziCame);
  EXPECT_TRUE(pond.thanked);
}

void StandByTheMinesCarts() {
  test::OwnSaveHome home("specials_mine");
  const fs::path saveFolder = home.Path() / "Brasswick";
  WriteOptions(saveFolder);
  const bool write = std::getenv("BW_SPECIALS_WRITE_MINE_SAVE") != nullptr;
  if (write) {
    // The save itself: a new game played down to the save level before the mine and saved there.
    Walk w(home.Path() / "walk.log", OptionsIn(home, SeedOr(kMineSeed), 400000));
    ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
    std::string hearts;
    int level = -1;
    Stages stages = FirstMinutes(w);
    stages.push_back({"on to the save level before the mine", [&] { return PlayOnward(w, kBeforeMine); }});
    stages.push_back({"a save there, then quit", [&] { return PlaySaveAndQuit(w, &hearts, &level); }});
    ASSERT_EQ(Played(w, stages), "");
    ASSERT_EQ(level, kBeforeMine);
    fs::create_directories(kMineSave.parent_path());
    fs::copy_file(saveFolder / "Users", kMineSave, fs::copy_options::overwrite_existing);
  }
  fs::copy_file(kMineSave, saveFolder / "Users", fs::copy_options::overwrite_existing);
  Walk w(home.Path() / "walk.log", OptionsIn(home, SeedOr(kMineSeed)));
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  double travelled = 0;
  const Stages stages = {
      {"Continue on the save level before the mine",
       [&] {
         return PlayTitle(w) && w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); }) &&
                w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120) &&
                w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, kBeforeMine); });
       }},
      {"the stairs into the mine", [&] { return PlayStairs(w, kMine, kFightOnTheWay); }},
      Visit(w, "mine hall with the carts", 5, 0, "3", [&] { return PlayMineCarts(w, &travelled); }),
  };
  ASSERT_EQ(Played(w, stages), "");
  EXPECT_GT(travelled, 16);
}

// Each test is a walk of its own, from the title or from a save: the suite plays them side by side
// (tests/support/side_by_side_tests.h), each in a save area of its own, and each test reports its
// own walk's findings. None reads a pixel (the state lines alone), and each is played step by
// step, not by the clock.
class SpecialsWalk : public ::testing::Test {
 protected:
  static bool Wanted() { return std::getenv("BW_SPECIALS_WALK") != nullptr; }
  static void SetUpTestSuite() {
    if (!Wanted()) return;
    noRaster_ = std::make_unique<test::NoRasterRun>();
    unpaced_ = std::make_unique<test::UnpacedRun>();
    // The mine lies furthest down; the fairy's and the pond's visits take longest on level 2.
    Plays().Start({{"TheMinesCartsRunWhileTheHeroStandsByThem", &StandByTheMinesCarts, 0},
                   {"AFairyHealsTheHero", &MeetTheFairy, 1},
                   {"AGemPondTakesAThrow", &ThrowInTheGemPond, 1},
                   {"TheLargeTreasureOpens", &OpenTheLargeTreasure, 2}});
  }
  static void TearDownTestSuite() {
    Plays().Stop();
    unpaced_.reset();
    noRaster_.reset();
  }
  void SetUp() override {
    if (!Wanted()) GTEST_SKIP() << "the special rooms' walks run under their CTest entry";
  }
  static test::SideBySideTests& Plays() {
    static test::SideBySideTests plays;
    return plays;
  }
  static std::unique_ptr<test::NoRasterRun> noRaster_;
  static std::unique_ptr<test::UnpacedRun> unpaced_;
};
std::unique_ptr<test::NoRasterRun> SpecialsWalk::noRaster_;
std::unique_ptr<test::UnpacedRun> SpecialsWalk::unpaced_;

TEST_F(SpecialsWalk, TheLargeTreasureOpens) { Plays().Report(); }
TEST_F(SpecialsWalk, AFairyHealsTheHero) { Plays().Report(); }
TEST_F(SpecialsWalk, AGemPondTakesAThrow) { Plays().Report(); }
TEST_F(SpecialsWalk, TheMinesCartsRunWhileTheHeroStandsByThem) { Plays().Report(); }

}  // namespace bw::specials_walk_e2e_test
