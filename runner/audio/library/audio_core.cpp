// The library's core record (audio_core.h): made by VxAL_Init, destroyed by VxAL_Quit, main
// thread only.

#include "runner/audio/library/audio_core.h"

#include <algorithm>
#include <memory>

#include "runner/audio/library/decoder_pool.h"
#include "runner/audio/mixer/buffer_queue.h"

namespace bw::audio_core {
struct Core {
  int32_t voice_count = 128;
  std::unique_ptr<BufferQueuePool> queues;
  std::unique_ptr<DecoderPool> decoders;
};
std::unique_ptr<Core> g_core;
}  // namespace bw::audio_core

using bw::audio_core::g_core;

void bw::AudioCore_Create() {
  if (g_core) return;
  g_core = std::make_unique<bw::audio_core::Core>();
  g_core->queues = std::make_unique<BufferQueuePool>();
  g_core->decoders = std::make_unique<DecoderPool>(true);
}

void bw::AudioCore_Destroy() {
  if (!g_core) return;
  // The decoder pool goes before the queue pool because its tasks hold references to queues taken
  // from there.
  g_core->decoders.reset();
  g_core->queues.reset();
  g_core.reset();
}

bool bw::Audio_CoreEnabled() { return g_core != nullptr; }
int32_t bw::AudioCore_GetVoiceCount() { return g_core ? g_core->voice_count : 128; }

void bw::AudioCore_SetVoiceCount(int32_t count) {
  if (!g_core) return;
  // Without this clamp a negative count would pass through std::min and become a huge size_t in
  // the resize.
  count = std::max(count, 0);
  g_core->decoders->RemoveWorkers();
  // For example, 128 voices give 64 queues, 64 and 40 both give 32, and 20 gives 20, so the size
  // never drops as the count rises.
  g_core->queues->Resize(count >= 64 ? size_t(count) / 2 : size_t(std::min(count, 32)));
  g_core->decoders->AddWorkers();
  g_core->voice_count = count;
}

// Null means either no core or no free queue; Audio_StartVoiceDecoding gives up on both before it
// creates a task.
BufferQueue* bw::AudioCore_TakeBufferQueue() { return g_core ? g_core->queues->Acquire() : nullptr; }
BufferQueuePool* bw::Audio_CoreGetBufferQueuePool() { return g_core ? g_core->queues.get() : nullptr; }

void bw::AudioCore_AddDecodingTask(DecodingTask* task) {
  if (g_core) g_core->decoders->AddTask(task);
}

// The task is addressed by instance id, so callers keep no task pointer; with the core down the
// message is dropped.
void bw::AudioCore_PostDecodingMessage(int32_t sound_instance_id, const DecodingMessage& message) {
  if (g_core) g_core->decoders->PostMessage(sound_instance_id, message);
}

DecoderPool* bw::AudioCore_GetDecoderPool() { return g_core ? g_core->decoders.get() : nullptr; }

void bw::Audio_CoreDecoderPass() {
  if (DecoderPool* pool = AudioCore_GetDecoderPool()) pool->RunPassInline();
}
