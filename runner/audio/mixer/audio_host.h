#pragma once
// The runner's services the audio library runs on, called directly: memory from the memory
// manager, named recursive locks, worker threads with a "TermMutex"-guarded stop request, the
// sleep, and the log that writes to the runner's consoles: errors (level 2 and below) to the error
// console, the rest to the main console.
#include <cstddef>

void* AudioHost_Alloc(size_t size);
void AudioHost_Free(void* block);
void AudioHost_Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void* AudioHost_MutexCreate();
void AudioHost_MutexDestroy(void* mutex);
void AudioHost_MutexLock(void* mutex);
void AudioHost_MutexUnlock(void* mutex);
void* AudioHost_ThreadCreate(void (*entry)(void* argument), void* userData);
void AudioHost_ThreadDestroy(void* thread);
bool AudioHost_ThreadShouldStop(void* thread);
void AudioHost_Sleep(int milliseconds);

namespace bw {
// A scoped hold on a lock made by AudioHost_MutexCreate.
class AudioLock {
 public:
  explicit AudioLock(void* mutex) : mutex_(mutex) { AudioHost_MutexLock(mutex_); }
  ~AudioLock() { AudioHost_MutexUnlock(mutex_); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  void* mutex_;
};
}  // namespace bw
