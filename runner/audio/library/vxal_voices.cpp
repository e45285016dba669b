// The voice entry points (vxal_voices.h). Main thread only. An id below 400,000 names a sound
// and reaches every live voice of it; an id above names one voice, found by its instance id, so
// a stale id reaches no voice rather than the voice that replaced it.
// A compressed voice's loop points and position go to its decoding task as messages.

#include "runner/audio/library/vxal_voices.h"

#include <cfloat>
#include <cmath>

#include "runner/audio/library/audio_core.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/playback_event_queue.h"
#include "runner/audio/library/sound_play_request.h"
#include "runner/audio/library/sync_group.h"
#include "runner/audio/library/voice_playback.h"
#include "runner/audio/library/voice_sources.h"
#include "runner/audio/library/voice_table.h"
#include "runner/audio/library/vxal_result.h"
#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw::vxal_voices {
constexpr const char* kVoiceFile = "VxAL/src/Audio_Main";

int32_t VoiceMissing() {
  return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
}
int32_t VoiceNoVoice() {
  return VxAL_SetLastError(VxAL_InvalidSoundInstance,
                                "Index did not map to an existing sound instance\n");
}
// A negative id is no asset's: it is what a play that could not happen answers (-1), for
// example while the sound's group is still loading. Steering that answer changes nothing and is
// only told (code 1), so that a caller who steers the voice it was given right after the play is
// not stopped by a load that finished late; an unmapped asset id of 0 or more is the caller's
// misuse (code 5).
int32_t VoiceNoAsset(int32_t id) {
  return VxAL_SetLastError(id < 0 ? VxAL_Failed : VxAL_InvalidHandle,
                                "Index did not map to an existing audio asset\n");
}
int32_t VoiceAssetGone() {
  return VxAL_SetLastError(VxAL_Failed, "Sound instance did not map to a valid audio asset\n");
}
bool VoiceLive(const AudioNoise* v) { return v->active && !v->stopping && v->source_index >= 0; }

template <typename Fn>
void VoiceForVoicesOf(int32_t sound_id, Fn fn) {
  for (auto& v : Audio_Voices())
    if (v->sound_asset_index == sound_id) fn(v.get());
}
}  // namespace bw::vxal_voices

using namespace bw;
using namespace bw::vxal_voices;

// A gain set with no ramp: the ramp jumps (and leaves the moving list) and a live voice's source
// takes its composed gain now rather than at the next tick.
void bw::Audio_SetGainForNoiseImmediate(AudioNoise* voice, float gain) {
  voice->gain.Start(gain, 0);
  if (VoiceLive(voice)) {
    Audio_VxalSourcef(voice->source_id, AL_GAIN, voice->GetGain());
    VxAL_CheckError("Setting source gain", kVoiceFile, "setGainForNoiseImmediate", __LINE__);
  }
}

void bw::Audio_SetGainForSoundImmediate(int32_t sound_id, float gain) {
  if (AudioSound* s = bw::Audio_SoundFind(sound_id)) s->gain.Start(gain, 0);
  VoiceForVoicesOf(sound_id, [](AudioNoise* v) {
    if (!VoiceLive(v)) return;
    Audio_VxalSourcef(v->source_id, AL_GAIN, v->GetGain());
    VxAL_CheckError("Setting source gain", kVoiceFile, "setGainForSoundImmediate", __LINE__);
  });
}

// A play that cannot happen (an invalid request, a group not loaded, no voice free or worth
// stealing, a decode that cannot start) is not an error: the result is VxAL_Ok with voice -1,
// and at most the reason is logged. The ended event is registered for every voice but a queue's.
int32_t bw::VxAL_AudioPlay(const SoundPlayRequest* request, int32_t* out_voice) {
  if (!request || !out_voice) return VoiceMissing();
  *out_voice = -1;
  PlaybackConfiguration config;
  config.FromRequest(*request);
  if (config.IsInvalid()) return VxAL_Ok;
  AudioNoise* voice = Audio_GetSoundSourceToPlay(request->sound, config.priority);
  if (!voice) return VxAL_Ok;
  voice->Start(config);
  if (!Audio_StartSoundNoise(config.sound, voice)) return VxAL_Ok;
  if (!Audio_IsQueueId(request->sound))
    if (PlaybackEventQueue* q = bw::Audio_PlaybackEventQueueGet())
      q->Register(voice->source_index, voice->sound_instance_id, request->sound);
  *out_voice = voice->sound_instance_id;
  return VxAL_Ok;
}

