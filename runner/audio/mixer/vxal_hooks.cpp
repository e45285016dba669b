#include "runner/audio/mixer/vxal_hooks.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace bw {
namespace vxal_hooks {

void* Allocate(size_t bytes) { return std::calloc(1, bytes == 0 ? 1 : bytes); }
void Release(void* p) { std::free(p); }

void* CreateMutex() { return new std::recursive_mutex(); }
void DestroyMutex(void* m) { delete static_cast<std::recursive_mutex*>(m); }
void LockMutex(void* m) { static_cast<std::recursive_mutex*>(m)->lock(); }
void UnlockMutex(void* m) { static_cast<std::recursive_mutex*>(m)->unlock(); }

struct Thread {
  std::thread thread;
  std::atomic<bool> stop{false};
};

void* StartThread(void (*entry)(void*), void* arg) {
  auto* t = new Thread();
  t->thread = std::thread([t, entry, arg] { entry(arg); });
  return t;
}

void StopThread(void* handle) {
  if (!handle) return;
  auto* t = static_cast<Thread*>(handle);
  t->stop.store(true);
  if (t->thread.joinable()) t->thread.join();
  delete t;
}

bool StopRequested(void* handle) { return handle && static_cast<Thread*>(handle)->stop.load(); }

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SilentLog(int, const char*, ...) {}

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

AudioHooks& Current() {
  static AudioHooks hooks = Audio_DefaultHooks();
  return hooks;
}

}  // namespace vxal_hooks

AudioHooks Audio_DefaultHooks() {
  using namespace vxal_hooks;
  return AudioHooks{{Allocate, Release},
                    {CreateMutex, DestroyMutex, LockMutex, UnlockMutex},
                    {StartThread, StopThread, StopRequested, Sleep},
                    SilentLog};
}

VxAL_FilesystemFunctions AudioHooks::DefaultFiles() {
  using namespace vxal_hooks;
  return {OpenFile, CloseFile, ReadFile, SeekFile, TellFile};
}

const AudioHooks& Audio_Hooks() { return vxal_hooks::Current(); }

void Audio_SetFileHooks(const VxAL_FilesystemFunctions& files) { vxal_hooks::Current().files = files; }

const char* Audio_SetHooks(const AudioHooks& hooks) {
  if (!hooks.allocator.allocate || !hooks.allocator.release)
    return "Required allocator function was not supplied\n";
  if (!hooks.mutex.create || !hooks.mutex.destroy || !hooks.mutex.lock || !hooks.mutex.unlock)
    return "Required mutex function was not supplied\n";
  if (!hooks.thread.start || !hooks.thread.stop || !hooks.thread.stop_requested ||
      !hooks.thread.sleep)
    return "Required thread function was not supplied\n";
  AudioHooks h = hooks;
  h.files = vxal_hooks::Current().files;
  if (!h.logger) h.logger = vxal_hooks::SilentLog;
  vxal_hooks::Current() = h;
  return nullptr;
}

}  // namespace bw
