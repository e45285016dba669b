// The voice record's own steps (audio_noise.h): loop points, start offset, gain ramp, and the
// start of a compressed voice's decoding. Main thread only.

#include "runner/audio/library/audio_noise.h"

#include "runner/audio/library/audio_core.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/decoding_task.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/buffer_queue.h"

namespace bw {
namespace audio_noise {
constexpr const char* kNoiseFile = "VxAL/src/Audio_Noise";
int32_t g_next_instance = 400001;

void NoiseCheck(const char* step, const char* routine) {
  VxAL_CheckError(step, kNoiseFile, routine, __LINE__);
}
}  // namespace audio_noise

int32_t Audio_NextInstanceId() { return audio_noise::g_next_instance++; }

// The task is handed its loop and start before the pool sees it, so its first buffer already
// holds the right frames. The source takes its reference on the queue here, the task the other.
bool Audio_StartVoiceDecoding(AudioNoise* voice, AudioSound* sound) {
  if (!AudioCore_GetDecoderPool()) return false;
  BufferQueue* queue = AudioCore_TakeBufferQueue();
  if (!queue) return false;
  DecodingTask* task = DecodingTask::Create(sound, queue, voice->sound_instance_id);
  Audio_VxalSourcePointer(voice->source_id, AL_SOURCE_BUFFER_QUEUE, queue);
  // The worker applies these in order once the stream is open, before it decodes a buffer.
  const double offset = voice->start_offset != -1.0f ? voice->start_offset : sound->start_position;
  task->Post({kDecodeSetLooping, voice->loop ? 1.0 : 0.0});
  task->Post({kDecodeSetLoopStart, voice->loop_start});
  task->Post({kDecodeSetLoopEnd, voice->loop_end});
  task->Post({kDecodeSeek, offset});
  AudioCore_AddDecodingTask(task);
  return true;
}

void Audio_PostVoiceMessage(AudioNoise* voice, int message, double value) {
  if (voice && voice->compressed) AudioCore_PostDecodingMessage(voice->sound_instance_id, {message, value});
}
}  // namespace bw

using bw::audio_noise::NoiseCheck;

float AudioNoise::GetStartOffset() const {
  if (start_offset != -1.0f) return start_offset;
  const AudioSound* s = bw::Audio_SoundFind(sound_asset_index);
  return s ? s->start_position : 0.0f;
}

// Clipped to [0, the loop end or the duration] (logged). A compressed voice's task gets it as a
// message; a plain voice sets it on its source, which keeps loop points on the sound's buffer.
void AudioNoise::SetLoopStart(double x) {
  if (!Live()) return;
  const auto log = bw::Audio_Hooks().logger;
  const double a = x > 0 ? x : 0;
  double value = a;
  if (a != x) {
    log(3, "Warning: Loop start was clipped to %f as it cannot be negative (%f)\n", 0.0, x);
  } else {
    const double e = GetLoopEndOrDuration();
    value = a <= e ? a : e;
    if (value != x)
      log(3, "Warning: Loop start (%f) was clipped to %f as it cannot be greater than the loop end (%f)\n",
          x, value, e);
  }
  loop_start = value;
  if (compressed) {
    bw::Audio_PostVoiceMessage(this, 1, value);
  } else {
    bw::Audio_VxalSourced(source_id, AL_LOOP_START_SECONDS, value);
    NoiseCheck("Setting source loop start", "SetLoopStart");
  }
}

void AudioNoise::SetLoopEnd(double x) {
  if (!Live()) return;
  const auto log = bw::Audio_Hooks().logger;
  const double lower = x > 0 ? loop_start : 0;
  const double raised = x <= lower ? lower : x;
  double value = raised;
  if (raised != x) {
    log(3, "Warning: Loop end (%f) was clipped to %f as it cannot be less than the loop start (%f)\n",
        x, raised, lower);
  } else {
    const AudioSound* s = bw::Audio_SoundFind(sound_asset_index);
    const double d = s ? s->duration : 0;
    value = x <= d ? x : d;
    if (value != x)
      log(3, "Warning: Loop end (%f) was clipped to %f as it cannot be greater than the duration\n",
          x, value);
  }
  loop_end = value;
  if (compressed) {
    bw::Audio_PostVoiceMessage(this, 2, value);
  } else {
    bw::Audio_VxalSourced(source_id, AL_LOOP_END_SECONDS, value);
    NoiseCheck("Setting source loop end", "SetLoopEnd");
  }
}

void AudioNoise::SetLoopState(bool on) {
  if (!Live()) return;
  loop = on;
  if (compressed) {
    bw::Audio_PostVoiceMessage(this, 0, on ? 1 : 0);
  } else {
    bw::Audio_VxalSourcei(source_id, AL_LOOPING, on ? 1 : 0);
    NoiseCheck("Setting source loop state", "SetLoopState");
  }
}

double AudioNoise::GetLoopStart() const { return Live() ? loop_start : 0; }
double AudioNoise::GetLoopEnd() const { return Live() ? loop_end : 0; }
bool AudioNoise::GetLoopState() const { return Live() && loop; }

double AudioNoise::GetLoopEndOrDuration() const {
  if (!Live()) return 0;
  if (loop_end > 0) return loop_end;
  const AudioSound* s = bw::Audio_SoundFind(sound_asset_index);
  return s ? s->duration : 0;
}

void AudioNoise::DetachGainRamp() { bw::ActiveGainRamps::Remove(&gain); }
