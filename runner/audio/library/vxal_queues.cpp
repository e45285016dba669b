// Play queues and the sync-group entry points (vxal_queues.h). Main thread only: a queue's
// played buffers are taken back and reported on the main thread (Audio_QueuesTick, the library's
// tick step, or a queue being freed), never from the mixing thread.

#include "runner/audio/library/vxal_queues.h"

#include <deque>

#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/sync_group.h"
#include "runner/audio/library/voice_playback.h"
#include "runner/audio/library/voice_table.h"
#include "runner/audio/library/vxal_result.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace vxal_queues {
constexpr const char* kQueueFile = "VxAL/src/Audio_Queue";
std::deque<QueueEvent> g_queue_events;

int32_t QueueMissing() {
  return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
}
int32_t QueueNoQueue() {
  return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio queue\n");
}
AudioSound* QueueQueue(int32_t id) {
  auto& table = Audio_Sounds().queues;
  const int64_t slot = int64_t{id} - kFirstQueueId;
  if (slot < 0 || slot >= static_cast<int64_t>(table.size())) return nullptr;
  return table[static_cast<size_t>(slot)].get();
}
int32_t QueueNoGroup() {
  return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio sync group\n");
}
}  // namespace vxal_queues

void Audio_ClearQueueEvents() { vxal_queues::g_queue_events.clear(); }

// Takes the buffers the voice's source has played through (handed over under the context lock,
// then worked on without it), frees the buffer sound each was made into, and queues one event
// per buffer when the queue asked for them; queue_freed marks the events of a queue being freed.
void Audio_RecycleProcessedBuffers(AudioNoise* voice, int32_t queue_id, int32_t queue_freed) {
  if (!voice) return;
  const AudioSound* sound = Audio_SoundFind(voice->sound_asset_index);
  const bool post = sound && sound->queue_events && voice->sound_asset_index >= kFirstQueueId &&
                    voice->sound_asset_index < kFirstStreamId;
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c) return;
  std::deque<int32_t> done;
  {
    AudioLock lock(c->mutex);
    auto it = c->processed_buffers.find(voice->source_id);
    if (it == c->processed_buffers.end()) return;
    done.swap(it->second);
  }
  for (int32_t buffer : done) {
    int32_t script_buffer = -1;
    auto& table = Audio_Sounds().buffer_sounds;
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i] && table[i]->device_buffer == buffer) {
        VxAL_BufferSoundFree(kFirstBufferSoundId + static_cast<int32_t>(i), &script_buffer);
        break;
      }
    if (post) vxal_queues::g_queue_events.push_back({queue_id, script_buffer, queue_freed});
  }
}

void Audio_QueuesTick() {
  auto& table = Audio_Sounds().queues;
  for (size_t i = 0; i < table.size(); ++i) {
    if (!table[i]) continue;
    const int32_t id = kFirstQueueId + static_cast<int32_t>(i);
    Audio_RecycleProcessedBuffers(Audio_FirstVoiceNotStopping(id), id, 0);
  }
}
}  // namespace bw

using namespace bw;
using namespace bw::vxal_queues;

int32_t bw::VxAL_QueueCreate(int32_t sample_format, int32_t sample_rate, int32_t channels,
                                  int32_t events, int32_t* out_id) {
  if (!out_id) return QueueMissing();
  auto& table = bw::Audio_Sounds().queues;
  const size_t slot = bw::Audio_SoundFreeSlot(table);
  auto q = std::make_unique<AudioSound>();
  const int32_t id = kFirstQueueId + static_cast<int32_t>(slot);
  q->is_queue = true;
  q->queue_sample_format = sample_format;
  q->sample_rate = sample_rate;
  q->queue_channels = channels;
  q->queue_events = events != 0;
  q->device_buffer = -1;
  q->channels = 1;
  table[slot] = std::move(q);
  bw::Audio_Hooks().logger(5, "create queue %d\n", id);
  *out_id = id;
  return VxAL_Ok;
}

// Each region queued becomes a buffer sound of its own, appended to the queue's one voice
// (reserved at priority 10 on the first region); the voice plays on as regions arrive.
int32_t bw::VxAL_QueueBuffer(int32_t queue_id, const void* data, int32_t buffer_id,
                                  int32_t byte_offset, int32_t byte_length, int32_t* out_voice) {
  if (!out_voice) return QueueMissing();
  AudioSound* q = QueueQueue(queue_id);
  if (!q) return QueueNoQueue();
  int32_t sound = -1;
  // Channels 1 is stereo for buffer sounds; three-dimensional queues play as mono.
  if (VxAL_BufferSoundCreate(data, buffer_id, q->queue_sample_format, q->sample_rate, byte_offset,
                                  byte_length, q->queue_channels == 1 ? 1 : 0, &sound) != VxAL_Ok)
    return VxAL_SetLastError(VxAL_Failed, "Failed to create a buffer sound from a given buffer\n");
  AudioSound* buffer_sound = bw::Audio_SoundFind(sound);
  // Found through the voice table rather than the stored pointer, which a change of the voice
  // count would leave dangling.
  AudioNoise* voice = Audio_FirstVoiceNotStopping(queue_id);
  if (!voice) {
    PlaybackConfiguration config;
    config.ForAsset(queue_id, 10.0f, false);
    voice = Audio_GetSoundSourceToPlay(queue_id, 10.0f);
    if (!voice) {
      int32_t ignored = 0;
      VxAL_BufferSoundFree(sound, &ignored);
      return VxAL_SetLastError(VxAL_Failed, "Failed to reserve a voice for an audio queue\n");
    }
    voice->Start(config);
    q->queue_voice = voice;
  }
  Audio_VxalSourceQueueBuffers(voice->source_id, 1, &buffer_sound->device_buffer);
  VxAL_CheckError("Queueing source buffer", kQueueFile, "VxAL_QueueBuffer", __LINE__);
  Audio_VxalSourcei(voice->source_id, AL_LOOPING, 0);
  VxAL_CheckError("Setting source loop state", kQueueFile, "VxAL_QueueBuffer", __LINE__);
  *out_voice = voice->sound_instance_id;
  return VxAL_Ok;
}

