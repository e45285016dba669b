// The real program on the game's own data file (build/data.win and its audio group files): the
// first room's creation code puts the start-up object in, whose Create event asks for both audio
// groups; they load from the files beside the data file, and the game runs frames without a
// script error until it is closed.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"

namespace bw::game_boot_test {

TEST(GameBoot, TheGameStartsOnItsDataFileAndRunsUntilClosed) {
  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner r(test::BuildProgramPath("brasswick"),
                        {"-game", test::BuildProgramPath("data.win"), "-statelines", "room"});
  ASSERT_TRUE(r.WaitFor("Audio group 1 -> Loaded")) << r.Output();
  ASSERT_TRUE(r.WaitFor("Audio group 2 -> Loaded")) << r.Output();
  // Start-up's set-up runs and the game moves on to the next room: the steps' lines are read
  // until the room is another than the first step's.
  std::string first, line;
  bool movedOn = false;
  for (int steps = 0; !movedOn && steps < 3000 && r.NextLine(&line, 60000);) {
    if (line.rfind("state ", 0) != 0) continue;
    ++steps;
    const size_t at = line.find("room=");
    if (at == std::string::npos) continue;
    const std::string room = line.substr(at);
    if (first.empty()) first = room;
    movedOn = room != first;
  }
  ASSERT_TRUE(movedOn) << "the game never left its first room (" << first << ")\n" << r.Output();
  r.Signal(SIGTERM);
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_EQ(r.Output().find("ERROR in action"), std::string::npos) << r.Output();
  EXPECT_NE(r.Output().find("###game_end###"), std::string::npos) << r.Output();
}

}  // namespace bw::game_boot_test
