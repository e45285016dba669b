// Buffer queues and their pool (buffer_queue.h). A queue's two AL buffers are made with it and live
// as long as it; the bytes its PCM buffers fill are taken the first time the pool lends it out and
// kept from then on, so only the first play that takes a queue allocates, and the queues no play
// has taken hold no memory. The pool starts with 64 queues and grows by one when empty; the queue
// lock covers its lists, the pool lock the available list.

#include "runner/audio/mixer/buffer_queue.h"

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw::buffer_queue {
constexpr const char* kFile = "VxAL/src/BufferQueue";
}  // namespace bw::buffer_queue

BufferQueue::BufferQueue(BufferQueuePool* pool)
    : pool_(pool), mutex_(bw::Audio_Hooks().mutex.create()) {
  int32_t ids[2] = {-1, -1};
  bw::Audio_VxalGenBuffers(2, ids);
  bw::VxAL_CheckError("Generating buffers", bw::buffer_queue::kFile, "BufferQueue", __LINE__);
  for (int i = 0; i < 2; ++i) {
    buffers_[i] = std::make_unique<PcmBuffer>(nullptr, 0, ids[i]);
    free_.push_back(buffers_[i].get());
  }
}

void BufferQueue::TakeStorage() {
  if (storage_ != nullptr) return;
  // Both buffers in one block. Without it the buffers keep no room: a task then fills nothing
  // and the source runs dry, as a queue made without memory always did.
  storage_ = static_cast<uint8_t*>(bw::Audio_Hooks().allocator.allocate(size_t(kStorageBytes)));
  if (storage_ == nullptr) return;
  for (int i = 0; i < 2; ++i) buffers_[i]->Attach(storage_ + i * kBufferBytes, kBufferBytes);
}

BufferQueue::~BufferQueue() {
  const int32_t ids[2] = {buffers_[0]->AlBuffer(), buffers_[1]->AlBuffer()};
  bw::Audio_VxalDeleteBuffers(2, ids);
  bw::VxAL_CheckError("Deleting buffers", bw::buffer_queue::kFile, "~BufferQueue", __LINE__);
  if (storage_ != nullptr) bw::Audio_Hooks().allocator.release(storage_);
  bw::Audio_Hooks().mutex.destroy(mutex_);
}

void BufferQueue::AddRef() { refs_.fetch_add(1); }

void BufferQueue::Release() {
  if (refs_.fetch_sub(1) == 1) {
    Reset();
    if (pool_) pool_->MakeAvailable(this);
  }
}

void BufferQueue::Reset() {
  bw::AudioLock lock(mutex_);
  filled_.clear();
  free_.clear();
  for (auto& b : buffers_) {
    b->Reset();
    free_.push_back(b.get());
  }
  refs_.store(0);
}

PcmBuffer* BufferQueue::PopFree() {
  bw::AudioLock lock(mutex_);
  if (refs_.load() < 2 || free_.empty()) return nullptr;
  PcmBuffer* b = free_.front();
  free_.pop_front();
  return b;
}

void BufferQueue::PushFilled(PcmBuffer* buffer) {
  bw::AudioLock lock(mutex_);
  if (refs_.load() > 1) {
    filled_.push_back(buffer);
  } else {
    buffer->Reset();
    free_.push_back(buffer);
  }
}

void BufferQueue::Recycle(PcmBuffer* buffer) {
  buffer->Reset();
  bw::AudioLock lock(mutex_);
  free_.push_back(buffer);
}

PcmBuffer* BufferQueue::PopFilled() {
  bw::AudioLock lock(mutex_);
  if (filled_.empty()) return nullptr;
  PcmBuffer* b = filled_.front();
  filled_.pop_front();
  return b;
}

void BufferQueue::ReturnBuffer(int32_t al_buffer) {
  bw::AudioLock lock(mutex_);
  for (auto& b : buffers_)
    if (b->AlBuffer() == al_buffer) {
      b->Reset();
      free_.push_back(b.get());
      return;
    }
}

void BufferQueue::SetName(const char* name) {
  for (auto& b : buffers_) bw::Audio_VxalBufferSetName(b->AlBuffer(), name);
}

BufferQueuePool::BufferQueuePool() : mutex_(bw::Audio_Hooks().mutex.create()) {
  for (int i = 0; i < 64; ++i) {
    queues_.push_back(std::make_unique<BufferQueue>(this));
    available_.push_back(queues_.back().get());
  }
}

BufferQueuePool::~BufferQueuePool() {
  queues_.clear();
  bw::Audio_Hooks().mutex.destroy(mutex_);
}

BufferQueue* BufferQueuePool::Acquire() {
  bw::AudioLock lock(mutex_);
  BufferQueue* q;
  if (!available_.empty()) {
    q = available_.front();
    available_.pop_front();
  } else {
    queues_.push_back(std::make_unique<BufferQueue>(this));
    q = queues_.back().get();
  }
  // Lent out, it is no one else's: its buffers take their bytes before a task can fill them.
  q->TakeStorage();
  return q;
}

void BufferQueuePool::Resize(size_t n) {
  bw::AudioLock lock(mutex_);
  available_.clear();
  while (queues_.size() < n) queues_.push_back(std::make_unique<BufferQueue>(this));
  while (queues_.size() > n) queues_.pop_back();
  for (auto& q : queues_) available_.push_back(q.get());
}

void BufferQueuePool::MakeAvailable(BufferQueue* queue) {
  bw::AudioLock lock(mutex_);
  available_.push_back(queue);
}
