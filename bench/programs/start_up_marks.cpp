// bw_start_up_marks: a module tools/start_up_timeline.py preloads into a program it starts (the
// runner or its peer), after bw_first_frame_exit, to see where start-up's time goes. Each call of
// the SDL functions below writes a line "MS NAME<" as it begins and "MS NAME>" as it returns to the
// file BW_START_UP_MARKS names, MS being the milliseconds since BW_START_UP_T0 (nanoseconds of
// CLOCK_MONOTONIC, taken by the launcher just before it started the program). A swap is named by
// its count ("swap3<"), the last one too: bw_first_frame_exit ends the program once it returns.
// Without BW_START_UP_MARKS nothing is written and every call passes straight through.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int g_out = -2;  // the marks file; -2 not opened yet, -1 none
int64_t g_t0 = 0;

void Mark(const char* name, char edge) {
  if (g_out == -2) {
    const char* path = std::getenv("BW_START_UP_MARKS");
    g_out = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    const char* t0 = std::getenv("BW_START_UP_T0");
    g_t0 = t0 != nullptr ? std::strtoll(t0, nullptr, 10) : 0;
  }
  if (g_out < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t ns = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec - g_t0;
  char line[96];
  const int n = std::snprintf(line, sizeof line, "%.2f %s%c\n", double(ns) / 1e6, name, edge);
  if (n > 0 && write(g_out, line, size_t(n)) != n) g_out = -1;
}

template <typename F>
F Next(F* cached, const char* name) {
  if (*cached == nullptr) *cached = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  return *cached;
}

}  // namespace

// Each wrapper marks the call and hands it on; SDL's own types are left opaque.
#define BW_MARKED(ret, name, params, args)                          \
  extern "C" __attribute__((visibility("default"))) ret name params { \
    using F = ret(*) params;                                        \
    static F next = nullptr;                                        \
    Mark(#name, '<');                                               \
    ret r = Next(&next, #name) args;                                \
    Mark(#name, '>');                                               \
    return r;                                                       \
  }
#define BW_MARKED_VOID(name, params, args)                          \
  extern "C" __attribute__((visibility("default"))) void name params { \
    using F = void(*) params;                                       \
    static F next = nullptr;                                        \
    Mark(#name, '<');                                               \
    Next(&next, #name) args;                                        \
    Mark(#name, '>');                                               \
  }

BW_MARKED(int, SDL_InitSubSystem, (uint32_t flags), (flags))
BW_MARKED(void*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, uint32_t f), (t, x, y, w, h, f))
BW_MARKED(void*, SDL_GL_CreateContext, (void* w), (w))
BW_MARKED_VOID(SDL_SetWindowFullscreen, (void* w, uint32_t f), (w, f))
BW_MARKED_VOID(SDL_SetWindowBordered, (void* w, int b), (w, b))
BW_MARKED_VOID(SDL_SetWindowPosition, (void* w, int x, int y), (w, x, y))
BW_MARKED_VOID(SDL_SetWindowSize, (void* w, int x, int y), (w, x, y))

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
  using F = void (*)(void*);
  static F next = nullptr;
  static long count = 0;
  char name[32];
  std::snprintf(name, sizeof name, "swap%ld", ++count);
  Mark(name, '<');
  Next(&next, "SDL_GL_SwapWindow")(window);
  Mark(name, '>');
}
