// The runner's services for the audio library (see audio_host.h).
#include "runner/audio/mixer/audio_host.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "runner/io/mutex.h"
#include "runner/io/thread.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
struct StartRecord {
  void (*entry)(void*);
  void* userData;
};

int64_t ThreadEntry(void* argument) {
  auto* record = static_cast<StartRecord*>(argument);
  void (*entry)(void*) = record->entry;
  void* userData = record->userData;
  MemoryManager::Free(record);
  entry(userData);
  return 0;
}
}  // namespace
}  // namespace bw

void* bw::AudioHost_Alloc(size_t size) { return MemoryManager::Alloc(size, __FILE__, __LINE__, true); }

void bw::AudioHost_Free(void* block) { MemoryManager::Free(block); }

void bw::AudioHost_Log(int level, const char* format, ...) {
  // Longer texts are cut at the buffer's end.
  char text[1024] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The library's errors (level 2 and below) go to the error console, which a player's console
  // always shows; its warnings and notes to the main console, shown with -verbose.
  if (level <= 2) {
    bw::Value_ErrorConsoleWrite(text);
  } else {
    bw::Value_MainConsolePrintf("%s", text);
  }
}

void* bw::AudioHost_MutexCreate() { return new Mutex(""); }

void bw::AudioHost_MutexDestroy(void* mutex) { delete static_cast<Mutex*>(mutex); }

void bw::AudioHost_MutexLock(void* mutex) { static_cast<Mutex*>(mutex)->Lock(); }

void bw::AudioHost_MutexUnlock(void* mutex) { static_cast<Mutex*>(mutex)->Unlock(); }

void* bw::AudioHost_ThreadCreate(void (*entry)(void*), void* userData) {
  using bw::StartRecord;
  auto* record = static_cast<StartRecord*>(AudioHost_Alloc(sizeof(StartRecord)));
  if (record == nullptr) return nullptr;
  record->entry = entry;
  record->userData = userData;
  auto* thread = new Thread();
  thread->m_pTermMutex = new Mutex("TermMutex");
  if (!thread->Start(&bw::ThreadEntry, record, "", 1)) {
    // The thread object stays with the caller, which stops it like a started one.
    MemoryManager::Free(record);
  }
  return thread;
}

void bw::AudioHost_ThreadDestroy(void* handle) {
  auto* thread = static_cast<Thread*>(handle);
  if (thread == nullptr) return;
  thread->Wake();
  thread->m_pTermMutex->Lock();
  thread->m_Terminate = 1;
  thread->m_pTermMutex->Unlock();
  thread->Join();
  Mutex* term = thread->m_pTermMutex;
  delete thread;
  delete term;
}

bool bw::AudioHost_ThreadShouldStop(void* handle) {
  return handle != nullptr && static_cast<Thread*>(handle)->StopRequested();
}

void bw::AudioHost_Sleep(int milliseconds) { bw::Thread_SleepMilliseconds(milliseconds); }
