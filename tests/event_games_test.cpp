// End-to-end runs of games whose events run compiled code: timeline moments read from the data
// file, and a game state saved and loaded again under a `with` loop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/timeline_chunk.h"
#include "tools/datawin/header_chunk.h"

namespace bw::event_games_test {

namespace fs = std::filesystem;

// A data file of one room, with the creation code given and the stored instances of object 0 at
// the x positions given (ids from 100001 up), and the timelines given.
fs::path WriteGame(const char* tag, int32_t creationCode, const std::vector<int32_t>& xs,
                   const std::vector<datawin::TimelineRecord>& timelines = {},
                   const std::vector<datawin::ObjectRecord>& objects = {}) {
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  h.gameName = "BrasswickEvents";
  h.lastInstanceId = 100000 + static_cast<uint32_t>(xs.size());
  datawin::WriteHeaderChunk(w, h);
  datawin::ObjectRecord thing;
  thing.name = "oThing";
  datawin::WriteObjectsChunk(w, objects.empty() ? std::vector<datawin::ObjectRecord>{thing}
                                                : objects);
  datawin::RoomRecord room;
  room.name = "rEvents";
  room.creationCode = creationCode;
  for (size_t i = 0; i < xs.size(); ++i) {
    datawin::RoomInstance inst;
    inst.x = xs[i];
    inst.object = 0;
    inst.id = 100001 + static_cast<int32_t>(i);
    inst.colour = -1;
    room.instances.push_back(inst);
  }
  datawin::WriteRoomChunk(w, {room});
  if (!timelines.empty()) datawin::WriteTimelineChunk(w, timelines);
  const fs::path path = fs::temp_directory_path() /
                        ("bw_eventgame_" + std::string(tag) + std::to_string(getpid()) + ".win");
  EXPECT_TRUE(w.WriteFile(path.string()));
  return path;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EventGames, TimelineMomentsFromTheDataFileRunTheirCode) {
  datawin::TimelineRecord talk{"tlTalk", {}};
  talk.moments.push_back({0, {}, 2});
  talk.moments.push_back({1, {}, -1});  // an action without code runs nothing
  talk.moments.push_back({3, {}, 3});
  const fs::path path = WriteGame("timeline", 1, {40}, {talk});
  test::TemporarySaveHome saveHome;
  // Frames run (not headless): the window lives off screen in the test environment.
  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner r(test::BuildProgramPath("brasswick_eventgame"), {"-game", path.string()});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  // The timeline starts in room creation, before frame 0; each frame's update advances it by one
  // step, so step 0 runs in frame 0 and step 3 in frame 3.
  const size_t first = out.find("moment at step 0 of timeline 0 on instance 100001 in frame 0\n");
  const size_t last = out.find("moment at step 3 of timeline 0 on instance 100001 in frame 3\n");
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_NE(last, std::string::npos) << out;
  EXPECT_LT(first, last) << out;
  EXPECT_EQ(Count(out, "moment at step"), 2u) << out;
  EXPECT_EQ(out.find("timeout"), std::string::npos) << out;
  fs::remove(path);
}

TEST(EventGames, WithAfterAGameLoadVisitsTheLoadedInstances) {
  const fs::path path = WriteGame("save", 0, {10, 20, 30});
  test::TemporarySaveHome saveHome;
  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner r(test::BuildProgramPath("brasswick_eventgame"), {"-game", path.string()});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  // `with` runs in reverse list order.
  EXPECT_NE(out.find("before save: instance 100003 x 30\nbefore save: instance 100002 x 20\n"
                     "before save: instance 100001 x 10\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("changed: instance 100003 x 1030\nchanged: instance 100002 x 1020\n"
                     "changed: instance 100001 x 1010\n"),
            std::string::npos)
      << out;
  // After the load: the saved instances, each once, and never the changed ones it released.
  for (const char* label : {"after load, all", "after load, object 0"}) {
    const std::string l(label);
    EXPECT_NE(out.find(l + ": instance 100003 x 30\n" + l + ": instance 100002 x 20\n" + l +
                       ": instance 100001 x 10\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(Count(out, l + ": "), 3u) << out;
    EXPECT_EQ(Count(out, l + ": instance 10000"), 3u) << out;
  }
  EXPECT_EQ(Count(out, "x 10\n"), 3u) << out;
  EXPECT_EQ(Count(out, "x 1010\n"), 1u) << "the changed instance is seen only before the load" << out;
  fs::remove(path);
}

// Objects read from the data file: a child inherits its parent's step and destroy events, is
// created by the built-in, steps once per frame and is destroyed through its parent's index.
TEST(EventGames, InheritedEventsRunOnCreatedInstancesUntilTheyAreDestroyed) {
  datawin::ObjectRecord base, child;
  base.name = "oBase";
  base.events = {{3, 0, 5}, {1, 0, 6}};
  child.name = "oChild";
  child.parent = 0;
  const fs::path path = WriteGame("life", 4, {}, {}, {base, child});
  test::TemporarySaveHome saveHome;
  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner r(test::BuildProgramPath("brasswick_eventgame"), {"-game", path.string()});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  const std::string& out = r.Output();
  EXPECT_NE(out.find("created instance 100001\ncreated instance 100002\ncreated instance 100003\n"),
            std::string::npos)
      << out;
  // Room creation runs before frame 0; the call three frames on runs in frame 2's time source
  // phase, before that frame's step: two steps have run.
  EXPECT_NE(out.find("after steps: frame 2 number 3 exists 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("after steps: instance 100003 x 202\nafter steps: instance 100002 x 102\n"
                     "after steps: instance 100001 x 2\n"),
            std::string::npos)
      << out;
  for (const char* id : {"100001", "100002", "100003"})
    EXPECT_EQ(Count(out, std::string("destroy event of instance ") + id + " (event object 0)\n"), 1u)
        << out;
  EXPECT_NE(out.find("after destroy: frame 3 number 0 exists 0\n"), std::string::npos) << out;
  EXPECT_EQ(Count(out, "after destroy: instance"), 0u) << out;
  fs::remove(path);
}

// A script error nobody catches ends the launch with its report and exit code 1, wherever it is
// raised: inside a `with` over another object's instances, outside any loop, in a step, a draw
// or the room's end. The process's teardown after the report runs on a world the error left
// halfway through an event; it must end by its exit code, never by a signal or a heap abort.
TEST(EventGames, AnUncaughtScriptErrorEndsTheLaunchWithItsReportAndExitCodeOne) {
  struct Case {
    const char* name;
    int32_t type, number, code;
    const char* message;
  };
  constexpr int32_t kInsideWith = 8, kOutsideWith = 9;
  const char* const kUnset = "Variable oBar.EnergyMax not set before reading it.";
  const Case cases[] = {
      {"step, inside a with", 3, 0, kInsideWith, kUnset},
      {"step, no loop", 3, 0, kOutsideWith, "plain error"},
      {"draw, inside a with", 8, 0, kInsideWith, kUnset},
      {"room end, inside a with", 7, 5, kInsideWith, kUnset},
  };
  test::TemporarySaveHome saveHome;
  test::NoRasterRun noRaster;  // reads no pixel
  for (const Case& c : cases) {
    datawin::ObjectRecord cursed, bar;
    cursed.name = "oCursed";
    cursed.events = {{c.type, c.number, c.code}};
    bar.name = "oBar";
    const fs::path path = WriteGame("error", 7, {10}, {}, {cursed, bar});
    test::ProcessRunner r(test::BuildProgramPath("brasswick_eventgame"), {"-game", path.string()});
    const int code = r.Finish();
    const std::string& out = r.Output();
    EXPECT_EQ(code, 1) << c.name << ": " << r.HowItEnded() << "\n" << out;
    EXPECT_NE(out.find(std::string("for object oCursed:\n") + c.message), std::string::npos)
        << c.name << "\n" << out;
    // The error ends the event where it is raised: the loop reads no second instance.
    EXPECT_LE(Count(out, "reading instance"), 1u) << c.name << "\n" << out;
    for (const char* abort : {"double free", "corrupted", "free(): ", "malloc(): ", "CreateMiniDump"})
      EXPECT_EQ(out.find(abort), std::string::npos) << c.name << "\n" << out;
    fs::remove(path);
  }
}

}  // namespace bw::event_games_test
