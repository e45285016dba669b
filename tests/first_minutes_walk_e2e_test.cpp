// End to end: the first minutes of the game as a new player plays them, on the shipped program
// and its data file, moved by key presses alone and watched through the runner's state lines
// (tests/support/game_walk.h): the title, a new user through the name entry, New Game, level 0
// walked to the castle door, the bombs equipped in the inventory screen, the door bombed and
// entered, level 1's first room fought with the sword, its stairs down to level 2, on down to the
// save level after level 3 (the first save tent), a save there, the program quit and started
// again, and Continue back on that level with the same hearts and items.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/side_by_side_tests.h"
#include "tests/support/temporary_save_home.h"

namespace bw::first_minutes_walk_e2e_test {

using namespace test::walk;

// The walk's options for a run in the save area `home`.
test::PlaythroughOptions OptionsIn(const test::OwnSaveHome& home) {
  test::PlaythroughOptions options = Walk::Options(Seed());
  options.environment = {home.Variable()};
  return options;
}

void ReachLevelTwoByKeysAlone() {
  test::OwnSaveHome home("first_minutes_level_two");
  WriteOptions(home.Path() / "Brasswick");
  Walk w(home.Path() / "walk.log", OptionsIn(home));
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  const std::string failure = PlayStages(w, FirstMinutes(w));
  const std::vector<std::string> reached = w.ReachedStages();
  // Asked to end in play, as at a shutdown, the game ends by itself, with no kill.
  EXPECT_EQ(w.Driver().Finish(5000), 0) << "the game in play did not end when asked";
  EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
  EXPECT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);
  EXPECT_EQ(w.InWallSteps(), 0) << "the hero stood inside walls: " << ::testing::PrintToString(w.InWalls());
}

// Level 2 reached, the hero walks from his start through a doorway into the next room with the
// arrow toward it held. The walls of a room of the lower floor level only once stood nowhere: he
// walked on out of it and out of view. A doorway scrolls the view as a door does; a bottom door's
// shape once ended a pixel above where the hero's door test looks, so the walk down through it
// mostly scrolled as over an open edge, faster, left the door beyond shut and him short of its
// room's walls. The rooms below the stairs are laid out by the play that leads to them, so the
// way on is read from the start room's doors: a bottom door when there is one, else another open
// door that leads on.
void ArrowIntoADoorwayOnLevelTwo() {
  test::OwnSaveHome home("first_minutes_doorway");
  WriteOptions(home.Path() / "Brasswick");
  test::PlaythroughOptions options = OptionsIn(home);
  options.items.push_back("oCamera.OpenTransition");
  Walk w(home.Path() / "walk.log", options);
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  Stages stages = FirstMinutes(w);
  const std::string failure = PlayStages(w, stages);
  ASSERT_EQ(failure, "") << "reached: " << ::testing::PrintToString(w.ReachedStages());
  const double room = w.State().Number("global.CurrentRoomIndex");
  const std::string doors = w.State().Text("oDoor[x|y|ConnectedRoomIndex|Status|Location|FloorLevel]");
  struct Way {
    double x, y;  // where he stands before the door
    int key;
  };
  std::vector<Way> ways;
  for (const std::string& one : Parts(doors)) {
    const std::vector<std::string> f = Fields(one);
    if (f.size() < 6 || std::atof(f[2].c_str()) < 0 || std::atof(f[3].c_str()) != 0) continue;
    const double dx = std::atof(f[0].c_str()), dy = std::atof(f[1].c_str());
    if (f[4] == "\"Bottom\"") ways.push_back({dx + 16, dy - 16, kDown});
    if (f[4] == "\"Top\"") ways.push_back({dx + 16, dy + 48, kUp});
    if (f[4] == "\"Left\"") ways.push_back({dx + 40, dy + 24, kLeft});
    if (f[4] == "\"Right\"") ways.push_back({dx - 24, dy + 24, kRight});
  }
  ASSERT_FALSE(ways.empty()) << "no open door leads on from the start room: " << doors;
  std::stable_partition(ways.begin(), ways.end(), [](const Way& v) { return v.key == kDown; });
  const Way way = ways[0];
  ASSERT_TRUE(w.WalkTo(way.x, way.y, 2, 900, [](const test::GameState&) { return false; }) ||
              (std::abs(w.State().Number("oTavin.x") - way.x) <= 2 && std::abs(w.State().Number("oTavin.y") - way.y) <= 2))
      << "he did not get before the door: " << doors;
  int scrollSteps = 0, openSteps = 0;
  for (int s = 0; s < 400 && w.Driver().Step({way.key}); ++s) {
    if (w.State().Number("oCamera.RoomTransition") != 0) {
      ++scrollSteps;
      openSteps += Flag(w.State().Text("oCamera.OpenTransition")) == 1;
    }
  }
  w.Driver().Finish(5000);
  EXPECT_NE(w.State().Number("global.CurrentRoomIndex"), room)
      << "he did not walk on into the next room: he stopped at (" << w.State().Text("oTavin.x") << ", "
      << w.State().Text("oTavin.y") << "); the doors: " << doors;
  EXPECT_GT(scrollSteps, 0);
  EXPECT_EQ(openSteps, 0) << "the doorway scrolled the view as an open edge does";
  EXPECT_EQ(w.InWallSteps(), 0) << "the hero stood inside walls or out of the room shown: "
                                << ::testing::PrintToString(w.InWalls());
}

