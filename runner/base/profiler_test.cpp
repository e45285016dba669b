/*
 * Checks the profiler through its public calls and its readable record, on a clock that moves only
 * when a test or a reading advances it, so that every expected time is exact. The profiler is one
 * shared static object, so the fixture initialises it before each test and shuts it down
 * afterwards. Tests open and close frames and sections, then look up tree entries by key, decode
 * the debugger's bytes or read back the report file. Times are in microseconds unless a report or
 * the debugger block turns them into milliseconds.
 */
#include "runner/base/profiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bw::profiler_test {

// A clock the test moves by hand; every reading may also cost `cost` microseconds, which is how
// the profiler's own bookkeeping shows up in the figures.
int64_t g_now = 1000;
int64_t g_cost = 0;
// Returns the time from before its own cost is added, so a reading's cost falls into whatever is
// measured after it.
int64_t TestClock() {
  const int64_t t = g_now;
  g_now += g_cost;
  return t;
}

class ProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 1000;
    g_cost = 0;
    // The clock goes in before Init, so nothing the profiler measures mixes the runner's clock
    // with this one.
    Profiler::SetClock(&TestClock);
    Profiler::Init(nullptr, 0);
    Profiler::SetActive(true);
  }
  // Leaves no recording state and no test clock behind for the tests that run next.
  void TearDown() override {
    Profiler::Shutdown();
    Profiler::SetClock(nullptr);
  }
  static void Timed(int32_t category, int32_t id, int64_t micros) {
    Profiler::BeginSection(category, id);
    g_now += micros;
    Profiler::EndSection();
  }
  // Walks the sibling chain from the parent's first child until -1. The key is built as the header
  // lays it out: code entry 7 is 0x10000007. The result points into the entries vector, so it must
  // not be kept across a new section or a reset of the tree.
  static const ProfilerEntry* Child(int32_t parent, int32_t category, int32_t id) {
    const Profiler& p = Profiler::Get();
    const uint32_t key = (uint32_t(category) << 28) | uint32_t(id);
    for (int32_t c = p.entries[size_t(parent)].firstChild; c != -1; c = p.entries[size_t(c)].nextSibling)
      if (p.entries[size_t(c)].key == key) return &p.entries[size_t(c)];
    return nullptr;
  }
  // Subtracts pointers, so the argument must point into the current entries vector and must not be
  // null.
  static int32_t IndexOf(const ProfilerEntry* e) { return int32_t(e - Profiler::Get().entries.data()); }
};

// Reads the debugger block in order. It refers to the caller's vector, which must outlive it, and
// at() throws on a block that is too short instead of reading past its end.
struct Reader {
  const std::vector<uint8_t>& b;
  size_t at = 0;
  uint32_t U32() {
    uint32_t v = 0;
    // Lowest byte first: the bytes 2C 01 00 00 give 300, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) v |= uint32_t(b.at(at + size_t(i))) << (8 * i);
    at += 4;
    return v;
  }
  float F32() {
    const uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
  }
};

TEST_F(ProfilerTest, SectionsBuildACallTreeWithCountsAndTimes) {
  Profiler::BeginFrame();
  // Two scripts call the same built-in: one entry under each script.
  for (int round = 0; round < 2; ++round) {
    Profiler::BeginSection(kProfileCode, 7);
    Timed(kProfileBuiltin, 3, 10);
    Timed(kProfileBuiltin, 3, 10);
    EXPECT_EQ(Profiler::EndSection(), 0) << "back at the root";
    Profiler::BeginSection(kProfileCode, 8);
    Timed(kProfileBuiltin, 3, 5);
    Profiler::EndSection();
  }
  Profiler::EndFrame();

  const ProfilerEntry* script7 = Child(0, kProfileCode, 7);
  const ProfilerEntry* script8 = Child(0, kProfileCode, 8);
  ASSERT_NE(script7, nullptr);
  ASSERT_NE(script8, nullptr);
  const ProfilerEntry* under7 = Child(IndexOf(script7), kProfileBuiltin, 3);
  const ProfilerEntry* under8 = Child(IndexOf(script8), kProfileBuiltin, 3);
  ASSERT_NE(under7, nullptr);
  ASSERT_NE(under8, nullptr);
  EXPECT_NE(under7, under8);
  EXPECT_EQ(Profiler::Get().entries.size(), 5u) << "root, two scripts, one built-in under each";
  struct Case { const ProfilerEntry* e; int64_t calls, time; };
  // A section's time includes its children: script 7 runs two rounds of 10 + 10, which is 40, the
  // same as the built-in under it. Script 8 has two rounds of 5.
  for (const Case& c : {Case{script7, 2, 40}, Case{script8, 2, 10}, Case{under7, 4, 40}, Case{under8, 2, 10}}) {
    EXPECT_EQ(c.e->calls, c.calls);
    EXPECT_EQ(c.e->time, c.time);
  }
  EXPECT_EQ(Profiler::CallsOf(kProfileBuiltin, 3), 6);
}

