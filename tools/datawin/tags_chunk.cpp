/*
 * Writes the TAGS chunk front to back: the version, a counted run of tag names, then one list
 * record per asset key.
 */
#include "tools/datawin/tags_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteTagsChunk(Writer& w, const TagsChunk& t) {
  ChunkWriter& c = w.Chunk("TAGS");
  c.I32(t.version);
  c.U32(static_cast<uint32_t>(t.tags.size()));
  for (const std::string& s : t.tags) c.String(s);
  const uint32_t list = c.List(static_cast<uint32_t>(t.assets.size()));
  for (size_t i = 0; i < t.assets.size(); ++i) {
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.I32(t.assets[i].first);
    c.U32(static_cast<uint32_t>(t.assets[i].second.size()));
    // Names are repeated here as strings, not as positions in the run above.
    for (const std::string& s : t.assets[i].second) c.String(s);
  }
}

}  // namespace bw::datawin
