#pragma once
// The library's core record, alive from VxAL_Init to VxAL_Quit: the voice count, the pool of
// buffer queues that voices decoded while playing fill, and the decoder pool that fills them.
// Calls only the decoder pool and the mixer's buffer queues; every query answers a fixed value
// (128 voices, null pools) while the core is down.
#include <cstdint>

class BufferQueue;
class BufferQueuePool;
class DecoderPool;
class DecodingTask;
struct DecodingMessage;

namespace bw {
void AudioCore_Create();
void AudioCore_Destroy();
bool Audio_CoreEnabled();
BufferQueuePool* Audio_CoreGetBufferQueuePool();
int32_t AudioCore_GetVoiceCount();
// Resizes the buffer-queue pool for the new count (half the voices from 64 up, else at most 32)
// with the decoder workers stopped, so that no worker holds a queue while the pool changes.
void AudioCore_SetVoiceCount(int32_t count);
BufferQueue* AudioCore_TakeBufferQueue();
void AudioCore_AddDecodingTask(DecodingTask* task);
void AudioCore_PostDecodingMessage(int32_t sound_instance_id, const DecodingMessage& message);
DecoderPool* AudioCore_GetDecoderPool();

// One inline pass of the decoder pool (the library's sub-tick); a threaded pool runs on its own.
void Audio_CoreDecoderPass();
}  // namespace bw
