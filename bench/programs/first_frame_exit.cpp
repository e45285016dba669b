// bw_first_frame_exit: a module the start-up benchmark preloads into a program it starts (the
// runner or its peer). The program's first presented frame ends it at once with exit code 0, so
// the process's wall and processor time run from exec to that frame and no further.
#include <dlfcn.h>
#include <unistd.h>

struct SDL_Window;

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  if (auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"))) swap(window);
  _exit(0);
}