// Stops fade out (a stop at once is StopAll's immediate form); an unknown id stops nothing.
int32_t bw::VxAL_AudioStop(int32_t id) {
  if (id >= kFirstVoiceId) {
    Audio_StopSoundNoise(Audio_FindVoice(id), false);
  } else {
    VoiceForVoicesOf(id, [](AudioNoise* v) { Audio_StopSoundNoise(v, false); });
  }
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioStopAll(bool immediate) {
  for (auto& v : Audio_Voices()) Audio_StopSoundNoise(v.get(), immediate);
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioPause(int32_t id) {
  if (id < kFirstVoiceId) {
    VoiceForVoicesOf(id, Audio_PauseSoundNoise);
    return VxAL_Ok;
  }
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  Audio_PauseSoundNoise(v);
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioResume(int32_t id) {
  if (id < kFirstVoiceId) {
    VoiceForVoicesOf(id, Audio_ResumeSoundNoise);
    return VxAL_Ok;
  }
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  Audio_ResumeSoundNoise(v);
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioPauseAll() {
  for (auto& g : SyncGroup_Table())
    if (g && g->GetState() == 1) g->Pause();
  for (auto& v : Audio_Voices())
    if (v->active) Audio_PauseSoundNoise(v.get());
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioResumeAll() {
  for (auto& g : SyncGroup_Table())
    if (g && g->GetState() == 2) g->Resume();
  for (auto& v : Audio_Voices())
    if (v->active) Audio_ResumeSoundNoise(v.get());
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioIsPlaying(int32_t id, int32_t* out_flag) {
  if (!out_flag) return VoiceMissing();
  bool playing = false;
  if (id >= kFirstVoiceId) {
    playing = Audio_NoiseIsPlaying(Audio_FindVoice(id));
  } else {
    VoiceForVoicesOf(id, [&](AudioNoise* v) { playing |= !v->stopping && Audio_NoiseIsPlaying(v); });
  }
  *out_flag = playing;
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioIsPaused(int32_t id, int32_t* out_flag) {
  if (!out_flag) return VoiceMissing();
  bool paused = false;
  if (id >= kFirstVoiceId) {
    AudioNoise* v = Audio_FindVoice(id);
    if (!v) return VoiceNoVoice();
    paused = Audio_NoiseIsPaused(v);
  } else {
    VoiceForVoicesOf(id, [&](AudioNoise* v) { paused |= !v->stopping && Audio_NoiseIsPaused(v); });
  }
  *out_flag = paused;
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetIdFromVoice(int32_t voice_id, int32_t* out_sound) {
  if (!out_sound) return VoiceMissing();
  // A voice that finished keeps its record until reused, but no longer plays the instance.
  AudioNoise* v = Audio_FindVoice(voice_id);
  if (!v || !v->active) return VoiceNoVoice();
  *out_sound = v->sound_asset_index;
  return VxAL_Ok;
}

// ms > 0 starts a ramp that the library's tick moves (the source follows at each tick); 0 or
// less sets the gain at once. A negative or NaN gain is taken as 0.
int32_t bw::VxAL_AudioSetGain(int32_t id, double gain, double ms) {
  const float g = gain >= 0 ? static_cast<float>(gain) : 0.0f;
  if (id < kFirstVoiceId) {
    AudioSound* s = bw::Audio_SoundFind(id);
    if (!s) return VoiceNoAsset(id);
    if (ms > 0) {
      s->gain.Start(g, static_cast<float>(ms));
    } else {
      Audio_SetGainForSoundImmediate(id, g);
    }
    return VxAL_Ok;
  }
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  if (ms > 0) {
    v->gain.Start(g, static_cast<float>(ms));
  } else {
    Audio_SetGainForNoiseImmediate(v, g);
  }
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetGain(int32_t id, float* out) {
  if (!out) return VoiceMissing();
  if (id < kFirstVoiceId) {
    AudioSound* s = bw::Audio_SoundFind(id);
    if (!s) return VoiceNoAsset(id);
    *out = s->gain.Value();
    return VxAL_Ok;
  }
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  *out = v->gain.Value();
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioSetPitch(int32_t id, double pitch) {
  const float p = pitch >= FLT_MIN ? static_cast<float>(pitch) : FLT_MIN;
  if (id < kFirstVoiceId) {
    AudioSound* s = bw::Audio_SoundFind(id);
    if (!s) return VoiceNoAsset(id);
    s->pitch = p;
    VoiceForVoicesOf(id, [](AudioNoise* v) {
      if (!v->active || v->stopping) return;
      Audio_VxalSourcef(v->source_id, AL_PITCH, v->GetPitch());
      VxAL_CheckError("Setting source pitch", kVoiceFile, "VxAL_AudioSetPitch", __LINE__);
    });
    return VxAL_Ok;
  }
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  v->pitch = p;
  Audio_VxalSourcef(v->source_id, AL_PITCH, v->GetPitch());
  VxAL_CheckError("Setting source pitch", kVoiceFile, "VxAL_AudioSetPitch", __LINE__);
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetPitch(int32_t id, float* out) {
  if (!out) return VoiceMissing();
  if (id < kFirstVoiceId) {
    AudioSound* s = bw::Audio_SoundFind(id);
    if (!s) return VoiceNoAsset(id);
    *out = s->pitch;
    return VxAL_Ok;
  }
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  *out = v->pitch;
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioSetListenerMask(int32_t id, uint32_t mask) {
  AudioNoise* v = id >= kFirstVoiceId ? Audio_FindVoice(id) : nullptr;
  if (!v) return VoiceNoVoice();
  v->listener_mask = mask;
  Audio_VxalSourceSetListenerMask(v->source_id, mask);
  VxAL_CheckError("Setting source listener mask", kVoiceFile, "VxAL_AudioSetListenerMask", __LINE__);
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetListenerMask(int32_t id, uint32_t* out) {
  if (!out) return VoiceMissing();
  if (id < kFirstVoiceId) return VxAL_Ok;
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  *out = v->listener_mask;
  return VxAL_Ok;
}

// Seconds. An asset id answers its start position; a queue id its one voice; a voice still
// pending (its first data not yet decoded) answers the position it will start at.
int32_t bw::VxAL_AudioGetPlaybackPosition(int32_t id, float* out_seconds) {
  if (!out_seconds) return VoiceMissing();
  AudioNoise* v = nullptr;
  if (id >= kFirstVoiceId) {
    v = Audio_FindVoice(id);
  } else if (Audio_IsQueueId(id)) {
    v = Audio_FirstVoiceNotStopping(id);
  } else if (id >= 0) {
    AudioSound* s = bw::Audio_SoundFind(id);
    if (!s) return VoiceNoAsset(id);
    *out_seconds = s->start_position;
    return VxAL_Ok;
  }
  if (!v) return VoiceNoVoice();
  AudioSound* s = bw::Audio_SoundFind(v->sound_asset_index);
  if (!s) return VoiceAssetGone();
  const int state = Audio_VoiceSourceState(v);
  VxAL_CheckError("Getting source state", kVoiceFile, "VxAL_AudioGetPlaybackPosition", __LINE__);
  if (state != AL_PENDING) {
    Audio_VxalGetSourcef(v->source_id, AL_SEC_OFFSET, out_seconds);
    VxAL_CheckError("Getting source offset", kVoiceFile, "VxAL_AudioGetPlaybackPosition", __LINE__);
  } else {
    *out_seconds = v->start_offset != -1.0f ? v->start_offset : s->start_position;
  }
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioSetPlaybackPosition(int32_t id, double seconds) {
  const float value = seconds >= 0 ? static_cast<float>(seconds) : 0.0f;
  if (id < kFirstVoiceId) {
    if (Audio_IsQueueId(id))
      return VxAL_SetLastError(VxAL_InvalidHandle, "Audio queues do not support seek operations\n");
    AudioSound* s = bw::Audio_SoundFind(id);
    if (!s) return VoiceNoAsset(id);
    if (s->duration > value) {
      s->start_position = value;
      return VxAL_Ok;
    }
    return VxAL_SetLastError(VxAL_InvalidValue,
                                  "Audio playback position cannot be greater than its duration\n");
  }
  AudioNoise* v = Audio_FindVoice(id);
  if (!v) return VoiceNoVoice();
  if (!bw::Audio_SoundFind(v->sound_asset_index)) return VoiceAssetGone();
  const int state = Audio_VoiceSourceState(v);
  VxAL_CheckError("Getting source state", kVoiceFile, "VxAL_AudioSetPlaybackPosition", __LINE__);
  if (state == AL_PENDING) v->start_offset = value;
  if (v->compressed) {
    Audio_PostVoiceMessage(v, 3, value);
  } else {
    Audio_VxalSourcef(v->source_id, AL_SEC_OFFSET, value);
    VxAL_CheckError("Setting source offset", kVoiceFile, "VxAL_AudioSetPlaybackPosition", __LINE__);
  }
  return VxAL_Ok;
}

// Rebuilds the voice slots for the new count, in an order that leaves nothing half-owned:
// every voice stopped at once, the decoders stopped (their tasks gone) before the queue pool
// changes, the sources and voice records dropped, playback records still waiting reported as
// stopped, then the new sources. Costly (threads stopped and started); a change of count only.
int32_t bw::VxAL_EngineSetNumVoices(int32_t count) {
  if (count < 0) count = 0;
  if (count == AudioCore_GetVoiceCount()) return VxAL_Ok;
  bw::Audio_Hooks().logger(4, "Setting audio channel count to %d\n", count);
  VxAL_AudioStopAll(true);
  AudioCore_SetVoiceCount(count);
  Audio_DeleteSources();
  Audio_DestroyVoices();
  if (PlaybackEventQueue* q = bw::Audio_PlaybackEventQueueGet()) q->FlushAll();
  Audio_CreateSources(count);
  return VxAL_Ok;
}

int32_t bw::VxAL_EngineGetNumSources(int32_t* out_count) {
  if (!out_count) return VoiceMissing();
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c)
    return VxAL_SetLastError(VxAL_NotInitialised, "Audio context has not been initialised\n");
  *out_count = c->source_count;
  return VxAL_Ok;
}

// out must have room for VxAL_EngineGetNumSources records: one is written per source, under
// the context lock so the mixer cannot move them meanwhile.
int32_t bw::VxAL_EngineGetDebugInfo(VoiceDebugInfo* out) {
  if (!out) return VoiceMissing();
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c)
    return VxAL_SetLastError(VxAL_NotInitialised, "The audio context has not been initialised\n");
  AudioLock lock(c->mutex);
  for (ALsource* s = c->first_source; s; s = s->list_next, ++out) {
    const ALbuffer* b = s->current_buffer;
    out->source_id = s->id;
    out->buffer_id = b ? b->id : -1;
    out->buffer_name = b && !b->name.empty() ? b->name.c_str() : "none";
    out->bus_id = s->bus ? s->bus->GetId() : -1;
    out->buffers_queued = s->buffers_queued;
    out->gain_fixed = static_cast<int32_t>(s->gain * 65535.0f);
    out->position_frames = static_cast<int32_t>(s->sample_offset);
    out->progress = b && b->length ? float(s->sample_offset) / float(b->length) : 0.0f;
    switch (s->state) {
      case AL_INITIAL: out->state = 0; break;
      case AL_PENDING: out->state = 1; break;
      case AL_PLAYING: out->state = 2; break;
      case AL_PAUSED: out->state = 3; break;
      case AL_STOPPING: out->state = 4; break;
      case AL_STOPPED: out->state = 5; break;
      default: break;
    }
  }
  return VxAL_Ok;
}

namespace bw::vxal_voices {
// The voice a loop-state call names: voice ids only, with a living asset that is not a queue.
int32_t VoiceLoopVoice(int32_t id, AudioNoise** out) {
  *out = id >= kFirstVoiceId ? Audio_FindVoice(id) : nullptr;
  if (!*out) return VoiceNoVoice();
  AudioSound* s = Audio_SoundFind((*out)->sound_asset_index);
  if (!s) return VoiceAssetGone();
  if (s->is_queue)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Audio queues do not support looping operations\n");
  return VxAL_Ok;
}
}  // namespace bw::vxal_voices

int32_t bw::VxAL_LoopSetState(int32_t voice_id, int32_t flag) {
  AudioNoise* v = nullptr;
  if (int32_t r = VoiceLoopVoice(voice_id, &v)) return r;
  v->SetLoopState(flag != 0);
  return VxAL_Ok;
}

int32_t bw::VxAL_LoopGetState(int32_t voice_id, int32_t* out_flag) {
  if (!out_flag) return VoiceMissing();
  AudioNoise* v = nullptr;
  if (int32_t r = VoiceLoopVoice(voice_id, &v)) return r;
  *out_flag = v->GetLoopState();
  return VxAL_Ok;
}
