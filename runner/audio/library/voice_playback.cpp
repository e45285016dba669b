// A voice started from its play configuration (voice_playback.h): its source set up from the
// sound, the emitter and the group, then the gains and pitch composed from them. Main thread.

#include "runner/audio/library/voice_playback.h"

#include "runner/audio/library/audio_emitter.h"
#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/sound_play_request.h"
#include "runner/audio/library/vxal_listener.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw::voice_playback {
// Device-error lines name the voice's file, whichever of the voice's two files made the call.
constexpr const char* kPlaybackFile = "VxAL/src/Audio_Noise";

void PlaybackCheck(const char* step, const char* routine) {
  VxAL_CheckError(step, kPlaybackFile, routine, __LINE__);
}
}  // namespace bw::voice_playback

using bw::voice_playback::PlaybackCheck;

void PlaybackConfiguration::Init(int32_t sound_index, int32_t emitter_idx, float prio, bool looping) {
  sound_asset_index = sound_index;
  sound = bw::Audio_SoundFind(sound_index);
  emitter_index = emitter_idx;
  emitter = bw::VxAL_FindEmitter(emitter_idx);
  loop = looping;
  priority = prio;
  gain = 1.0f;
  offset = -1.0f;
  pitch = 1.0f;
  listener_mask = emitter ? emitter->listener_mask : 1;
}

void PlaybackConfiguration::ForAsset(int32_t sound_index, float prio, bool looping) {
  kind = 0;
  position[1] = position[2] = 0;
  reference_distance = 0;
  max_distance = 1.0f;
  rolloff_factor = 1.0f;
  Init(sound_index, -1, prio, looping);
}

void PlaybackConfiguration::FromRequest(const SoundPlayRequest& r) {
  kind = r.kind;
  Init(r.sound, r.emitter, static_cast<float>(r.priority), r.loop);
  gain = static_cast<float>(r.gain);
  offset = static_cast<float>(r.offset);
  pitch = static_cast<float>(r.pitch);
  listener_mask = r.listener_mask;
  position[0] = r.x;
  position[1] = r.y;
  position[2] = r.z;
  reference_distance = r.falloff_reference;
  max_distance = r.falloff_maximum;
  rolloff_factor = r.falloff_factor;
}

bool PlaybackConfiguration::IsInvalid() const {
  const auto log = bw::Audio_Hooks().logger;
  if (!sound) return true;
  if (!bw::Audio_Groups().IsLoaded(sound->group_id)) {
    log(2, "Error: Audio group for %s (%d) is not loaded\n", sound->name.c_str(), sound->group_id);
    return true;
  }
  if (kind == 2) {
    AudioEmitter* e = bw::Audio_VxALEmitterAt(emitter_index);
    if (!e) {
      log(2, "Error: No emitter found for index %d\n", emitter_index);
      return true;
    }
    if (!e->in_use) {
      log(2, "Error: Emitter %d is inactive\n", emitter_index);
      return true;
    }
  }
  return false;
}

// Each play takes a new instance id, so ids held for the voice's earlier plays no longer find
// it. A queue's voice never loops (its regions play once each).
void AudioNoise::Start(const PlaybackConfiguration& config) {
  stopping = false;
  sound_instance_id = bw::Audio_NextInstanceId();
  sound_asset_index = config.sound_asset_index;
  priority = config.priority;
  loop = config.loop && !(config.sound && config.sound->is_queue);
  gain.Start(config.gain, 0);
  start_offset = config.offset;
  pitch = config.pitch;
  listener_mask = config.listener_mask;
  emitter = config.emitter;
  if (config.sound) {
    loop_start = config.sound->loop_start;
    loop_end = config.sound->loop_end;
  }
  if (config.kind == 2 && emitter) emitter->AddVoice(this);
  ConfigureSource(config);
}

