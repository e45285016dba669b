/*
 * Writes the TGIN chunk in two passes: the fixed records with four reserved words each, then the
 * id lists those words are patched to point at.
 */
#include "tools/datawin/texture_groups_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteTextureGroupsChunk(Writer& w, const std::vector<TextureGroupRecord>& groups,
                             int32_t version) {
  ChunkWriter& c = w.Chunk("TGIN");
  c.I32(version);
  const uint32_t list = c.List(static_cast<uint32_t>(groups.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < groups.size(); ++i) {
    const TextureGroupRecord& g = groups[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(g.name);
    if (g.directory.empty()) c.NullRef();
    else c.String(g.directory);
    c.String(g.extension);
    c.U32(g.kind);
    for (int k = 0; k < 4; ++k) slots.push_back(c.Reserve());
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    const TextureGroupRecord& g = groups[i];
    // Same order as the reserved words: the fonts (k = 2) of group 3 belong to slot 3 * 4 + 2 =
    // 14.
    const std::vector<int32_t>* lists[4] = {&g.textures, &g.sprites, &g.fonts, &g.tilesets};
    for (int k = 0; k < 4; ++k) {
      // An empty list writes no count and leaves its word as reserved.
      if (lists[k]->empty()) continue;
      c.PatchRef(slots[i * 4 + static_cast<size_t>(k)], c.Here());
      c.U32(static_cast<uint32_t>(lists[k]->size()));
      for (int32_t id : *lists[k]) c.I32(id);
    }
  }
}

}  // namespace bw::datawin
