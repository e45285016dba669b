/*
 * Writes one list slot per audio group and a name record for each slot not marked empty, so a
 * group's index stays its position in names.
 */
#include "tools/datawin/audio_group_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteAudioGroupChunk(Writer& w, const std::vector<std::string>& names,
                          const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("AGRP");
  const uint32_t list = c.List(static_cast<uint32_t>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(names[i]);
  }
}

}  // namespace bw::datawin
