/*
 * Writes the names as consecutive rows with no row count ahead of them; the newer layout adds
 * three leading totals and two words per row.
 */
#include "tools/datawin/variable_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteVariableChunk(Writer& w, bool newer, uint32_t globals, uint32_t instances,
                        uint32_t locals, const std::vector<NameUse>& variables) {
  ChunkWriter& c = w.Chunk("VARI");
  if (newer) {
    c.U32(globals);
    c.U32(instances);
    c.U32(locals);
  }
  for (const NameUse& v : variables) {
    c.String(v.name);
    if (newer) {
      c.I32(v.instanceType);
      c.I32(v.id);
    }
    c.U32(v.count);
    // A negative chunk marks a use without a first occurrence.
    if (v.first.chunk < 0) c.NullRef(); else c.Ref(v.first);
  }
}

}  // namespace bw::datawin
