#pragma once
// A program of the build run as a child process whose standard output and error the test reads:
// end-to-end tests start the real runner programs this way.

#include <string>
#include <sys/types.h>
#include <vector>

namespace bw::test {

// The path of a program in the build folder (BW_BUILD_DIR, else the working folder).
std::string BuildProgramPath(const std::string& name);

// The lines of a program's output that begin with `prefix`, each without the prefix.
std::vector<std::string> OutputLines(const std::string& output, const std::string& prefix);

class ProcessRunner {
 public:
  // `environment`: "NAME=VALUE" entries the program gets in place of (or besides) the test's own
  // variables of those names, for runs that a test starts side by side from several threads,
  // where setting the test's own environment would change the other runs' too.
  ProcessRunner(const std::string& program, const std::vector<std::string>& options,
                const std::vector<std::string>& environment = {});
  ~ProcessRunner();
  ProcessRunner(const ProcessRunner&) = delete;
  ProcessRunner& operator=(const ProcessRunner&) = delete;

  // Reads output until `text` has appeared `count` times; false when the process closed its
  // output first (the generous limit only keeps a broken run from hanging the suite).
  bool WaitFor(const std::string& text, int count = 1);
  // Takes the output written so far without waiting, so that a program left running while the
  // test does other things never blocks on a full pipe.
  void ReadAvailable();
  // True once the process has ended (it is then reaped; Finish returns -1).
  bool Ended();
  // The next whole line of output after the last one this returned (without its end), reading
  // more as needed for at most `timeoutMs`; false when none came in time or the output closed.
  bool NextLine(std::string* line, int timeoutMs);
  // Whether the program's output has closed (it ended, or closed both its outputs).
  bool OutputClosed() const { return closed_; }
  void Signal(int signal);
  // Waits for the end and returns the exit code (-1 for a signal death); a program still running
  // after ten minutes is killed, and kStillRunning returned.
  int Finish();
  // The same, waiting at most `timeoutMs`; kStillRunning when the process has not ended by then.
  static constexpr int kStillRunning = -2;
  int FinishWithin(int timeoutMs);
  const std::string& Output() const { return output_; }
  // How the process ended, for a failure's message: "it ended with exit code N", "it was ended
  // by signal N (NAME)", or "it runs on".
  std::string HowItEnded();

 private:
  int Count(const std::string& text) const;
  void Reaped(int status);
  std::string how_;
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  size_t lineFrom_ = 0;  // where the output's next line begins
  bool closed_ = false;
};

}  // namespace bw::test
