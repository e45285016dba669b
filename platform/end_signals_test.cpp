#include "platform/end_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace bw::end_signals_test {

// How a child process that installed the handlers and ran `piece` ended: its exit code, or -1
// when a signal ended it, or -2 when it still ran after `limitMs` (it is killed then). With
// `interruptIgnored` the child starts with SIGINT ignored, as a shell's background job does.
int ChildEnd(const std::function<int()>& piece, int limitMs, bool interruptIgnored = false) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (interruptIgnored) signal(SIGINT, SIG_IGN);
    EndSignals_Install();
    _exit(piece());
  }
  int status = 0;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A request is kept for the main loop to take, and the process goes on meanwhile; a modal box's
// own process ends on it, so the main thread is let out of its wait; a request made again, or
// just before a modal wait, ends the process at once with a quit's code; one the main loop never
// takes ends the process after the grace.
TEST(EndSignals, ARequestWaitsForTheMainLoopExceptInAModalWaitOrWhenMadeAgain) {
  const struct {
    const char* what;
    std::function<int()> piece;
    int limitMs;
    int end;
  } cases[] = {
      {"taken by the main loop",
       [] {
         raise(SIGTERM);
         return EndSignals_Requested() == SIGTERM ? 7 : 1;
       },
       2000, 7},
      {"an interrupt alike",
       [] {
         raise(SIGINT);
         return EndSignals_Requested() == SIGINT ? 7 : 1;
       },
       2000, 7},
      {"during a modal wait",
       [] {
         // The box is shown by a fork of the process, as the windowing library shows one: it
         // ends on the request, and the wait is left with the request kept.
         const EndSignals_ModalWait wait;
         const pid_t box = fork();
         if (box == 0) {
           std::this_thread::sleep_for(std::chrono::seconds(30));
           _exit(1);
         }
         std::this_thread::sleep_for(std::chrono::milliseconds(100));
         raise(SIGTERM);
         int status = 0;
         waitpid(box, &status, 0);
         return WIFEXITED(status) && WEXITSTATUS(status) == 0 && EndSignals_Requested() == SIGTERM ? 7 : 1;
       },
       2000, 7},
      {"just before a modal wait",
       [] {
         raise(SIGTERM);
         const EndSignals_ModalWait box;
         return 1;
       },
       2000, 0},
      {"made again",
       [] {
         raise(SIGINT);
         raise(SIGTERM);
         return 1;
       },
       2000, 0},
      {"never taken",
       [] {
         raise(SIGTERM);
         std::this_thread::sleep_for(std::chrono::seconds(30));
         return 1;
       },
       kEndSignalGraceMs + 3000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ChildEnd(c.piece, c.limitMs), c.end) << c.what;
}

// A process started with the interrupt ignored (a background job of a shell) keeps it ignored.
TEST(EndSignals, AnInterruptIgnoredFromTheStartStaysIgnored) {
  const auto interrupted = [] {
    raise(SIGINT);
    return EndSignals_Requested() == 0 ? 7 : 1;
  };
  EXPECT_EQ(ChildEnd(interrupted, 2000, true), 7);
  // A terminate is taken all the same.
  EXPECT_EQ(ChildEnd(
                [] {
                  raise(SIGTERM);
                  return EndSignals_Requested() == SIGTERM ? 7 : 1;
                },
                2000, true),
            7);
}

}  // namespace bw::end_signals_test
