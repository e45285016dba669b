#pragma once
// The library's core record, alive from Audio_VxALInit to Audio_VxALQuit: the voice count, the pool of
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
void Audio_CoreCreate();
void Audio_CoreDestroy();
bool Audio_CoreEnabled();
BufferQueuePool* Audio_CoreGetBufferQueuePool();
int32_t Audio_CoreGetVoiceCount();
// Resizes the buffer-queue pool for the new count (half the voices from 64 up, else at most 32)
// with the decoder workers stopped, so that no worker holds a queue while the pool changes.
void Audio_CoreSetVoiceCount(int32_t count);
BufferQueue* Audio_CoreTakeBufferQueue();
void Audio_CoreAddDecodingTask(DecodingTask* task);
void Audio_CorePostDecodingMessage(int32_t sound_instance_id, const DecodingMessage& message);
DecoderPool* Audio_CoreGetDecoderPool();

// One inline pass of the decoder pool (the library's sub-tick); a threaded pool runs on its own.
void Audio_CoreDecoderPass();
}  // namespace bw
