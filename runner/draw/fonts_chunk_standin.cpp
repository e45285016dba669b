// Stand-in until runner/draw builds the fonts' loading (see fonts_chunk_standin.h).
#include "runner/draw/fonts_chunk_standin.h"

#include "runner/value/runtime_hooks.h"

bool Fonts_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "FONT");
  return true;
}

void Fonts_InitSdfShaders() {}
