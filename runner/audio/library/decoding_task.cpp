// A voice's decoding task (decoding_task.h). Runs on its decoder worker; only Create and
// Destroy run on the main thread (Destroy once the pool has handed the task back).

#include "runner/audio/library/decoding_task.h"

#include "runner/audio/library/audio_sound.h"
#include "runner/audio/mixer/buffer_queue.h"
#include "runner/audio/mixer/compressed_audio_stream.h"

DecodingTask* DecodingTask::Create(AudioSound* sound, BufferQueue* queue, int32_t instance_id) {
  auto* task = new DecodingTask();
  if (sound->streamed && !sound->file_path.empty()) {
    task->stream_ = std::make_unique<VorbisFileStream>(sound->file_path.c_str());
  } else {
    task->stream_ =
        std::make_unique<VorbisMemoryStream>(sound->compressed_data, sound->compressed_length);
  }
  task->queue_ = queue;
  queue->AddRef();
  queue->SetName(sound->name.c_str());
  task->instance_id_ = instance_id;
  return task;
}

DecodingTask::~DecodingTask() {
  if (stream_ && stream_->IsOpen()) stream_->Close();
}

void DecodingTask::Destroy() {
  if (queue_) queue_->Release();
  queue_ = nullptr;
  delete this;
}

void DecodingTask::Step() {
  // Opening a stream may read a file, so it happens on the decoder's thread, not in the play
  // call; the task decodes only once the stream reports itself open.
  switch (state_) {
    case 0:
      state_ = 1;
      stream_->Open();
      break;
    case 1:
      if (stream_->GetState() == kStreamOpen) state_ = 2;
      if (stream_->GetState() == kStreamError) state_ = 4;
      break;
    case 2:
      Process();
      break;
    default:
      break;
  }
}

void DecodingTask::Process() {
  while (!messages_.empty() && stream_->IsOpen()) {
    const DecodingMessage m = messages_.front();
    messages_.pop_front();
    switch (m.kind) {
      case kDecodeSetLooping: stream_->SetLooping(m.value != 0); break;
      case kDecodeSetLoopStart: stream_->SetLoopStart(m.value); break;
      case kDecodeSetLoopEnd: stream_->SetLoopEnd(m.value); break;
      case kDecodeSeek: stream_->Seek(m.value); break;
      case kDecodeStop: stream_->Close(); break;
      default: break;
    }
  }
  // The source holds the queue's second reference while it plays; once it has let go nobody will
  // hear what is decoded, so the stream closes and the task finishes.
  if (stream_->IsOpen() && queue_->GetRefCount() < 2) stream_->Close();
  switch (stream_->GetState()) {
    case kStreamClosed:
      state_ = 3;
      break;
    case kStreamOpen:
      // Decode into every free buffer the queue has (two at most): the task never runs further
      // ahead of the source than the queue's two buffers.
      while (PcmBuffer* buffer = queue_->PopFree()) {
        stream_->Decode(buffer);
        const StreamState s = stream_->GetState();
        if (s == kStreamOpen) {
          queue_->PushFilled(buffer);
          continue;
        }
        if (s == kStreamEnded) {
          if (buffer->Used() > 0) {
            queue_->PushFilled(buffer);
          } else {
            queue_->Recycle(buffer);
          }
        } else if (s == kStreamError) {
          queue_->Recycle(buffer);
          state_ = 4;
        }
        break;
      }
      break;
    case kStreamError:
      state_ = 4;
      break;
    default:
      break;
  }
}
