// The sound asset entry points (vxal_sounds.h). Main thread only. An asset freed while voices
// play it stops them first, so no voice outlives the record it reads its gain and loop from.

#include "runner/audio/library/vxal_sounds.h"

#include <cstdio>

#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/vxal_result.h"
#include "runner/audio/library/voice_table.h"
#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/compressed_audio_stream.h"

namespace bw {
namespace vxal_sounds {
constexpr const char* kFile = "VxAL/src/Audio_Sound";

int32_t Missing() {
  return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
}
int32_t NoAsset() {
  return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio asset\n");
}
int32_t NoVoice() {
  return VxAL_SetLastError(VxAL_InvalidSoundInstance,
                                "Index did not map to an existing sound instance\n");
}

int32_t AssetGone() {
  return VxAL_SetLastError(VxAL_Failed, "Sound instance did not map to a valid audio asset\n");
}

// The asset behind a sound id, or behind the voice a voice id names.
int32_t Resolve(int32_t id, AudioSound** out) {
  if (id >= kFirstVoiceId) {
    AudioNoise* v = Audio_FindVoice(id);
    if (!v) return NoVoice();
    *out = Audio_SoundFind(v->sound_asset_index);
    return *out ? VxAL_Ok : AssetGone();
  }
  *out = Audio_SoundFind(id);
  return *out ? VxAL_Ok : NoAsset();
}

// At once, not faded: the asset (and for a buffer sound the script buffer's bytes its AL buffer
// points into) goes right after, and a fading source would go on reading it.
void StopVoicesOf(int32_t id) {
  for (auto& v : Audio_Voices())
    if (v->sound_asset_index == id) Audio_StopSoundNoise(v.get(), true);
}

int32_t LoopTarget(int32_t id, AudioSound** out) {
  if (id >= kFirstVoiceId) {
    AudioNoise* v = Audio_FindVoice(id);
    if (!v) return NoVoice();
    *out = Audio_SoundFind(v->sound_asset_index);
    if (!*out) return AssetGone();
    if ((*out)->is_queue)
      return VxAL_SetLastError(VxAL_InvalidHandle, "Audio queues do not support looping operations\n");
    return VxAL_Ok;
  }
  if (int32_t r = Resolve(id, out)) return r;
  if ((*out)->is_queue)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Audio queues do not support looping operations\n");
  if ((*out)->duration <= 0)
    return VxAL_SetLastError(VxAL_Failed, "Audio asset did not have a valid duration\n");
  return VxAL_Ok;
}

template <typename Fn>
void ForEachSlot(Fn fn) {
  AudioSoundTables& t = Audio_Sounds();
  const std::vector<std::unique_ptr<AudioSound>>* tables[] = {&t.assets, &t.buffer_sounds,
                                                             &t.queues, &t.streams};
  for (int k = 0; k < 4; ++k)
    for (size_t i = 0; i < tables[k]->size(); ++i)
      if ((*tables[k])[i]) fn(k * kAudioIdSpan + static_cast<int32_t>(i));
}
}  // namespace vxal_sounds
}  // namespace bw

using namespace bw;
using namespace bw::vxal_sounds;

