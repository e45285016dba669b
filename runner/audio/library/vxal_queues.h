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
int32_t Audio_VxALQueueCreate(int32_t sample_format, int32_t sample_rate, int32_t channels,
                         int32_t events, int32_t* out_id);
int32_t Audio_VxALQueueBuffer(int32_t queue_id, const void* data, int32_t buffer_id,
                              int32_t byte_offset, int32_t byte_length, int32_t* out_voice);
int32_t Audio_VxALQueueFree(int32_t queue_id);
int32_t Audio_VxALQueueGetNumBuffers(int32_t queue_id, int32_t* out_count);
int32_t Audio_VxALQueueGetNumEvents(int32_t* out_count);
int32_t Audio_VxALQueueGetEvents(QueueEvent* out_events);

int32_t Audio_VxALSyncGroupCreate(int32_t loop, int32_t* out_index);
int32_t Audio_VxALSyncGroupFree(int32_t index);
int32_t Audio_VxALSyncGroupAddSound(int32_t index, int32_t sound_id, int32_t* out_track);
int32_t Audio_VxALSyncGroupPlay(int32_t index);
int32_t Audio_VxALSyncGroupPause(int32_t index);
int32_t Audio_VxALSyncGroupResume(int32_t index);
int32_t Audio_VxALSyncGroupStop(int32_t index);
int32_t Audio_VxALSyncGroupIsPlaying(int32_t index, int32_t* out_flag);
int32_t Audio_VxALSyncGroupIsPaused(int32_t index, int32_t* out_flag);
int32_t Audio_VxALSyncGroupGetPlaybackPosition(int32_t index, float* out_seconds);

// The tick's step: every queue's voice hands back the buffers it has played.
void Audio_QueuesTick();
void Audio_ClearQueueEvents();
// Frees the buffer sounds of the buffers the voice's source has played, posting events.
void Audio_RecycleProcessedBuffers(AudioNoise* voice, int32_t queue_id, int32_t queue_freed);
}  // namespace bw
