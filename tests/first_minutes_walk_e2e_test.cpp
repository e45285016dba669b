// End to end: the first minutes of the game as a new player plays them, on the shipped program
// and its data file, moved by key presses alone and watched through the runner's state lines
// (tests/support/game_walk.h): the title, a new user through the name entry, New Game, level 0
// walked to the castle door, the bombs equipped in the inventory screen, the door bombed and
// entered, level 1's first room fought with the sword, its stairs down to level 2, on down to the
// save level after level 3 (the first save tent), a save there, the program quit and started
// again, and Continue back on that level with the same hearts and items.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::first_minutes_walk_e2e_test {

using namespace test::walk;

TEST(FirstMinutesWalk, ANewPlayerReachesLevelTwoByKeysAlone) {
  test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
  test::UnpacedRun unpaced;  // played step by step, not by the clock
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  Walk w(home.Path() / "walk.log", Seed());
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  const std::string failure = PlayStages(w, FirstMinutes(w));
  const std::vector<std::string> reached = w.ReachedStages();
  w.Driver().Finish(5000);
  EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
  EXPECT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);
  EXPECT_EQ(w.InWallSteps(), 0) << "the hero stood inside walls: " << ::testing::PrintToString(w.InWalls());
}

// Level 2 reached with Down held from the moment it is built on: from the entrance at the top of
// its first room the hero walks down through its bottom doorway into the room below, a room of
// the lower floor level only, and on against that room's bottom wall, which stops him. The walls
// of such a room once stood nowhere: he walked on out of it and out of view. The doorway he goes
// through scrolls the view as a door does; its shape once ended a pixel above where the hero's
// door test looks, so the walk down through a bottom door mostly scrolled as over an open edge,
// faster, left the door beyond shut and him short of its room's walls.
TEST(FirstMinutesWalk, DownHeldOnLevelTwoFromItsStartKeepsTheHeroInsideTheWalls) {
  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  test::PlaythroughOptions options = Walk::Options(Seed());
  options.items.push_back("oCamera.OpenTransition");
  Walk w(home.Path() / "walk.log", options);
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  Stages stages = FirstMinutes(w);
  const std::string failure = PlayStages(w, stages);
  ASSERT_EQ(failure, "") << "reached: " << ::testing::PrintToString(w.ReachedStages());
  const double room = w.State().Number("global.CurrentRoomIndex");
  double lowest = 0;
  int scrollSteps = 0, openSteps = 0;
  for (int s = 0; s < 400 && w.Driver().Step({kDown}); ++s) {
    lowest = std::max(lowest, w.State().Number("oTavin.y"));
    if (w.State().Number("oCamera.RoomTransition") != 0) {
      ++scrollSteps;
      openSteps += Flag(w.State().Text("oCamera.OpenTransition")) == 1;
    }
  }
  w.Driver().Finish(5000);
  EXPECT_NE(w.State().Number("global.CurrentRoomIndex"), room) << "he did not walk on into the room below: he stopped at ("
                                                                   << w.State().Text("oTavin.x") << ", " << lowest << ")";
  EXPECT_GT(scrollSteps, 0);
  EXPECT_EQ(openSteps, 0) << "the doorway scrolled the view as an open edge does";
  EXPECT_EQ(w.InWallSteps(), 0) << "the hero stood inside walls or out of the room shown: "
                                << ::testing::PrintToString(w.InWalls()) << "; the lowest he came was y " << lowest;
}

// On from level 2 to the first save tent, which stands on the save level after level 3's boss; a
// save there, the program quit and started again, and Continue on the same level with the same
// hearts and items. The six knights of level 3's boss take ten sword hits each (the last one ten
// more) and the hero has three or four hearts when he meets them, a blow costing him 0.75 of one:
// the walk fights them by reading their paths (FightKnights). BW_WALK_OUTPUT=FILE keeps the
// program's state lines of the first run; BW_WALK_SEED plays another seed.
TEST(FirstMinutesWalk, ANewPlayerSavesAtTheTentQuitsAndContinues) {
  test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
  test::UnpacedRun unpaced;  // played step by step, not by the clock
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  const fs::path log = home.Path() / "walk.log";
  std::vector<std::string> reached;
  std::string failure, hearts;
  int savedLevel = -1;
  {
    Walk w(log, Seed());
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

  Walk again(log, Seed());
  ASSERT_TRUE(again.Driver().Running()) << again.Driver().Error();
  EXPECT_TRUE(PlayContinue(again, savedLevel, hearts)) << "saved: " << hearts << "\ncontinued: " << again.State().line;
  again.Driver().Finish(5000);
}

}  // namespace bw::first_minutes_walk_e2e_test
