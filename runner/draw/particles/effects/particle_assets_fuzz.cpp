// Fuzzes the particle emitter and particle system chunk readers: the input is one chunk body,
// placed after eight bytes of chunk head in an image of exactly that size (so entry and text
// offsets may point anywhere in it), and read first as the emitters' chunk, then as the
// systems'. Each read must end cleanly (tables filled, or the loader's damage error) and never
// read outside the image.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/base/game_data_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  for (const char* tag : {"PSEM", "PSYS"}) {
    std::vector<uint8_t> image(8 + size);
    std::memcpy(image.data(), tag, 4);
    const uint32_t body = static_cast<uint32_t>(size);
    std::memcpy(image.data() + 4, &body, 4);
    if (size > 0) std::memcpy(image.data() + 8, data, size);
    const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()),
                              static_cast<uint32_t>(image.size()), 8, body, tag);
    try {
      if (tag[2] == 'E')
        bw::Draw_PartEmittersLoadChunk(chunk);
      else
        bw::Draw_PartSystemsLoadChunk(chunk);
    } catch (const bw::GameDataError&) {
    }
  }
  bw::Draw_PartSystemAssetsFree();
  bw::PartType_FreeAll();
  return 0;
}
