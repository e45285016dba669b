// Sound asset records and their tables (audio_sound.h). Main thread, except Prepare, which a
// group's loading thread also calls for the group's own assets.

#include "runner/audio/library/audio_sound.h"

#include <cstring>

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/compressed_audio_stream.h"
#include "runner/audio/mixer/pcm_buffer.h"
#include "runner/audio/mixer/wav_image.h"

AudioSound::~AudioSound() {
  FreeALBuffer();
  queue_voice = nullptr;
  bw::ActiveGainRamps::Remove(&gain);
}

// Storage kinds: 0 or below and 101 in memory, uncompressed; 100 (and 1 to 99, read the same
// way) streamed from its own file and decoded while playing; 102 compressed in memory, decoded
// while playing; 103 compressed in memory, decoded whole when prepared. Flags not named by a
// kind keep their values.
void AudioSound::ApplyStorageKind(int32_t kind) {
  if (kind > 0 && kind < 100) {
    streamed = compressed = true;
  } else if (kind <= 0) {
    streamed = compressed = false;
  } else if (kind == 100) {
    streamed = compressed = true;
  } else if (kind == 101) {
    streamed = compressed = false;
  } else if (kind == 102) {
    compressed = true;
  } else if (kind == 103) {
    decode_on_prepare = true;
  }
}

void AudioSound::SetLoopStart(double seconds) {
  const auto log = bw::Audio_Hooks().logger;
  if (seconds < 0) {
    loop_start = 0;
    log(3, "Warning: Loop start was clipped to %f as it cannot be negative (%f)\n", 0.0, seconds);
    return;
  }
  const double end = duration < 0 ? 0 : (loop_end > 0 ? loop_end : duration);
  if (seconds > end) {
    loop_start = end;
    log(3, "Warning: Loop start (%f) was clipped to %f as it cannot be greater than the loop end (%f)\n",
        seconds, end, end);
    return;
  }
  loop_start = seconds;
}

void AudioSound::SetLoopEnd(double seconds) {
  const auto log = bw::Audio_Hooks().logger;
  const double lower = seconds <= 0 ? 0 : loop_start;
  if (duration < 0) log(3, "Warning: Asset duration is not currently known - using %f\n", 0.0);
  const double upper = duration > 0 ? duration : 0;
  if (seconds < lower) {
    loop_end = lower;
    log(3, "Warning: Loop end (%f) was clipped to %f as it cannot be less than the loop start (%f)\n",
        seconds, lower, lower);
  } else if (seconds > upper) {
    loop_end = upper;
    log(3, "Warning: Loop end (%f) was clipped to %f as it cannot be greater than the duration\n",
        seconds, upper);
  } else {
    loop_end = seconds;
  }
}

// Runs on the main thread (group 0, a sound added to a group already loading or loaded) and on a
// group's loading thread (the group's own sounds). The decode-on-prepare kind pays the whole decode
// here (allocating the samples), so a group of such sounds loads slowly but plays without a
// decoder.
void AudioSound::Prepare() {
  if (!file_image || streamed) return;
  uint32_t length = 0;
  std::memcpy(&length, file_image, sizeof length);
  if (decode_on_prepare) {
    compressed_data = file_image + sizeof length;
    compressed_length = length;
    device_buffer = DecodeMemoryStream();
    bw::Audio_VxalBufferOwnData(device_buffer);
    bw::VxAL_CheckError("Flagging buffer", "VxAL/src/Audio_Sound", "Prepare", __LINE__);
    return;
  }
  if (compressed) {
    compressed_data = file_image + sizeof length;
    compressed_length = length;
    return;
  }
  const int32_t buffer = bw::WavImage_ToBuffer(file_image + sizeof length, length);
  if (bw::VxAL_CheckError("Creating buffer from image", "VxAL/src/Audio_Sound", "Prepare", __LINE__) !=
          0 ||
      buffer == 0) {
    bw::Audio_Hooks().logger(2, "Error: Failed to create AL buffer from file image\n");
    return;
  }
  device_buffer = buffer;
}

// The new buffer owns nothing yet: the caller flags it (Audio_VxalBufferOwnData) so the samples go
// with it.
int32_t AudioSound::DecodeMemoryStream() {
  constexpr const char* kFile = "VxAL/src/Audio_Sound";
  bw::Audio_Hooks().logger(4, "Decoding %s...\n", name.c_str());
  int32_t buffer = 0;
  bw::Audio_VxalGenBuffers(1, &buffer);
  bw::VxAL_CheckError("Generating buffer", kFile, "DecodeMemoryStream", __LINE__);
  PcmBuffer* pcm = bw::Vorbis_DecodeMemory(compressed_data, compressed_length);
  if (!pcm) {
    bw::Audio_VxalDeleteBuffers(1, &buffer);
    return 0;
  }
  bw::Audio_VxalBufferData(buffer, pcm->Format(), pcm->Data(), pcm->Used(), pcm->SampleRate());
  if (bw::VxAL_CheckError("Buffering data", kFile, "DecodeMemoryStream", __LINE__) != 0) {
    bw::Audio_Hooks().allocator.release(pcm->Data());
    delete pcm;
    bw::Audio_VxalDeleteBuffers(1, &buffer);
    return 0;
  }
  delete pcm;  // the samples stay: the buffer owns them once flagged
  return buffer;
}

void AudioSound::FreeALBuffer() {
  if (device_buffer > 0 && bw::Audio_VxalIsBuffer(device_buffer)) {
    bw::Audio_VxalDeleteBuffers(1, &device_buffer);
    bw::VxAL_CheckError("Deleting buffer", "VxAL/src/Audio_Sound", "FreeALBuffer", __LINE__);
    device_buffer = -1;
  }
}

namespace bw {

AudioSoundTables& Audio_Sounds() {
  static AudioSoundTables tables;
  return tables;
}

void Audio_SoundsClear() {
  AudioSoundTables& t = Audio_Sounds();
  t.assets.clear();
  t.names.clear();
  t.name_map.clear();
  t.buffer_sounds.clear();
  t.queues.clear();
  t.streams.clear();
}

// The table is the id's hundred-thousand (0 assets, 1 buffer sounds, 2 queues, 3 streams), the
// slot its remainder; voice ids and negative ids find nothing.
AudioSound* Audio_SoundFind(int32_t id) {
  if (id < 0 || id >= kFirstVoiceId) return nullptr;
  AudioSoundTables& t = Audio_Sounds();
  const size_t slot = static_cast<size_t>(id % kAudioIdSpan);
  std::vector<std::unique_ptr<AudioSound>>* table = &t.assets;
  switch (id / kAudioIdSpan) {
    case 1: table = &t.buffer_sounds; break;
    case 2: table = &t.queues; break;
    case 3: table = &t.streams; break;
    default: break;
  }
  return slot < table->size() ? (*table)[slot].get() : nullptr;
}

size_t Audio_SoundFreeSlot(std::vector<std::unique_ptr<AudioSound>>& table) {
  for (size_t i = 0; i < table.size(); ++i)
    if (!table[i]) return i;
  table.emplace_back();
  return table.size() - 1;
}

}  // namespace bw
