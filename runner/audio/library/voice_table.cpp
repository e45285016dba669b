// The voice table (voice_table.h). Main thread only; the tick steps here (reclaiming stopped
// voices, gains, failed decodes) run from VxAL_Tick in the order it gives.

#include "runner/audio/library/voice_table.h"

#include <cfloat>

#include "runner/audio/library/audio_core.h"
#include "runner/audio/library/audio_emitter.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/decoder_pool.h"
#include "runner/audio/library/decoding_task.h"
#include "runner/audio/library/playback_event_queue.h"
#include "runner/audio/library/voice_playback.h"
#include "runner/audio/library/voice_sources.h"
#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/compressed_audio_stream.h"

namespace bw {
namespace voice_table {
constexpr const char* kTableFile = "VxAL/src/Audio_Main";
std::vector<std::unique_ptr<AudioNoise>> g_voices;

bool DecodedWhilePlaying(const AudioSound* s) { return s && (s->streamed || s->compressed); }
}  // namespace voice_table

int Audio_VoiceSourceState(const AudioNoise* v) {
  int state = 0;
  Audio_VxalGetSourcei(v->source_id, AL_SOURCE_STATE, &state);
  return state;
}

AudioNoise* Audio_FirstVoiceNotStopping(int32_t sound_id) {
  for (auto& v : voice_table::g_voices)
    if (v->sound_asset_index == sound_id && !v->stopping) return v.get();
  return nullptr;
}

std::vector<std::unique_ptr<AudioNoise>>& Audio_Voices() { return voice_table::g_voices; }

// Also finds a voice that has ended and not been reused (active false): callers check active.
AudioNoise* Audio_FindVoice(int32_t instance_id) {
  for (auto& v : voice_table::g_voices)
    if (v->sound_instance_id == instance_id) return v.get();
  return nullptr;
}

// The mixer stops sources on its own thread (end of data, a fade reaching 0); the voices learn
// of it here, once a tick, by the source's state.
void Audio_VoicesReclaimStopped() {
  for (auto& v : voice_table::g_voices)
    if (v->active && Audio_VoiceSourceState(v.get()) == AL_STOPPED) Audio_ReclaimVoice(v.get());
}

// Every tick, for every live voice: the composed gain moves with the ramps of voice, sound,
// emitter and group, which the tick has just advanced. One AL call (one lock) per voice.
void Audio_VoicesApplyGains() {
  for (auto& v : voice_table::g_voices)
    if (v->active && !v->stopping) {
      Audio_VxalSourcef(v->source_id, AL_GAIN, v->GetGain());
      VxAL_CheckError("Setting source gain", voice_table::kTableFile, "VxAL_Tick", __LINE__);
    }
}

void Audio_DestroyVoices() {
  // Records are destroyed here only; their ramps leave the moving list in the destructor.
  voice_table::g_voices.clear();
}

void Audio_EndFailedDecodes() {
  DecoderPool* pool = AudioCore_GetDecoderPool();
  if (!pool) return;
  for (DecodingTask* task : pool->CollectFinished()) {
    if (task->GetState() == 4) {
      bw::Audio_Hooks().logger(2, "Error: %s", task->GetStream()->error.c_str());
      for (auto& v : Audio_Voices()) {
        if (!v->active || v->stopping || v->sound_instance_id != task->GetSoundInstanceId())
          continue;
        if (PlaybackEventQueue* q = Audio_PlaybackEventQueueGet()) q->MarkStopped(v->source_index);
        Audio_VxalSourceStop(v->source_id);
        VxAL_CheckError("Stopping source", "VxAL/src/Audio_Main", "HandleFailedDecodingTask",
                             __LINE__);
        Audio_ReclaimVoice(v.get());
        break;
      }
    }
    task->Destroy();
  }
}
}  // namespace bw

using namespace bw;
using namespace bw::voice_table;

// The one way a voice ends: the record stays in its slot, ready for the next play; its source
// is the caller's to have stopped.
void bw::Audio_ReclaimVoice(AudioNoise* voice) {
  if (!voice) return;
  voice->active = false;
  voice->stopping = false;
  if (voice->emitter) {
    voice->emitter->RemoveVoice(voice);
    voice->emitter = nullptr;
  }
}

// Paused and pending voices count as playing: they still hold their sound and will be heard.
bool bw::Audio_NoiseIsPlaying(const AudioNoise* voice) {
  if (!voice || !voice->active) return false;
  const int state = Audio_VoiceSourceState(voice);
  return state == AL_PLAYING || state == AL_PAUSED || state == AL_PENDING;
}

bool bw::Audio_NoiseIsPaused(const AudioNoise* voice) {
  if (!voice || !voice->active) return false;
  const int state = Audio_VoiceSourceState(voice);
  if (state == AL_PAUSED) return true;
  if (state != AL_PENDING) return false;
  int pending = 0;
  Audio_VxalGetSourcei(voice->source_id, AL_PENDING_STATE, &pending);
  return pending == AL_PAUSED;
}

