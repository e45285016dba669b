// The process-execution extension: a native library the game's data file names as a package.
// It starts one of the programs it knows by the command text the game passes (never through a
// shell, and never a program the text itself names), with pipes on its standard input and output,
// writes and reads those pipes, releases them, and tests for and ends the process. Only processes
// it started are tested or ended; every one still running when the library is unloaded (the game
// ends) is killed and reaped.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

extern char** environ;

namespace {

// The chess engine: "stockfish" in the first folder of PATH that holds it as a runnable file,
// else Debian's place for it; "" when there is none. Only absolute folders of PATH are looked
// in (an empty or relative entry would name the game's working folder), and the path found is
// started directly, never through a shell.
std::string ChessEngine() {
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder[0] != '/') continue;
    const std::string candidate = folder + "/stockfish";
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  if (access("/usr/games/stockfish", X_OK) == 0) return "/usr/games/stockfish";
  return "";
}

// The commands the game may run. Each starts the chess engine, looked for at every start,
// unless a test has named another program for it.
std::map<std::string, std::string>& Programs() {
  static std::map<std::string, std::string> programs = {
      {"data\\sf.exe", ""},
      {"data/sf.exe", ""},
  };
  return programs;
}
std::map<std::string, std::string>& ProgramsForTests() {
  static std::map<std::string, std::string> programs;
  return programs;
}

struct Child {
  int in = -1;   // our end of its standard input
  int out = -1;  // our end of its standard output
  bool reaped = false;
  bool eof = false;  // its standard output has ended
  std::string pending;  // output read but not handed out (an unfinished line)
  std::string handed;   // the text the last read returned
};

std::mutex g_lock;
std::map<pid_t, Child>& Children() {
  static std::map<pid_t, Child> children;
  return children;
}

// Output kept for one unfinished line at most; a longer one is handed out as it stands.
constexpr size_t kMaxPending = 1 << 16;
// How long one read waits for output before it answers with what it has.
constexpr int kReadWaitMs = 5;

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

Child* Find(double id) {
  auto it = Children().find(static_cast<pid_t>(id));
  return it == Children().end() ? nullptr : &it->second;
}

// Reaps the child when it has ended; true while it still runs.
bool StillRunning(pid_t pid, Child& c) {
  if (c.reaped) return false;
  int status = 0;
  const pid_t r = waitpid(pid, &status, WNOHANG);
  if (r == pid || (r < 0 && errno == ECHILD)) c.reaped = true;
  return !c.reaped;
}

// Writes all of text, or fails, without the game being stopped by SIGPIPE when the child has
// closed its end: the signal is held for this thread and a pending one discarded.
bool WriteAll(int fd, const char* text, size_t length) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  bool ok = true;
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    text += n;
    length -= static_cast<size_t>(n);
  }
  if (!ok) {
    const timespec zero{0, 0};
    sigtimedwait(&pipe, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

void KillAll() {
  std::lock_guard<std::mutex> hold(g_lock);
  for (auto& [pid, c] : Children()) {
    CloseFd(&c.in);
    CloseFd(&c.out);
    if (!c.reaped) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      c.reaped = true;
    }
  }
  Children().clear();
}

// The children's table is made before this, so that it is destroyed after it: the table a
// function makes at its first call would otherwise go first, and the end of the game (or the
// library's unloading) would walk a table already gone.
struct KillAtUnload {
  KillAtUnload() { Children(); }
  ~KillAtUnload() { KillAll(); }
} g_killAtUnload;

}  // namespace

extern "C" {

// Starts the program the command names; its process id, or -1 when the command is not one this
// library runs or the program cannot be started.
__attribute__((visibility("default"))) double ProcessExecuteAsync(const char* command) {
  std::lock_guard<std::mutex> hold(g_lock);
  const std::string name = command ? command : "";
  const auto set = ProgramsForTests().find(name);
  std::string program;
  if (set != ProgramsForTests().end()) program = set->second;
  else if (Programs().count(name) != 0) program = ChessEngine();
  if (program.empty()) return -1;
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) return -1;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child starts with the default signal dispositions and an empty mask, whatever the game's.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(toChild[0]);
  close(fromChild[1]);
  if (rc != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return -1;
  }
  fcntl(fromChild[0], F_SETFL, fcntl(fromChild[0], F_GETFL) | O_NONBLOCK);
  Child& c = Children()[pid];
  c = Child{};
  c.in = toChild[1];
  c.out = fromChild[0];
  return static_cast<double>(pid);
}

