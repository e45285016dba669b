// End to end: the whole game as a player plays it, on the shipped program and its data file, moved
// by key presses alone and watched through the runner's state lines (tests/support/game_walk.h):
// the title, a new user, New Game, every level down to the last with each boss fought and each save
// level passed, the ending and back to the title. Halfway, at the save tent after level 7's boss,
// he saves, quits to the title and continues; a second program started on a copy of that save
// continues there and plays on to the same ending.
//
// It runs for minutes, so it runs only under its own CTest entry (label whole_walk, which sets
// BW_WHOLE_WALK); elsewhere it skips.
//
// BW_WALK_OUTPUT=FILE keeps what the programs printed, the second's after the first's.
//
// BW_WHOLE_WALK_WRITE_FINAL_SAVE=1 keeps the save the game writes on the last save level before
// the final level, after level 11, as tests/data/save_before_final/Users (the picture test plays on
// from it to the ending): the first run saves there and quits, and the test ends.
//
// BW_WALK_DEV_FROM=N is for working on the later levels: the run starts from a written save on
// the save level after level N (the items of a run's first save, with the hearts a run brings there)
// instead of from a new user. Such a run proves nothing about the game, and the test never passes
// on it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/users_fixture.h"

namespace bw::whole_game_walk_e2e_test {

using namespace test::walk;
using test::GameState;
namespace fs = std::filesystem;

// The save level the walk saves on halfway, the last save level before the final level, and the
// last level.
constexpr int kHalfway = 7, kBeforeFinal = 11, kLastLevel = 13;
const fs::path kFinalSave = fs::path(BW_SOURCE_DIR) / "tests" / "data" / "save_before_final" / "Users";
bool WritingFinalSave() { return std::getenv("BW_WHOLE_WALK_WRITE_FINAL_SAVE") != nullptr; }
// Steps a whole run may take.
constexpr int kStepLimit = 400000;

// The stages from a user's Continue on the save level after level `from` to the ending.
void AddOnwardStages(Walk& w, Stages* stages, int from, std::string* hearts, int* savedLevel, const fs::path& copyTo) {
  if (from < kHalfway) {
    stages->push_back({"on to the save level after level 7", [&w] { return PlayOnward(w, kHalfway); }});
    stages->push_back({"a save halfway, then Quit to Title",
                       [&w, hearts, savedLevel] { return PlaySaveAndQuit(w, hearts, savedLevel, false); }});
    stages->push_back({"the save kept for the second run", [&w, copyTo] {
                         std::error_code failed;
                         fs::create_directories(copyTo, failed);
                         fs::copy_file(copyTo.parent_path().parent_path() / "Brasswick" / "Users", copyTo / "Users",
                                       fs::copy_options::overwrite_existing, failed);
                         if (failed) w.Note("the Users file could not be copied: " + failed.message());
                         return !failed;
                       }});
    stages->push_back({"Continue after the save",
                       [&w, hearts, savedLevel] { return PlayContinue(w, *savedLevel, *hearts); }});
  }
  if (WritingFinalSave()) {
    // The save before the final level kept, the walk ends there.
    stages->push_back({"on to the save level after level 11", [&w] { return PlayOnward(w, kBeforeFinal); }});
    stages->push_back({"a save before the final level, then quit", [&w, copyTo] {
                         std::string kept;
                         int level = -1;
                         if (!PlaySaveAndQuit(w, &kept, &level)) return false;
                         std::error_code failed;
                         fs::create_directories(kFinalSave.parent_path(), failed);
                         fs::copy_file(copyTo.parent_path().parent_path() / "Brasswick" / "Users", kFinalSave,
                                       fs::copy_options::overwrite_existing, failed);
                         if (failed) w.Note("the Users file could not be kept: " + failed.message());
                         return level == kBeforeFinal && !failed;
                       }});
    return;
  }
  stages->push_back({"on down to the last level and its boss", [&w] { return PlayOnward(w, kLastLevel); }});
  stages->push_back({"the ending", [&w] { return PlayEnding(w); }});
}

TEST(WholeGameWalk, ANewPlayerPlaysToTheEndingAndASaveMadeHalfwayReachesItToo) {
  if (std::getenv("BW_WHOLE_WALK") == nullptr) GTEST_SKIP() << "the whole walk runs under its CTest label whole_walk";
  test::NoRasterRun noRaster;  // reads no pixel: the state lines alone
  test::UnpacedRun unpaced;  // played step by step, not by the clock
  // The first run's save home is the temporary one; the second's a folder inside it.
  test::TemporarySaveHome root;
  const fs::path first = root.Path(), second = root.Path() / "second";
  const char* devFrom = std::getenv("BW_WALK_DEV_FROM");
  const int from = devFrom != nullptr ? std::atoi(devFrom) : -1;
  std::string failure, hearts, bought, couldPayAt;
  int savedLevel = -1;
  std::vector<std::string> reached;
  {
    WriteOptions(first / "Brasswick");
    if (from >= 0) {
      std::string error;
      ASSERT_TRUE(test::WriteUsersFixture((first / "Brasswick").string(), "DEV", &error,
                                          DevSaveJson(from)))
          << error;
    }
    Walk w(root.Path() / "walk.log", Seed(), kStepLimit);
    ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
    // On his way down he gathers rupees and buys in the first shop whose cheapest item he can pay
    // for.
    w.shopping.wanted = true;
    w.careful = true;
    w.wary = true;
    Stages stages;
    if (from < 0) {
      stages = FirstMinutes(w);
      stages.push_back({"the stairs on to the first save level", [&] { return PlaySaveLevelStairs(w); }});
    } else {
      stages.push_back({"Continue from the written save", [&] {
                          // A box may open first (a written save the game finds fault with reports it).
                          if (!PlayTitle(w) ||
                              !w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); }))
                            return false;
                          for (int tries = 0; tries < 20 && !InRoom(w.State(), kDungeonRoom); ++tries)
                            w.PressUntil(w.State().Number("#oDialogueBox") > 0 ? kControl : kEnter,
                                         [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 1, 60);
                          return InRoom(w.State(), kDungeonRoom) &&
                                 w.WaitUntil(600, [&](const GameState& s) { return OnLevel(s, from); });
                        }});
    }
    AddOnwardStages(w, &stages, from < 0 ? 3 : from, &hearts, &savedLevel, second / "Brasswick");
    failure = PlayStages(w, stages);
    if (const char* keep = std::getenv("BW_WALK_OUTPUT")) std::ofstream(keep) << w.Driver().Output();
    reached = w.ReachedStages();
    bought = w.shopping.bought;
    couldPayAt = w.shopping.couldPayAt;
    w.Driver().Finish(5000);
    EXPECT_EQ(w.Driver().Output().find("ERROR in"), std::string::npos) << w.Driver().Output();
    EXPECT_EQ(w.InWallSteps(), 0) << "the hero stood inside walls: " << ::testing::PrintToString(w.InWalls());
  }
  ASSERT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);
  if (from >= 0) GTEST_SKIP() << "a development run from a written save on level " << from << " proves nothing";
  if (WritingFinalSave()) GTEST_SKIP() << "the save before the final level is kept in " << kFinalSave;
  // What he finds is chance (drops, chests, pots), and a curse may make his rupees worth nothing or
  // shut the shops to him: he may pass every shop with too little for its cheapest item. Once he
  // has stood in one with enough, he has bought by the end.
  if (!couldPayAt.empty()) {
    EXPECT_NE(bought, "") << "the first run bought nothing in a shop on its way down, though it could pay in " << couldPayAt;
  }

  // The second program, on the copy of the halfway save.
  setenv("XDG_DATA_HOME", second.c_str(), 1);
  WriteOptions(second / "Brasswick");
  Walk again(root.Path() / "walk.log", Seed(), kStepLimit);
  ASSERT_TRUE(again.Driver().Running()) << again.Driver().Error();
  // He plays on as the first run did: its first purchase made, he buys what heals in the shops he
  // passes, with the rupees the save brought back.
  again.shopping.wanted = true;
  again.careful = true;
  again.wary = true;
  again.shopping.bought = bought;
  Stages stages = {{"Continue on the halfway save", [&] { return PlayContinue(again, savedLevel, hearts); }}};
  AddOnwardStages(again, &stages, kHalfway, &hearts, &savedLevel, second / "Brasswick");
  failure = PlayStages(again, stages);
  reached = again.ReachedStages();
  if (const char* keep = std::getenv("BW_WALK_OUTPUT")) std::ofstream(keep, std::ios::app) << again.Driver().Output();
  again.Driver().Finish(5000);
  EXPECT_EQ(again.Driver().Output().find("ERROR in"), std::string::npos) << again.Driver().Output();
  EXPECT_EQ(again.InWallSteps(), 0) << "the hero stood inside walls: " << ::testing::PrintToString(again.InWalls());
  EXPECT_EQ(failure, "") << "reached: " << ::testing::PrintToString(reached);
}

}  // namespace bw::whole_game_walk_e2e_test
