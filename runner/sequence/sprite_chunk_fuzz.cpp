// Fuzzes the sprite chunk reader. The input is the chunk's body, placed after eight bytes of
// chunk head in an image of exactly that size, so every record, name, frame entry, mask, vector
// and skeleton offset may point anywhere in it. A read must end cleanly (sprites in the table or
// the loader's damage error), never outside the image; every frame entry and stored mask a
// sprite keeps must lie inside the image. The collector stays off, so a freed sprite deletes the
// sequence read with it instead of leaving it to a collection that never runs here.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/graphics/texture_table.h"
#include "runner/base/game_data_view.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_chunk.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  bw::Value_RuntimeHooks().mainConsoleWrite = [](const char*) {};
  bw::Value_GCSetEnabled(false);
  std::vector<uint8_t> image(8 + size);
  std::memcpy(image.data(), "SPRT", 4);
  const uint32_t body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()),
                            static_cast<uint32_t>(image.size()), 8, body, "SPRT");
  bw::Sprite_Init();
  try {
    Sprite_LoadChunk(chunk);
  } catch (const bw::GameDataError&) {
  }
  uint64_t total = 0;
  for (int32_t i = 0; i < bw::Sprite_TableSize(); ++i) {
    const CSprite* s = bw::Sprite_Get(i);
    if (s == nullptr) continue;
    total += std::strlen(bw::Sprite_GetName(i));
    if (s->sequence != nullptr)
      total += s->sequence->name.size() + uint32_t(s->sequence->loopmode) +
               (s->sequence->xorigin != 0 ? 1 : 0);
    const int32_t entries = s->kind == SpriteKind::Bitmap ? s->frameCount : 0;
    for (int32_t f = 0; s->frames != nullptr && f < entries; ++f)
      if (s->frames[f] != nullptr) total += uint16_t(s->frames[f]->textureIndex);
    if (s->maskData != nullptr && s->maskCount > 0) {
      const int64_t cols = int64_t(s->bbox[2]) - int64_t(s->bbox[0]) + 1;
      const int64_t rows = int64_t(s->bbox[3]) - int64_t(s->bbox[1]) + 1;
      if (cols > 0 && rows > 0) {
        const uint64_t bytes = uint64_t(rows) * uint64_t((cols + 7) / 8) * uint64_t(s->maskCount);
        if (bytes > 0) total += s->maskData[bytes - 1];
      }
    }
  }
  bw::Sprite_Init();
  // The ramp textures vector sprites made are freed with them, but their table entries stay for
  // reuse; emptied here so that none is left to the end of the process.
  bw::GR_Texture_FreeAll();
  return total == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
