#pragma once
// A voice played: the configuration one play asks for (plain, at a position or on an emitter),
// the voice started and its source set up from it, and the gain, pitch and bus the voice takes
// from its sound, its emitter and its audio group. It stands above the voice record and the
// emitter, since it reads both; the voice table and the play entry points stand above it.
#include <cstdint>

class AudioEmitter;
struct AudioSound;
struct SoundPlayRequest;

// Units as in SoundPlayRequest (gain linear, offset seconds with -1 for the sound's own start,
// distances in game units). sound and emitter are looked up by Init and not owned; the
// configuration lives only for the play that builds it.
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