int32_t bw::VxAL_QueueFree(int32_t queue_id) {
  AudioSound* q = QueueQueue(queue_id);
  if (!q) return QueueNoQueue();
  if (AudioNoise* voice = Audio_FirstVoiceNotStopping(queue_id)) {
    // Play then stop: a stop reaches only a source that has been played, and the stop is what
    // marks every queued buffer played, so each is freed and reported below.
    Audio_VxalSourcePlay(voice->source_id);
    VxAL_CheckError("Playing source", kQueueFile, "VxAL_QueueFree", __LINE__);
    Audio_VxalSourceStop(voice->source_id);
    VxAL_CheckError("Stopping source", kQueueFile, "VxAL_QueueFree", __LINE__);
    Audio_RecycleProcessedBuffers(voice, queue_id, 1);
    Audio_StopSoundNoise(voice, true);
  }
  bw::Audio_Sounds().queues[static_cast<size_t>(queue_id - kFirstQueueId)].reset();
  return VxAL_Ok;
}

int32_t bw::VxAL_QueueGetNumBuffers(int32_t queue_id, int32_t* out_count) {
  if (!out_count) return QueueMissing();
  if (!bw::Audio_SoundFind(queue_id)) return QueueNoQueue();
  *out_count = 0;
  if (AudioNoise* v = Audio_FirstVoiceNotStopping(queue_id)) {
    Audio_VxalGetSourcei(v->source_id, AL_BUFFERS_QUEUED, out_count);
    VxAL_CheckError("Getting source buffers queued", kQueueFile, "VxAL_QueueGetNumBuffers", __LINE__);
  }
  return VxAL_Ok;
}

int32_t bw::VxAL_QueueGetNumEvents(int32_t* out_count) {
  if (!out_count) return QueueMissing();
  *out_count = static_cast<int32_t>(g_queue_events.size());
  return VxAL_Ok;
}

int32_t bw::VxAL_QueueGetEvents(QueueEvent* out_events) {
  if (!out_events) return QueueMissing();
  for (const QueueEvent& e : g_queue_events) *out_events++ = e;
  g_queue_events.clear();
  return VxAL_Ok;
}

int32_t bw::VxAL_SyncGroupCreate(int32_t loop, int32_t* out_index) {
  if (!out_index) return QueueMissing();
  *out_index = SyncGroup_Create(loop != 0);
  return VxAL_Ok;
}

int32_t bw::VxAL_SyncGroupFree(int32_t index) { return SyncGroup_Free(index) ? VxAL_Ok : QueueNoGroup(); }

int32_t bw::VxAL_SyncGroupAddSound(int32_t index, int32_t sound_id, int32_t* out_track) {
  if (!out_track) return QueueMissing();
  AudioSound* s = sound_id < kFirstVoiceId ? bw::Audio_SoundFind(sound_id) : nullptr;
  if (!s)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio asset\n");
  if (!bw::Audio_Groups().IsLoaded(s->group_id))
    return VxAL_SetLastError(VxAL_InvalidOperation, "Audio group for asset has not been loaded\n");
  SyncGroup* g = SyncGroup_Get(index);
  if (!g) return QueueNoGroup();
  g->AddAsset(sound_id);
  *out_track = g->GetTrackCount() - 1;
  return VxAL_Ok;
}

namespace bw::vxal_queues {
template <typename Fn>
int32_t QueueWithGroup(int32_t index, Fn fn) {
  SyncGroup* g = SyncGroup_Get(index);
  if (!g) return QueueNoGroup();
  fn(g);
  return VxAL_Ok;
}
}  // namespace bw::vxal_queues

int32_t bw::VxAL_SyncGroupPlay(int32_t index) {
  return QueueWithGroup(index, [](SyncGroup* g) { g->Play(); });
}
int32_t bw::VxAL_SyncGroupPause(int32_t index) {
  return QueueWithGroup(index, [](SyncGroup* g) { g->Pause(); });
}
int32_t bw::VxAL_SyncGroupResume(int32_t index) {
  return QueueWithGroup(index, [](SyncGroup* g) { g->Resume(); });
}
int32_t bw::VxAL_SyncGroupStop(int32_t index) {
  return QueueWithGroup(index, [](SyncGroup* g) { g->Stop(); });
}

int32_t bw::VxAL_SyncGroupIsPlaying(int32_t index, int32_t* out_flag) {
  if (!out_flag) return QueueMissing();
  return QueueWithGroup(index, [&](SyncGroup* g) {
    *out_flag = g->GetState() == 1 || g->GetState() == 2;
  });
}

int32_t bw::VxAL_SyncGroupIsPaused(int32_t index, int32_t* out_flag) {
  if (!out_flag) return QueueMissing();
  return QueueWithGroup(index, [&](SyncGroup* g) { *out_flag = g->GetState() == 2; });
}

int32_t bw::VxAL_SyncGroupGetPlaybackPosition(int32_t index, float* out_seconds) {
  if (!out_seconds) return QueueMissing();
  return QueueWithGroup(index, [&](SyncGroup* g) { *out_seconds = g->GetPlaybackPosition(); });
}
