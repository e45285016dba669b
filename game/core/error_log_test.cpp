// The error log: the player sees the report first, the game ends only when asked to, and every
// report becomes one more line of "Errors.txt" in the save area.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/core/error_log_test_support.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/io/file_sandbox.h"
#include "runner/base/room_change.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/unprivileged_run.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::error_log_test {

BW_FUNCTION(Error);
BW_FUNCTION(Error_Spawn);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(DungeonTemplate_Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(ErrorLog_NotWritten);

// The debug console's text.
std::string g_console;

class ErrorLog : public test::GameWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load({"__Error"}));
    watch_.Start();
    g_console.clear();
    savedConsole_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
    log_ = watch_.Path();
    ASSERT_EQ(log_.rfind(home_.Path().string(), 0), 0u) << log_;
    std::filesystem::create_directories(std::filesystem::path(log_).parent_path());
    std::ofstream(log_) << "earlier\n";
  }
  void TearDown() override {
    watch_.Stop();
    Value_RuntimeHooks().mainConsoleWrite = savedConsole_;
    std::filesystem::remove(log_);
    g_pendingRoomChange = kRoomChangeNone;
    GameWorld::TearDown();
  }
  std::string Log() const { return watch_.LogText(); }
  static std::vector<std::string>& Boxes() { return test::ErrorLogWatch::Boxes(); }

  // The save area is a temporary folder, set before the game loads.
  bw::test::TemporarySaveHome home_;
  RoutineFrame f{nullptr, nullptr, "test"};
  test::ErrorLogWatch watch_;
  void (*savedConsole_)(const char*) = nullptr;
  std::string log_;
};

TEST_F(ErrorLog, EachReportIsShownThenAppendedAsOneLine) {
  f.Call(Error, "first", false);
  EXPECT_FALSE(Base_GameEndRequested()) << "the game goes on";
  f.Call(Error, "second");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(g_console, "first\nsecond\n");
  // The text-file service writes its line breaks as CR LF.
  EXPECT_EQ(Log(), "earlier\nfirst\r\nsecond\r\n");
}

TEST_F(ErrorLog, AFatalReportStillWritesTheLineAndEndsTheGame) {
  f.Call(Error, "Error: Cannot generate level", true);
  EXPECT_TRUE(Base_GameEndRequested());
  EXPECT_EQ(Log(), "earlier\nError: Cannot generate level\r\n");
}

TEST_F(ErrorLog, SpawnReportNamesTheLevelTheDungeonTheRoomAndTheTemplate) {
  const Value roomTemplate = RoutineFrame::NewStruct();
  const Value templateId(17);
  VxObjectBase::SetValue(roomTemplate.Raw()->obj, "id", templateId.Raw(), 0);
  std::vector<Value> rooms;
  for (int i = 0; i < 6; ++i) {
    rooms.push_back(RoutineFrame::NewStruct());
    f.Member(rooms.back(), Template) = roomTemplate;
  }
  const Value level = RoutineFrame::NewStruct();
  f.Member(level, Index) = 3;
  f.Member(level, DungeonTemplate_Index) = 2;
  f.Member(level, Rooms) = RoutineFrame::Array({rooms[0], rooms[1], rooms[2], rooms[3], rooms[4], rooms[5]});
  f.Global(Level) = level;
  f.Call(Error_Spawn, 5, "Chest");
  const std::string expected = "Can't spawn Chest dungeon level 3 for dungeon index 2, Room index 5, template id 17";
  EXPECT_EQ(Boxes(), std::vector<std::string>{expected});
  EXPECT_FALSE(Base_GameEndRequested()) << "fatal defaults to false";
  EXPECT_EQ(Log(), "earlier\n" + expected + "\r\n");
  EXPECT_EQ(code_test::ReportedError([&] { f.Call(Error_Spawn, 5, 7); }), "unable to add a number to string");
}

// A log the game cannot append to keeps what it holds, whatever keeps it from being written, and
// the console says so once; the reports are still shown and no script error follows. The reports
// are made as an ordinary user (the superuser writes any file), with the save folder open to
// that user unless the case makes it read-only.
TEST_F(ErrorLog, ALogThatCannotBeWrittenIsKeptAndTheConsoleSaysSoOnce) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(log_).parent_path();
  const struct {
    const char* what;
    fs::perms log;     // the log's mode, or none for a folder in its place
    fs::perms folder;  // the save folder's mode
  } kCases[] = {
      {"an unreadable log", fs::perms::none, fs::perms::all, },
      {"a read-only log", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::all},
      {"a log in a read-only save folder", fs::perms::all,
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec},
      {"a folder in the log's place", fs::perms::unknown, fs::perms::all},
  };
  const fs::perms traversable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;
  for (fs::path p = folder; p != home_.Path().parent_path(); p = p.parent_path()) fs::permissions(p, traversable);
  for (const auto& c : kCases) {
    fs::remove_all(log_);
    if (c.log == fs::perms::unknown) {
      fs::create_directory(log_);
    } else {
      std::ofstream(log_) << "earlier\n";
      fs::permissions(log_, c.log);
    }
    fs::permissions(folder, c.folder);
    Boxes().clear();
    g_console.clear();
    f.Global(ErrorLog_NotWritten) = false;
    const int code = bw::test::RunUnprivileged([&] {
      try {
        f.Call(Error, "first", false);
        f.Call(Error, "second", false);
      } catch (const VxBWSException&) {
        return 1;
      }
      if (Boxes() != std::vector<std::string>{"first", "second"}) return 2;
      const std::string said = "Errors.txt cannot be written";
      const size_t at = g_console.find(said);
      if (at == std::string::npos || g_console.find(said, at + 1) != std::string::npos) return 3;
      return 0;
    });
    fs::permissions(folder, fs::perms::all);
    EXPECT_EQ(code, 0) << c.what << " (1: a script error, 2: the boxes, 3: not said exactly once)";
    if (c.log == fs::perms::unknown) {
      EXPECT_TRUE(fs::is_directory(log_)) << c.what;
    } else {
      fs::permissions(log_, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(Log(), "earlier\n") << c.what;
    }
  }
  fs::remove_all(log_);
}

}  // namespace bw::game::error_log_test
