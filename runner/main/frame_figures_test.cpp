#include "runner/main/frame_figures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/base/command_line.h"

namespace bw::frame_figures_test {

TEST(WorkHistogram, QuantilesAreTheUpperEdgesOfTheirBins) {
  struct Case {
    std::vector<int64_t> figures;
    double q;
    int64_t expected;
  } cases[] = {
      {{}, 0.5, 0},
      {{5}, 0.5, 10},
      {{100, 200, 300}, 0.5, 210},
      // 99 quick frames and one slow one: the 99th percentile is still quick, the worst is not.
      {std::vector<int64_t>(99, 1000), 0.99, 1010},
      {std::vector<int64_t>(98, 1000), 0.99, 50010},
      {{-3, 2000000}, 1.0, WorkHistogram::kMaxMicros + WorkHistogram::kBinMicros},
  };
  cases[4].figures.push_back(50000);
  cases[4].figures.push_back(50000);
  for (const Case& c : cases) {
    WorkHistogram h;
    for (int64_t m : c.figures) h.Add(m);
    EXPECT_EQ(h.Quantile(c.q), c.expected) << c.figures.size() << " figures, q " << c.q;
  }
}

std::vector<std::string> Lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(FrameFigures, ALinePerSecondAndASummaryOfTheRun) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bw_frame_figures_test.tsv";
  std::filesystem::remove(file);
  CommandLine_Parse(("p -framefigures " + file.string()).c_str());
  // Two seconds of 60 frames at 1 ms of work, one slow frame of 20 ms in the second one, and the
  // frame that begins a third second.
  int64_t now = 5000000;
  for (int i = 0; i <= 120; ++i) {
    now += 16667;
    Main_FrameFiguresFrameDone(i == 90 ? 20000 : 1000, 100 + i, i < 60 ? 3 : 4, now, i == 30 ? 700 : 400);
  }
  Main_FrameFiguresFinish();
  CommandLine_Parse("p");
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u + 1u) << "a head, two seconds' lines and the summary";
  EXPECT_TRUE(lines[0].starts_with("second\tframes\twork_median_us\twork_p99_us\twork_max_us\tmax_step"));
  auto fields = [](const std::string& l) {
    std::vector<std::string> f;
    std::stringstream in(l);
    for (std::string x; std::getline(in, x, '\t');) f.push_back(x);
    return f;
  };
  const auto first = fields(lines[1]), second = fields(lines[2]);
  ASSERT_EQ(first.size(), 13u);
  EXPECT_EQ(first[0], "1");
  EXPECT_EQ(first[1], "60");
  EXPECT_EQ(first[2], "1010");
  EXPECT_EQ(first[4], "1000");
  EXPECT_EQ(second[4], "20000");
  EXPECT_EQ(second[5], "190") << "the step of the second's worst frame";
  EXPECT_EQ(second[6], "4");
  EXPECT_GT(std::stol(first[11]), 0) << "resident memory";
  EXPECT_EQ(first[12], "700") << "the most processor time of one frame";
  EXPECT_EQ(second[12], "400") << "the slowest frame by the clock need not be the one that took most processor time";
  EXPECT_TRUE(lines[3].starts_with("# frames 121 median_us 1010 p99_us 1010 worst_us 20000 worst_step 190 worst_room 4 "))
      << lines[3];
  std::filesystem::remove(file);
}

// A frame of more work than two periods is listed on its own as it ends, with its step, room, work,
// processor time and end on the raw monotonic clock; shorter ones only count in the seconds.
TEST(FrameFigures, LongFramesAreListedOneByOne) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bw_frame_figures_long_test.tsv";
  std::filesystem::remove(file);
  CommandLine_Parse(("p -framefigures " + file.string()).c_str());
  const int64_t works[] = {1000, kLongFrameMicros, kLongFrameMicros + 1, 62000, 2000};
  int64_t now = 5000000;
  for (int i = 0; i < 5; ++i) Main_FrameFiguresFrameDone(works[i], 40 + i, 3, now += 70000, 900 + i);
  Main_FrameFiguresFinish();
  CommandLine_Parse("p");
  std::vector<std::string> longs;
  for (const std::string& l : Lines(file))
    if (l.starts_with("# long")) longs.push_back(l);
  ASSERT_EQ(longs.size(), 2u);
  EXPECT_EQ(longs[0].substr(0, longs[0].rfind('\t')), "# long\t42\t3\t" + std::to_string(kLongFrameMicros + 1) + "\t902");
  EXPECT_EQ(longs[1], "# long\t43\t3\t62000\t903\t" + std::to_string(Platform_StartCounter() / 1000 + 5000000 + 70000 * 4));
  std::filesystem::remove(file);
}

// With BW_FRAME_EACH=1 every frame is listed as it ends (step, room, work, processor time), long or
// not; without it, none is.
TEST(FrameFigures, EveryFrameIsListedOnlyWhenAsked) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bw_frame_figures_each_test.tsv";
  for (const bool each : {true, false}) {
    std::filesystem::remove(file);
    if (each) setenv("BW_FRAME_EACH", "1", 1);
    CommandLine_Parse(("p -framefigures " + file.string()).c_str());
    const int64_t works[] = {1500, kLongFrameMicros + 7, 20};
    int64_t now = 5000000;
    for (int i = 0; i < 3; ++i) Main_FrameFiguresFrameDone(works[i], 10 + i, 2 + i, now += 20000, 300 + i);
    Main_FrameFiguresFinish();
    unsetenv("BW_FRAME_EACH");
    CommandLine_Parse("p");
    std::vector<std::string> frames;
    for (const std::string& l : Lines(file))
      if (l.starts_with("# frame\t")) frames.push_back(l);
    const std::vector<std::string> expected =
        each ? std::vector<std::string>{"# frame\t10\t2\t1500\t300",
                                        "# frame\t11\t3\t" + std::to_string(kLongFrameMicros + 7) + "\t301",
                                        "# frame\t12\t4\t20\t302"}
             : std::vector<std::string>{};
    EXPECT_EQ(frames, expected) << (each ? "with" : "without") << " BW_FRAME_EACH";
  }
  std::filesystem::remove(file);
}

}  // namespace bw::frame_figures_test
