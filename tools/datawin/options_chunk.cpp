/*
 * Writes the OPTN chunk in a fixed order: marker, version, flags, colour and zero padding, then a
 * constant count and that many name and value strings.
 */
#include "tools/datawin/options_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteOptionsChunk(Writer& w, const OptionsChunk& o) {
  ChunkWriter& c = w.Chunk("OPTN");
  c.I32(o.marker);
  c.I32(o.version);
  c.U64(o.flags);
  c.U32(0);
  c.U32(o.windowColour);
  c.Zeros(36);
  c.U32(static_cast<uint32_t>(o.constants.size()));
  for (const auto& [name, value] : o.constants) {
    c.String(name);
    c.String(value);
  }
}

}  // namespace bw::datawin
