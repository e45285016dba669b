/*
 * Writes the entries in input order as records of one chunk's list and returns a label for each,
 * index for index.
 */
#include "tools/datawin/texture_pages_chunk.h"

namespace bw::datawin {

TexturePageEntryRecord WholeFrame(int16_t x, int16_t y, int16_t w, int16_t h, int16_t page) {
  return {x, y, w, h, 0, 0, w, h, w, h, page};
}

std::vector<Label> WriteTexturePagesChunk(Writer& w,
                                          const std::vector<TexturePageEntryRecord>& entries) {
  ChunkWriter& c = w.Chunk("TPAG");
  const uint32_t list = c.List(static_cast<uint32_t>(entries.size()));
  std::vector<Label> labels;
  for (size_t i = 0; i < entries.size(); ++i) {
    c.BeginRecord(list, static_cast<uint32_t>(i));
    // Taken before the first field, so the label marks where the entry's data starts.
    labels.push_back(c.Here());
    const TexturePageEntryRecord& e = entries[i];
    // This order is the record's layout: eleven two-byte values, 22 bytes.
    for (int16_t v : {e.x, e.y, e.width, e.height, e.xOffset, e.yOffset, e.targetWidth,
                      e.targetHeight, e.boundingWidth, e.boundingHeight, e.page})
      c.I16(v);
  }
  return labels;
}

}  // namespace bw::datawin
