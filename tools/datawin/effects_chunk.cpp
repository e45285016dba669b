/*
 * Writes each effect as an aligned pair of string references behind a slot list, after a leading
 * 1; no effects leaves a count of 0.
 */
#include "tools/datawin/effects_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteEffectsChunk(Writer& w, const std::vector<EffectDescriptionRecord>& effects) {
  ChunkWriter& c = w.Chunk("FEDS");
  c.U32(1);
  const uint32_t list = c.List(static_cast<uint32_t>(effects.size()));
  for (size_t i = 0; i < effects.size(); ++i) {
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(effects[i].name);
    c.String(effects[i].info);
  }
}

}  // namespace bw::datawin
