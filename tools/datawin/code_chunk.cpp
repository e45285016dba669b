/*
 * Writes each entry's header with its bytecode straight after it, and returns where every entry's
 * first word landed, in entry order, so later chunks can refer to those places.
 */
#include "tools/datawin/code_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

std::vector<Label> WriteCodeChunk(Writer& w, bool newer, const std::vector<CodeEntry>& code) {
  ChunkWriter& c = w.Chunk("CODE");
  std::vector<Label> starts;
  const uint32_t list = c.List(static_cast<uint32_t>(code.size()));
  for (size_t i = 0; i < code.size(); ++i) {
    const CodeEntry& e = code[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(e.name);
    // The length is in bytes: three words are written as 12.
    c.U32(static_cast<uint32_t>(4 * e.words.size()));
    if (newer) {
      c.U16(e.locals);
      c.U16(e.arguments);
      c.I32(8);  // the bytecode follows this entry: 12 + 8 = 20
      c.U32(0);
    }
    starts.push_back(c.Here());
    for (uint32_t word : e.words) c.U32(word);
  }
  return starts;
}

}  // namespace bw::datawin
