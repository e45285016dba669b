/*
 * Plays test bodies on background threads and hands each one's assertion results to the GoogleTest
 * test of the same name. `Start` launches one coordinator thread, which takes the phases in turn
 * with a fresh set of player threads for each. A player fills its `Job` and sets `done` under
 * `mutex_`; `Report`, called inside a test, waits for that flag and repeats the failures there.
 * The threads hold plain pointers into `jobs_`, so it may change only after `Stop` has joined the
 * coordinator.
 */
#include "tests/support/side_by_side_tests.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <map>

namespace bw::test {

struct SideBySideTests::Job {
  SideBySidePlay play;
  // What the play's assertions reported in the thread that played it.
  testing::TestPartResultArray results;
  // Guarded by `mutex_`. The results are complete before it turns true, so `Report` can read them
  // after letting go of the lock.
  bool done = false;
};

SideBySideTests::SideBySideTests() = default;
SideBySideTests::~SideBySideTests() { Stop(); }

size_t SideBySideTests::HalfTheCores() {
  // The cores this process may run on, not the machine's: a run pinned to two cores of a busy machine
  // (as `./dev test --busy` and CI may do) must not start a play for every core it cannot use.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const size_t cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? size_t(CPU_COUNT(&allowed))
                                                                          : std::thread::hardware_concurrency();
  // Twelve allowed cores give 6 and three give 2; an unknown count of 0 also ends at 2.
  return std::max<size_t>(2, cores / 2);
}

void SideBySideTests::Start(std::vector<SideBySidePlay> plays, size_t atOnce) {
  Stop();
  jobs_.clear();
  const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
  for (SideBySidePlay& play : plays) {
    bool wanted = false;
    // Outside a running suite there is no test to match, so no play is started.
    for (int i = 0; suite != nullptr && i < suite->total_test_count(); ++i)
      wanted |= suite->GetTestInfo(i)->should_run() && play.test == suite->GetTestInfo(i)->name();
    if (!wanted) continue;
    jobs_.push_back(std::make_unique<Job>());
    jobs_.back()->play = std::move(play);
  }
  std::map<int, std::vector<Job*>> phases;
  for (const auto& job : jobs_) phases[job->play.phase].push_back(job.get());
  // Plays of equal rank keep the order in which they were given.
  for (auto& [phase, jobs] : phases)
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job* a, const Job* b) { return a->play.rank < b->play.rank; });
  atOnce = std::max<size_t>(1, atOnce);
  coordinator_ = std::thread([this, phases, atOnce] {
    for (const auto& [phase, jobs] : phases) {
      std::atomic<size_t> next{0};
      std::vector<std::thread> players;
      for (size_t k = 0; k < std::min(atOnce, jobs.size()); ++k)
        players.emplace_back([&] {
          // The shared counter gives each index to one player, and a player that ends early simply
          // takes the next.
          for (size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = *jobs[i];
            {
              // The inner scope takes the reporter down before `done` is set. Assertions in other
              // threads are not caught by it.
              testing::ScopedFakeTestPartResultReporter intercept(
                  testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &job.results);
              job.play.play();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            job.done = true;
            finished_.notify_all();
          }
        });
      // Joining here is what keeps a later phase from starting early.
      for (std::thread& player : players) player.join();
    }
  });
}

void SideBySideTests::Report() {
  const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
  const auto found = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& job) { return job->play.test == test; });
  ASSERT_TRUE(found != jobs_.end()) << "the suite started no play for " << test;
  Job& job = **found;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return job.done; });
  }
  for (int i = 0; i < job.results.size(); ++i) {
    const testing::TestPartResult& r = job.results.GetTestPartResult(i);
    if (!r.failed()) continue;
    // Reported as a non-fatal failure at the original file and line so that the loop goes on to
    // the rest; the prefix marks those that were fatal in the play.
    ADD_FAILURE_AT(r.file_name() != nullptr ? r.file_name() : "(unknown file)", r.line_number())
        << (r.fatally_failed() ? "[the play stopped here] " : "") << r.message();
  }
}

void SideBySideTests::Stop() {
  if (coordinator_.joinable()) coordinator_.join();
}

}  // namespace bw::test
