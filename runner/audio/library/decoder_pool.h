#pragma once
// The decoder pool: four workers, each running a pass over its decoding tasks about every 16 ms
// on its own thread (or, inline, on the caller's thread), taking new tasks and the game thread's
// messages at the start of each pass and handing finished and failed tasks back to be collected.
//
// Ownership and threads: a task handed to AddTask belongs to the pool until CollectFinished
// hands it back (the caller then destroys it); a task stays on one worker for life. The main
// thread adds tasks, posts messages and collects; each worker's lists are guarded by its own
// mutex, except active_, which only its worker changes (and changes under the mutex, so the
// main thread may read it under the mutex too). Four workers and 16 ms: a pass per frame at
// 60 frames a second, each buffer of a queue about 85 ms, so a voice has several passes to
// spare before its source runs dry.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "runner/audio/library/decoding_task.h"

class DecoderPool;

class DecoderWorker {
 public:
  DecoderWorker(DecoderPool* pool, bool threaded);
  ~DecoderWorker();
  DecoderWorker(const DecoderWorker&) = delete;
  DecoderWorker& operator=(const DecoderWorker&) = delete;

  void Pass();
  size_t Load();

 private:
  friend class DecoderPool;
  static void Loop(void* self);
  // Null when the pool runs inline (made with threaded false: the caller runs each pass).
  void* thread_ = nullptr;
  std::atomic<bool> stop_{false};
  void* mutex_;
  // Tasks being stepped; tasks added since the last pass; tasks done (state 3 or 4) waiting to
  // be collected.
  std::vector<DecodingTask*> active_;
  std::vector<DecodingTask*> fresh_;
  std::vector<DecodingTask*> finished_;
  // Messages by instance id, delivered at the start of the next pass, in order.
  std::deque<std::pair<int32_t, DecodingMessage>> messages_;
  DecoderPool* pool_;
};

class DecoderPool {
 public:
  explicit DecoderPool(bool threaded);
  ~DecoderPool();
  DecoderPool(const DecoderPool&) = delete;
  DecoderPool& operator=(const DecoderPool&) = delete;

  void AddTask(DecodingTask* task);
  void PostMessage(int32_t sound_instance_id, const DecodingMessage& message);
  std::vector<DecodingTask*> CollectFinished();
  void RunPassInline();
  void RemoveWorkers();
  void AddWorkers();
  // Wakes sleeping workers (used when they must stop).
  void Wake();

  // The workers sleep on this between passes; Wake cuts the sleep short so a stop is seen at
  // once.
  std::mutex wake_mutex;
  std::condition_variable wake;

 private:
  bool threaded_;
  std::vector<std::unique_ptr<DecoderWorker>> workers_;
};
