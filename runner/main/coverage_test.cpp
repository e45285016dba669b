// The coverage report of a test run ("-coverage FILE"): a line for every routine and every named
// object with its count, zeros included, appended once per launch.

#include "runner/main/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runner/base/command_line.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"

namespace bw::coverage_test {

// The program's routine lines and its counting flag, as the program that links the game hands
// them down.
std::vector<CoverageRoutine>& Routines() {
  static std::vector<CoverageRoutine> routines;
  return routines;
}
bool g_counting = false;
int g_linesAsked = 0;
CoverageRoutines Lines() {
  ++g_linesAsked;
  return {Routines().data(), Routines().size(), &g_counting};
}

class Coverage : public ::testing::Test {
 protected:
  void SetUp() override {
    Routines() = {{"bws_Script_Called", "/src/game/a/called.cpp", 3}, {"bws_Object_oNever_Step_0", "/src/game/b/never.cpp", 0}};
    g_counting = false;
    g_linesAsked = 0;
    Main_CoverageSetRoutines(&Lines);
    Instance_ObjectTableClear();
    internal_ = Instance_ObjectTableInternalIndex();
    parent_ = Add(0, "oParent", nullptr);
    made_ = Add(1, "oMade", parent_);
    Add(2, "oNeverMade", parent_);
    Add(3, "", nullptr);  // a slot with no name: no object of the data
    Add(4, "oRunnerOwn", nullptr);
    Instance_ObjectTableSetInternalIndex(4);
    path_ = (std::filesystem::temp_directory_path() / ("bw_coverage_test_" + std::to_string(getpid()))).string();
    std::filesystem::remove(path_);
  }
  void TearDown() override {
    Base_Switches().coverage.clear();
    g_countInstancesMade = false;
    Main_CoverageSetRoutines(nullptr);
    Instance_ObjectTableClear();
    Instance_ObjectTableSetInternalIndex(internal_);
    std::filesystem::remove(path_);
  }
  ObjectAsset* Add(int32_t index, const char* name, ObjectAsset* parent) {
    objects_.push_back(std::make_unique<ObjectAsset>(index));
    ObjectAsset* o = objects_.back().get();
    o->SetName(name);
    o->parent = parent;
    o->parentIndex = parent != nullptr ? parent->index : -1;
    Instance_ObjectTablePut(o);
    return o;
  }
  static std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  std::string FileText() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  ObjectAsset *parent_ = nullptr, *made_ = nullptr;
  int32_t internal_ = -1;
  std::string path_;
};

TEST_F(Coverage, TheReportHasEveryRoutineAndNamedObjectWithItsCountZerosIncluded) {
  made_->instancesMade = 2;
  EXPECT_EQ(SortedLines(Main_CoverageReport()), (std::vector<std::string>{
                                                "# coverage",
                                                "object\t0\toNeverMade\toParent",
                                                "object\t0\toParent\t-",
                                                "object\t2\toMade\toParent",
                                                "routine\t0\tbws_Object_oNever_Step_0\t/src/game/b/never.cpp",
                                                "routine\t3\tbws_Script_Called\t/src/game/a/called.cpp",
                                            }));
  // A program that hands down no routines reports its objects alone.
  Main_CoverageSetRoutines(nullptr);
  EXPECT_EQ(Main_CoverageReport().find("routine\t"), std::string::npos);
  EXPECT_NE(Main_CoverageReport().find("object\t2\toMade\toParent\n"), std::string::npos);
}

TEST_F(Coverage, ALaunchCountsOnlyWithTheSwitchAndAppendsItsBlockOnce) {
  Main_CoverageStart();
  Main_CoverageFinish();
  EXPECT_FALSE(g_counting);
  EXPECT_EQ(Routines()[0].calls, 3) << "no switch, no start";
  EXPECT_FALSE(g_countInstancesMade);
  EXPECT_FALSE(std::filesystem::exists(path_)) << "no switch, no file";

  Base_Switches().coverage = path_;
  Main_CoverageStart();
  EXPECT_TRUE(g_counting) << "the program counts its routines' calls from the start";
  EXPECT_EQ(Routines()[0].calls, 0) << "the counts before the start are forgotten";
  EXPECT_TRUE(g_countInstancesMade);
  Routines()[1].calls = 2;  // as the program counts
  EXPECT_NE(Main_CoverageReport().find("routine\t2\tbws_Object_oNever_Step_0\t"), std::string::npos);
  Main_CoverageStepDone();
  EXPECT_FALSE(std::filesystem::exists(path_)) << "no played-back input ran out";
  ::testing::internal::CaptureStdout();
  Main_CoverageFinish();
  Main_CoverageFinish();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "coverage: written to " + path_ + "\n");
  EXPECT_FALSE(g_countInstancesMade);
  const std::string one = FileText();
  EXPECT_EQ(one, Main_CoverageReport()) << "written once";

  // The next launch appends its own block, of its own counts, so the runs of one walk add up.
  Main_CoverageStart();
  Main_CoverageFinish();
  EXPECT_EQ(Routines()[1].calls, 0);
  EXPECT_EQ(FileText(), one + Main_CoverageReport());
  EXPECT_NE(one, Main_CoverageReport());
}

TEST_F(Coverage, AFileThatCannotBeWrittenIsSaid) {
  Base_Switches().coverage = path_ + "/no/such/folder/coverage.tsv";
  Main_CoverageStart();
  ::testing::internal::CaptureStderr();
  Main_CoverageFinish();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "coverage: cannot write " + Base_Switches().coverage + "\n");
}

// The program's lines are made only for a run that counts or reports, and then once: a run
// without the switch never makes them.
TEST_F(Coverage, TheProgramsLinesAreMadeOnceAndOnlyForARunThatCounts) {
  Main_CoverageStart();
  Main_CoverageFinish();
  EXPECT_EQ(g_linesAsked, 0) << "no switch";
  Base_Switches().coverage = path_;
  Main_CoverageStart();
  EXPECT_TRUE(g_counting);
  Main_CoverageFinish();
  Main_CoverageReport();
  EXPECT_EQ(g_linesAsked, 1);
}

}  // namespace bw::coverage_test
