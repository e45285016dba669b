#pragma once
// The runner's services the audio library runs on (the defaults of vxal_hooks.h): memory from the memory
// manager, named recursive locks, worker threads with a "TermMutex"-guarded stop request, the
// sleep, and the log that writes to the runner's consoles: errors (level 2 and below) to the error
// console, the rest to the main console.
#include <cstddef>

namespace bw {
void* Audio_HostAlloc(size_t size);
void Audio_HostFree(void* block);
void Audio_HostLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void* Audio_HostMutexCreate();
void Audio_HostMutexDestroy(void* mutex);
void Audio_HostMutexLock(void* mutex);
void Audio_HostMutexUnlock(void* mutex);
void* Audio_HostThreadCreate(void (*entry)(void* argument), void* userData);
void Audio_HostThreadDestroy(void* thread);
bool Audio_HostThreadShouldStop(void* thread);
void Audio_HostSleep(int milliseconds);
}  // namespace bw
