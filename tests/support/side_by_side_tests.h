#pragma once
// Test support: the tests of a suite whose runs are independent of each other (each its own
// program, in a save area of its own) played side by side. The suite starts the plays of those of
// its tests that are to run in threads of their own, a few at a time, the longest first; each test
// then waits for its own play and reports what its assertions found there as its own failures. A
// play must not change the test process's environment while the others run: the programs it
// starts get their own variables through their options (PlaythroughOptions::environment), and the
// switches all of them share are set before the suite starts its plays.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bw::test {

struct SideBySidePlay {
  std::string test;            // the test's name in its suite ("NAME", or "NAME/PARAM")
  std::function<void()> play;  // the test's body
  int rank = 0;                // lower ranks start first: the longest plays rank lowest
  int phase = 0;               // a later phase starts once every play of the earlier ones is over
};

class SideBySideTests {
 public:
  SideBySideTests();
  SideBySideTests(const SideBySideTests&) = delete;
  SideBySideTests& operator=(const SideBySideTests&) = delete;
  ~SideBySideTests();

  // Starts the plays of the current suite's tests that are to run, at most `atOnce` at a time; the
  // plays of the other tests are left out.
  void Start(std::vector<SideBySidePlay> plays, size_t atOnce = HalfTheCores());
  // Waits for the current test's play and reports its failures as the current test's own; a test
  // the suite started no play for fails.
  void Report();
  // Waits for every play started.
  void Stop();
  // Half the cores this process may run on, at least two: room for the tests that run beside the
  // suite's.
  static size_t HalfTheCores();

 private:
  struct Job;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::thread coordinator_;
  std::mutex mutex_;
  std::condition_variable finished_;
};

}  // namespace bw::test
