#include "runner/audio/mixer/vxal_hooks.h"

#include <cstdio>

#include "runner/audio/mixer/audio_host.h"

namespace bw::vxal_hooks {

// Linux paths are UTF-8 bytes already: the path is opened as it is, in byte mode.
int OpenFile(const char* path, void* user, int (*on_opened)(void*, void*), int (*on_failed)(void*)) {
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  return f ? on_opened(f, user) : on_failed(user);
}
int CloseFile(void* f) { return std::fclose(static_cast<std::FILE*>(f)); }
size_t ReadFile(void* d, size_t size, size_t count, void* f) {
  return std::fread(d, size, count, static_cast<std::FILE*>(f));
}
int SeekFile(void* f, int32_t offset, int origin) {
  return std::fseek(static_cast<std::FILE*>(f), offset, origin);
}
int32_t TellFile(void* f) { return static_cast<int32_t>(std::ftell(static_cast<std::FILE*>(f))); }

constexpr AudioHooks kDefaults = {
    .allocator = {.allocate = AudioHost_Alloc, .release = AudioHost_Free},
    .mutex = {.create = AudioHost_MutexCreate, .destroy = AudioHost_MutexDestroy,
              .lock = AudioHost_MutexLock, .unlock = AudioHost_MutexUnlock},
    .thread = {.start = AudioHost_ThreadCreate, .stop = AudioHost_ThreadDestroy,
               .stop_requested = AudioHost_ThreadShouldStop, .sleep = AudioHost_Sleep},
    .logger = AudioHost_Log,
    .files = {.open = OpenFile, .close = CloseFile, .read = ReadFile, .seek = SeekFile,
              .tell = TellFile},
};

// Constant-initialised, so the runner's routines serve even calls made while other files'
// statics are still being built.
constinit AudioHooks g_current = kDefaults;

}  // namespace bw::vxal_hooks

namespace bw {

void Audio_SetHooks(const AudioHooks& hooks) { vxal_hooks::g_current = hooks; }

AudioHooks Audio_DefaultHooks() { return vxal_hooks::kDefaults; }

}  // namespace bw
