#pragma once
// The services the audio library runs on: memory (zero-filled), recursive mutexes, threads with a
// stop request, the log and files. One table serves the whole library, in place from the first
// call with the runner's own routines (audio_host.h) and the byte-mode file routines below; a host
// may swap a group through the library's setters before initialisation. Every call reads the table
// directly: one indirect call, no lock (the table changes only while nothing runs on it).
#include <cstddef>
#include <cstdint>

struct VxAL_Allocator {
  void* (*allocate)(size_t bytes);  // zero-filled, null on failure
  void (*release)(void* p);
};

struct VxAL_MutexFunctions {
  void* (*create)();
  void (*destroy)(void* m);
  void (*lock)(void* m);
  void (*unlock)(void* m);
};

struct VxAL_ThreadFunctions {
  // Starts entry(arg) on a new thread; the handle is what the other routines take.
  void* (*start)(void (*entry)(void* arg), void* arg);
  // Raises the stop request, waits for the thread to end and frees the handle; null does nothing.
  void (*stop)(void* thread);
  bool (*stop_requested)(void* thread);
  void (*sleep)(int milliseconds);
};

using VxAL_Logger = void (*)(int level, const char* format, ...);

// Files reached by callback: open calls on_opened(file, user) or on_failed(user) and returns what
// that callback returns, so the library never holds a file handle of its own type.
struct VxAL_FilesystemFunctions {
  int (*open)(const char* path, void* user, int (*on_opened)(void* file, void* user),
              int (*on_failed)(void* user));
  int (*close)(void* file);
  size_t (*read)(void* destination, size_t size, size_t count, void* file);
  int (*seek)(void* file, int32_t offset, int origin);
  int32_t (*tell)(void* file);
};

namespace bw {

struct AudioHooks {
  VxAL_Allocator allocator;
  VxAL_MutexFunctions mutex;
  VxAL_ThreadFunctions thread;
  VxAL_Logger logger;
  VxAL_FilesystemFunctions files;
};

namespace vxal_hooks {
extern AudioHooks g_current;
}

// The table in force.
inline const AudioHooks& Audio_Hooks() { return vxal_hooks::g_current; }
// Replaces the table whole (the library's setters check each group before they call this).
void Audio_SetHooks(const AudioHooks& hooks);
// The runner's routines, the table's contents before any replacement.
AudioHooks Audio_DefaultHooks();

// A scoped hold on a mutex made through the table.
class AudioLock {
 public:
  explicit AudioLock(void* mutex) : mutex_(mutex) { Audio_Hooks().mutex.lock(mutex_); }
  ~AudioLock() { Audio_Hooks().mutex.unlock(mutex_); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  void* mutex_;
};

}  // namespace bw
