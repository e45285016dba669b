/*
 * Writes the given bytes as a chunk's contents, adding no count or list.
 */
#include "tools/datawin/raw_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteRawChunk(Writer& w, const char* tag, const std::vector<uint8_t>& bytes) {
  w.Chunk(tag).Bytes(bytes.data(), bytes.size());
}

}  // namespace bw::datawin
