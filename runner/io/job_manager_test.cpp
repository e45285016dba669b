/*
 * Drives the job manager, Thread and Mutex with real threads and checks what a caller can observe.
 * Worker jobs are held at a Gate and awaited by yielding spins, so a condition that never comes
 * true hangs the run instead of failing it. Recorded jobs are all queued for the main thread, so
 * they run inside RunMainThreadJobs on the test's own thread, and the tests read the Recorder
 * without its lock.
 */
#include "runner/io/job_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "runner/io/mutex.h"
#include "runner/io/thread.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// Blocks jobs until opened; lets a test hold workers busy without sleeping.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  // Guarded by m and never set back, so a job that arrives after Open passes at once.
  bool open = false;
  void Open() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    // Several jobs may wait at one gate, as in the token test, so waking a single waiter would
    // leave the others blocked.
    cv.notify_all();
  }
  void Pass() {
    std::unique_lock<std::mutex> lock(m);
    // The predicate covers spurious wake-ups and an Open that came before the wait.
    cv.wait(lock, [this] { return open; });
  }
};

// Spins (yielding) until the condition holds; no time limit is asserted.
template <typename Cond>
void AwaitTrue(Cond cond) {
  while (!cond()) std::this_thread::yield();
}

struct Recorder {
  std::mutex m;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
};

// Jobs carry a bare pointer to this record, so it and its recorder must stay in place until the
// job has run.
struct RecordedJob {
  Recorder* recorder;
  int tag;
};

void RecordJob(void* context) {
  auto* job = static_cast<RecordedJob*>(context);
  std::lock_guard<std::mutex> lock(job->recorder->m);
  job->recorder->order.push_back(job->tag);
  job->recorder->threads.push_back(std::this_thread::get_id());
}

void PassGateJob(void* context) { static_cast<Gate*>(context)->Pass(); }

void CountJob(void* context) { static_cast<std::atomic<int>*>(context)->fetch_add(1); }

TEST(JobManagerInit, WorkerCountFromHardwareThreads) {
  const struct {
    // The count is max(hardware - 2, 1): 3 gives 1, 4 gives 2, and 1 and 2 are raised to 1.
    int hardware, workers;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {16, 14}};
  for (auto c : cases) {
    JobManager jm;
    jm.Init(c.hardware);
    EXPECT_EQ(jm.m_WorkerCount, c.workers) << c.hardware;
    EXPECT_EQ(jm.m_pMainWorker->m_Index, -1);
    // Threads start on demand, so Init alone must leave the workers without one.
    for (int i = 0; i < jm.m_WorkerCount; ++i) EXPECT_EQ(jm.m_Workers[i]->m_pThread, nullptr);
  }
}

TEST(JobManagerMainThread, MainThreadJobsRunOnlyInsideTheFrameWait) {
  JobManager jm;
  jm.Init(4);
  Recorder rec;
  RecordedJob a{&rec, 1}, b{&rec, 2};
  EXPECT_GE(jm.SubmitJob(RecordJob, 0, &a, -1, nullptr, 0, true), 0);
  EXPECT_GE(jm.SubmitJob(RecordJob, 0, &b, -1, nullptr, 0, true), 0);
  EXPECT_TRUE(rec.order.empty());
  // A budget of 0 still runs one pass: one job.
  EXPECT_EQ(jm.RunMainThreadJobs(0), 0);
  ASSERT_EQ(rec.order.size(), 1u);
  jm.RunMainThreadJobs(1000000);
  // ASSERT rather than EXPECT, because order[1] is read next.
  ASSERT_EQ(rec.order.size(), 2u);
  EXPECT_EQ(rec.order[1], 2);
  for (auto id : rec.threads) EXPECT_EQ(id, std::this_thread::get_id());
  // A null function is refused with -1, while accepted jobs get an id of 0 or more.
  EXPECT_EQ(jm.SubmitJob(nullptr, 0, nullptr, -1, nullptr, 0, true), -1);
}