// Registered assets take the first empty slot, so the chunk's list order gives each asset its
// id. A name already taken keeps pointing at its first asset (the lookup by name finds that
// one). The asset joins its group now; a group loaded already prepares it at once.
int32_t bw::VxAL_AudioCreate(const AudioSoundDesc* desc, int32_t* out_index) {
  if (!desc || !out_index) return Missing();
  auto sound = std::make_unique<AudioSound>();
  if (desc->name) sound->name = desc->name;
  if (desc->file) sound->file_path = desc->file;
  sound->gain.Init(desc->gain);
  sound->index_in_group = desc->index_in_group;
  sound->device_buffer = 0;
  sound->duration = desc->duration;
  sound->ApplyStorageKind(desc->kind);
  sound->group_id = desc->group_id;

  AudioSoundTables& t = bw::Audio_Sounds();
  size_t slot = t.assets.size();
  for (size_t i = 0; i < t.assets.size(); ++i)
    if (!t.assets[i]) {
      slot = i;
      break;
    }
  if (slot < t.assets.size()) {
    if (!t.names[slot].empty())
      return VxAL_SetLastError(VxAL_Failed, "Audio index already contains asset data\n");
  } else {
    t.assets.emplace_back();
    t.names.emplace_back();
  }
  t.names[slot] = sound->name;
  t.name_map.emplace(sound->name, static_cast<int32_t>(slot));  // the first holder keeps it
  t.assets[slot] = std::move(sound);
  if (AudioGroup* group = bw::Audio_Groups().Find(t.assets[slot]->group_id))
    group->AddSound(t.assets[slot].get());
  *out_index = static_cast<int32_t>(slot);
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioFind(const char* name, int32_t* out_index) {
  if (!name || !out_index) return Missing();
  const auto& map = bw::Audio_Sounds().name_map;
  const auto it = map.find(name);
  if (it == map.end())
    return VxAL_SetLastError(VxAL_InvalidValue, "Name did not map to an existing audio asset\n");
  *out_index = it->second;
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetCount(int32_t* out_count) {
  if (!out_count) return Missing();
  int32_t n = 0;
  ForEachSlot([&](int32_t) { ++n; });
  *out_count = n;
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioList(int32_t* out_ids) {
  if (!out_ids) return Missing();
  ForEachSlot([&](int32_t id) { *out_ids++ = id; });
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioExists(int32_t id, int32_t* out_flag) {
  if (!out_flag) return Missing();
  *out_flag = id < kFirstVoiceId ? bw::Audio_SoundFind(id) != nullptr
                                 : Audio_NoiseIsPlaying(Audio_FindVoice(id));
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetDuration(int32_t id, float* out_seconds) {
  if (!out_seconds) return Missing();
  AudioSound* s = nullptr;
  if (int32_t r = Resolve(id, &s)) return r;
  *out_seconds = static_cast<float>(s->duration);
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetGroupId(int32_t id, int32_t* out_group) {
  if (!out_group) return Missing();
  AudioSound* s = nullptr;
  if (int32_t r = Resolve(id, &s)) return r;
  *out_group = s->group_id;
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetName(int32_t id, const char** out_name) {
  if (!out_name) return Missing();
  if (id >= kFirstVoiceId) {
    AudioNoise* v = Audio_FindVoice(id);
    if (!v) return NoVoice();
    id = v->sound_asset_index;
  }
  const AudioSoundTables& t = bw::Audio_Sounds();
  const bool named = id >= 0 && id < kAudioIdSpan && static_cast<size_t>(id) < t.names.size() &&
                     !t.names[static_cast<size_t>(id)].empty();
  *out_name = named ? t.names[static_cast<size_t>(id)].c_str() : nullptr;
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetFilePath(int32_t id, const char** out_path) {
  if (!out_path) return Missing();
  AudioSound* s = nullptr;
  if (int32_t r = Resolve(id, &s)) return r;
  *out_path = s->file_path.empty() ? nullptr : s->file_path.c_str();
  return VxAL_Ok;
}

int32_t bw::VxAL_AudioGetType(int32_t id, int32_t* out_type) {
  if (!out_type) return Missing();
  AudioSound* s = nullptr;
  if (int32_t r = Resolve(id, &s)) return r;
  *out_type = s->streamed ? 1 : 0;
  return VxAL_Ok;
}

int32_t bw::VxAL_BufferSoundCreate(const void* data, int32_t buffer_id, int32_t sample_format,
                                        int32_t sample_rate, int32_t byte_offset, int32_t byte_length,
                                        int32_t channels, int32_t* out_id) {
  if (!out_id) return Missing();
  auto& table = bw::Audio_Sounds().buffer_sounds;
  const size_t slot = bw::Audio_SoundFreeSlot(table);
  const int32_t id = kFirstBufferSoundId + static_cast<int32_t>(slot);
  auto sound = std::make_unique<AudioSound>();
  Audio_VxalGenBuffers(1, &sound->device_buffer);
  // A missing context leaves the name unset: that is a failure too, not a silent sound.
  if (VxAL_CheckError("Generating buffer", vxal_sounds::kFile, "VxAL_BufferSoundCreate", __LINE__) !=
          AL_NO_ERROR ||
      !Audio_VxalIsBuffer(sound->device_buffer)) {
    sound->device_buffer = -1;
    table[slot].reset();
    return VxAL_SetLastError(VxAL_Failed, "Failed to generate an audio buffer for a buffer sound\n");
  }
  const bool eight_bit = sample_format == 1;
  const bool stereo = channels == 1;
  int format = eight_bit ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  if (stereo) format = eight_bit ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  const char* bytes = data ? static_cast<const char*>(data) + byte_offset : nullptr;
  // A trailing part frame is not sound: the buffer holds the whole frames only.
  const int64_t frame_bytes = (eight_bit ? 1 : 2) * (stereo ? 2 : 1);
  const int64_t frames = byte_length / frame_bytes;
  Audio_VxalBufferData(sound->device_buffer, format, bytes, frames * frame_bytes, sample_rate);
  if (VxAL_CheckError("Buffering data", vxal_sounds::kFile, "VxAL_BufferSoundCreate", __LINE__) !=
      AL_NO_ERROR) {
    table[slot].reset();  // the record's release deletes its buffer
    return VxAL_SetLastError(VxAL_Failed, "Failed to buffer the given data\n");
  }
  sound->channels = stereo ? 2 : 1;
  sound->duration = sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0.0;
  sound->buffer_id = buffer_id;
  char name[32];
  std::snprintf(name, sizeof name, "buffer sound: %d", id);
  sound->name = name;
  table[slot] = std::move(sound);
  *out_id = id;
  return VxAL_Ok;
}

int32_t bw::VxAL_BufferSoundFree(int32_t id, int32_t* out_buffer_id) {
  if (!out_buffer_id) return Missing();
  auto& table = bw::Audio_Sounds().buffer_sounds;
  const int64_t slot = static_cast<int64_t>(id) - kFirstBufferSoundId;
  if (slot < 0 || slot >= static_cast<int64_t>(table.size()) || !table[static_cast<size_t>(slot)])
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing buffer sound\n");
  StopVoicesOf(id);
  *out_buffer_id = table[static_cast<size_t>(slot)]->buffer_id;
  table[static_cast<size_t>(slot)].reset();
  return VxAL_Ok;
}

// A stream is a file played by decoding while playing; its length and format are read from the
// file now (one open and close), and a file that cannot be read still makes a stream, whose
// play later fails in its decoding task.
int32_t bw::VxAL_StreamCreate(const char* path, int32_t* out_id) {
  if (!path || !out_id) return Missing();
  auto& table = bw::Audio_Sounds().streams;
  const size_t slot = bw::Audio_SoundFreeSlot(table);
  auto sound = std::make_unique<AudioSound>();
  sound->device_buffer = 0;
  sound->channels = 1;
  sound->streamed = sound->compressed = true;
  sound->name = sound->file_path = path;
  StreamInfo info;
  if (Vorbis_ReadFileInfo(path, &info)) {
    sound->duration = info.duration;
    sound->sample_rate = info.sample_rate;
    sound->channels = info.channels;
  }
  table[slot] = std::move(sound);
  *out_id = kFirstStreamId + static_cast<int32_t>(slot);
  return VxAL_Ok;
}

int32_t bw::VxAL_StreamFree(int32_t id) {
  auto& table = bw::Audio_Sounds().streams;
  const int64_t slot = static_cast<int64_t>(id) - kFirstStreamId;
  if (slot < 0 || slot >= static_cast<int64_t>(table.size()) || !table[static_cast<size_t>(slot)])
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio stream\n");
  StopVoicesOf(id);
  table[static_cast<size_t>(slot)].reset();
  return VxAL_Ok;
}

int32_t bw::VxAL_LoopSetStart(int32_t id, double seconds) {
  AudioSound* s = nullptr;
  if (int32_t r = LoopTarget(id, &s)) return r;
  if (id >= kFirstVoiceId) {
    Audio_FindVoice(id)->SetLoopStart(seconds);
    return VxAL_Ok;
  }
  s->SetLoopStart(seconds);
  for (auto& v : Audio_Voices())
    if (v->sound_asset_index == id) v->SetLoopStart(s->loop_start);
  return VxAL_Ok;
}

int32_t bw::VxAL_LoopSetEnd(int32_t id, double seconds) {
  AudioSound* s = nullptr;
  if (int32_t r = LoopTarget(id, &s)) return r;
  if (id >= kFirstVoiceId) {
    Audio_FindVoice(id)->SetLoopEnd(seconds);
    return VxAL_Ok;
  }
  s->SetLoopEnd(seconds);
  for (auto& v : Audio_Voices())
    if (v->sound_asset_index == id) v->SetLoopEnd(s->loop_end);
  return VxAL_Ok;
}

int32_t bw::VxAL_LoopGetStart(int32_t id, double* out_seconds) {
  if (!out_seconds) return Missing();
  AudioSound* s = nullptr;
  if (int32_t r = LoopTarget(id, &s)) return r;
  *out_seconds = id >= kFirstVoiceId ? Audio_FindVoice(id)->GetLoopStart() : s->loop_start;
  return VxAL_Ok;
}

int32_t bw::VxAL_LoopGetEnd(int32_t id, double* out_seconds) {
  if (!out_seconds) return Missing();
  AudioSound* s = nullptr;
  if (int32_t r = LoopTarget(id, &s)) return r;
  *out_seconds = id >= kFirstVoiceId ? Audio_FindVoice(id)->GetLoopEnd() : s->loop_end;
  return VxAL_Ok;
}
