/*
 * Writes a count followed directly by one string reference per feature, with no slot list between
 * them.
 */
#include "tools/datawin/feature_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteFeatureChunk(Writer& w, const std::vector<std::string>& features) {
  ChunkWriter& c = w.Chunk("FEAT");
  c.U32(static_cast<uint32_t>(features.size()));
  for (const std::string& f : features) c.String(f);
}

}  // namespace bw::datawin
