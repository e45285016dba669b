// The tests of a suite played side by side (tests/support/side_by_side_tests.h): each test reports
// as its own what its play's assertions found in the thread that played it, a fatal one stopping
// the play there; the plays run at the same time; and a program a play starts gets the variables
// its options give it in place of the test's own.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/side_by_side_tests.h"

namespace bw::side_by_side_tests_test {

test::SideBySideTests& Plays() {
  static test::SideBySideTests plays;
  return plays;
}

std::atomic<bool> g_pastTheFatalFailure{false};

// Two plays that each wait for the other to have started: both see it only when they run at once.
struct Meeting {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  // Marks one more play started and waits, a minute at most, for both.
  bool BothStarted() {
    std::unique_lock<std::mutex> lock(mutex);
    ++started;
    changed.notify_all();
    return changed.wait_for(lock, std::chrono::minutes(1), [this] { return started == 2; });
  }
};
Meeting g_meeting;
std::atomic<bool> g_firstMet{false}, g_secondMet{false};

class SideBySide : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before the plays start: nothing changes the environment while they run.
    own_ = std::make_unique<test::ScopedVariable>("BW_SIDE_BY_SIDE_OWN", "the test's");
    Plays().Start({{"APlaysFailureIsItsTestsOwn", [] { ADD_FAILURE() << "the play's own failure"; }},
                   {"AFatalFailureStopsThePlayThere",
                    [] {
                      ASSERT_TRUE(false) << "the play's fatal failure";
                      g_pastTheFatalFailure = true;
                    }},
                   {"ThePlaysRunAtTheSameTime", [] { g_firstMet = g_meeting.BothStarted(); }},
                   {"TheOtherPlayRunsMeanwhile", [] { g_secondMet = g_meeting.BothStarted(); }},
                   {"AProgramGetsTheVariablesItsOptionsGive",
                    [] {
                      test::ProcessRunner env("/usr/bin/env", {},
                                              {"BW_SIDE_BY_SIDE_OWN=the program's", "BW_SIDE_BY_SIDE_NEW=given"});
                      EXPECT_EQ(env.Finish(), 0);
                      const std::string out = "\n" + env.Output();
                      EXPECT_NE(out.find("\nBW_SIDE_BY_SIDE_OWN=the program's\n"), std::string::npos) << out;
                      EXPECT_EQ(out.find("\nBW_SIDE_BY_SIDE_OWN=the test's\n"), std::string::npos) << out;
                      EXPECT_NE(out.find("\nBW_SIDE_BY_SIDE_NEW=given\n"), std::string::npos) << out;
                      // The rest of the test's environment is inherited.
                      EXPECT_NE(out.find("\nPATH="), std::string::npos) << out;
                    }}},
                  4);
  }
  static void TearDownTestSuite() {
    Plays().Stop();
    own_.reset();
  }
  static std::unique_ptr<test::ScopedVariable> own_;
};
std::unique_ptr<test::ScopedVariable> SideBySide::own_;

TEST_F(SideBySide, APlaysFailureIsItsTestsOwn) {
  EXPECT_NONFATAL_FAILURE(bw::side_by_side_tests_test::Plays().Report(), "the play's own failure");
}

TEST_F(SideBySide, AFatalFailureStopsThePlayThere) {
  EXPECT_NONFATAL_FAILURE(bw::side_by_side_tests_test::Plays().Report(), "[the play stopped here] ");
  EXPECT_FALSE(g_pastTheFatalFailure);
}

TEST_F(SideBySide, ThePlaysRunAtTheSameTime) {
  Plays().Report();
  EXPECT_TRUE(g_firstMet) << "the other play did not start while this one ran";
}

TEST_F(SideBySide, TheOtherPlayRunsMeanwhile) {
  Plays().Report();
  EXPECT_TRUE(g_secondMet) << "the other play did not start while this one ran";
}

TEST_F(SideBySide, AProgramGetsTheVariablesItsOptionsGive) { Plays().Report(); }

}  // namespace bw::side_by_side_tests_test

// A run pinned to a few cores (a busy CI machine, `./dev test --busy`) plays as many side by side as
// half those cores, not half the machine's.
TEST(SideBySideCores, HalfTheCoresCountsOnlyTheCoresTheRunMayUse) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE && cores.size() < 8; ++c)
    if (CPU_ISSET(c, &before)) cores.push_back(c);
  for (size_t n : {size_t(1), size_t(2), cores.size()}) {
    if (n > cores.size()) continue;
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (size_t i = 0; i < n; ++i) CPU_SET(cores[i], &pinned);
    ASSERT_EQ(sched_setaffinity(0, sizeof pinned, &pinned), 0);
    EXPECT_EQ(bw::test::SideBySideTests::HalfTheCores(), std::max<size_t>(2, n / 2)) << n << " cores";
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}
