// Stand-in until runner/io builds the extensions (see extensions_chunk_standin.h).
#include "runner/io/extensions_chunk_standin.h"

#include "runner/value/runtime_hooks.h"

bool Extensions_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "EXTN");
  return true;
}

void Extensions_Initialise() {}