TEST_F(ProfilerTest, BookkeepingOfOpeningsIsLeftOutOfEverySection) {
  g_cost = 1;  // each clock reading costs a microsecond
  Profiler::BeginFrame();
  Profiler::BeginSection(kProfileEngine, 4);
  g_now += 10;
  Profiler::BeginSection(kProfileEngine, 1);
  g_now += 5;
  Profiler::EndSection();
  Profiler::EndSection();
  Profiler::EndFrame();
  const ProfilerEntry* outer = Child(0, kProfileEngine, 4);
  const ProfilerEntry* inner = Child(IndexOf(outer), kProfileEngine, 1);
  ASSERT_NE(inner, nullptr);
  // Outer: 10 + 5 of work, the inner opening (2 readings, 1 of which is measured) left out.
  EXPECT_EQ(outer->time, 18);
  // Of the inner 6, 5 are work and 1 is reading cost; of the outer 18, 15 are work and 3 are
  // reading cost.
  EXPECT_EQ(inner->time, 6);
}

TEST_F(ProfilerTest, EndWithoutAnOpenSectionChangesNothing) {
  Profiler::BeginFrame();
  EXPECT_EQ(Profiler::EndSection(), 0);
  Timed(kProfileEngine, 2, 3);
  // The second stray end comes after a balanced pair, so a leftover open section would show up
  // here.
  EXPECT_EQ(Profiler::EndSection(), 0);
  EXPECT_EQ(Profiler::Get().entries.size(), 2u);
  EXPECT_EQ(Profiler::Get().entries[1].calls, 1);
  // The root only holds the tree together and is never counted as a call.
  EXPECT_EQ(Profiler::Get().entries[0].calls, 0);
}

TEST_F(ProfilerTest, FramesAndStepsAreTotalled) {
  for (int frame = 0; frame < 3; ++frame) {
    Profiler::BeginFrame();
    EXPECT_TRUE(g_profilerOn);
    g_now += 2;
    Profiler::BeginStep();
    g_now += 5;
    Profiler::EndStep();
    g_now += 3;
    Profiler::EndFrame();
    g_now += 90;
  }
  const Profiler& p = Profiler::Get();
  EXPECT_EQ(p.frames, 3);
  // Each frame lasts 2 + 5 + 3 = 10, of which the step takes 5.
  EXPECT_EQ(p.totalFrameTime, 30);
  EXPECT_EQ(p.totalStepTime, 15);
  EXPECT_EQ(p.lastStepTime, 5);
  // Measured from one frame start to the next, the frame itself included: 10 + 90, twice. The 90
  // after the last frame has no following start and is not counted.
  EXPECT_EQ(p.totalBetweenFrames, 200) << "two gaps between three frame starts";
  // No test line opens this section: the step calls do it themselves.
  EXPECT_EQ(Profiler::CallsOf(kProfileEngine, kEngineSectionDoAStep), 3);
}

TEST_F(ProfilerTest, SwitchesDecideWhetherAFrameRecords) {
  struct Case { const char* what; bool active, suspended; };
  for (const Case& c : {Case{"inactive", false, false}, Case{"suspended", true, true}}) {
    SCOPED_TRACE(c.what);
    Profiler::Init(nullptr, 0);
    Profiler::SetActive(c.active);
    Profiler::SetSuspended(c.suspended);
    Profiler::BeginFrame();
    EXPECT_FALSE(g_profilerOn);
    // The scope copies the flag when it is built, so its destructor closes a section only if its
    // constructor opened one.
    ProfiledScope scope(kProfileEngine, 4);
    Profiler::EndFrame();
    EXPECT_EQ(Profiler::Get().frames, 0);
    EXPECT_EQ(Profiler::Get().entries.size(), 1u);
  }
  // Switching off or suspending mid-frame stops the recording at once.
  for (void (*turnOff)() : {+[] { Profiler::SetActive(false); }, +[] { Profiler::SetSuspended(true); }}) {
    // The suspended case above left that flag on, so Init has to clear it for the next frame to
    // record.
    Profiler::Init(nullptr, 0);
    Profiler::SetActive(true);
    Profiler::BeginFrame();
    EXPECT_TRUE(g_profilerOn);
    turnOff();
    EXPECT_FALSE(g_profilerOn);
  }
  // TearDown shuts down a second time, so Shutdown must also accept a profiler that is not
  // initialised.
  Profiler::Shutdown();
  Profiler::BeginFrame();
  EXPECT_FALSE(g_profilerOn) << "nothing records before Init";
}

