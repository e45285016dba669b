#include "platform/end_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace bw {
namespace {

volatile std::sig_atomic_t g_signal = 0;
std::atomic<int> g_modalWaits{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
// The handler wakes the grace thread through this pipe: a write is safe in a handler.
int g_wake[2] = {-1, -1};
bool g_installed = false;
constexpr int kGraceStepMs = 50;

pid_t g_process = 0;  // the process that installed the handlers

// The main thread's child processes get `signo`. A modal box of the windowing library is shown
// by a child of its own (a fork that keeps these handlers), which ends on it and so lets the main
// thread out of its wait; a process the game started ends with the game. Safe in a handler:
// only open, read, close and kill.
void SignalChildren(int signo) {
  char path[64] = "/proc/self/task/";
  size_t at = 16;
  char digits[16];
  size_t n = 0;
  for (pid_t p = g_process; p > 0 && n < sizeof digits; p /= 10) digits[n++] = char('0' + p % 10);
  while (n > 0 && at + 1 < sizeof path) path[at++] = digits[--n];
  for (const char* tail = "/children"; *tail != 0 && at + 1 < sizeof path; ++tail) path[at++] = *tail;
  path[at] = 0;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char list[512];
  const ssize_t got = read(fd, list, sizeof list - 1);
  close(fd);
  pid_t child = 0;
  for (ssize_t i = 0; i <= got; ++i) {
    if (i < got && list[i] >= '0' && list[i] <= '9') {
      child = child * 10 + (list[i] - '0');
    } else if (child > 0) {
      kill(child, signo);
      child = 0;
    }
  }
}

// Safe in a signal handler: the children ended, a line on standard error and the end of the
// process, without its teardown (the game's files are written whole or not at all, so none is
// left half written).
[[noreturn]] void EndNow() {
  SignalChildren(SIGKILL);
  static const char kLine[] = "The process was asked to end and the game could not end by itself: it ends now\n";
  const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)written;
  _exit(0);
}

void Handle(int signo) {
  const int saved = errno;
  // A child forked without a new program (the windowing library's message box) has these
  // handlers too: it just ends, and its parent goes on.
  if (getpid() != g_process) _exit(0);
  const bool again = g_signal != 0;
  g_signal = signo;
  // A second request is not left waiting.
  if (again) EndNow();
  // A modal box's own process ends, and the main thread, back from its wait, ends the game.
  if (g_modalWaits.load() > 0) SignalChildren(SIGTERM);
  const char wake = 1;
  const ssize_t written = write(g_wake[1], &wake, 1);
  (void)written;
  errno = saved;
}

// In a process forked while the main thread waits in a modal box (the box's own process, or the
// program it runs): it ends with the game, however the game ends, SIGKILL included, so no box is
// left on the screen of a game that is gone.
void EndWithTheGame() {
  if (g_modalWaits.load() == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game ended between the fork and the line above: nothing would send the signal.
  if (getppid() != g_process) _exit(0);
}

// Waits for a signal, then gives the main loop its grace to end the game.
void KeepGrace() {
  char wake = 0;
  while (read(g_wake[0], &wake, 1) < 0 && errno == EINTR) {
  }
  for (int waited = 0; waited < kEndSignalGraceMs; waited += kGraceStepMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kGraceStepMs));
  EndNow();
}

}  // namespace

void EndSignals_Install() {
  if (g_installed) return;
  if (pipe2(g_wake, O_CLOEXEC) != 0) return;
  g_installed = true;
  g_process = getpid();
  std::thread(KeepGrace).detach();
  struct sigaction action {};
  action.sa_handler = &Handle;
  sigemptyset(&action.sa_mask);
  // Interrupted calls go on: a file being written is not cut short by the request.
  action.sa_flags = SA_RESTART;
  pthread_atfork(nullptr, nullptr, &EndWithTheGame);
  // A hang-up (the terminal the game was started from closed) is a request to end like the others.
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction current {};
    // A signal the process was started with ignored (a background job's interrupt) stays ignored.
    if (sigaction(signo, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signo, &action, nullptr);
  }
}

int EndSignals_Requested() { return int(g_signal); }

EndSignals_ModalWait::EndSignals_ModalWait() {
  g_modalWaits.fetch_add(1);
  // Asked to end before the box is up: there is no box to take away, and nothing to wait for.
  if (g_signal != 0) EndNow();
}

EndSignals_ModalWait::~EndSignals_ModalWait() { g_modalWaits.fetch_sub(1); }

}  // namespace bw
