/*
 * Writes the script slots as a list of records, each a name and a code word.
 */
#include "tools/datawin/script_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteScriptChunk(Writer& w, const std::vector<ScriptRecord>& scripts) {
  ChunkWriter& c = w.Chunk("SCPT");
  const uint32_t list = c.List(static_cast<uint32_t>(scripts.size()));
  for (size_t i = 0; i < scripts.size(); ++i) {
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(scripts[i].name);
    // A constructor with code 5 is written as 0x80000005.
    c.U32(static_cast<uint32_t>(scripts[i].code) | (scripts[i].constructor ? 0x80000000u : 0u));
  }
}

}  // namespace bw::datawin
