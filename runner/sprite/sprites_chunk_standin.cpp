// Stand-in until runner/sprite builds the sprites' loading (see sprites_chunk_standin.h).
#include "runner/sprite/sprites_chunk_standin.h"

#include "runner/value/runtime_hooks.h"

bool Sprites_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "SPRT");
  return true;
}

namespace bw {
void GameData_InitSpriteTextures() {}
}  // namespace bw
