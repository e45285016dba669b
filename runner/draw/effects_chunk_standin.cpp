// Stand-in until runner/draw builds the reader of the filter and effect definitions (see
// effects_chunk_standin.h).
#include "runner/draw/effects_chunk_standin.h"

#include "runner/value/runtime_hooks.h"

bool Effects_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "FEDS");
  return true;
}
