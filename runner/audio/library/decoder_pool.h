#pragma once
// The decoder pool: four workers, each running a pass over its decoding tasks about every 16 ms
// on its own thread (or, inline, on the caller's thread), taking new tasks and the game thread's
// messages at the start of each pass and handing finished and failed tasks back to be collected.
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
  void* thread_ = nullptr;
  std::atomic<bool> stop_{false};
  void* mutex_;
  std::vector<DecodingTask*> active_;
  std::vector<DecodingTask*> fresh_;
  std::vector<DecodingTask*> finished_;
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

  std::mutex wake_mutex;
  std::condition_variable wake;

 private:
  bool threaded_;
  std::vector<std::unique_ptr<DecoderWorker>> workers_;
};
