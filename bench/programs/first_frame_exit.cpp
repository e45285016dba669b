// bw_first_frame_exit: a module the start-up benchmark preloads into a program it starts (the
// runner or its peer). A presented frame ends the program at once with exit code 0, so the
// process's wall and processor time run from exec to that frame and no further: the first one,
// or the Nth when BW_FIRST_FRAME_EXIT_AT=N names it (counted from 1). With
// BW_FIRST_FRAME_EXIT_AT=mark no frame ends the program: each one writes a line "swap N" to
// standard output after whatever the program wrote before it, so that a run with the runner's
// state lines shows which room each presented frame belongs to.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct SDL_Window;

namespace {
long g_presented = 0;
}

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  if (auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"))) swap(window);
  ++g_presented;
  const char* at = std::getenv("BW_FIRST_FRAME_EXIT_AT");
  if (at != nullptr && std::strcmp(at, "mark") == 0) {
    std::fflush(stdout);  // the program's own lines first
    char line[32];
    const int n = std::snprintf(line, sizeof line, "swap %ld\n", g_presented);
    if (write(1, line, size_t(n)) != n) _exit(125);
    return;
  }
  const long exitAt = at != nullptr ? std::strtol(at, nullptr, 10) : 1;
  if (g_presented >= exitAt) _exit(0);
}
