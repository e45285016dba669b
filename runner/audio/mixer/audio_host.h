#pragma once
// The runner's services the audio library runs on (the defaults of vxal_hooks.h): memory from the memory
// manager, named recursive locks, worker threads with a "TermMutex"-guarded stop request, the
// sleep, and the log that writes to the runner's consoles: errors (level 2 and below) to the error
// console, the rest to the main console.
#include <cstddef>

namespace bw {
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
}  // namespace bw