TEST(JobManagerRing, GrowingKeepsOrderAlsoWhenWrapped) {
  JobManager jm;
  jm.Init(3);
  Recorder rec;
  // Sized once up front, so the addresses handed to the jobs stay valid.
  std::vector<RecordedJob> jobs(40);
  for (int i = 0; i < 40; ++i) jobs[i] = {&rec, i};
  // Move the head round the ring first, so the queue wraps before it grows.
  for (int i = 0; i < 5; ++i) jm.SubmitJob(RecordJob, 0, &jobs[i], -1, nullptr, 0, true);
  for (int i = 0; i < 5; ++i) jm.RunMainThreadJobs(0);
  // These 35 jobs are all queued before one runs, more than 32 slots could hold, so the ring has
  // to grow past its initial 8 while wrapped.
  for (int i = 5; i < 40; ++i) jm.SubmitJob(RecordJob, 0, &jobs[i], -1, nullptr, 0, true);
  EXPECT_GE(jm.m_pMainWorker->m_Capacity, 64);
  while (jm.m_pMainWorker->m_Queued.load() > 0) jm.RunMainThreadJobs(1000000);
  ASSERT_EQ(rec.order.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(rec.order[i], i);
}

TEST(JobManagerTokens, DependentJobWaitsForCreatorAndHolders) {
  JobManager jm;
  jm.Init(4);
  const int32_t token = jm.CreateTaskToken();
  Gate gate;
  // With the creator's reference the token now counts 3: the release below leaves 2, and the two
  // jobs give those up once the gate opens.
  jm.SubmitJob(PassGateJob, 0, &gate, token, nullptr, 0, false);
  jm.SubmitJob(PassGateJob, 0, &gate, token, nullptr, 0, false);
  Recorder rec;
  RecordedJob last{&rec, 7};
  // Queued for the main thread so that it is tried only when the test calls RunMainThreadJobs,
  // which makes the emptiness checks free of races.
  jm.SubmitJob(RecordJob, 0, &last, -1, &token, 1, true);
  jm.RunMainThreadJobs(0);
  EXPECT_TRUE(rec.order.empty());
  jm.ReleaseTaskToken(token);
  jm.RunMainThreadJobs(0);
  EXPECT_TRUE(rec.order.empty());  // both holders still running
  EXPECT_TRUE(jm.TokenExists(token));
  gate.Open();
  AwaitTrue([&] { return !jm.TokenExists(token); });
  jm.RunMainThreadJobs(0);
  ASSERT_EQ(rec.order.size(), 1u);
}

TEST(JobManagerTokens, ReleasingAMissingTokenReportsAndChangesNothing) {
  JobManager jm;
  jm.Init(2);
  const int32_t token = jm.CreateTaskToken();
  bw::ErrorSuppressionScope quiet;
  Value_SetErrorPending(false);
  jm.ReleaseTaskToken(token + 100);
  EXPECT_TRUE(Value_ErrorPending());
  EXPECT_TRUE(jm.TokenExists(token));
  jm.ReleaseTaskToken(token);
  EXPECT_FALSE(jm.TokenExists(token));
  // Cleared again, or the error from the first bad release would satisfy the next check.
  Value_SetErrorPending(false);
  jm.ReleaseTaskToken(token);  // again after its last reference
  EXPECT_TRUE(Value_ErrorPending());
  // Numbers are not reused after a release, and failed releases do not advance the counter.
  EXPECT_EQ(jm.CreateTaskToken(), token + 1);
}

TEST(JobManagerWorkers, StoppedThreadIsReapedAndRestarted) {
  JobManager jm;
  jm.Init(3);  // one thread worker
  std::atomic<int> ran{0};
  jm.SubmitJob(CountJob, 0, &ran, -1, nullptr, 0, false);
  AwaitTrue([&] { return ran.load() == 1; });
  JobWorker* w = jm.m_Workers[0];
  ASSERT_NE(w->m_pThread, nullptr);
  // What the ten idle seconds would do: the thread is asked to stop and finishes.
  w->m_pThread->RequestStop();
  // The thread must have finished before the call below, which reaps only a finished one.
  AwaitTrue([&] { return w->m_State.load() == JOB_WORKER_FINISHED; });
  // The frame counter picks the worker to reap; with one worker its turn comes at any value.
  Io_JobManagerSetFrameCounter(0);
  jm.RunMainThreadJobs(0);
  EXPECT_EQ(w->m_State.load(), JOB_WORKER_NOT_STARTED);
  EXPECT_EQ(w->m_pThread, nullptr);
  jm.SubmitJob(CountJob, 0, &ran, -1, nullptr, 0, false);
  AwaitTrue([&] { return ran.load() == 2; });
  EXPECT_NE(w->m_pThread, nullptr);
}

TEST(JobManagerShutdown, DestroyingWithQueuedWorkFinishesTheRunningJobAndFreesTheRest) {
  // The counter, gate and blocker live outside the inner scope because the manager's destructor
  // may still be waiting for a job that uses them.
  std::atomic<int> ran{0};
  Gate gate;
  std::atomic<bool> started{false};
  struct Blocker {
    Gate* gate;
    std::atomic<bool>* started;
    std::atomic<int>* ran;
  } blocker{&gate, &started, &ran};
  auto blockJob = [](void* c) {
    auto* b = static_cast<Blocker*>(c);
    b->started->store(true);
    b->gate->Pass();
    b->ran->fetch_add(1);
  };
  {
    JobManager jm;
    jm.Init(3);
    jm.SubmitJob(blockJob, 0, &blocker, -1, nullptr, 0, false);
    for (int i = 0; i < 20; ++i) jm.SubmitJob(CountJob, 0, &ran, -1, nullptr, 0, false);
    for (int i = 0; i < 5; ++i) jm.SubmitJob(CountJob, 0, &ran, -1, nullptr, 0, true);
    // Without this wait the blocker might still be queued at destruction and be freed without
    // running.
    AwaitTrue([&] { return started.load(); });
    std::thread opener([&] { gate.Open(); });
    // The gate is certainly open before the manager is destroyed; otherwise its destructor would
    // wait forever for the blocked job.
    opener.join();
  }  // the destructor must neither hang nor lose the running job
  EXPECT_GE(ran.load(), 1);
  // The upper bound is the blocker plus the 20 worker jobs; how many of those 20 run depends on
  // timing.
  EXPECT_LE(ran.load(), 21);  // main-thread jobs never ran
}

int64_t WaitForeverEntry(void* arg) {
  auto* t = static_cast<Thread*>(arg);
  t->Lock();
  t->Lock();  // several holds: Wait gives them all up
  return t->Wait(-1);
}

int64_t ShortWaitEntry(void* arg) {
  auto* t = static_cast<Thread*>(arg);
  t->Lock();
  return t->Wait(1500);
}

TEST(ThreadWait, WakeEndsAnUnlimitedWaitAndATimeOutEndsAShortOne) {
  Thread t;
  // Makes the entry receive the Thread itself, which is why Start is given a null argument and the
  // entries cast theirs to Thread.
  t.m_PassSelf = 1;
  t.m_pTermMutex = new Mutex("TermMutex");
  ASSERT_TRUE(t.Start([](void* a) -> int64_t { return WaitForeverEntry(a); }, nullptr, "t", 1));
  // A wake with no waiter is lost, so waking before the thread waits would leave it waiting
  // forever.
  AwaitTrue([&] { return t.m_Waiting.load() == 1; });
  t.Wake();
  t.Join();
  EXPECT_EQ(t.m_pWake->lockCount.load(), 0);
  EXPECT_EQ(t.m_Running.load(), 0);
  delete t.m_pTermMutex;

  Thread s;
  s.m_PassSelf = 1;
  ASSERT_TRUE(s.Start([](void* a) -> int64_t {
                        auto* self = static_cast<Thread*>(a);
                        // Carries the result of Wait out through the user data, to be read after
                        // Join; 1 is the result of a wait that timed out.
                        self->m_pUserData = reinterpret_cast<void*>(ShortWaitEntry(a));
                        return 0;
                      },
                      nullptr, "s", 1));
  s.Join();
  EXPECT_EQ(reinterpret_cast<intptr_t>(s.m_pUserData), 1);
}

TEST(ThreadWait, WakeWithoutAWaiterDoesNothingAndStopIsSeen) {
  Thread t;
  t.m_pTermMutex = new Mutex("TermMutex");
  // No thread is started here, so the test supplies the wake block itself.
  t.m_pWake = new ThreadWakeBlock;
  t.Wake();
  EXPECT_EQ(t.m_Waiting.load(), 0);
  EXPECT_FALSE(t.StopRequested());
  t.RequestStop();
  EXPECT_TRUE(t.StopRequested());
  delete t.m_pTermMutex;
}

TEST(MutexLock, IsRecursive) {
  Mutex m("DsMutex");
  EXPECT_TRUE(m.Lock());
  EXPECT_TRUE(m.Lock());
  m.Unlock();
  m.Unlock();
  // Only another thread can show that two unlocks gave up both holds, since the owner could always
  // lock again; a hold left over would block the join.
  std::thread other([&] {
    m.Lock();
    m.Unlock();
  });
  other.join();
}

}  // namespace
}  // namespace bw
