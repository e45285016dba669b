#pragma once
// A voice: the record that plays one sound instance on one AL source. A voice keeps its source for
// as long as the library's voice table lives. Invariants a caller keeps: a voice is "live" (its
// setters reach the source) only while active, not stopping and holding a slot; a voice decoded
// while playing (compressed) is never set on its source directly for loop points or position,
// only through messages to its decoding task, which owns the stream.
//
// Voices are made, changed and ended on the main thread only (the sound built-ins and the
// library's tick); the mixing thread sees only their AL sources. Gains are linear, times in
// seconds, pitch a factor.
#include <cstdint>

#include "runner/audio/mixer/gain_ramp.h"

class AudioBus;
class AudioEmitter;
struct AudioSound;

struct PlaybackConfiguration;

struct AudioNoise {
  // Playing or paused (a source was started for it); false once reclaimed.
  bool active = false;
  // Fading out: still active, but its setters no longer reach the source; a play takes it only
  // by stealing (its priority is then the lowest).
  bool stopping = false;
  // Decoded while playing: its sound reaches the source through a decoding task.
  bool compressed = false;
  int32_t source_index = -1;  // the voice index: its slot in the voice table, -1 for none
  int32_t source_id = 0;      // the AL source the slot drives
  // The id scripts hold for this play (from 400,001, never reused); 0 before the first play.
  int32_t sound_instance_id = 0;
  // The id of the sound asset playing (any of the asset id ranges).
  int32_t sound_asset_index = 0;
  // A new play steals the voice of lowest priority below its own; a fading voice has -FLT_MAX
  // (first to go), a sync group's track FLT_MAX (never stolen).
  float priority = 1.0f;
  bool loop = false;
  GainRamp gain;
  float start_offset = 0;  // seconds; -1 is the sound's default
  float pitch = 1.0f;
  uint32_t listener_mask = 1;
  // The emitter it plays from (not owned; the emitter lists the voice too), or null.
  AudioEmitter* emitter = nullptr;
  double loop_start = 0;
  double loop_end = 0;  // 0 means the end of the sound
  // Never set: a compressed voice's task is found through the decoder pool by the instance id.
  void* decoding_task = nullptr;

  AudioNoise() { gain.Init(1.0f); }
  ~AudioNoise() { DetachGainRamp(); }
  AudioNoise(const AudioNoise&) = delete;
  AudioNoise& operator=(const AudioNoise&) = delete;

  // Start, ConfigureSource, GetGain, GetPitch and GetBus read the emitter and the audio group, so
  // they are defined above them, in voice_playback.cpp: the emitter reads this record, and a
  // file that it reads must not read it back.
  void Start(const PlaybackConfiguration& config);
  void ConfigureSource(const PlaybackConfiguration& config);
  // voice gain x sound gain x emitter gain x audio group gain.
  float GetGain() const;
  // The composed pitch clipped to [1/256, 256] (4 for a voice decoded while playing).
  float GetPitch() const;
  AudioBus* GetBus() const;
  float GetStartOffset() const;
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
// Starts decoding the sound for the voice: a buffer queue from the core wired to the voice's
// source, a decoding task told the voice's loop and start offset, handed to the decoder pool.
// False when there is no decoder pool or no free buffer queue (the voice then does not start).
bool Audio_StartVoiceDecoding(AudioNoise* voice, AudioSound* sound);
// Posts a message to a voice's decoding task: 0 loop state, 1 loop start, 2 loop end, 3 seek,
// 4 stop. Does nothing for a voice that is not decoded while playing.
void Audio_PostVoiceMessage(AudioNoise* voice, int message, double value);
}  // namespace bw
