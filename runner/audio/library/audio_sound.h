#pragma once
// The library's sound assets: one record per playable sound, kept in four tables told apart by
// their id range (registered sounds, buffer sounds, queues, streams). Slots are reused: a new
// asset takes the first empty slot of its table and appends only when none is empty.
//
// An id is its table's first id plus the slot (kAudioIdSpan apart), so a lookup is a division
// and an index, and a table holds at most 100,000 assets. The tables change on the main thread;
// a group's loading thread prepares the group's own assets (AudioGroup_LoadSounds).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runner/audio/mixer/gain_ramp.h"

struct AudioSoundDesc {
  const char* name = nullptr;
  const char* file = nullptr;  // given for sounds streamed from an outside file
  int32_t kind = 0;            // storage kind
  float gain = 1.0f;
  int32_t group_id = 0;
  int32_t index_in_group = 0;
  float duration = -1.0f;  // negative when the length has not been measured
};

struct AudioSound {
  std::string name;
  // Linear; ramps move on the library's tick.
  GainRamp gain;
  float pitch = 1.0f;
  // Seconds.
  double loop_start = 0;
  double loop_end = 0;  // 0 means the end of the sound
  // The asset's block in the game data or a group file: a 32-bit length, then the encoded or
  // WAV bytes. Not owned (the data file or the group's image holds it); null until attached.
  const uint8_t* file_image = nullptr;
  int32_t buffer_id = 0;
  int32_t index_in_group = 0;
  // The AL buffer holding the decoded samples; -1 (or 0) when there is none yet.
  int32_t device_buffer = -1;
  // From the storage kind: read from a file while playing; decoded while playing; decoded whole
  // into device_buffer when prepared.
  bool streamed = false;
  bool compressed = false;
  bool decode_on_prepare = false;
  // The encoded bytes inside file_image (after its length word); not owned.
  const uint8_t* compressed_data = nullptr;
  uint32_t compressed_length = 0;
  // A streamed sound's file.
  std::string file_path;
  // Seconds, negative while not measured.
  double duration = -1.0;
  int32_t sample_rate = 0;
  int32_t channels = 0;
  float start_position = 0;
  int32_t group_id = 0;
  // An audio queue's sample format and channel count, fixed at creation: the bytes of every
  // buffer queued on it are read in them.
  int32_t queue_sample_format = 0;
  int32_t queue_channels = 0;
  // The voice last reserved for an audio queue (an AudioNoise, not owned). Only stored: a
  // change of the voice count leaves it dangling, so the voice is always looked up through the
  // table (Audio_FirstVoiceNotStopping).
  void* queue_voice = nullptr;
  bool is_queue = false;
  // Whether the queue posts an event as each buffer it was given is played through.
  bool queue_events = false;

  AudioSound() { gain.Init(1.0f); }
  ~AudioSound();
  AudioSound(const AudioSound&) = delete;
  AudioSound& operator=(const AudioSound&) = delete;

  // Sets the streamed, compressed and decode-on-prepare flags a storage kind asks for.
  void ApplyStorageKind(int32_t kind);
  // Loop-point setters with the clipping of an asset's loop points (warnings logged).
  void SetLoopStart(double seconds);
  void SetLoopEnd(double seconds);
  // Makes the asset playable once its file image is attached: an uncompressed image becomes a
  // device buffer (a failure is logged and leaves the previous buffer); compressed data is only
  // recorded, for voices to decode while playing. Streamed assets and missing images do nothing.
  void Prepare();
  // Decodes the compressed data whole into a new device buffer; 0 when it cannot be decoded.
  int32_t DecodeMemoryStream();
  // Deletes the device buffer when it is a valid one.
  void FreeALBuffer();
};

namespace bw {

constexpr int32_t kAudioIdSpan = 100000;
constexpr int32_t kFirstBufferSoundId = 100000;
constexpr int32_t kFirstQueueId = 200000;
constexpr int32_t kFirstStreamId = 300000;
constexpr int32_t kFirstVoiceId = 400000;
inline bool Audio_IsQueueId(int32_t id) { return id >= kFirstQueueId && id < kFirstStreamId; }

struct AudioSoundTables {
  std::vector<std::unique_ptr<AudioSound>> assets;
  std::vector<std::string> names;  // parallel to assets, empty for an empty slot
  std::unordered_map<std::string, int32_t> name_map;
  std::vector<std::unique_ptr<AudioSound>> buffer_sounds;
  std::vector<std::unique_ptr<AudioSound>> queues;
  std::vector<std::unique_ptr<AudioSound>> streams;
};

AudioSoundTables& Audio_Sounds();
// Releases every asset of every table.
void Audio_SoundsClear();
// The asset an id below the voice range maps to, or null.
AudioSound* Audio_SoundFind(int32_t id);
// The first empty slot of a table, appending one when none is empty.
size_t Audio_SoundFreeSlot(std::vector<std::unique_ptr<AudioSound>>& table);

}  // namespace bw
