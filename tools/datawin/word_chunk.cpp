/*
 * Writes one chunk holding a word count, then the words in order.
 */
#include "tools/datawin/word_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteWordChunk(Writer& w, const char* tag, const std::vector<uint32_t>& words) {
  ChunkWriter& c = w.Chunk(tag);
  // An empty list still gets its count, 0.
  c.U32(static_cast<uint32_t>(words.size()));
  for (uint32_t x : words) c.U32(x);
}

}  // namespace bw::datawin