TEST_F(ProfilerTest, DebuggerBlockCarriesTheTreeAndResetsTheTotals) {
  Profiler::BeginFrame();
  Profiler::BeginSection(kProfileCode, 12);
  Timed(kProfileEngine, 3, 4);
  g_now += 1;
  Profiler::EndSection();
  g_now += 2;
  Profiler::EndFrame();

  // The byte already present shows that the block is appended; reading therefore starts at offset
  // 1.
  std::vector<uint8_t> out = {0xAA};
  Profiler::WriteToDebugger(out);
  Reader r{out, 1};
  EXPECT_EQ(r.U32(), 1u);              // frames
  // 4 in the inner section, 1 in the script and 2 outside both make 7 microseconds, sent as
  // milliseconds.
  EXPECT_FLOAT_EQ(r.F32(), 0.007f);    // frame ms
  EXPECT_FLOAT_EQ(r.F32(), 0.0f);      // step ms
  EXPECT_FLOAT_EQ(r.F32(), 0.0f);      // between frame starts
  ASSERT_EQ(r.U32(), 3u);
  struct Row { uint32_t key, calls, time; int32_t child, sibling; };
  // The block sends keys in decimal form, category * 100000 + id: code entry 12 becomes 100012 and
  // engine section 3 becomes 600003. Child and sibling are entry indices, with -1 for none, and
  // the root comes first.
  for (const Row& row : {Row{0, 0, 0, 1, -1}, Row{100012, 1, 5, 2, -1}, Row{600003, 1, 4, -1, -1}}) {
    EXPECT_EQ(r.U32(), row.key);
    EXPECT_EQ(r.U32(), row.calls);
    EXPECT_EQ(r.U32(), row.time);
    EXPECT_EQ(int32_t(r.U32()), row.child);
    EXPECT_EQ(int32_t(r.U32()), row.sibling);
  }
  // A zero word closes the block, and the next check makes sure that nothing follows it.
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.at, out.size());

  // Read once: the totals and the tree start again.
  EXPECT_EQ(Profiler::Get().frames, 0);
  EXPECT_EQ(Profiler::Get().entries.size(), 1u);
  std::vector<uint8_t> again;
  Profiler::WriteToDebugger(again);
  EXPECT_EQ(again, std::vector<uint8_t>(4, 0)) << "no frame counted: a lone 0";

  // A frame with no sections: n = 1, no entries.
  Profiler::BeginFrame();
  std::vector<uint8_t> open;
  Profiler::WriteToDebugger(open);
  EXPECT_EQ(open, std::vector<uint8_t>(4, 0)) << "a frame still open: a lone 0";
  // The write during the open frame must not have dropped it: the block below still counts one
  // frame.
  Profiler::EndFrame();
  std::vector<uint8_t> empty;
  Profiler::WriteToDebugger(empty);
  Reader e{empty};
  EXPECT_EQ(e.U32(), 1u);
  // Skips the three 4-byte averages.
  e.at += 12;
  EXPECT_EQ(e.U32(), 1u);
  EXPECT_EQ(e.U32(), 0u);
  EXPECT_EQ(e.at, empty.size());
}

TEST_F(ProfilerTest, LongSectionsAreCutTo32Bits) {
  Profiler::BeginFrame();
  // 2^32 + 7 keeps only its low 32 bits, which leaves 7.
  Timed(kProfileEngine, 0, (int64_t(1) << 32) + 7);
  EXPECT_EQ(Profiler::Get().entries[1].time, 7);
}