// 1 while a process this library started with that id runs, or has ended with output not yet
// read (a program that answers and exits at once still counts as started); else 0.
__attribute__((visibility("default"))) double ProcIdExists(double id) {
  std::lock_guard<std::mutex> hold(g_lock);
  Child* c = Find(id);
  if (c == nullptr) return 0;
  const bool running = StillRunning(static_cast<pid_t>(id), *c);
  return running || (c->out >= 0 && !c->eof) || !c->pending.empty() ? 1 : 0;
}

// Writes the text to the process's standard input: 1 when all of it was written, else 0.
__attribute__((visibility("default"))) double ExecutedProcessWriteToStandardInput(double id, const char* text) {
  std::lock_guard<std::mutex> hold(g_lock);
  Child* c = Find(id);
  if (c == nullptr || c->in < 0 || text == nullptr) return 0;
  return WriteAll(c->in, text, std::strlen(text)) ? 1 : 0;
}

// The whole lines the process has written since the last read (waiting a few milliseconds for
// output when there is none yet); once its output has ended, the unfinished rest as well. The
// empty text when there is nothing.
__attribute__((visibility("default"))) const char* ExecutedProcessReadFromStandardOutput(double id) {
  std::lock_guard<std::mutex> hold(g_lock);
  Child* c = Find(id);
  if (c == nullptr) return "";
  c->handed.clear();
  bool ended = c->out < 0 || c->eof;
  if (!ended) {
    pollfd p{c->out, POLLIN, 0};
    if (poll(&p, 1, kReadWaitMs) > 0) {
      char block[4096];
      for (;;) {
        const ssize_t n = read(c->out, block, sizeof block);
        if (n > 0) {
          c->pending.append(block, static_cast<size_t>(n));
          if (c->pending.size() >= kMaxPending) break;
          continue;
        }
        if (n == 0) ended = c->eof = true;
        if (n < 0 && errno == EINTR) continue;
        break;
      }
    }
  }
  const size_t lastLine = c->pending.rfind('\n');
  const size_t cut = ended || c->pending.size() >= kMaxPending ? c->pending.size()
                     : lastLine == std::string::npos           ? 0
                                                               : lastLine + 1;
  c->handed = c->pending.substr(0, cut);
  c->pending.erase(0, cut);
  return c->handed.c_str();
}

__attribute__((visibility("default"))) double FreeExecutedProcessStandardInput(double id) {
  std::lock_guard<std::mutex> hold(g_lock);
  Child* c = Find(id);
  if (c == nullptr) return 0;
  CloseFd(&c->in);
  return 1;
}

__attribute__((visibility("default"))) double FreeExecutedProcessStandardOutput(double id) {
  std::lock_guard<std::mutex> hold(g_lock);
  Child* c = Find(id);
  if (c == nullptr) return 0;
  CloseFd(&c->out);
  c->pending.clear();
  return 1;
}

// Ends the process and reaps it; its record goes once both pipes are released.
__attribute__((visibility("default"))) double ProcIdKill(double id) {
  std::lock_guard<std::mutex> hold(g_lock);
  const pid_t pid = static_cast<pid_t>(id);
  Child* c = Find(id);
  if (c == nullptr) return 0;
  if (!c->reaped) {
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught: the process is gone within moments.
    waitpid(pid, nullptr, 0);
    c->reaped = true;
  }
  if (c->in < 0 && c->out < 0) Children().erase(pid);
  return 1;
}

// For test programs only, never bound as a package function: the program a command starts
// (an empty path: the command starts nothing; null: the command's own program again).
__attribute__((visibility("default"))) void ProcessExecute_SetProgramForTests(const char* command, const char* path) {
  std::lock_guard<std::mutex> hold(g_lock);
  // A null path puts back the command's own program.
  if (path == nullptr) ProgramsForTests().erase(command ? command : "");
  else ProgramsForTests()[command ? command : ""] = path;
}

}  // extern "C"
