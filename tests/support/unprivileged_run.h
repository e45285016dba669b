#pragma once
// Runs a piece of a test as an ordinary user. The superuser reads and writes any file whatever its
// mode, so a test of what a player's unreadable or read-only file does to the program must give
// that right up: under the superuser the piece runs in a child process of user and group 65534
// ("nobody"), which then needs the test's folders opened to others; under any other user it runs
// in the test's own process. The piece answers 0 when all went as it expected, else a code of its
// own; a child that could not drop its rights answers 125, one that died -1.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace bw::test {

inline bool RunsAsSuperuser() { return geteuid() == 0; }

inline int RunUnprivileged(const std::function<int()>& piece) {
  if (!RunsAsSuperuser()) return piece();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
    const int code = piece();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace bw::test
