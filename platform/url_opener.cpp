#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace bw {

bool Platform_OpenUrl(const char* address) {
  const char* opener = std::getenv("BRASSWICK_URL_OPENER");
  if (opener == nullptr || *opener == 0) opener = "xdg-open";
  char* argv[] = {const_cast<char*>(opener), const_cast<char*>(address), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  // Some openers stay until the browser closes: the game does not wait, a thread reaps it.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace bw
