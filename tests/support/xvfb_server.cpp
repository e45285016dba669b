/*
 * Starts an X server as a child process on the first display number that works and ends it again
 * when the object goes. The constructor finds the program on PATH and tries the displays in turn;
 * each try spawns a server, waits on a pipe for its display number, and either keeps the process
 * or kills it and records why in the error text. The destructor stops and reaps the process that
 * was kept.
 */
#include "tests/support/xvfb_server.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bw::test {

namespace {

// Waits up to `seconds` for the child to end; true when it did (and was reaped).
bool ReapWithin(pid_t pid, double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH entry means the current directory, so "/usr/bin::/bin" also looks at "./Xvfb".
    const std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

XvfbServer::XvfbServer(int width, int height, int firstDisplay, int tries, int readySeconds) {
  const std::string program = FindXvfb();
  if (program.empty()) {
    error_ = "Xvfb is not installed";
    return;
  }
  // With firstDisplay 90 and tries 3 this goes through :90, :91 and :92, and the first success
  // ends the constructor.
  for (int display = firstDisplay; display < firstDisplay + tries; ++display)
    if (Start(program, display, width, height, readySeconds)) return;
  if (tries > 1)
    error_ = "no Xvfb started on displays :" + std::to_string(firstDisplay) + " to :" +
             std::to_string(firstDisplay + tries - 1) + "; the last: " + error_;
}

XvfbServer::~XvfbServer() { Stop(); }

bool XvfbServer::Start(const std::string& program, int display, int width, int height, int readySeconds) {
  // The server writes its display number on `ready` once it accepts clients. Its own messages go
  // to a file, read back only to say why a start failed (a pipe would kill it with SIGPIPE once
  // the test stopped reading).
  int ready[2];
  // Close-on-exec keeps the pipe out of other children; a stray copy of the write end would hide
  // the end-of-file that tells of the server's death. The copies made by dup2 below stay open in
  // the server.
  if (pipe2(ready, O_CLOEXEC) != 0) return false;
  char logName[] = "/tmp/bw_xvfb_log_XXXXXX";
  const int log = mkostemp(logName, O_CLOEXEC);
  if (log < 0) {
    close(ready[0]);
    close(ready[1]);
    return false;
  }
  // The nameless file lives on until its last descriptor closes, so no path out of here has to
  // remove it.
  unlink(logName);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, log, 1);
  posix_spawn_file_actions_adddup2(&actions, log, 2);
  posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {program, ":" + std::to_string(display), "-displayfd", "3", "-screen", "0",
                                   screen, "-nolisten", "tcp", "-noreset"};
  // These pointers lead into the strings of `args`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end shut, a server that dies makes read() return 0 instead of leaving
  // the wait to run to its limit.
  close(ready[1]);

  // Until the number comes, the server's end (it could not take the display) or the limit.
  std::string number;
  bool up = false, ended = false;
  if (spawned) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(readySeconds);
    while (!up && std::chrono::steady_clock::now() < limit) {
      pollfd p{ready[0], POLLIN, 0};
      // The short timeout lets the loop look at its limit again while the server is silent.
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[64];
      const ssize_t n = read(ready[0], buffer, sizeof buffer);
      if (n <= 0) {
        ended = true;
        break;
      }
      number.append(buffer, size_t(n));
      // The number may come in pieces; only the newline shows it is whole.
      up = number.find('\n') != std::string::npos;
    }
  }
  close(ready[0]);
  if (up && std::atoi(number.c_str()) == display) {
    close(log);
    pid_ = pid;
    display_ = display;
    error_.clear();
    return true;
  }
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::string said(4096, '\0');
  // Reads from offset 0 explicitly, because the server's writes moved the file offset it shares
  // with `log`.
  const ssize_t got = pread(log, said.data(), said.size(), 0);
  said.resize(got > 0 ? size_t(got) : 0);
  close(log);
  std::string what = " could not be run";
  if (spawned && up) what = " gave display number " + number.substr(0, number.find('\n')) + " in place of its own";
  else if (spawned && ended) what = " ended before it took connections";
  else if (spawned) what = " did not say it took connections within " + std::to_string(readySeconds) + " s";
  error_ = "Xvfb :" + std::to_string(display) + what +
           (said.empty() ? "" : ": " + said.substr(said.size() > 400 ? said.size() - 400 : 0));
  return false;
}

void XvfbServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (!ReapWithin(pid_, 5)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // Makes a second Stop() do nothing, so a reaped process id is not signalled again.
  pid_ = -1;
}

}  // namespace bw::test
