#include "runner/io/platform_support.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/value/memory/runtime_hooks.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "tests/support/scoped_variable.h"

namespace bw {
namespace {

std::string Take(char* text) {
  std::string s = text ? text : "<null>";
  std::free(text);
  return s;
}

TEST(PlatformSupport, PathDirectoryPowersAndHash) {
  EXPECT_EQ(Take(Path_GetDirectory("games\\saves\\slot.txt", false)), "games\\saves");
  EXPECT_EQ(Take(Path_GetDirectory("games\\saves\\slot.txt", true)), "games\\saves\\");
  EXPECT_EQ(Take(Path_GetDirectory("save.txt", false)), "");
  EXPECT_EQ(Take(Path_GetDirectory("save.txt", true)), "");
  EXPECT_EQ(Take(Path_GetDirectory("/save.txt", false)), "");
  EXPECT_EQ(Take(Path_GetDirectory("/save.txt", true)), "/");
  const uint32_t pow2[][2] = {{0, 0}, {1, 1}, {5, 8}, {64, 64}, {65, 128}};
  for (auto [in, out] : pow2) EXPECT_EQ(Io_NextPowerOfTwo(in), out) << in;
  // Published MurmurHash3 x86_32 values.
  EXPECT_EQ(Murmur3_Hash("", 0, 0), 0u);
  EXPECT_EQ(Murmur3_Hash("", 0, 1), 0x514E28B7u);
  EXPECT_EQ(Murmur3_Hash("\xff\xff\xff\xff", 4, 0), 0x76293B50u);
  EXPECT_EQ(Murmur3_Hash("!Ce\x87", 4, 0), 0xF55B516Bu);
  EXPECT_EQ(Murmur3_Hash("Hello, world!", 13, 1234), 0xFAF6CDB3u);
  EXPECT_EQ(Murmur3_Hash("\x21\x43\x65", 3, 0), 0x7E4A8634u);
}

TEST(PlatformSupport, EnvironmentIgnoresCaseAndFillsWindowsNames) {
  // Each variable is put back after: the later tests (and the programs they start) keep their
  // temporary folder and user.
  const test::ScopedVariable var("BW_TEST_VAR", "v1"), user("USER", "alice"), tmp("TMPDIR", "/scratch");
  EXPECT_EQ(Take(Platform_GetEnv("BW_TEST_VAR")), "v1");
  EXPECT_EQ(Take(Platform_GetEnv("bw_test_var")), "v1");
  EXPECT_EQ(Take(Platform_GetEnv("BW_NOT_SET_ANYWHERE")), "<null>");
  const char* userName = std::getenv("USERNAME");
  const std::string oldUserName = userName != nullptr ? userName : "";
  unsetenv("USERNAME");
  EXPECT_EQ(Take(Platform_GetEnv("USERNAME")), "alice");
  EXPECT_EQ(Take(Platform_GetEnv("TEMP")), "/scratch");
  if (userName != nullptr) setenv("USERNAME", oldUserName.c_str(), 1);
}

TEST(PlatformSupport, ClockAdvancesAndSleepsReturn) {
  Platform_InitClock();
  int64_t a = Platform_TimeMicroseconds();
  Platform_SleepMicroseconds(2000, false);
  Platform_SleepMicroseconds(2000, true);
  Platform_SleepMicroseconds(-5, true);
  EXPECT_GT(Platform_TimeMicroseconds(), a);
  Io_PlatformSetSleepMargin(-3);
  EXPECT_EQ(Io_PlatformGetSleepMargin(), 0);
  Io_PlatformSetSleepMargin(10);
}

// The precise sleep spins its last stretch on the clock and reads the window's events once, as it
// ends, whether it slept first or only spun; the coarse sleep reads none.
TEST(PlatformSupport, APreciseSleepReadsTheWindowOnceAtItsEnd) {
  static int pumps = 0;
  static int64_t pumpedAt = 0;
  RuntimeHooks& hooks = Value_RuntimeHooks();
  const auto saved = hooks.pumpMessages;
  hooks.pumpMessages = [] {
    ++pumps;
    pumpedAt = Platform_TimeMicroseconds();
  };
  Platform_InitClock();
  struct Case {
    int64_t micros;
    int32_t marginMs;
    bool precise;
    int pumps;
  } cases[] = {{3000, 10, true, 1}, {12000, 1, true, 1}, {3000, 10, false, 0}};
  for (const Case& c : cases) {
    pumps = 0;
    Io_PlatformSetSleepMargin(c.marginMs);
    const int64_t from = Platform_TimeMicroseconds();
    Platform_SleepMicroseconds(c.micros, c.precise);
    EXPECT_EQ(pumps, c.pumps) << c.micros << " us, margin " << c.marginMs;
    if (c.pumps > 0) {
      EXPECT_GE(pumpedAt - from, c.micros) << "the events are read once the wait is over";
    }
  }
  Io_PlatformSetSleepMargin(10);
  hooks.pumpMessages = saved;
}

// A paced frame wait counts the processor time its spin takes, which a frame's own time leaves
// out; an unpaced one spins nothing and counts none.
TEST(PlatformSupport, TheFrameWaitCountsWhatItSpins) {
  const bool unpaced = Platform_Unpaced();
  Platform_InitClock();
  for (const bool pace : {true, false}) {
    Platform_SetUnpaced(!pace);
    const int64_t before = Io_PlatformFrameWaitCpuTotal();
    Io_PlatformFrameWait(3000);  // under the 10 ms margin: its last stretch is spun
    if (pace) {
      EXPECT_GT(Io_PlatformFrameWaitCpuTotal(), before);
    } else {
      EXPECT_EQ(Io_PlatformFrameWaitCpuTotal(), before);
    }
  }
  Platform_SetUnpaced(unpaced);
}

int64_t ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// A precise wait inside the margin sleeps most of it and spins only its end: it ends no sooner
// than asked, and takes a small share of its length on the processor (the least of a few waits,
// as a busy machine may wake one late and widen the spin of the next).
TEST(PlatformSupport, APreciseWaitInsideTheMarginSpinsOnlyItsEnd) {
  Platform_InitClock();
  struct Case {
    int64_t micros;
    int32_t marginMs;
  } cases[] = {{8000, 10}, {14000, 10}, {4000, 5}, {2500, 0}};
  for (const Case& c : cases) {
    for (int i = 0; i < 64; ++i) Io_PlatformNoteLateWake(0);  // late wakes of earlier waits forgotten
    Io_PlatformSetSleepMargin(c.marginMs);
    int64_t least = INT64_MAX;
    for (int round = 0; round < 5; ++round) {
      const int64_t from = Platform_TimeMicroseconds(), cpu = ThreadCpuMicros();
      Platform_SleepMicroseconds(c.micros, true);
      least = std::min(least, ThreadCpuMicros() - cpu);
      EXPECT_GE(Platform_TimeMicroseconds() - from, c.micros) << c.micros << " us, margin " << c.marginMs;
    }
    EXPECT_LT(least, c.micros / 4) << c.micros << " us, margin " << c.marginMs;
  }
  Io_PlatformSetSleepMargin(10);
}

// A late wake widens the spin, never past the margin or the ceiling, and the widening fades as
// the sleeps that follow wake on time, back to the floor.
TEST(PlatformSupport, ALateWakeWidensTheSpinForAWhile) {
  Io_PlatformNoteLateWake(50000);
  struct Case {
    int32_t marginMs;
    int64_t spin;
  } cases[] = {{10, kPreciseSpinCeilingMicros}, {1, 1000}, {0, kPreciseSpinFloorMicros}};
  for (const Case& c : cases) {
    Io_PlatformSetSleepMargin(c.marginMs);
    EXPECT_EQ(Io_PlatformPreciseSpinMicros(), c.spin) << "margin " << c.marginMs;
  }
  Io_PlatformSetSleepMargin(10);
  int64_t spin = Io_PlatformPreciseSpinMicros();
  int sleeps = 0;
  for (; sleeps < 100 && spin > kPreciseSpinFloorMicros; ++sleeps) {
    Io_PlatformNoteLateWake(0);
    const int64_t next = Io_PlatformPreciseSpinMicros();
    EXPECT_LE(next, spin);
    spin = next;
  }
  EXPECT_EQ(spin, kPreciseSpinFloorMicros) << "after " << sleeps << " sleeps on time";
}

TEST(CsvParse, QuotesLineEndsAndRowWidths) {
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    std::string text = std::string("a,b") + eol + eol + "1,\"x,\"\"y\"\"\",3" + eol;
    CsvTable t = Io_ParseCsv(text.data(), static_cast<int32_t>(text.size()));
    ASSERT_EQ(t.rows.size(), 2u) << eol;
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t.rows[1][1], "x,\"y\"");
  }
  EXPECT_EQ(Io_ParseCsv("a,b\nc", 5).rows.size(), 2u);  // last line without a break counts
  EXPECT_TRUE(Io_ParseCsv("\r\n\n\r", 4).rows.empty());
  EXPECT_EQ(Io_ParseCsv("a\"b\nc\"\nd", 9).rows.size(), 2u);  // quoted line break
  EXPECT_EQ(Io_ParseCsv("x\0y\nz", 5).rows.size(), 1u);     // stops at NUL
  EXPECT_EQ(Io_ParseCsv("\"unterminated", 13).rows.size(), 1u);
}

}  // namespace
}  // namespace bw