// Sets every source field a play depends on, since the source keeps whatever the slot's last
// play left: the kind of feed (decoded while playing, queue, or one buffer with its offset and
// loop), gain, pitch, bus, mask, and the placement. One AL call per field, each its own lock.
void AudioNoise::ConfigureSource(const PlaybackConfiguration& config) {
  constexpr const char* kRoutine = "ConfigureSource";
  const AudioSound* s = config.sound;
  bool notifications = false;
  if (s && (s->streamed || s->compressed)) {
    bw::Audio_VxalSourcei(source_id, AL_SOURCE_TYPE, AL_STREAMING);
    PlaybackCheck("Setting source type", kRoutine);
    bw::Audio_VxalSourcei(source_id, AL_LOOPING, 0);
    PlaybackCheck("Setting source loop state", kRoutine);
    bw::Audio_VxalSourcei(source_id, AL_BUFFER, 0);
    PlaybackCheck("Setting source buffer", kRoutine);
  } else if (s && s->is_queue) {
    bw::Audio_VxalSourcei(source_id, AL_SOURCE_TYPE, AL_STREAMING);
    PlaybackCheck("Setting source type", kRoutine);
    notifications = true;
  } else {
    bw::Audio_VxalSourcei(source_id, AL_SOURCE_TYPE, AL_STATIC);
    PlaybackCheck("Setting source type", kRoutine);
    bw::Audio_VxalSourcei(source_id, AL_BUFFER, s ? s->device_buffer : 0);
    PlaybackCheck("Setting source buffer", kRoutine);
    bw::Audio_VxalSourcef(source_id, AL_SEC_OFFSET, GetStartOffset());
    PlaybackCheck("Setting source offset", kRoutine);
    bw::Audio_VxalSourcei(source_id, AL_LOOPING, loop ? 1 : 0);
    PlaybackCheck("Setting source loop state", kRoutine);
    bw::Audio_VxalSourced(source_id, AL_LOOP_START_SECONDS, loop_start);
    PlaybackCheck("Setting source loop start", kRoutine);
    bw::Audio_VxalSourced(source_id, AL_LOOP_END_SECONDS, loop_end);
    PlaybackCheck("Setting source loop end", kRoutine);
  }
  bw::Audio_VxalSourcei(source_id, AL_BUFFER_NOTIFICATIONS, notifications ? 1 : 0);
  PlaybackCheck("Setting buffer notifications", kRoutine);
  bw::Audio_VxalSourcef(source_id, AL_GAIN, GetGain());
  PlaybackCheck("Setting source gain", kRoutine);
  bw::Audio_VxalSourcef(source_id, AL_PITCH, GetPitch());
  PlaybackCheck("Setting source pitch", kRoutine);
  bw::Audio_VxalSourcePointer(source_id, AL_SOURCE_BUS, GetBus());
  PlaybackCheck("Setting source bus", kRoutine);
  bw::Audio_VxalcSetListenerMask(static_cast<int32_t>(listener_mask));

  const float* pos = config.position;
  float vel[3] = {0, 0, 0};
  float max_distance = config.max_distance, reference = config.reference_distance,
        rolloff = config.rolloff_factor;
  if (config.kind == 2 && config.emitter) {
    pos = config.emitter->position;
    for (int i = 0; i < 3; ++i) vel[i] = config.emitter->velocity[i];
    max_distance = config.emitter->max_distance;
    reference = config.emitter->reference_distance;
    rolloff = config.emitter->falloff_factor;
  }
  if (config.kind == 1 || (config.kind == 2 && config.emitter)) {
    bw::Audio_VxalSourcef(source_id, AL_MAX_DISTANCE, max_distance);
    PlaybackCheck("Setting source max distance", kRoutine);
    bw::Audio_VxalSourcei(source_id, AL_SOURCE_RELATIVE, 0);
    PlaybackCheck("Setting source relativity", kRoutine);
    bw::Audio_VxalSource3f(source_id, AL_POSITION, pos[0], pos[1], pos[2]);
    PlaybackCheck("Setting source position", kRoutine);
    bw::Audio_VxalSource3f(source_id, AL_VELOCITY, vel[0], vel[1], vel[2]);
    PlaybackCheck("Setting source velocity", kRoutine);
    bw::Audio_VxalSourcef(source_id, AL_REFERENCE_DISTANCE, reference);
    PlaybackCheck("Setting source reference distance", kRoutine);
    bw::Audio_VxalSourcef(source_id, AL_ROLLOFF_FACTOR, rolloff);
    PlaybackCheck("Setting source rolloff factor", kRoutine);
    bw::Audio_VxalSourcei(source_id, AL_DISTANCE_MODEL, bw::Audio_FalloffToDistanceModel());
    PlaybackCheck("Setting source distance model", kRoutine);
  } else if (config.kind == 0) {
    // A plain play sits on the listener (relative, at the origin), so no distance lowers it.
    bw::Audio_VxalSourcef(source_id, AL_MAX_DISTANCE, 100000.0f);
    PlaybackCheck("Setting source max distance", kRoutine);
    bw::Audio_VxalSourcei(source_id, AL_SOURCE_RELATIVE, 1);
    PlaybackCheck("Setting source relativity", kRoutine);
    bw::Audio_VxalSource3f(source_id, AL_POSITION, 0, 0, 0);
    PlaybackCheck("Setting source position", kRoutine);
    bw::Audio_VxalSource3f(source_id, AL_VELOCITY, 0, 0, 0);
    PlaybackCheck("Setting source velocity", kRoutine);
  }
}

float AudioNoise::GetGain() const {
  const AudioSound* s = bw::Audio_SoundFind(sound_asset_index);
  float g = gain.Value() * (s ? s->gain.Value() : 1.0f);
  if (emitter) g *= emitter->gain;
  if (s)
    if (AudioGroup* group = bw::Audio_Groups().Find(s->group_id)) g *= group->GetGain();
  return g;
}

// Held to [1/256, 256]; a voice decoded while playing to 4: at four times speed one 16 KiB
// buffer of its queue lasts about 21 ms, little more than the decoder's 16 ms pass, so a higher
// pitch would play the queue dry.
float AudioNoise::GetPitch() const {
  const AudioSound* s = bw::Audio_SoundFind(sound_asset_index);
  const float p = (s ? s->pitch : 1.0f) * pitch * (emitter ? emitter->pitch : 1.0f);
  const float v = !(p > 0.00390625f) ? 0.00390625f : p;
  const float upper = compressed ? 4.0f : 256.0f;
  const float result = v <= upper ? v : upper;
  if (result != p) {
    bw::Audio_Hooks().logger(3, "Warning: Source pitch was clipped to %f\n", result);
    if (compressed && result == 4.0f)
      bw::Audio_Hooks().logger(
          4, "Note: Compressed sounds have a lower pitch limit than uncompressed sounds\n");
  }
  return result;
}

AudioBus* AudioNoise::GetBus() const {
  if (emitter) return emitter->GetBus();
  AudioMixer* m = bw::Audio_MixerGet();
  return m ? m->GetMainBus() : nullptr;
}
