/*
 * Lays out sound blocks as a slot table followed by length-prefixed data, once through the shared
 * Writer and once as a complete file image in memory, where the code patches offsets and sizes
 * itself.
 */
#include "tools/datawin/audio_data_chunk.h"

#include <cstring>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteAudioDataChunk(Writer& w, const std::vector<std::vector<uint8_t>>& blocks) {
  ChunkWriter& c = w.Chunk("AUDO");
  const uint32_t list = c.List(static_cast<uint32_t>(blocks.size()));
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].empty()) continue;
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.U32(static_cast<uint32_t>(blocks[i].size()));
    c.Bytes(blocks[i].data(), blocks[i].size());
  }
  c.Align();
}

std::vector<uint8_t> AudioGroupFileImage(const std::vector<std::vector<uint8_t>>& blocks) {
  std::vector<uint8_t> out;
  auto put = [&out](uint32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &v, 4);
  };
  auto patch = [&out](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  out.insert(out.end(), {'F', 'O', 'R', 'M'});
  put(0);
  out.insert(out.end(), {'A', 'U', 'D', 'O'});
  put(0);
  put(static_cast<uint32_t>(blocks.size()));
  const size_t table = out.size();
  for (size_t i = 0; i < blocks.size(); ++i) put(0);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].empty()) continue;
    while (out.size() % 4 != 0) out.push_back(0);
    // The slot points at the length word, not at the sound bytes. The table starts at byte 20, so
    // blocks of 5 and 3 bytes get slots 28 and 40.
    patch(table + 4 * i, static_cast<uint32_t>(out.size()));
    put(static_cast<uint32_t>(blocks[i].size()));
    out.insert(out.end(), blocks[i].begin(), blocks[i].end());
  }
  while (out.size() % 4 != 0) out.push_back(0);
  // Sizes exclude their own tag and size word but include the final padding: a 48-byte image
  // stores 40 and 32.
  patch(4, static_cast<uint32_t>(out.size() - 8));
  patch(12, static_cast<uint32_t>(out.size() - 16));
  return out;
}

}  // namespace bw::datawin
