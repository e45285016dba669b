#pragma once
// Decoding tasks: each voice decoded while playing has one, decoding its stream a few buffers
// ahead into a buffer queue that the voice's source plays. Messages from the game's thread (loop
// state and points, seek, stop) reach the task through the decoder pool.
#include <cstdint>
#include <deque>
#include <memory>

class BufferQueue;
class CompressedAudioStream;
struct AudioSound;

enum DecodingMessageKind : int32_t {
  kDecodeSetLooping = 0,
  kDecodeSetLoopStart = 1,
  kDecodeSetLoopEnd = 2,
  kDecodeSeek = 3,
  kDecodeStop = 4,
};

struct DecodingMessage {
  int32_t kind = 0;
  double value = 0;  // the flag (0 or 1) or the seconds
};

class DecodingTask {
 public:
  // 0 new, 1 starting, 2 decoding, 3 finished, 4 failed.
  // A task for the sound's stream that fills the queue (one reference taken) under the instance
  // id that messages name. The voice's source and its start messages are the caller's to set.
  static DecodingTask* Create(AudioSound* sound, BufferQueue* queue, int32_t instance_id);
  // Releases the queue and the stream and frees the task.
  void Destroy();
  int32_t GetState() const { return state_; }
  int32_t GetSoundInstanceId() const { return instance_id_; }
  CompressedAudioStream* GetStream() { return stream_.get(); }
  BufferQueue* GetQueue() { return queue_; }
  void Post(const DecodingMessage& message) { messages_.push_back(message); }
  // One step of the worker's pass over this task.
  void Step();
  void Process();

 private:
  DecodingTask() = default;
  ~DecodingTask();
  // Owned: the stream is the task's alone (the voice never touches it).
  std::unique_ptr<CompressedAudioStream> stream_;
  // One reference held (the source holds the other) until Destroy.
  BufferQueue* queue_ = nullptr;
  // 0 new, 1 starting, 2 decoding, 3 finished, 4 failed; only the worker's thread changes it.
  int32_t state_ = 0;
  // Messages handed over by the worker's pass; Process applies them in order, on the worker.
  std::deque<DecodingMessage> messages_;
  int32_t instance_id_ = 0;
};
