// End-to-end runs of games whose rooms run compiled code: the sample program on the sample data
// file, and a game on a data file written here whose room code uses the asset built-ins and time
// sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/process_runner.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"

namespace bw::room_games_test {

namespace fs = std::filesystem;

TEST(RoomGames, SampleRoomCreationCodeRunsHeadlessAndEndsTheGame) {
  test::ProcessRunner r(test::BuildProgramPath("brasswick_sample"),
                        {"-headless", "-game", test::BuildProgramPath("sample/data.win")});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_NE(r.Output().find("Hello from the Brasswick sample room\n"), std::string::npos)
      << r.Output();
}

TEST(RoomGames, RoomCodeUsesAssetBuiltinsAndTimeSourcesThenEndsTheGame) {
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
  // The room is found by name as a room (type 3); missing assets give -1, 0 and "<undefined>".
  EXPECT_NE(out.find("asset rTime: index 0 type 3; nothing: -1; room 0: rTime; room 5 exists: 0; "
                     "sprite 3: <undefined>\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("path length 50\n"), std::string::npos) << out;
  // Room creation runs before frame 0; each frame's update counts one step for the sources, so
  // the one-frame source fires in frame 0 and the three-frame callback in frame 2.
  const size_t asked = out.find("call_later asked in frame 0\n");
  const size_t ticked = out.find("time source fired in frame 0\n");
  const size_t fired = out.find("call_later fired in frame 2\n");
  EXPECT_NE(asked, std::string::npos) << out;
  EXPECT_NE(ticked, std::string::npos) << out;
  EXPECT_NE(fired, std::string::npos) << out;
  EXPECT_LT(asked, ticked) << out;
  EXPECT_LT(ticked, fired) << out;
  fs::remove(path);
}

}  // namespace bw::room_games_test
