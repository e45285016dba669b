// End-to-end runs of games whose rooms run compiled code: the sample program on the sample data
// file, and a game on a data file written here whose room code uses the asset built-ins and time
// sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/process_runner.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/objects_chunk.h"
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

// Two instances move toward each other, meet and are destroyed; a third stands apart. Every
// frame's tick moves the instances the room lists, so the outcome is known frame by frame.
TEST(RoomGames, InstancesMoveCollideAndDestroyEachOtherFrameByFrame) {
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  h.lastInstanceId = 100003;
  datawin::WriteHeaderChunk(w, h);
  datawin::ObjectRecord mover;
  mover.name = "oMover";
  datawin::WriteObjectsChunk(w, {mover}, h.version);
  datawin::RoomRecord room;
  room.name = "rArena";
  room.creationCode = 0;
  for (int32_t x : {0, 100, 300}) {
    datawin::RoomInstance inst;
    inst.x = x;
    inst.y = 40;
    inst.object = 0;
    inst.id = 100001 + static_cast<int32_t>(room.instances.size());
    room.instances.push_back(inst);
  }
  datawin::WriteRoomChunk(w, {room});
  const fs::path path =
      fs::temp_directory_path() / ("bw_roomgame_" + std::to_string(getpid()) + ".win");
  ASSERT_TRUE(w.WriteFile(path.string()));

  test::ProcessRunner r(test::BuildProgramPath("brasswick_roomgame"), {"-game", path.string()});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  // `with (all)` visits the newest instance first. The movers close by 20 a tick and meet at
  // tick 5 (0 apart, under the box size of 16); the purge at that frame's safe point takes both
  // out, so tick 6 lists only the third.
  const char* expected[] = {
      "tick 1: 3 listed: 100003@300 100002@90 100001@10\n",
      "tick 4: 3 listed: 100003@300 100002@60 100001@40\n",
      "tick 5: 100002 and 100001 collide\n",
      "tick 5: 3 listed: 100003@300 100002@50 100001@50\n",
      "tick 6: 1 listed: 100003@300\n",
      "tick 8: 1 listed: 100003@300\n",
  };
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << out;
    at = found;
  }
  EXPECT_EQ(out.find("tick 9"), std::string::npos) << out;
  fs::remove(path);
}

}  // namespace bw::room_games_test
