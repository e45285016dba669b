// Stand-in until runner/sequence builds the readers of its chunks (see
// sequence_chunks_standin.h).
#include "runner/sequence/sequence_chunks_standin.h"

#include "runner/value/runtime_hooks.h"

bool AnimCurves_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "ACRV");
  return true;
}

bool Sequences_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "SEQN");
  return true;
}

namespace bw {
bool Prepare_Sequences() { return true; }
}  // namespace bw
