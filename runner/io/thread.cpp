/*
 * Runs an entry function on a std::thread and lets threads sleep until woken. Start makes the
 * wake-up block, and the trampoline runs the entry and lowers m_Running when it returns. Wait and
 * Wake meet on m_Waiting under the wake-up lock. Lock and Unlock use the block without a check, so
 * Start has to come first.
 */
#include "runner/io/thread.h"

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "runner/io/mutex.h"

Thread::~Thread() {
  // Destroying a std::thread that is still joinable would end the program.
  if (m_Handle.joinable()) m_Handle.detach();
  delete m_pWake;
  m_pWake = nullptr;
}

int64_t bw::Thread_EntryTrampoline(Thread* thread) {
  const int64_t result = thread->m_Entry(thread->m_PassSelf ? static_cast<void*>(thread)
                                                            : thread->m_pUserData);
  thread->m_Running = 0;
  return result;
}

bool Thread::Start(ThreadEntry entry, void* userData, const char* name, int) {
  m_pUserData = userData;
  m_Entry = entry;
  // Set before the thread exists, so that an entry which returns at once is not marked as running
  // afterwards.
  m_Running = 1;
  if (m_pWake == nullptr) m_pWake = new ThreadWakeBlock;
  try {
    m_Handle = std::thread([this] { bw::Thread_EntryTrampoline(this); });
  } catch (const std::system_error& e) {
    m_LastError = static_cast<uint32_t>(e.code().value());
    m_Running = 0;
    return false;
  }
  // Priorities are left to the scheduler; the name helps debuggers and profilers.
  if (name != nullptr) {
    char label[16];
    std::strncpy(label, name, 15);
    // strncpy writes no NUL when the name has 15 characters or more.
    label[15] = 0;
    pthread_setname_np(m_Handle.native_handle(), label);
  }
  return true;
}

void Thread::Join() {
  // A thread that joins itself would get an exception, so that call does nothing.
  if (m_Handle.joinable() && m_Handle.get_id() != std::this_thread::get_id()) m_Handle.join();
}

void Thread::Lock() {
  m_pWake->section.lock();
  m_pWake->lockCount.fetch_add(1);
}

void Thread::Unlock() {
  m_pWake->lockCount.fetch_sub(1);
  m_pWake->section.unlock();
}

int32_t Thread::Wait(int64_t timeoutMicroseconds) {
  if (m_pWake == nullptr) return -1;
  // The condition gives up only one hold of the recursive lock while it sleeps, so extra holds
  // would keep Wake out. A caller with two holds has a count of 3 here, and the loop unlocks twice
  // to reach 1.
  Lock();
  while (m_pWake->lockCount.load() > 1) Unlock();
  m_Waiting.exchange(1);
  bool woken = true;
  auto notWaiting = [this] { return m_Waiting.load() == 0; };
  if (timeoutMicroseconds < 0) {
    m_pWake->condition.wait(m_pWake->section, notWaiting);
  } else {
    // Whole milliseconds only: 1500 becomes 1 ms, and less than 1000 becomes 0.
    woken = m_pWake->condition.wait_for(
        m_pWake->section, std::chrono::milliseconds(timeoutMicroseconds / 1000), notWaiting);
  }
  m_Waiting.exchange(0);
  Unlock();
  return woken ? 0 : 1;
}

void Thread::Wake() {
  if (m_pWake == nullptr) return;
  Lock();
  if (m_Waiting.exchange(0)) m_pWake->condition.notify_one();
  Unlock();
}

void Thread::RequestStop() {
  // The flag goes up before the wake-up, so a thread that checks it under the wake-up lock
  // before sleeping cannot miss both.
  if (m_pTermMutex) m_pTermMutex->Lock();
  m_Terminate = 1;
  if (m_pTermMutex) m_pTermMutex->Unlock();
  Wake();
}

bool Thread::StopRequested() {
  if (m_pTermMutex) m_pTermMutex->Lock();
  const bool stop = m_Terminate != 0;
  if (m_pTermMutex) m_pTermMutex->Unlock();
  return stop;
}

void bw::Thread_SleepMilliseconds(int32_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int32_t bw::Thread_HardwareConcurrency() {
  const unsigned n = std::thread::hardware_concurrency();
  // The library returns 0 when it cannot tell the number.
  return n == 0 ? 1 : static_cast<int32_t>(n);
}
