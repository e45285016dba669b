#pragma once
// The host routines the audio library runs on: memory (zero-filled), recursive mutexes, threads
// with a stop request, and the log. The library starts with its own defaults (calloc, a recursive
// mutex, standard threads, a silent log); the engine may hand in its own before initialisation.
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
  // Starts entry(arg) on a new thread; the handle is what the other hooks take.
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
  VxAL_FilesystemFunctions files = DefaultFiles();

  static VxAL_FilesystemFunctions DefaultFiles();
};

// The hooks in force; the defaults until Audio_SetHooks replaces them.
const AudioHooks& Audio_Hooks();
// Replaces the file routines (all present; checked by the caller).
void Audio_SetFileHooks(const VxAL_FilesystemFunctions& files);
// Replaces the hooks. Returns the error text for a set with a missing routine, else null.
const char* Audio_SetHooks(const AudioHooks& hooks);
AudioHooks Audio_DefaultHooks();

// A scoped hold on a hook mutex.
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
