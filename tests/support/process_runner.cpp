#include "tests/support/process_runner.h"

#include <algorithm>

#include <sstream>

#include <chrono>
#include <thread>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bw::test {

std::string BuildProgramPath(const std::string& name) {
  const char* dir = std::getenv("BW_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

ProcessRunner::ProcessRunner(const std::string& program, const std::vector<std::string>& options,
                             const std::vector<std::string>& environment) {
  // Not inherited: a program another thread starts meanwhile must not hold this pipe's writing
  // end, or its reader would not see this program's end until that one's.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  std::vector<std::string> args = {program};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The test's environment with `environment`'s entries in place of those of the same names.
  std::vector<std::string> variables = environment;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string entry = *v;
    const size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals + 1);
    const bool replaced = equals != std::string::npos && std::any_of(environment.begin(), environment.end(),
                                      [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    if (!replaced) variables.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  if (posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  out_ = fds[0];
}

ProcessRunner::~ProcessRunner() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

bool ProcessRunner::WaitFor(const std::string& text, int count) {
  // Far above any run's need, on two busy cores too: a wait that passes never comes near it.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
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

void ProcessRunner::ReadAvailable() {
  if (out_ < 0) return;
  for (;;) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) return;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return;
    output_.append(buffer, static_cast<size_t>(n));
  }
}

bool ProcessRunner::NextLine(std::string* line, int timeoutMs) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool polled = false;
  for (;;) {
    const size_t end = output_.find('\n', lineFrom_);
    if (end != std::string::npos) {
      line->assign(output_, lineFrom_, end - lineFrom_);
      lineFrom_ = end + 1;
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
    if (out_ < 0 || (left.count() <= 0 && (timeoutMs > 0 || polled))) return false;
    // A zero timeout still takes what the program has written by now.
    polled = true;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, int(std::max<int64_t>(0, left.count()))) <= 0) continue;
    // As much as a pipe holds: a walk's state line is some kilobytes long, and comes in one read.
    char buffer[65536];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      closed_ = true;
      return false;
    }
    output_.append(buffer, static_cast<size_t>(n));
  }
}

bool ProcessRunner::Ended() {
  if (pid_ <= 0) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  Reaped(status);
  return true;
}

void ProcessRunner::Reaped(int status) {
  pid_ = -1;
  if (WIFEXITED(status)) how_ = "it ended with exit code " + std::to_string(WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    how_ = "it was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
}

std::string ProcessRunner::HowItEnded() {
  if (pid_ > 0 && !Ended()) return "it runs on";
  return how_.empty() ? "it never started" : how_;
}

void ProcessRunner::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

int ProcessRunner::Finish() {
  if (pid_ <= 0) return -1;
  // Far above any run's need: a program that hangs is ended here, with a line that says so,
  // rather than holding the suite until CTest's own limit.
  constexpr int kLimitMs = 600000;
  const int code = FinishWithin(kLimitMs);
  if (code != kStillRunning) return code;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  Reaped(status);
  ReadAvailable();
  output_ += "\n[the test ended the program: it still ran " + std::to_string(kLimitMs / 1000) + " s after it was waited for]\n";
  return kStillRunning;
}

int ProcessRunner::FinishWithin(int timeoutMs) {
  if (pid_ <= 0) return -1;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    ReadAvailable();
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // What is left in the pipe; a process the program started may hold it open, so the read
      // does not wait for its end.
      Reaped(status);
      ReadAvailable();
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::chrono::steady_clock::now() > limit) return kStillRunning;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int ProcessRunner::Count(const std::string& text) const {
  int n = 0;
  for (size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1)) ++n;
  return n;
}

std::vector<std::string> OutputLines(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

}  // namespace bw::test
