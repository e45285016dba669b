/*
 * Writes the FUNC chunk: an entry count in the newer layout only, then each name with its use
 * count and first place.
 */
#include "tools/datawin/function_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteFunctionChunk(Writer& w, bool newer, const std::vector<NameUse>& functions) {
  ChunkWriter& c = w.Chunk("FUNC");
  if (newer) c.U32(static_cast<uint32_t>(functions.size()));
  for (const NameUse& f : functions) {
    c.String(f.name);
    c.U32(f.count);
    if (f.first.chunk < 0) c.NullRef(); else c.Ref(f.first);
  }
}

}  // namespace bw::datawin
