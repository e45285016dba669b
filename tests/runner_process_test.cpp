// End-to-end runs of the real brasswick program: start-up, frames, shutdown, the "-exit"
// relaunch and the game change hand-over between two processes.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "runner/main/game_change.h"
#include "runner/main/shared_runner_block.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string BrasswickPath() {
  const char* dir = std::getenv("BW_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/brasswick";
}

// A game data file the loader accepts: an empty outer form.
std::string WriteGameFile(const std::string& name) {
  const fs::path path = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".win");
  std::ofstream(path, std::ios::binary).write("FORM\0\0\0\0", 8);
  return path.string();
}

// A running brasswick whose standard output (and error) the test reads.
class Runner {
 public:
  explicit Runner(const std::vector<std::string>& options) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args = {BrasswickPath()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Runner() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }
  // Reads output until `text` has appeared `count` times; false when the process closed its
  // output first (the generous limit only keeps a broken run from hanging the suite).
  bool WaitFor(const std::string& text, int count = 1) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Count(text) < count) {
      if (std::chrono::steady_clock::now() > limit) return false;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) return Count(text) >= count;
      output_.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  void Signal(int signal) { kill(pid_, signal); }
  // Waits for the end and returns the exit code (-1 for a signal death).
  int Finish() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out_, buffer, sizeof buffer)) > 0) output_.append(buffer, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Output() const { return output_; }

 private:
  int Count(const std::string& text) const {
    int n = 0;
    for (size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1)) ++n;
    return n;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

TEST(RunnerProcess, MissingGameFileIsReportedWithExitCodeOne) {
  {
    Runner r({"-game", "/nonexistent/folder/data.win"});
    EXPECT_EQ(r.Finish(), 1);
    EXPECT_NE(r.Output().find("FAILED to load File /nonexistent/folder/data.win"), std::string::npos)
        << r.Output();
  }
  {
    Runner r({});
    EXPECT_EQ(r.Finish(), 1);
    EXPECT_NE(r.Output().find("Unable to find game!!"), std::string::npos) << r.Output();
  }
}

TEST(RunnerProcess, DataThatCannotBeLoadedIsReported) {
  const fs::path bad = fs::temp_directory_path() / ("bw_bad_" + std::to_string(getpid()) + ".win");
  std::ofstream(bad) << "not a game";
  Runner r({"-game", bad.string()});
  EXPECT_EQ(r.Finish(), 1);
  // Ten bytes whose size field does not match: the pre-scan refuses them.
  EXPECT_NE(r.Output().find("Error attempting to load wad file with unexpected size 10"),
            std::string::npos)
      << r.Output();
  fs::remove(bad);
}

TEST(RunnerProcess, RunsFramesUntilClosedThenShutsDownCleanly) {
  const std::string game = WriteGameFile("bw_run");
  Runner r({"-game", game});
  ASSERT_TRUE(r.WaitFor("Entering main loop.")) << r.Output();
  r.Signal(SIGTERM);  // the window system's close request
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_NE(r.Output().find("###game_end###254"), std::string::npos) << r.Output();
  fs::remove(game);
}

TEST(RunnerProcess, HeadlessRunsNoFrameLoop) {
  const std::string game = WriteGameFile("bw_headless");
  Runner r({"-headless", "-game", game});
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  EXPECT_NE(r.Output().find("Entering main loop."), std::string::npos) << r.Output();
  EXPECT_EQ(r.Output().find("###game_end###"), std::string::npos) << r.Output();
  fs::remove(game);
}

TEST(RunnerProcess, ExitRelaunchesTheNamedGameInTheSameProcess) {
  const std::string first = WriteGameFile("bw_first");
  const std::string second = WriteGameFile("bw second");  // a blank in the path
  Runner r({"-game", first, "-exit", second});
  ASSERT_TRUE(r.WaitFor("Entering main loop.")) << r.Output();
  r.Signal(SIGTERM);
  ASSERT_TRUE(r.WaitFor("Entering main loop.", 2)) << r.Output();
  EXPECT_NE(r.Output().find("Loaded File " + second), std::string::npos) << r.Output();
  r.Signal(SIGTERM);
  EXPECT_EQ(r.Finish(), 0) << r.Output();
  fs::remove(first);
  fs::remove(second);
}

TEST(RunnerProcess, GameChangeHandsTheWindowBlockToTheNewProcess) {
  const std::string game = WriteGameFile("bw_change");
  SharedRunnerBlock_Attach();
  SharedRunnerBlock* block = bw::SharedRunnerBlock_Get();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(bw::SharedRunnerBlock_Exportable());
  block->clientWidth = 320;
  block->clientHeight = 200;
  pid_t child = -1;
  const std::string parameters = "-game \"" + game + "\"";
  const bool handedOver = bw::GameChange_Start(BrasswickPath().c_str(), fs::temp_directory_path().c_str(),
                                               parameters.c_str(), &child);
  EXPECT_TRUE(handedOver);
  EXPECT_EQ(block->handoverCounter, 1);
  EXPECT_EQ(block->launchedThreadId, static_cast<uint32_t>(child));
  EXPECT_EQ(std::getenv(kSharedRunnerBlockVariable), nullptr);
  ASSERT_GT(child, 0);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  fs::remove(game);
}

TEST(RunnerProcess, GameChangeToAMissingProgramReportsAndCarriesOn) {
  SharedRunnerBlock_Attach();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(bw::GameChange_Start("/nonexistent/brasswick", "", "", nullptr));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("CreateProcess() failed with error code: 0x"), std::string::npos) << out;
  EXPECT_EQ(std::getenv(kSharedRunnerBlockVariable), nullptr);
}

TEST(RunnerProcess, InheritedBlockThatCannotBeMappedEndsWithOne) {
  const std::string game = WriteGameFile("bw_badblock");
  setenv(kSharedRunnerBlockVariable, "3E7", 1);  // descriptor 999, not open
  Runner r({"-game", game});
  unsetenv(kSharedRunnerBlockVariable);
  EXPECT_EQ(r.Finish(), 1);
  EXPECT_NE(r.Output().find("Unable to map inherited SharedRunnerBlock (error "), std::string::npos)
      << r.Output();
  fs::remove(game);
}

}  // namespace
