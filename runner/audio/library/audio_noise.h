#pragma once
// A voice: the record that plays one sound instance on one AL source, and the configuration a
// play starts it from. A voice keeps its source for as long as the library's voice table lives.
#include <cstdint>

#include "runner/audio/mixer/gain_ramp.h"

class AudioBus;
class AudioEmitter;
struct AudioSound;
struct SoundPlayRequest;

struct PlaybackConfiguration {
  int32_t kind = 0;  // 0 plain, 1 at a position, 2 on an emitter
  float position[3] = {0, 0, 0};
  float reference_distance = 0;
  float max_distance = 1.0f;
  float rolloff_factor = 1.0f;
  AudioSound* sound = nullptr;
  int32_t sound_asset_index = 0;
  AudioEmitter* emitter = nullptr;
  int32_t emitter_index = -1;
  float priority = 0;
  bool loop = false;
  float gain = 1.0f;
  float offset = -1.0f;
  float pitch = 1.0f;
  uint32_t listener_mask = 1;

  void Init(int32_t sound_index, int32_t emitter_index, float priority, bool loop);
  // A plain configuration of a sound alone (sync groups and audio queues).
  void ForAsset(int32_t sound_index, float priority, bool loop);
  void FromRequest(const SoundPlayRequest& request);
  // True (and the reason logged) when the play must be refused.
  bool IsInvalid() const;
};

struct AudioNoise {
  bool active = false;
  bool stopping = false;
  bool compressed = false;
  int32_t source_index = -1;  // the voice index: its slot in the voice table, -1 for none
  int32_t source_id = 0;      // the AL source the slot drives
  int32_t sound_instance_id = 0;
  int32_t sound_asset_index = 0;
  float priority = 1.0f;
  bool loop = false;
  GainRamp gain;
  float start_offset = 0;  // seconds; -1 is the sound's default
  float pitch = 1.0f;
  uint32_t listener_mask = 1;
  AudioEmitter* emitter = nullptr;
  double loop_start = 0;
  double loop_end = 0;  // 0 means the end of the sound
  void* decoding_task = nullptr;

  AudioNoise() { gain.Init(1.0f); }
  ~AudioNoise() { DetachGainRamp(); }
  AudioNoise(const AudioNoise&) = delete;
  AudioNoise& operator=(const AudioNoise&) = delete;

  void Start(const PlaybackConfiguration& config);
  void ConfigureSource(const PlaybackConfiguration& config);
  // voice gain x sound gain x emitter gain x audio group gain.
  float GetGain() const;
  // The composed pitch clipped to [1/256, 256] (4 for a voice decoded while playing).
  float GetPitch() const;
  float GetStartOffset() const;
  AudioBus* GetBus() const;
  uint32_t GetListenerMask() const { return listener_mask; }
  void SetLoopStart(double seconds);
  void SetLoopEnd(double seconds);
  void SetLoopState(bool on);
  double GetLoopStart() const;
  double GetLoopEnd() const;
  bool GetLoopState() const;
  double GetLoopEndOrDuration() const;
  void DetachGainRamp();

 private:
  bool Live() const { return active && !stopping && source_index >= 0; }
};

namespace bw {
// The next sound instance id (400,001 first; the counter only grows).
int32_t Audio_NextInstanceId();
// Posts a message to a voice's decoding task: 0 loop state, 1 loop start, 2 loop end, 3 seek,
// 4 stop. Does nothing for a voice that is not decoded while playing.
void Audio_PostVoiceMessage(AudioNoise* voice, int message, double value);
}  // namespace bw