// On from level 2 to the first save tent, which stands on the save level after level 3's boss; a
// save there, the program quit and started again, and Continue on the same level with the same
// hearts and items. The six knights of level 3's boss take ten sword hits each (the last one ten
// more) and the hero has three or four hearts when he meets them, a blow costing him 0.75 of one:
// the walk fights them by reading their paths (FightKnights). BW_WALK_OUTPUT=FILE keeps the
// program's state lines of the first run; BW_WALK_SEED plays another seed.
void SaveQuitAndContinue() {
  test::OwnSaveHome home("first_minutes_save");
  WriteOptions(home.Path() / "Brasswick");
  const fs::path log = home.Path() / "walk.log";
  std::vector<std::string> reached;
  std::string failure, hearts;
  int savedLevel = -1;
  {
    Walk w(log, OptionsIn(home));
    ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
    Stages stages = FirstMinutes(w);
    stages.push_back({"the stairs on to the save level", [&] { return PlaySaveLevelStairs(w); }});
    stages.push_back({"a save at the save tent, then quit", [&] { return PlaySaveAndQuit(w, &hearts, &savedLevel); }});
    failure = PlayStages(w, stages);
    if (const char* keep = std::getenv("BW_WALK_OUTPUT")) std::ofstream(keep) << w.Driver().Output();
    reached = w.ReachedStages();
    w.Driver().Finish(5000);
    EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
    EXPECT_EQ(w.InWallSteps(), 0) << "the hero stood inside walls: " << ::testing::PrintToString(w.InWalls());
  }
  ASSERT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);

  Walk again(log, OptionsIn(home));
  ASSERT_TRUE(again.Driver().Running()) << again.Driver().Error();
  EXPECT_TRUE(PlayContinue(again, savedLevel, hearts)) << "saved: " << hearts << "\ncontinued: " << again.State().line;
  again.Driver().Finish(5000);
}

// Each test is a run of its own, from a new game on the same seed: the suite plays them side by
// side (tests/support/side_by_side_tests.h), each in a save area of its own, and each test reports
// its own run's findings. None reads a pixel (the state lines alone), and each is played step by
// step, not by the clock.
class FirstMinutesWalk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    noRaster_ = std::make_unique<test::NoRasterRun>();
    unpaced_ = std::make_unique<test::UnpacedRun>();
    // The save's run goes on longest, past level 3's boss.
    Plays().Start({{"ANewPlayerSavesAtTheTentQuitsAndContinues", &SaveQuitAndContinue, 0},
                   {"ANewPlayerReachesLevelTwoByKeysAlone", &ReachLevelTwoByKeysAlone, 1},
                   {"AnArrowHeldIntoADoorwayOnLevelTwoKeepsTheHeroInsideTheWalls", &ArrowIntoADoorwayOnLevelTwo, 1}});
  }
  static void TearDownTestSuite() {
    Plays().Stop();
    unpaced_.reset();
    noRaster_.reset();
  }
  static test::SideBySideTests& Plays() {
    static test::SideBySideTests plays;
    return plays;
  }
  static std::unique_ptr<test::NoRasterRun> noRaster_;
  static std::unique_ptr<test::UnpacedRun> unpaced_;
};
std::unique_ptr<test::NoRasterRun> FirstMinutesWalk::noRaster_;
std::unique_ptr<test::UnpacedRun> FirstMinutesWalk::unpaced_;

TEST_F(FirstMinutesWalk, ANewPlayerReachesLevelTwoByKeysAlone) { Plays().Report(); }
TEST_F(FirstMinutesWalk, AnArrowHeldIntoADoorwayOnLevelTwoKeepsTheHeroInsideTheWalls) { Plays().Report(); }
TEST_F(FirstMinutesWalk, ANewPlayerSavesAtTheTentQuitsAndContinues) { Plays().Report(); }

}  // namespace bw::first_minutes_walk_e2e_test
