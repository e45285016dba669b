#pragma once
// JobManager: the runner's job system. A pool of thread workers, each with its own ring of jobs,
// plus one worker that the main thread services inside the frame's timing wait.
//
// Task tokens: a token exists while its reference count is above zero. The creator holds one
// reference and every job queued with the token one more until it has run; a job that lists a
// token among its dependencies runs only after that token has left the map.
//
// Worker threads start on demand and stop after 10 s without work; a stopped thread is reaped
// by the next job added to its worker or by RunMainThreadJobs (one worker per frame, in turn).
// Lock order: a thread's wake-up lock, then the worker's "JobWorker" lock, then "JobManager".

#include <atomic>
#include <cstdint>
#include <unordered_map>

class Mutex;
class Thread;

using JobFunction = void (*)(void* context);

struct Job {
  uint64_t id;
  JobFunction function;
  uint64_t userData;
  void* context;
  int32_t taskToken;
  int32_t* dependencies;
  int32_t dependencyCount;
};

enum JobWorkerState : int32_t {
  JOB_WORKER_NOT_STARTED = 0,
  JOB_WORKER_RUNNING = 1,
  JOB_WORKER_WAITING = 2,
  JOB_WORKER_STOPPING = 3,
  JOB_WORKER_FINISHED = 4,
};

class JobManager;

class JobWorker {
 public:
  JobWorker(JobManager* manager, int32_t index, bool hasThread);
  ~JobWorker();
  JobWorker(const JobWorker&) = delete;
  JobWorker& operator=(const JobWorker&) = delete;

  int64_t AddJob(JobFunction function, uint64_t userData, void* context, int32_t taskToken,
                 const int32_t* dependencies, int32_t dependencyCount);
  void Process();
  // false when jobs are queued but none can run.
  bool RunNextJob();

  uint8_t m_HasThread;
  Thread* m_pThread = nullptr;
  Job** m_Ring;
  int32_t m_Head = 0;
  int32_t m_Tail = 0;
  std::atomic<int32_t> m_Queued{0};
  int32_t m_Capacity = 8;
  int32_t m_Peak = 0;
  int32_t m_Index;
  std::atomic<int32_t> m_State{JOB_WORKER_NOT_STARTED};
  std::atomic<int64_t> m_CurrentJob{-1};
  Mutex* m_pLock;
  int64_t m_IdleSince = 0;
  JobManager* m_pManager;

  // Joins and destroys a finished thread object (state 4 -> 0).
  void ReapThread();
};

namespace bw {
int64_t JobWorker_ThreadMain(void* thread);
}  // namespace bw

class JobManager {
 public:
  JobManager();
  // Stops every worker thread (each finishes the job it is running) and frees the jobs still
  // queued without running them.
  ~JobManager();
  JobManager(const JobManager&) = delete;
  JobManager& operator=(const JobManager&) = delete;

  // Workers for max(hardware threads - 2, 1) threads; hardwareThreads <= 0 asks the system.
  void Init(int32_t hardwareThreads = 0);
  int64_t SubmitJob(JobFunction function, uint64_t userData, void* context, int32_t taskToken,
                    const int32_t* dependencies, int32_t dependencyCount, bool mainThread);
  int32_t CreateTaskToken();
  void ReleaseTaskToken(int32_t token);
  // Returns the microseconds of the budget left (never negative).
  int64_t RunMainThreadJobs(int64_t budgetMicroseconds);

  // Takes one more reference of a token for a queued job.
  void AcquireTaskToken(int32_t token);
  // True while the token is in the map.
  bool TokenExists(int32_t token);

  JobWorker** m_Workers = nullptr;
  int32_t m_WorkerCount = 0;
  JobWorker* m_pMainWorker = nullptr;
  std::atomic<int32_t> m_TokenCounter{0};
  std::unordered_map<int32_t, uint32_t> m_TokenMap;
  Mutex* m_pLock = nullptr;
};

// The one job manager of the run, made and initialised at start-up.
extern JobManager* g_pJobManager;

namespace bw {
// The frame counter RunMainThreadJobs reads to pick the worker it reaps (counted by the frame).
int64_t Io_JobManagerFrameCounter();
void Io_JobManagerSetFrameCounter(int64_t frame);
}  // namespace bw
