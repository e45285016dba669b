// The decoder pool (decoder_pool.h): four workers, a pass each 16 ms. A worker steps its tasks
// without its lock held, so the main thread's posts and collections wait for a list copy at
// most, never for a decode.

#include "runner/audio/library/decoder_pool.h"

#include <algorithm>
#include <chrono>

#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/mix_clock.h"

namespace bw::decoder_pool {
constexpr int kWorkers = 4;
constexpr int64_t kPassNs = 16000000;

bool Holds(const std::vector<DecodingTask*>& tasks, int32_t id) {
  return std::any_of(tasks.begin(), tasks.end(),
                     [id](DecodingTask* t) { return t->GetSoundInstanceId() == id; });
}
}  // namespace bw::decoder_pool

DecoderWorker::DecoderWorker(DecoderPool* pool, bool threaded)
    : mutex_(bw::Audio_Hooks().mutex.create()), pool_(pool) {
  if (threaded) thread_ = bw::Audio_Hooks().thread.start(Loop, this);
}

DecoderWorker::~DecoderWorker() {
  stop_.store(true);
  pool_->Wake();
  bw::Audio_Hooks().thread.stop(thread_);
  for (auto* list : {&active_, &fresh_, &finished_})
    for (DecodingTask* t : *list) t->Destroy();
  bw::Audio_Hooks().mutex.destroy(mutex_);
}

size_t DecoderWorker::Load() {
  bw::AudioLock lock(mutex_);
  return active_.size() + fresh_.size();
}

void DecoderWorker::Loop(void* self) {
  auto* w = static_cast<DecoderWorker*>(self);
  while (!w->stop_.load()) {
    const int64_t start = bw::Clock_NowNs();
    w->Pass();
    std::unique_lock<std::mutex> lock(w->pool_->wake_mutex);
    for (;;) {
      const int64_t left = start + bw::decoder_pool::kPassNs - bw::Clock_NowNs();
      if (left <= 0 || w->stop_.load()) break;
      w->pool_->wake.wait_for(lock, std::chrono::nanoseconds(left));
    }
  }
}

void DecoderWorker::Pass() {
  // New tasks and messages are taken under the lock in one go at the start of the pass; the
  // tasks then step without it, so the game's thread waits on a worker for a list copy at most.
  {
    bw::AudioLock lock(mutex_);
    active_.insert(active_.end(), fresh_.begin(), fresh_.end());
    fresh_.clear();
    for (const auto& [id, message] : messages_)
      for (DecodingTask* t : active_)
        if (t->GetSoundInstanceId() == id) {
          t->Post(message);
          break;
        }
    messages_.clear();
  }
  for (size_t i = 0; i < active_.size();) {
    DecodingTask* t = active_[i];
    t->Step();
    if (t->GetState() == 3 || t->GetState() == 4) {
      bw::AudioLock lock(mutex_);
      finished_.push_back(t);
      active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

DecoderPool::DecoderPool(bool threaded) : threaded_(threaded) { AddWorkers(); }

DecoderPool::~DecoderPool() { RemoveWorkers(); }

void DecoderPool::Wake() {
  std::lock_guard<std::mutex> lock(wake_mutex);
  wake.notify_all();
}

// A new task goes to the worker with the fewest tasks; a task stays on its worker for life, which
// is why a message is looked for worker by worker.
void DecoderPool::AddTask(DecodingTask* task) {
  DecoderWorker* best = nullptr;
  size_t best_load = 0;
  for (auto& w : workers_) {
    const size_t load = w->Load();
    if (!best || load < best_load) {
      best = w.get();
      best_load = load;
    }
  }
  if (!best) return task->Destroy();
  bw::AudioLock lock(best->mutex_);
  best->fresh_.push_back(task);
}

void DecoderPool::PostMessage(int32_t id, const DecodingMessage& message) {
  for (auto& w : workers_) {
    bw::AudioLock lock(w->mutex_);
    if (bw::decoder_pool::Holds(w->active_, id) || bw::decoder_pool::Holds(w->fresh_, id)) {
      w->messages_.emplace_back(id, message);
      return;
    }
    if (bw::decoder_pool::Holds(w->finished_, id)) {
      bw::Audio_Hooks().logger(3,
                               "Warning: Message for sound with id %d was rejected as it has "
                               "finished and is waiting to deinitialise\n",
                               id);
      return;
    }
  }
  bw::Audio_Hooks().logger(2, "Error: Could not find decoding task for sound with id %d\n", id);
}

std::vector<DecodingTask*> DecoderPool::CollectFinished() {
  std::vector<DecodingTask*> out;
  for (auto& w : workers_) {
    bw::AudioLock lock(w->mutex_);
    out.insert(out.end(), w->finished_.begin(), w->finished_.end());
    w->finished_.clear();
  }
  return out;
}

void DecoderPool::RunPassInline() {
  if (threaded_) return;
  for (auto& w : workers_) w->Pass();
}

void DecoderPool::RemoveWorkers() {
  for (auto& w : workers_) w->stop_.store(true);
  Wake();
  workers_.clear();
}

void DecoderPool::AddWorkers() {
  while (workers_.size() < bw::decoder_pool::kWorkers)
    workers_.push_back(std::make_unique<DecoderWorker>(this, threaded_));
}
