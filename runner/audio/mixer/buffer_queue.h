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
  // Gives the buffers their bytes, once (the pool calls it when it lends the queue out); a
  // failed allocation leaves them without room, and the next lending tries again.
  void TakeStorage();
  bool HasStorage() const { return storage_ != nullptr; }

  // One allocation holds both buffers. 16 KiB is about 85 ms of 16-bit stereo at 48 kHz: a
  // source plays one buffer while its task fills the other, so a smaller buffer leaves the
  // decoder less time before the source runs dry.
  static constexpr int64_t kStorageBytes = 0x8000;
  static constexpr int64_t kBufferBytes = 0x4000;

 private:
  BufferQueuePool* pool_;
  // kStorageBytes from the library's allocator, owned, once the queue was first lent out (null
  // before); the PcmBuffers point into it.
  uint8_t* storage_ = nullptr;
  // Every buffer is in one place at a time: free_, with the task while it fills, filled_, or
  // queued on the source until played (ReturnBuffer). The lists are guarded by mutex_: the
  // decoder worker, the main thread and the mixing thread all move buffers.
  std::deque<PcmBuffer*> free_;
  std::deque<PcmBuffer*> filled_;
  std::unique_ptr<PcmBuffer> buffers_[2];
  void* mutex_;
  // Holders: 2 while task and source both hold it, 0 when in the pool.
  std::atomic<int64_t> refs_{0};
};

class BufferQueuePool {
 public:
  BufferQueuePool();
  ~BufferQueuePool();
  BufferQueuePool(const BufferQueuePool&) = delete;
  BufferQueuePool& operator=(const BufferQueuePool&) = delete;

  // The oldest available queue, or a new one when none is left, its buffers given their bytes.
  // The caller adds its reference.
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
