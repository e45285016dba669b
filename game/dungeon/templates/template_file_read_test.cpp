// The two template loaders on a file they cannot use before any check of its content: missing,
// a folder or a FIFO in its place, unreadable, empty or cut short. Each ends the game with one
// report through the game's error log that names the file and why: shown to the player, on the
// console and appended to "Errors.txt"; never a script error.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/error_log_test_support.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/base/room_change.h"
#include "runner/value/memory/runtime_hooks.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/unprivileged_run.h"

namespace bw::game::template_file_read_test {

namespace fs = std::filesystem;

BW_FUNCTION(Data_InitDoorCoordinates);

class TemplateFileRead : public test::GameWorld {
 protected:
  void SetUp() override {
    // The loaders read "data\..." beside the game, the folder the game loads in: one of this
    // test's own.
    char tmpl[] = "/tmp/bw_template_read_XXXXXX";
    folder_ = mkdtemp(tmpl);
    fs::create_directories(folder_ / "data");
    previous_ = fs::current_path();
    fs::current_path(folder_);
    ASSERT_TRUE(Load({"__Error"}, nullptr, {"Data_CreateStruct_DoorCoordinate"}));
    f.Call(Data_InitDoorCoordinates);
    watch_.Start();
    log_ = watch_.Path();
    ASSERT_EQ(log_.rfind(home_.Path().string(), 0), 0u) << log_;
  }
  void TearDown() override {
    watch_.Stop();
    fs::current_path(previous_);
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
    g_pendingRoomChange = kRoomChangeNone;
    GameWorld::TearDown();
  }
  bw::test::TemporarySaveHome home_;
  RoutineFrame f{nullptr, nullptr, "test"};
  test::ErrorLogWatch watch_;
  fs::path folder_, previous_;
  std::string log_;
};

enum class Put { kNothing, kFolder, kFifo, kText };

TEST_F(TemplateFileRead, AFileTheLoaderCannotUseEndsTheGameWithAReportNamingItAndWhy) {
  const struct {
    const char* loader;
    const char* file;
    const char* prefix;  // the floor plans' loader marks its reports
  } kLoaders[] = {{"Dungeon_LoadTemplates", "data_d", "Error: "}, {"RoomTemplates_Load", "data_r", ""}};
  const struct {
    Put put;
    const char* text;
    const char* why;
  } kCases[] = {
      {Put::kNothing, "", ": the file cannot be read: it is missing or not a regular file"},
      {Put::kFolder, "", ": the file cannot be read: a folder stands in its place"},
      {Put::kFifo, "", ": the file cannot be read: it is missing or not a regular file"},
      {Put::kText, "", ": the file is empty"},
      {Put::kText, "[[{\"Rooms\": [", ": the file does not parse: JSON parse error : unexpected end of data"},
      {Put::kText, "[1, 2,, 3]", ": the file does not parse: JSON parse error : "},
  };
  for (const auto& l : kLoaders) {
    for (const auto& c : kCases) {
      const fs::path path = folder_ / "data" / l.file;
      fs::remove_all(path);
      if (c.put == Put::kFolder) fs::create_directory(path);
      if (c.put == Put::kFifo) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }
      if (c.put == Put::kText) std::ofstream(path) << c.text;
      fs::remove(log_);
      test::ErrorLogWatch::Boxes().clear();
      g_pendingRoomChange = kRoomChangeNone;
      const std::string where = std::string(l.file) + " " + c.text + c.why;
      EXPECT_EQ(CallReporting(l.loader), "") << where;
      const std::string report = std::string(l.prefix) + l.file + c.why;
      const std::vector<std::string>& boxes = test::ErrorLogWatch::Boxes();
      ASSERT_EQ(boxes.size(), 1u) << where;
      EXPECT_EQ(boxes[0].rfind(report, 0), 0u) << boxes[0];
      EXPECT_TRUE(Base_GameEndRequested()) << where;
      EXPECT_EQ(watch_.LogText(), boxes[0] + "\r\n") << where;
      fs::remove_all(path);
    }
  }
}

// A file its user may not read says so; the superuser reads any file, so the load runs as an
// ordinary user. (That user cannot write the log in this test's save area: only the report's
// text is checked.)
TEST_F(TemplateFileRead, AnUnreadableFileIsNamedAsOneThatCannotBeOpened) {
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder_ / "data", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  for (const char* file : {"data_d", "data_r"}) {
    std::ofstream(folder_ / "data" / file) << "[]";
    fs::permissions(folder_ / "data" / file, fs::perms::none);
  }
  const int code = bw::test::RunUnprivileged([&] {
    int failed = 0;
    for (const char* loader : {"Dungeon_LoadTemplates", "RoomTemplates_Load"}) {
      test::ErrorLogWatch::Boxes().clear();
      if (CallReporting(loader) != "") failed |= 1;
      const std::string file = loader[0] == 'D' ? "Error: data_d" : "data_r";
      const std::vector<std::string>& boxes = test::ErrorLogWatch::Boxes();
      if (boxes.size() != 1 || boxes[0] != file + ": the file cannot be read: it cannot be opened for reading")
        failed |= 2;
    }
    return failed;
  });
  EXPECT_EQ(code, 0) << "1: a script error, 2: not the report wanted";
}

}  // namespace bw::game::template_file_read_test
