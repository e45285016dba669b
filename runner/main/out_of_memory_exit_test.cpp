/*
 * Throws from a second thread inside death tests, so that the handler is installed and the process
 * ended in a child process only.
 */
#include "runner/main/out_of_memory_exit.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <thread>

namespace bw::out_of_memory_exit_test {

TEST(OutOfMemoryExit, MemoryRunningOutOnAnotherThreadEndsWithExitCodeOne) {
  // This style runs the test binary afresh for the child instead of only forking, which suits code
  // that starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Main_OutOfMemoryInstallExit();
        std::thread([] { throw std::bad_alloc(); }).join();
      },
      ::testing::ExitedWithCode(1), "Unable to run the game: out of memory");
}

TEST(OutOfMemoryExit, OtherUncaughtExceptionsStillAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected text is the exception's own message, so the earlier handler must have run.
  EXPECT_DEATH(
      {
        Main_OutOfMemoryInstallExit();
        std::thread([] { throw std::runtime_error("not memory"); }).join();
      },
      "not memory");
}

}  // namespace bw::out_of_memory_exit_test
