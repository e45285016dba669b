#pragma once
// Mutex: the runner's named recursive lock. The name only documents the lock. A thread that
// holds it may take it again. Names in use: "MemoryManagerMutex", "DsMutex", "g_pBufferMutex",
// "Buffer_Alloc", "HttpMutex", "SocketMutex", "TextureLoadMutex", "TermMutex", "JobWorker",
// "JobManager".

#include <mutex>

class Mutex {
 public:
  explicit Mutex(const char* name);
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  ~Mutex();

  // For locks made lazily on storage the caller just allocated.
  void Init(const char* name);
  bool Lock();
  void Unlock();

 private:
  std::recursive_mutex* m_pSection = nullptr;
};

namespace bw {
// Holds a Mutex for a scope.
class MutexHold {
 public:
  explicit MutexHold(Mutex* m) : m_(m) { m_->Lock(); }
  ~MutexHold() { m_->Unlock(); }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;

 private:
  Mutex* m_;
};
}  // namespace bw