// A file that can't be opened gives an empty string, so a check that some text is absent proves
// nothing without a second check that expected text is present.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ProfilerTest, ReportMergesSectionsByNameAndIsRewrittenEachInterval) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bw_profiler_report";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "profile.txt";
  // A report left by an earlier run would break the checks that no file exists yet.
  std::filesystem::remove(file);
  Profiler::Init(file.c_str(), 2);
  EXPECT_TRUE(Profiler::Get().active) << "dumping to a file switches the profiler on";

  // First frame: the interval starts here and nothing is written.
  Profiler::BeginFrame();
  Profiler::BeginSection(kProfileCode, 99999);
  Timed(kProfileEngine, kEngineSectionHandleStep, 3000);
  Profiler::EndSection();
  Timed(kProfileEngine, kEngineSectionHandleStep, 1000);
  Timed(kProfileEngine, 40, 500);
  Profiler::EndFrame();
  EXPECT_FALSE(std::filesystem::exists(file));

  g_now += 1000000;
  Profiler::BeginFrame();
  Profiler::EndFrame();
  EXPECT_FALSE(std::filesystem::exists(file)) << "an interval of 2 s has not passed";

  // Now 2.5 s have passed since the first frame, more than the interval of 2 s.
  g_now += 1500000;
  Profiler::BeginFrame();
  Profiler::EndFrame();
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string text = ReadAll(file);
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  EXPECT_NE(line.find(" (Win32)"), std::string::npos) << line;
  std::vector<std::string> rest;
  while (std::getline(lines, line)) rest.push_back(line);
  char expected[256];
  ASSERT_GE(rest.size(), 9u) << text;
  std::snprintf(expected, sizeof expected, "%-30s %d", "Frame Count:", 3);
  EXPECT_EQ(rest[0], expected);
  // The frames total 4500 microseconds: this line drops the fraction and prints 4, while the
  // average below keeps it, 4.5 / 3 = 1.5.
  std::snprintf(expected, sizeof expected, "%-30s %d", "Frame total ms:", 4);
  EXPECT_EQ(rest[1], expected);
  std::snprintf(expected, sizeof expected, "%-30s %.2f", "Average frame time(ms):", 1.5);
  EXPECT_EQ(rest[2], expected);
  EXPECT_EQ(rest[4], "");
  std::snprintf(expected, sizeof expected, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
  EXPECT_EQ(rest[5], expected);
  // The step section under the script and at the root merge into one line, largest first.
  std::snprintf(expected, sizeof expected, "%-50s %-12.3f %-12.3f %.3f", "[HandleStep]", 4.0 / 3, 2.0, 2.0 / 3);
  EXPECT_EQ(rest[6], expected);
  // The script's single call took 3 ms, all of it in the nested step section, so the two lines
  // overlap and don't add up to the frame time.
  std::snprintf(expected, sizeof expected, "%-50s %-12.3f %-12.3f %.3f", "<?>", 1.0, 3.0, 1.0 / 3);
  EXPECT_EQ(rest[7], expected) << "an unknown code entry";
  std::snprintf(expected, sizeof expected, "%-50s %-12.3f %-12.3f %.3f", "[<?>]", 0.5 / 3, 0.5, 1.0 / 3);
  EXPECT_EQ(rest[8], expected) << "an engine section past the table";
  std::filesystem::remove_all(dir);
}

TEST_F(ProfilerTest, ReportBeforeAnyFrameGivesZeroAveragesNotNaN) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bw_profiler_noframes.txt";
  Profiler::Init(file.c_str(), 0);
  // With no frame counted, a plain division would print 0 time / 0 frames as nan and 1 call / 0
  // frames as inf.
  Profiler::BeginSection(kProfileEngine, 17);  // a section closed outside any frame
  Profiler::EndSection();
  Profiler::DumpAtExit();
  const std::string text = ReadAll(file);
  std::filesystem::remove(file);
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  char expected[128];
  // The newline in the expected text makes 0.00 the end of its line.
  std::snprintf(expected, sizeof expected, "%-30s %.2f\n", "Average frame time(ms):", 0.0);
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(ProfilerTest, ReportToAnUnopenableFileWritesNothing) {
  // The directory doesn't exist, so opening the file fails; the profiler must neither crash nor
  // create the path.
  Profiler::Init("/nonexistent-dir/for/profile.txt", 0);
  Profiler::BeginFrame();
  Profiler::EndFrame();
  Profiler::DumpAtExit();
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir/for/profile.txt"));
}

}  // namespace bw::profiler_test
