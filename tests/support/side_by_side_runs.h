#pragma once
// Test support: runs of one program side by side, a few at a time, each in a save area of its own
// (a program registers its user there), for rows that read many independent runs' outputs. Each
// run's output is taken as it comes, so that none waits on a full pipe while another is waited for.

#include <filesystem>
#include <string>
#include <vector>

namespace bw::test {

struct SideBySideRun {
  int exitCode = -1;  // -1 for a signal death, or a run ended for running far too long
  std::string output;
};

// Runs `program` once for each argument list, at most `atOnce` at a time, run i with its save
// area (XDG_DATA_HOME) in `saves`/run<i>; the results in the lists' order. The programs inherit
// the rest of the environment, the run switches included. A run still going after ten minutes
// is killed and says so in its output.
std::vector<SideBySideRun> RunSideBySide(const std::string& program, const std::vector<std::vector<std::string>>& runs,
                                         const std::filesystem::path& saves, size_t atOnce = 4);

}  // namespace bw::test
