#pragma once
// Thread: a worker thread object with a terminate flag (guarded by its "TermMutex") and a wake-up
// block on which the thread sleeps until woken or a time-out passes.
//
// Wake-ups are never lost: Wait marks the thread waiting under the wake-up lock before it
// sleeps, and Wake tests that mark under the same lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class Mutex;

struct ThreadWakeBlock {
  std::recursive_mutex section;
  std::condition_variable_any condition;
  std::atomic<int32_t> lockCount{0};  // holds of `section` by the owning thread
};

using ThreadEntry = int64_t (*)(void* argument);

class Thread {
 public:
  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // Closes the handle (a thread still running is detached) and destroys the wake-up block;
  // the terminate mutex belongs to the object's owner.
  ~Thread();

  // Priority 0 below normal, 1 normal, 2 time-critical (best effort); the name labels the
  // thread for debuggers (first 15 characters).
  bool Start(ThreadEntry entry, void* userData, const char* name, int priority);
  void Join();
  void Lock();
  void Unlock();
  // 0 woken, 1 timed out, -1 failure. Negative time-out: no limit; otherwise timeout/1000 ms.
  // The caller's holds of the wake-up lock are all given up on return.
  int32_t Wait(int64_t timeoutMicroseconds);
  void Wake();
  void RequestStop();
  bool StopRequested();

  std::thread m_Handle;
  uint32_t m_LastError = 0;
  uint8_t m_Terminate = 0;
  std::atomic<uint8_t> m_Running{0};
  uint8_t m_PassSelf = 0;
  void* m_pUserData = nullptr;
  ThreadEntry m_Entry = nullptr;
  Mutex* m_pTermMutex = nullptr;
  std::atomic<uint8_t> m_Waiting{0};
  ThreadWakeBlock* m_pWake = nullptr;
};

namespace bw {
void Thread_SleepMilliseconds(int32_t milliseconds);
int32_t Thread_HardwareConcurrency();
int64_t Thread_EntryTrampoline(Thread* thread);
}  // namespace bw
