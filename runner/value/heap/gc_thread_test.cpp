#include "runner/value/heap/gc_thread.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>

#include "tests/fixtures/runner/value/memory/address_space_test_support.h"

namespace bw::gc_thread_test {

// Runs in a fresh process: with no room left for a thread stack, starting the collector thread
// must report the refusal (exit 0) rather than throw out of the runtime (exit 2) or claim a
// thread it does not have (exit 3).
[[noreturn]] void StartUnderTightLimit() {
  if (Value_GCThreadStarted()) std::_Exit(4);
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = test::AddressSpaceInUse() + (2u << 20);
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(5);
  int error = 0;
  bool started = false;
  try {
    started = GC_StartThread(&error);
  } catch (...) {
    std::_Exit(2);
  }
  if (started || Value_GCThreadStarted()) std::_Exit(3);
  std::_Exit(error != 0 ? 0 : 6);
}

TEST(CollectorThreadStart, RefusedThreadIsReportedAndLeavesNoHalfMadeThread) {
  if (!test::AddressSpaceLimitsTestable())
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  // A fresh process, so that no earlier test has started the thread already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartUnderTightLimit(), ::testing::ExitedWithCode(0), "");
}

TEST(CollectorThreadStart, StartsOnceAndStopsOnRequest) {
  int error = -1;
  ASSERT_TRUE(GC_StartThread(&error));
  EXPECT_TRUE(Value_GCThreadStarted());
  EXPECT_TRUE(GC_StartThread());  // already running: nothing new
  Value_GCStopThread();
  EXPECT_FALSE(Value_GCThreadStarted());
  ASSERT_TRUE(GC_StartThread());  // a stopped thread can be started again
  EXPECT_TRUE(Value_GCThreadStarted());
}

}  // namespace bw::gc_thread_test
