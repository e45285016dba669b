// Stand-in until runner/instance builds the paths' loading (see paths_chunk_standin.h).
#include "runner/instance/paths_chunk_standin.h"

#include "runner/value/runtime_hooks.h"

bool Paths_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "PATH");
  return true;
}
