/*
 * Walks the chunk's offset list, bounds-checks each entry, parses its info text into a description
 * and hands that to the effects manager under the entry's name.
 */
#include "runner/draw/effects_chunk.h"

#include "runner/draw/effects.h"
#include "runner/base/game_data_view.h"

void bw::Effects_LoadChunk(const bw::ChunkView& c) {
  // Body word 0 is not read; the entry count and offsets follow it.
  const uint32_t count = c.BodyU32(4);
  // The product is widened to 64 bits because a large count times 4 would wrap in 32 bits.
  c.NeedInBody(8, uint64_t{count} * 4, "the effect description list");
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = c.BodyU32(8 + 4 * i);
    if (entry == 0) c.Fail("an effect description entry has no offset");
    c.Need(entry, 8, "an effect description entry");
    const char* name = c.String(c.U32(entry));
    const char* info = c.String(c.U32(uint64_t{entry} + 4));
    if (name == nullptr || info == nullptr) c.Fail("an effect description lacks its name or info text");
    EffectDescription description;
    EffectDescription_ParseInfo(&description, info, name);
    EffectsManager::AddDescription(name, std::move(description));
  }
}
