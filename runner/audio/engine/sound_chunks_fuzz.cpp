// Fuzzes the sound chunk readers and the group file check. The first byte picks the reader
// (SOND, AGRP, AUDO, or a whole "audiogroup<N>.dat" image); the rest is the chunk's body, placed
// after eight bytes of chunk head in an image of exactly that size, so every record, name and
// data offset may point anywhere in it. A read must end cleanly (registered records or the
// loader's damage error), never outside the image; a group image the check accepts must have
// every block inside it.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/audio/engine/sound_chunks.h"
#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/base/game_data_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const int mode = data[0] % 4;
  ++data;
  --size;
  if (mode == 3) {
    std::vector<uint8_t> file(data, data + size);
    if (bw::Audio_GroupFileIsSound(file.data(), int32_t(file.size()))) {
      uint32_t n;
      std::memcpy(&n, file.data() + 16, 4);
      uint64_t total = 0;
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t at;
        std::memcpy(&at, file.data() + 20 + 4 * i, 4);
        if (at == 0) continue;
        uint32_t length;
        std::memcpy(&length, file.data() + at, 4);
        total += file[at + 3 + length];  // the block's last byte lies inside the image
      }
      (void)total;
    }
    return 0;
  }
  static const char* const kTags[] = {"SOND", "AGRP", "AUDO"};
  std::vector<uint8_t> image(8 + size);
  std::memcpy(image.data(), kTags[mode], 4);
  const uint32_t body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()),
                            static_cast<uint32_t>(image.size()), 8, body, kTags[mode]);
  if (mode == 2) {
    // Sounds of group 0 to take the blocks.
    for (int32_t i = 0; i < 4; ++i) {
      AudioSoundDesc desc;
      desc.name = "s";
      desc.index_in_group = i;
      int32_t id;
      bw::VxAL_AudioCreate(&desc, &id);
    }
  }
  try {
    if (mode == 0) Audio_LoadSounds(chunk);
    if (mode == 1) Audio_LoadGroups(chunk);
    if (mode == 2) Audio_LoadSoundData(chunk, 0);
    int32_t count = 0;
    bw::VxAL_AudioGetCount(&count);
    for (int32_t i = 0; i < count; ++i) {
      const char* name = nullptr;
      bw::VxAL_AudioGetName(i, &name);
      if (name != nullptr && std::strlen(name) > image.size()) __builtin_trap();
    }
    // Every block a sound took lies inside the image, with its length.
    for (auto& s : bw::Audio_Sounds().assets) {
      if (!s || !s->file_image) continue;
      uint32_t length;
      std::memcpy(&length, s->file_image, 4);
      if (s->file_image < image.data() ||
          s->file_image + 4 + length > image.data() + image.size())
        __builtin_trap();
    }
  } catch (const bw::GameDataError&) {
  }
  bw::Audio_SoundsClear();
  bw::Audio_Groups().Clear();
  return 0;
}
