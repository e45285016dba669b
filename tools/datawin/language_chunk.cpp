/*
 * Writes the counts and the key table once, then for each language one value per key in key order,
 * filling missing values with empty strings and dropping surplus ones.
 */
#include "tools/datawin/language_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteLanguageChunk(Writer& w, const LanguageChunk& l) {
  ChunkWriter& c = w.Chunk("LANG");
  c.U32(1);
  c.U32(static_cast<uint32_t>(l.languages.size()));
  c.U32(static_cast<uint32_t>(l.keys.size()));
  for (const std::string& k : l.keys) c.String(k);
  for (const auto& lang : l.languages) {
    c.String(lang.name);
    c.String(lang.second);
    for (size_t k = 0; k < l.keys.size(); ++k) {
      c.String(k < lang.values.size() ? lang.values[k] : std::string());
    }
  }
}

}  // namespace bw::datawin
