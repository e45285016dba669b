#pragma once
// Buffer queues: two 16 KiB PCM buffers, each bound to an AL buffer, passed between the decoding
// task that fills them and the source that plays them. A queue is held by at most two parties
// (task and source); the last release resets it and returns it to its pool. Queues are made when
// the pool is built or resized, so playing allocates nothing.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "runner/audio/mixer/pcm_buffer.h"

class BufferQueuePool;

class BufferQueue {
 public:
  explicit BufferQueue(BufferQueuePool* pool);
  ~BufferQueue();
  BufferQueue(const BufferQueue&) = delete;
  BufferQueue& operator=(const BufferQueue&) = delete;

  void AddRef();
  void Release();
  int64_t GetRefCount() const { return refs_.load(); }
  void Reset();
  // A free buffer to fill, only while both holders hold the queue; else null.
  PcmBuffer* PopFree();
  // A filled buffer goes to the source, or back to the free list once the source has let go.
  void PushFilled(PcmBuffer* buffer);
  void Recycle(PcmBuffer* buffer);
  PcmBuffer* PopFilled();
  // The source has played the AL buffer with the id; another queue's id changes nothing.
  void ReturnBuffer(int32_t al_buffer);
  void SetName(const char* name);

  static constexpr int64_t kStorageBytes = 0x8000;
  static constexpr int64_t kBufferBytes = 0x4000;

 private:
  BufferQueuePool* pool_;
  uint8_t* storage_;
  std::deque<PcmBuffer*> free_;
  std::deque<PcmBuffer*> filled_;
  std::unique_ptr<PcmBuffer> buffers_[2];
  void* mutex_;
  std::atomic<int64_t> refs_{0};
};

class BufferQueuePool {
 public:
  BufferQueuePool();
  ~BufferQueuePool();
  BufferQueuePool(const BufferQueuePool&) = delete;
  BufferQueuePool& operator=(const BufferQueuePool&) = delete;

  // The oldest available queue, or a new one when none is left. The caller adds its reference.
  BufferQueue* Acquire();
  void Resize(size_t n);
  size_t Size() const { return queues_.size(); }
  size_t Available() const { return available_.size(); }
  void MakeAvailable(BufferQueue* queue);

 private:
  std::deque<BufferQueue*> available_;
  std::vector<std::unique_ptr<BufferQueue>> queues_;
  void* mutex_;
};
