// Stand-in until runner/draw builds the particles' loading (see particle_chunks_standin.h).
#include "runner/draw/particle_chunks_standin.h"

#include "runner/value/runtime_hooks.h"

// Passes over both particle chunks: the readers leave their arguments unread, print a console line
// and return true, while the asset calls answer false and -1 whatever index they are given.
bool ParticleEmitters_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "PSEM");
  return true;
}

bool ParticleSystems_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "PSYS");
  return true;
}

bool PartSystemAsset_Exists(int32_t) { return false; }
int32_t PartSystemAsset_Instantiate(int32_t, int32_t, bool) { return -1; }
