// A test run's coverage report from the shipped program ("-coverage FILE"): played to the title by
// recorded input that then runs out, the program appends one block in which what the start-up ran
// and made counts and what only later parts of the game run count zero, each routine with the
// game source file that defines it. tests/scripts/walk_coverage.sh reads these blocks.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/input_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::run_coverage_e2e_test {

namespace fs = std::filesystem;

struct Counted {
  long long count = -1;
  std::string where;  // a routine's defining file, an object's parent
};

struct Report {
  int blocks = 0;
  std::map<std::string, Counted> routines, objects;
};

Report Read(const fs::path& path) {
  Report r;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line == "# coverage") {
      ++r.blocks;
      continue;
    }
    std::istringstream fields(line);
    std::string kind, count, name, where;
    std::getline(fields, kind, '\t');
    std::getline(fields, count, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, where, '\t');
    auto& table = kind == "routine" ? r.routines : r.objects;
    table[name] = {std::stoll(count), where};
  }
  return r;
}

TEST(RunCoverage, TheTitleRunCountsWhatStartUpRanAndMadeAndZeroForTheRest) {
  test::NoRasterRun noRaster;  // reads no pixel
  test::UnpacedRun unpaced;
  test::TemporarySaveHome home;
  const fs::path input = home.Path() / "title.raw", report = home.Path() / "coverage.tsv";
  std::string error;
  ASSERT_TRUE(test::WriteInputFrames(input.string(), std::vector<std::vector<int>>(60), &error)) << error;
  test::ProcessRunner run(test::BuildProgramPath("brasswick"),
                          {"-game", test::BuildProgramPath("data.win"), "-playback", input.string(), "-coverage",
                           report.string(), "-randomseed", "1"});
  // The input runs out at the title; the game would go on there, so it is ended once the block
  // is written.
  ASSERT_TRUE(run.WaitFor("coverage: written to " + report.string())) << run.Output();
  run.Signal(SIGKILL);
  run.Finish();

  const Report r = Read(report);
  EXPECT_EQ(r.blocks, 1);
  // Each routine with the end of its defining file's path, each object with its parent.
  struct Row {
    bool routine;
    const char* name;
    bool counted;
    const char* where;
  };
  for (const Row& row : std::vector<Row>{
           {true, "bws_GlobalScript___Init", true, "/game/core/init_script.cpp"},
           {true, "bws_Object_oInit_Create_0", true, "/game/core/init_object.cpp"},
           {true, "bws_Object_oSorvane_End_Create_0", false, "/game/frontend/final_ending.cpp"},
           {true, "bws_Object_oCredits_Draw_0", false, "/game/frontend/credits.cpp"},
           {false, "oInit", true, "-"},
           {false, "oTitle", true, "-"},
           {false, "oTavin", false, "-"},
           {false, "oSorvane_End", false, "-"},
           {false, "oSorvane_EnergyBall", false, "oProjectile"},
       }) {
    SCOPED_TRACE(row.name);
    const auto& table = row.routine ? r.routines : r.objects;
    ASSERT_EQ(table.count(row.name), 1u);
    const Counted& c = table.at(row.name);
    EXPECT_EQ(c.count > 0, row.counted) << c.count;
    EXPECT_TRUE(c.where.ends_with(row.where)) << c.where;
  }
  for (const auto& [name, c] : r.routines) EXPECT_NE(c.where.find("/game/"), std::string::npos) << name << " " << c.where;
}

}  // namespace bw::run_coverage_e2e_test
