/*
 * Runs queued functions on background workers, or on the main thread from a separate queue.
 * SubmitJob chooses a worker and AddJob puts the job in its ring, starting or waking its thread,
 * whose loop calls Process and through it RunNextJob. Task tokens are counted references in the
 * manager's map, and a job is held back while a token it depends on is still there. Init has to
 * run before jobs are accepted, and main-thread jobs progress only when RunMainThreadJobs is
 * called. Where locks nest, the order is thread, worker, manager.
 */
#include "runner/io/job_manager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "runner/io/mutex.h"
#include "runner/io/platform_support.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/io/thread.h"
#include "runner/value/memory/runtime_error.h"

JobManager* g_pJobManager = nullptr;

namespace bw {
namespace {

std::atomic<uint64_t> g_nextJobId{0};
std::atomic<int64_t> g_frameCounter{0};
// Set at the start of JobWorker_ThreadMain, so it is true on worker threads and false on the
// others.
thread_local bool t_onJobWorkerThread = false;

constexpr int32_t kInitialRing = 8;
constexpr int32_t kCandidates = 8;  // submitting looks at no more workers than this
// Slightly less than one full idle wait: a worker that sleeps the whole 10000000 microseconds
// without work is over this limit when it wakes and stops its thread.
constexpr int64_t kIdleStopMicros = 9999999;
constexpr int64_t kIdleWaitMicros = 10000000;
constexpr int64_t kBlockedSleepMicros = 250;

// Token errors: a worker thread cannot unwind into a script, so its reports go to the error
// console; on the main thread they are runtime errors.
void ReportTokenError(const char* format, ...) {
  // Longer messages are cut to 1023 characters plus the terminator.
  char text[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  if (t_onJobWorkerThread)
    ErrorConsole_Printf("%s", text);
  else
    Runtime_ReportErrorText(text);
}

// Joins before deleting, because the thread loop reads the Thread object until it returns. The
// caller must have asked for a stop or seen the finished state, or the join would keep waiting.
void DestroyThread(Thread* t) {
  t->Join();
  delete t->m_pTermMutex;
  delete t;
}

}  // namespace
int64_t Io_JobManagerFrameCounter() { return g_frameCounter.load(); }
void Io_JobManagerSetFrameCounter(int64_t frame) { g_frameCounter = frame; }
}  // namespace bw

JobWorker::JobWorker(JobManager* manager, int32_t index, bool hasThread)
    : m_HasThread(hasThread ? 1 : 0), m_Index(index), m_pManager(manager) {
  m_Capacity = bw::kInitialRing;
  m_Ring = new Job*[m_Capacity]();
  m_pLock = new Mutex("JobWorker");
}

// The thread is stopped and joined first, so nobody else touches the ring while the jobs left in
// it are freed without being run.
JobWorker::~JobWorker() {
  if (m_pThread) {
    m_pThread->RequestStop();
    bw::DestroyThread(m_pThread);
    m_pThread = nullptr;
  }
  for (int32_t i = m_Head, n = 0; n < m_Queued; ++n, i = (i + 1) % m_Capacity) {
    delete[] m_Ring[i]->dependencies;
    delete m_Ring[i];
  }
  delete[] m_Ring;
  delete m_pLock;
}

int64_t JobWorker::AddJob(JobFunction function, uint64_t userData, void* context,
                          int32_t taskToken, const int32_t* dependencies,
                          int32_t dependencyCount) {
  if (function == nullptr) return -1;
  Job* job = new Job{bw::g_nextJobId.fetch_add(1), function, userData, context, -1, nullptr, 0};
  if (taskToken >= 0) {
    // Taken at submission, not when the job runs, so dependents are held back while it is still
    // queued. A new token has count 1, this makes it 2, and it disappears once both the job and
    // its creator have released it.
    job->taskToken = taskToken;
    m_pManager->AcquireTaskToken(taskToken);
  }
  if (dependencies != nullptr && dependencyCount > 0) {
    // The job keeps its own copy, so the caller's array need not outlive the call.
    job->dependencies = new int32_t[dependencyCount];
    std::memcpy(job->dependencies, dependencies, sizeof(int32_t) * dependencyCount);
    job->dependencyCount = dependencyCount;
  }
  Thread* held = nullptr;
  // A stopping thread takes no more jobs, so its finished state is awaited before any lock is
  // taken. The thread lock is the one Process holds from its queue check until it waits, so a
  // wake-up cannot fall between the two.
  if (m_pThread) {
    while (m_State.load() == JOB_WORKER_STOPPING) std::this_thread::yield();
    m_pThread->Lock();
    held = m_pThread;
  }
  m_pLock->Lock();
  // Grows while one slot is still free, so equal head and tail mean an empty ring: with 8 slots
  // the eighth job finds 7 queued and doubles the ring to 16.
  if (m_Queued.load() >= m_Capacity - 1) {
    const int32_t old = m_Capacity;
    const int32_t grown = old == 0 ? 2 : old * 2;
    Job** ring = new Job*[grown]();
    std::copy(m_Ring, m_Ring + old, ring);
    delete[] m_Ring;
    m_Ring = ring;
    m_Capacity = grown;
    // With 8 old slots, head 5 and tail 4, slots 0 to 3 move to 8 to 11 and the tail becomes 12,
    // leaving the 7 jobs contiguous from 5.
    if (m_Tail < m_Head) {
      // The wrapped part moves to just after the old end, keeping the queue's order.
      std::copy(m_Ring, m_Ring + m_Tail, m_Ring + old);
      std::fill(m_Ring, m_Ring + m_Tail, nullptr);
      m_Tail += old;
    }
  }
  // Read now, because once the worker lock is released the thread may run and delete the job
  // before this method returns.
  const int64_t id = static_cast<int64_t>(job->id);
  m_Ring[m_Tail] = job;
  m_Tail = (m_Tail + 1) % m_Capacity;
  const int32_t queued = m_Queued.fetch_add(1) + 1;
  m_Peak = std::max(m_Peak, queued);
  // The thread has ended after idling. Its lock is part of the object about to be deleted, so it
  // is let go first; the state set here makes the code below start a new thread.
  if (m_State.load() == JOB_WORKER_FINISHED && m_pThread) {
    if (held == m_pThread) {
      held->Unlock();
      held = nullptr;
    }
    bw::DestroyThread(m_pThread);
    m_pThread = nullptr;
    m_State = JOB_WORKER_NOT_STARTED;
  }
  if (m_State.load() == JOB_WORKER_WAITING && m_pThread) m_pThread->Wake();
  if (m_State.load() == JOB_WORKER_NOT_STARTED && m_HasThread) {
    // A thread object can remain in this state when an earlier Start failed, as the state is
    // advanced only on success.
    if (m_pThread) {
      bw::Console_DebugPrintf("Job worker thread %d being restarted incorrectly\n", m_Index);
      if (held == m_pThread) {
        held->Unlock();
        held = nullptr;
      }
      m_pThread->RequestStop();
      bw::DestroyThread(m_pThread);
      m_pThread = nullptr;
    }
    Thread* t = new Thread;
    t->m_PassSelf = 1;
    t->m_pTermMutex = new Mutex("TermMutex");
    t->m_pUserData = this;
    // Published before Start, since the new thread reads m_pThread as soon as it enters Process.
    m_pThread = t;
    if (t->Start(bw::JobWorker_ThreadMain, this, "Job Worker Thread", 1)) m_State = JOB_WORKER_RUNNING;
  }
  m_pLock->Unlock();
  if (held != nullptr && held == m_pThread) held->Unlock();
  return id;
}

// Returns false only when jobs are queued but all of them are blocked; an empty queue counts as
// true.
bool JobWorker::RunNextJob() {
  if (m_Queued.load() == 0) return true;
  m_pLock->Lock();
  int32_t slot = -1;
  for (int32_t i = m_Head, n = 0; n < m_Queued.load(); ++n, i = (i + 1) % m_Capacity) {
    const Job* job = m_Ring[i];
    bool runnable = true;
    if (job->dependencyCount > 0) {
      m_pManager->m_pLock->Lock();
      // A token missing from the map counts as finished, and a single one still present blocks the
      // job.
      for (int32_t d = 0; d < job->dependencyCount && runnable; ++d)
        runnable = m_pManager->m_TokenMap.find(job->dependencies[d]) == m_pManager->m_TokenMap.end();
      m_pManager->m_pLock->Unlock();
    }
    if (runnable) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    m_pLock->Unlock();
    return false;
  }
  Job* job = m_Ring[slot];
  // The head job fills the gap so that only the head has to advance. With A and B blocked and C
  // runnable, C is taken, A moves to its slot and the queue becomes B, A; strict submission order
  // is not kept.
  if (slot != m_Head) m_Ring[slot] = m_Ring[m_Head];
  m_Ring[m_Head] = nullptr;
  m_Head = (m_Head + 1) % m_Capacity;
  m_Queued.fetch_sub(1);
  // Unlocked before the call so that others, and the job itself, can add to this queue while it
  // runs.
  m_pLock->Unlock();

  m_CurrentJob = static_cast<int64_t>(job->id);
  job->function(job->context);
  // Copied out because the job is deleted before the release. Releasing after the function has
  // returned keeps dependents from starting on unfinished work.
  const int32_t token = job->taskToken;
  delete[] job->dependencies;
  delete job;
  m_CurrentJob = -1;
  if (token >= 0) m_pManager->ReleaseTaskToken(token);
  return true;
}

void JobWorker::Process() {
  if (m_Queued.load() > 0) {
    m_State = JOB_WORKER_RUNNING;
    // Keeps a thread whose jobs are all blocked from spinning. The main queue does not sleep, as
    // its loop is limited by the caller's time budget.
    if (!RunNextJob() && m_HasThread) bw::Platform_SleepMicroseconds(bw::kBlockedSleepMicros, false);
    return;
  }
  Thread* t = m_HasThread ? m_pThread : nullptr;
  if (t) t->Lock();
  m_pLock->Lock();
  // Checked again under both locks, because a job may have been added since the first look.
  if (m_Queued.load() == 0) {
    const int64_t now = Platform_TimeMicroseconds();
    // The first idle pass starts the clock and a later one compares against it. Running a job sets
    // the state back to running, so each idle period is timed afresh.
    if (m_State.load() != JOB_WORKER_WAITING) {
      m_IdleSince = now;
      m_State = JOB_WORKER_WAITING;
    } else if (t && now - m_IdleSince > bw::kIdleStopMicros) {
      // AddJob waits while this state lasts; the thread loop then sees the stop request, leaves,
      // and sets the finished state.
      m_State = JOB_WORKER_STOPPING;
      t->RequestStop();
      m_pLock->Unlock();
      t->Unlock();
      return;
    }
  }
  m_pLock->Unlock();
  if (t) {
    // The stop flag is looked at under the wake-up lock, so a stop asked for after this test
    // wakes the wait below.
    if (m_State.load() == JOB_WORKER_WAITING && !t->StopRequested())
      t->Wait(bw::kIdleWaitMicros);
    else
      t->Unlock();
  }
}

// Frees a thread that has ended by itself and lets AddJob start a new one later. The thread lock
// is released before the object that holds it is destroyed.
void JobWorker::ReapThread() {
  Thread* t = m_pThread;
  if (t) t->Lock();
  m_pLock->Lock();
  if (m_State.load() == JOB_WORKER_FINISHED && t) {
    t->Unlock();
    bw::DestroyThread(t);
    t = nullptr;
    m_pThread = nullptr;
    m_State = JOB_WORKER_NOT_STARTED;
  }
  m_pLock->Unlock();
  if (t) t->Unlock();
}

// The argument is the Thread itself, as requested through m_PassSelf in AddJob, and the worker is
// reached through m_pUserData.
int64_t bw::JobWorker_ThreadMain(void* argument) {
  auto* thread = static_cast<Thread*>(argument);
  auto* worker = static_cast<JobWorker*>(thread->m_pUserData);
  bw::t_onJobWorkerThread = true;
  while (!thread->StopRequested()) worker->Process();
  worker->m_State = JOB_WORKER_FINISHED;
  return 0;
}

JobManager::JobManager() = default;

// Workers go first, which joins their threads: a running job may still need the token map and the
// manager lock.
JobManager::~JobManager() {
  for (int32_t i = 0; i < m_WorkerCount; ++i) delete m_Workers[i];
  delete[] m_Workers;
  delete m_pMainWorker;
  delete m_pLock;
}

void JobManager::Init(int32_t hardwareThreads) {
  if (hardwareThreads <= 0) hardwareThreads = bw::Thread_HardwareConcurrency();
  // Leaves two hardware threads free but keeps at least one worker: 8 gives 6, and 1, 2 or 3 give
  // 1. No thread starts here; each begins with its worker's first job.
  m_WorkerCount = std::max(hardwareThreads - 2, 1);
  m_Workers = new JobWorker*[m_WorkerCount];
  for (int32_t i = 0; i < m_WorkerCount; ++i) m_Workers[i] = new JobWorker(this, i, true);
  m_pMainWorker = new JobWorker(this, -1, false);
  m_TokenCounter = 0;
  m_TokenMap.clear();
  m_TokenMap.reserve(8);
  if (m_pLock == nullptr) m_pLock = new Mutex("JobManager");
}

int64_t JobManager::SubmitJob(JobFunction function, uint64_t userData, void* context,
                              int32_t taskToken, const int32_t* dependencies,
                              int32_t dependencyCount, bool mainThread) {
  JobWorker* chosen = nullptr;
  if (m_pMainWorker == nullptr) return -1;  // before Init nothing can take the job
  if (mainThread || m_WorkerCount == 0) {
    chosen = m_pMainWorker;
  } else {
    // One generator per submitting thread, so the draws need no lock.
    thread_local std::minstd_rand pick(std::random_device{}());
    int32_t fewest = INT32_MAX;
    const int32_t examined = std::min(m_WorkerCount, bw::kCandidates);
    // Up to 8 workers are each examined once. With more, 8 random draws are made, which may hit
    // the same worker twice.
    for (int32_t c = 0; c < bw::kCandidates && (m_WorkerCount > bw::kCandidates || c < examined); ++c) {
      JobWorker* w = m_WorkerCount <= bw::kCandidates
                         ? m_Workers[c]
                         : m_Workers[pick() % static_cast<uint32_t>(m_WorkerCount)];
      const int32_t queued = w->m_Queued.load();
      // An idle thread that only needs waking ends the search. Otherwise the shortest queue wins,
      // the first one found on a tie; the counts may change meanwhile, which affects balance only.
      if (queued == 0 && w->m_State.load() == JOB_WORKER_WAITING) {
        chosen = w;
        break;
      }
      if (queued < fewest) {
        fewest = queued;
        chosen = w;
      }
    }
  }
  return chosen->AddJob(function, userData, context, taskToken, dependencies, dependencyCount);
}

// The new token starts with one reference, which belongs to the caller; until it is released, jobs
// depending on the token stay blocked.
int32_t JobManager::CreateTaskToken() {
  bw::MutexHold hold(m_pLock);
  int32_t token = m_TokenCounter.fetch_add(1);
  // After the largest int32_t the atomic counter wraps to negative values, which mean "no token"
  // elsewhere, so numbering restarts with 0 now and 1 next.
  if (token < 0) {
    m_TokenCounter = 1;
    token = 0;
  }
  m_TokenMap[token] = 1;
  return token;
}

void JobManager::AcquireTaskToken(int32_t token) {
  m_pLock->Lock();
  auto it = m_TokenMap.find(token);
  const bool found = it != m_TokenMap.end();
  if (found) ++it->second;
  m_pLock->Unlock();
  // Reported after unlocking, so the manager lock is not held if the error report does not return.
  if (!found) bw::ReportTokenError("JobManager::AcquireTaskToken() - token %d doesn't exist\n", token);
}

void JobManager::ReleaseTaskToken(int32_t token) {
  m_pLock->Lock();
  auto it = m_TokenMap.find(token);
  if (it == m_TokenMap.end()) {
    m_pLock->Unlock();
    bw::ReportTokenError("JobManager::ReleaseTaskToken() - token %d doesn't exist\n", token);
    return;
  }
  const int32_t count = static_cast<int32_t>(it->second);
  // Removing the entry is what unblocks dependents, as RunNextJob tests for presence in the map
  // and not for the count.
  if (count == 1) {
    m_TokenMap.erase(it);
  } else if (count <= 0) {
    m_pLock->Unlock();
    bw::ReportTokenError(
        "JobManager::ReleaseTaskToken() - token %d has invalid refcount %d - have you missed an "
        "acquire?\n",
        token, count - 1);
    return;
  } else {
    --it->second;
  }
  m_pLock->Unlock();
}

bool JobManager::TokenExists(int32_t token) {
  bw::MutexHold hold(m_pLock);
  return m_TokenMap.find(token) != m_TokenMap.end();
}

// Returns the part of the budget left over. The time is checked after each pass, so even a budget
// of 0 gives a waiting queue one pass.
int64_t JobManager::RunMainThreadJobs(int64_t budgetMicroseconds) {
  if (m_pMainWorker == nullptr) return std::max<int64_t>(budgetMicroseconds, 0);
  const int64_t deadline = Platform_TimeMicroseconds() + budgetMicroseconds;
  while (m_pMainWorker->m_Queued.load() > 0) {
    m_pMainWorker->Process();
    if (Platform_TimeMicroseconds() >= deadline) break;
  }
  // Checks one worker per call, chosen by the frame counter: with 6 workers, frame 13 checks
  // worker 1. This spreads the joining of ended threads over several frames.
  if (m_WorkerCount > 0) {
    const int64_t frame = bw::Io_JobManagerFrameCounter();
    m_Workers[static_cast<int32_t>(frame % m_WorkerCount)]->ReapThread();
  }
  // A job that overran the deadline gives 0, not a negative remainder.
  return std::max<int64_t>(deadline - Platform_TimeMicroseconds(), 0);
}
