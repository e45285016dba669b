#pragma once
// The audio library's play queues (raw PCM buffers fed one after another into one voice, each a
// buffer sound freed again once played, optionally reported back) and the sync-group entry points.
#include <cstdint>

struct AudioNoise;

struct QueueEvent {
  int32_t queue_id;
  int32_t buffer_id;  // -1 when no buffer sound matched
  int32_t queue_freed;
};

namespace bw {
int32_t VxAL_QueueCreate(int32_t sample_format, int32_t sample_rate, int32_t channels,
                         int32_t events, int32_t* out_id);
int32_t VxAL_QueueBuffer(int32_t queue_id, const void* data, int32_t buffer_id,
                              int32_t byte_offset, int32_t byte_length, int32_t* out_voice);
int32_t VxAL_QueueFree(int32_t queue_id);
int32_t VxAL_QueueGetNumBuffers(int32_t queue_id, int32_t* out_count);
int32_t VxAL_QueueGetNumEvents(int32_t* out_count);
int32_t VxAL_QueueGetEvents(QueueEvent* out_events);

int32_t VxAL_SyncGroupCreate(int32_t loop, int32_t* out_index);
int32_t VxAL_SyncGroupFree(int32_t index);
int32_t VxAL_SyncGroupAddSound(int32_t index, int32_t sound_id, int32_t* out_track);
int32_t VxAL_SyncGroupPlay(int32_t index);
int32_t VxAL_SyncGroupPause(int32_t index);
int32_t VxAL_SyncGroupResume(int32_t index);
int32_t VxAL_SyncGroupStop(int32_t index);
int32_t VxAL_SyncGroupIsPlaying(int32_t index, int32_t* out_flag);
int32_t VxAL_SyncGroupIsPaused(int32_t index, int32_t* out_flag);
int32_t VxAL_SyncGroupGetPlaybackPosition(int32_t index, float* out_seconds);

// The tick's step: every queue's voice hands back the buffers it has played.
void Audio_QueuesTick();
void Audio_ClearQueueEvents();
// Frees the buffer sounds of the buffers the voice's source has played, posting events.
void Audio_RecycleProcessedBuffers(AudioNoise* voice, int32_t queue_id, int32_t queue_freed);
}  // namespace bw
