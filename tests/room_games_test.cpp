// End-to-end runs of games whose rooms run compiled code: the sample program on the sample data
// file, and a game on a data file written here whose room code uses the asset built-ins and time
// sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"

namespace bw::room_games_test {

namespace fs = std::filesystem;

TEST(RoomGames, SampleRoomCreationCodeRunsHeadlessAndEndsTheGame) {
  test::NoRasterRun noRaster;  // reads no pixel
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
  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner r(test::BuildProgramPath("brasswick_timegame"), {"-game", path.string()});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  // The room is found by name as a room (type 3); missing assets give -1, 0 and "<undefined>".
  EXPECT_NE(out.find("asset rTime: index 0 type 3; nothing: -1; room 0: rTime; room 5 exists: 0; "
                     "sprite 3: <undefined>\n"),
            std::string::npos)
      << out;
  // A new path is closed: from (0, 0) to (30, 40) and back.
  EXPECT_NE(out.find("path length 100\n"), std::string::npos) << out;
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

// Three instances of one object read from the data file, with boxes from a sprite loaded from
// an image file: two move toward each other by their speeds, meet, and destroy themselves in
// their collision events; the third stands apart and ends the game.
TEST(RoomGames, InstancesMoveCollideAndDestroyEachOtherFrameByFrame) {
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  h.lastInstanceId = 100003;
  datawin::WriteHeaderChunk(w, h);
  datawin::ObjectRecord mover;
  mover.name = "oMover";
  // Create, collision with object 0, begin step, end step: codes 1 to 4.
  mover.events = {{0, 0, 1}, {4, 0, 2}, {3, 1, 3}, {3, 2, 4}};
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
    inst.colour = -1;
    room.instances.push_back(inst);
  }
  datawin::WriteRoomChunk(w, {room});
  const fs::path dir =
      fs::temp_directory_path() / ("bw_roomgame_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path path = dir / "data.win";
  ASSERT_TRUE(w.WriteFile(path.string()));
  // The sprite's image: 16 x 16, fully opaque, so its box covers all of it.
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(CBitmap32(16, 16, 0xFFFFFFFFu), &png));
  std::ofstream(dir / "box.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner r(test::BuildProgramPath("brasswick_roomgame"), {"-game", path.string()});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  // Each frame the motion step moves the movers 10 toward each other; in frame 4 they stand at
  // 50 and 50 and their boxes meet. The pass examines the instance that moved last first and
  // runs its event, then its partner's, which sees the first already destroyed. Destroyed
  // instances run no end step and leave the room's list at the purge that ends the collision
  // phase.
  const char* expected[] = {
      "sprite box 0 to 15\n",
      "frame 0: begin step of 100001, room lists 3\n",
      "frame 0: end step of 100001 at 10 from 0, room lists 3\n",
      "frame 0: end step of 100002 at 90 from 100, room lists 3\n",
      "frame 0: end step of 100003 at 300 from 300, room lists 3\n",
      "frame 3: end step of 100001 at 40 from 30, room lists 3\n",
      "frame 3: end step of 100002 at 60 from 70, room lists 3\n",
      "frame 4: begin step of 100003, room lists 3\n",
      "frame 4: collision of 100002 with 100001 at 50 and 50, other exists 1\n",
      "frame 4: collision of 100001 with 100002 at 50 and 50, other exists 0\n",
      "frame 4: end step of 100003 at 300 from 300, room lists 1\n",
      "frame 5: begin step of 100003, room lists 1\n",
      "frame 7: end step of 100003 at 300 from 300, room lists 1\n",
  };
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << out;
    at = found;
  }
  for (const char* never : {"frame 3: collision", "frame 4: end step of 100001",
                            "frame 4: end step of 100002", "frame 5: begin step of 100001",
                            "frame 5: begin step of 100002", "frame 8"})
    EXPECT_EQ(out.find(never), std::string::npos) << never << out;
  EXPECT_EQ(out.find("collision", out.find("frame 5:")), std::string::npos) << out;
  fs::remove_all(dir);
}

}  // namespace bw::room_games_test
