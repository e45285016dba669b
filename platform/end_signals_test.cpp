#include "platform/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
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
      {"a hang-up alike",
       [] {
         raise(SIGHUP);
         return EndSignals_Requested() == SIGHUP ? 7 : 1;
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

// A box's process (forked during a modal wait, and running a program of its own, as the windowing
// library's dialog helper does) ends when the game's process ends, even by SIGKILL, which no
// handler sees: the box's end closes the pipe it holds. A process forked outside a modal wait is
// the game's own business and is left alone.
TEST(EndSignals, ABoxsProcessEndsWithTheGameKilledWhileItIsUp) {
  for (const bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "forked in a modal wait" : "forked outside one");
    int box[2], up[2];
    ASSERT_EQ(pipe(box), 0);
    ASSERT_EQ(pipe(up), 0);
    std::fflush(nullptr);
    const pid_t game = fork();
    if (game == 0) {
      close(box[0]);
      close(up[0]);
      EndSignals_Install();
      std::optional<EndSignals_ModalWait> wait;
      if (modal) wait.emplace();
      const pid_t shown = fork();
      if (shown == 0) {
        close(up[1]);
        execlp("sleep", "sleep", "20", static_cast<char*>(nullptr));
        _exit(1);
      }
      close(box[1]);
      // The box's write end is now the only one open: the test may kill the game.
      const ssize_t told = write(up[1], &shown, sizeof shown);
      (void)told;
      for (;;) pause();
    }
    close(box[1]);
    close(up[1]);
    pid_t shown = 0;
    pollfd told{up[0], POLLIN, 0};
    ASSERT_EQ(poll(&told, 1, 10000), 1) << "the game never said its box was up";
    ASSERT_EQ(read(up[0], &shown, sizeof shown), ssize_t(sizeof shown));
    close(up[0]);
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    // The box ends at once when it does; one left alone is given a moment to show it stays.
    pollfd ended{box[0], POLLIN, 0};
    const int ready = poll(&ended, 1, modal ? 10000 : 300);
    char byte = 0;
    const bool closed = ready == 1 && read(box[0], &byte, 1) == 0;
    EXPECT_EQ(closed, modal) << (modal ? "the box outlived the game" : "a process forked outside a wait was ended");
    close(box[0]);
    kill(shown, SIGKILL);
  }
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
