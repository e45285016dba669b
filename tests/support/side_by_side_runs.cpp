/*
 * Starts the argument lists in batches of at most `atOnce` processes, polls the whole batch until
 * each run has an exit code or the time limit passes, then collects the outputs. A batch is over
 * before the next one starts, so a slow run holds back those after it. Results are stored at `from
 * + k`, which keeps the order of the lists however the runs finish.
 */
#include "tests/support/side_by_side_runs.h"

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "tests/support/process_runner.h"
#include "tests/support/scoped_variable.h"

namespace bw::test {

std::vector<SideBySideRun> RunSideBySide(const std::string& program, const std::vector<std::vector<std::string>>& runs,
                                         const std::filesystem::path& saves, size_t atOnce) {
  // Far above any run's need: runs that hang are ended here rather than holding the suite.
  constexpr auto kLimit = std::chrono::minutes(10);
  std::vector<SideBySideRun> results(runs.size());
  if (atOnce == 0) atOnce = 1;
  for (size_t from = 0; from < runs.size(); from += atOnce) {
    std::vector<std::unique_ptr<ProcessRunner>> batch;
    // Ten runs at four a time give the batches 0-3, 4-7 and 8-9; the minimum cuts the last one
    // short.
    for (size_t i = from; i < std::min(runs.size(), from + atOnce); ++i) {
      const std::filesystem::path area = saves / ("run" + std::to_string(i));
      std::error_code failed;
      std::filesystem::create_directories(area, failed);
      // Set before the runner is made, since the program inherits its save area from this
      // process's environment.
      const ScopedVariable save("XDG_DATA_HOME", area.string());
      batch.push_back(std::make_unique<ProcessRunner>(program, runs[i]));
    }
    std::vector<int> codes(batch.size(), ProcessRunner::kStillRunning);
    const auto limit = std::chrono::steady_clock::now() + kLimit;
    for (bool running = true; running;) {
      running = false;
      for (size_t k = 0; k < batch.size(); ++k) {
        // A run that has its code is not asked again, so the first answer stands.
        if (codes[k] == ProcessRunner::kStillRunning) codes[k] = batch[k]->FinishWithin(0);
        running |= codes[k] == ProcessRunner::kStillRunning;
      }
      if (!running) break;
      if (std::chrono::steady_clock::now() > limit) {
        for (size_t k = 0; k < batch.size(); ++k) {
          if (codes[k] != ProcessRunner::kStillRunning) continue;
          batch[k]->Signal(SIGKILL);
          batch[k]->Finish();
          codes[k] = -1;
          results[from + k].output = "[the test ended the program: it still ran 10 minutes after it started]\n";
        }
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (size_t k = 0; k < batch.size(); ++k) {
      results[from + k].exitCode = codes[k];
      // The note about a run ended here comes after what the program itself wrote; for other runs
      // it is empty.
      results[from + k].output = batch[k]->Output() + results[from + k].output;
    }
  }
  return results;
}

}  // namespace bw::test
