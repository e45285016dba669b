// End-to-end runs of games whose rooms run compiled code: the sample program on the sample data
// file, and the time-source game on a data file written here.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/process_runner.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/general_chunks.h"
#include "tools/datawin/header_chunk.h"

namespace bw::room_games_test {

namespace fs = std::filesystem;

TEST(RoomGames, SampleRoomCreationCodeRunsHeadlessAndEndsTheGame) {
  test::ProcessRunner r(test::BuildProgramPath("brasswick_sample"),
                        {"-headless", "-game", test::BuildProgramPath("sample/data.win")});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_NE(r.Output().find("Hello from the Brasswick sample room\n"), std::string::npos)
      << r.Output();
}

TEST(RoomGames, CallLaterFromRoomCreationCodeFiresFramesLaterAndEndsTheGame) {
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  datawin::WriteHeaderChunk(w, h);
  datawin::RoomRecord room;
  room.name = "rTime";
  room.creationCode = 0;
  datawin::WriteRoomChunk(w, {room});
  const fs::path path =
      fs::temp_directory_path() / ("bw_timegame_" + std::to_string(getpid()) + ".win");
  ASSERT_TRUE(w.WriteFile(path.string()));

  // Frames run (not headless): the window lives off screen in the test environment.
  test::ProcessRunner r(test::BuildProgramPath("brasswick_timegame"), {"-game", path.string()});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  const size_t asked = out.find("call_later asked in frame 0\n");
  const size_t fired = out.find("call_later fired in frame 2\n");
  EXPECT_NE(asked, std::string::npos) << out;
  EXPECT_NE(fired, std::string::npos) << out;
  EXPECT_LT(asked, fired) << out;
  fs::remove(path);
}

}  // namespace bw::room_games_test
