// Stand-in until runner/graphics builds the texture loading (see texture_chunks_standin.h).
#include "runner/graphics/texture_chunks_standin.h"

#include "runner/value/runtime_hooks.h"

bool EmbeddedImages_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "EMBI");
  return true;
}

bool TextureGroups_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "TGIN");
  return true;
}

void Texture_CreateFallback() {}

namespace bw {
int32_t Texture_CreatePage(const uint8_t*, uint32_t, bool) {
  // Until the graphics device makes textures, ids count up in creation order from 1000, apart
  // from any page number, so that a page left unrenumbered shows.
  static int32_t next = 1000;
  return next++;
}
void Texture_SetPageInfo(int32_t, int32_t, uint32_t, uint32_t, int16_t, int16_t) {}
void TextureGroups_FinishLoad() {}
}  // namespace bw