// An audio queue plays on one voice only: its voice is reused while it does not play, and a
// second play while it plays is refused. A queue's voice with buffers still queued is never
// taken for another sound, active or not.
AudioNoise* bw::Audio_GetSoundSourceToPlay(int32_t sound_id, float priority) {
  AudioSound* sound = bw::Audio_SoundFind(sound_id);
  if (!sound) return nullptr;
  if (sound->is_queue) {
    if (AudioNoise* v = Audio_FirstVoiceNotStopping(sound_id)) {
      if (!Audio_NoiseIsPlaying(v)) return v;
      bw::Audio_Hooks().logger(3, "Warning: Can only play one instance of each audio queue.\n");
      return nullptr;
    }
  }
  const size_t n = g_voices.size();
  for (auto& v : g_voices) {
    if (Audio_IsQueueId(v->sound_asset_index)) {
      int queued = 0;
      Audio_VxalGetSourcei(v->source_id, AL_BUFFERS_QUEUED, &queued);
      VxAL_CheckError("Getting buffers queued", kTableFile, "Audio_GetSoundSourceToPlay", __LINE__);
      if (queued > 0) continue;
    }
    if (!v->active && !v->stopping) return v.get();
  }
  if (static_cast<int64_t>(n) < AudioCore_GetVoiceCount()) {
    int count = 0;
    const int32_t* names = Audio_SourceNames(&count);
    auto voice = std::make_unique<AudioNoise>();
    voice->source_index = static_cast<int32_t>(n);
    voice->source_id = static_cast<int>(n) < count ? names[n] : 0;
    voice->listener_mask = 1;
    g_voices.push_back(std::move(voice));
    return g_voices.back().get();
  }
  if (n == 0) return nullptr;
  // Steal the least important voice; a voice decoded while playing only gives way to a sound
  // that is decoded while playing too.
  const bool may_take_decoded = DecodedWhilePlaying(sound);
  AudioNoise* best = nullptr;
  float lowest = priority;
  for (auto& v : g_voices) {
    if (v->priority < lowest && (may_take_decoded || !v->compressed)) {
      best = v.get();
      lowest = v->priority;
    }
  }
  if (!best) return nullptr;
  Audio_StopSoundNoise(best, true);
  return best;
}

bool bw::Audio_StartSoundNoise(AudioSound* sound, AudioNoise* voice) {
  bool started = false;
  if (sound->is_queue) {
    Audio_VxalcSetListenerMask(static_cast<int32_t>(voice->listener_mask));
    Audio_VxalSourcePlay(voice->source_id);
    VxAL_CheckError("Playing source", kTableFile, "Audio_StartSoundNoise", __LINE__);
    started = true;
  } else if (DecodedWhilePlaying(sound)) {
    voice->compressed = true;
    if (Audio_StartVoiceDecoding(voice, sound)) {
      Audio_VxalSourcePlay(voice->source_id);
      VxAL_CheckError("Playing source", kTableFile, "Audio_StartSoundNoise", __LINE__);
      started = true;
    }
  } else if (sound->device_buffer > 0) {
    Audio_VxalBufferSetName(sound->device_buffer, sound->name.c_str());
    VxAL_CheckError("Setting source buffer name", kTableFile, "Audio_StartSoundNoise", __LINE__);
    Audio_VxalSourcePlay(voice->source_id);
    VxAL_CheckError("Playing source", kTableFile, "Audio_StartSoundNoise", __LINE__);
    started = true;
  }
  if (started) {
    voice->compressed = DecodedWhilePlaying(sound);
    voice->active = true;
  } else if (voice->emitter) {
    voice->emitter->RemoveVoice(voice);
    voice->emitter = nullptr;
  }
  return started;
}

// The playback-ended event is marked at the first stop call, not when the fade ends, so it
// reports was_stopped; a queue's voice reports nothing (its buffers report instead).
void bw::Audio_StopSoundNoise(AudioNoise* voice, bool immediate) {
  if (!voice) return;
  const bool queue = Audio_IsQueueId(voice->sound_asset_index);
  if (!voice->active && !queue) return;
  if (!immediate && voice->stopping) return;
  if (!voice->stopping) {
    if (!queue)
      if (PlaybackEventQueue* q = bw::Audio_PlaybackEventQueueGet()) q->MarkStopped(voice->source_index);
    if (voice->compressed) Audio_PostVoiceMessage(voice, 4, 0);
  }
  if (immediate) {
    Audio_VxalSourceStop(voice->source_id);
    VxAL_CheckError("Stopping source", kTableFile, "Audio_StopSoundNoise", __LINE__);
    Audio_ReclaimVoice(voice);
    return;
  }
  bool stopped_now = false;
  Audio_VxalSourceFade(voice->source_id, &stopped_now);
  VxAL_CheckError("Fading source", kTableFile, "Audio_StopSoundNoise", __LINE__);
  if (stopped_now) {
    Audio_ReclaimVoice(voice);
  } else {
    voice->stopping = true;
    voice->priority = -FLT_MAX;
  }
}

void bw::Audio_PauseSoundNoise(AudioNoise* voice) {
  if (!voice || !voice->active || voice->stopping) return;
  Audio_VxalSourcePause(voice->source_id);
  VxAL_CheckError("Pausing source", kTableFile, "Audio_PauseSoundNoise", __LINE__);
}

void bw::Audio_ResumeSoundNoise(AudioNoise* voice) {
  if (!voice || !voice->active || voice->stopping) return;
  Audio_VxalcSetListenerMask(static_cast<int32_t>(voice->listener_mask));
  Audio_VxalSourcePlay(voice->source_id);
  VxAL_CheckError("Getting source state", kTableFile, "Audio_ResumeSoundNoise", __LINE__);
}

bool bw::AudioGroup_IsIdle(int32_t group_id) {
  for (auto& v : g_voices) {
    if (!v->active) continue;
    const AudioSound* s = bw::Audio_SoundFind(v->sound_asset_index);
    if (s && v->sound_asset_index < kFirstBufferSoundId && s->group_id == group_id) return false;
  }
  return true;
}

void bw::AudioGroup_StopVoices(int32_t group_id) {
  for (auto& v : g_voices) {
    if (!v->active) continue;
    const AudioSound* s = bw::Audio_SoundFind(v->sound_asset_index);
    if (s && v->sound_asset_index < kFirstBufferSoundId && s->group_id == group_id)
      Audio_StopSoundNoise(v.get(), false);
  }
}
