// Stand-in until runner/audio builds the readers of its chunks (see sound_chunks_standin.h).
#include "runner/audio/sound_chunks_standin.h"

#include "runner/value/runtime_hooks.h"

bool Sounds_LoadChunk(const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "SOND");
  return true;
}

bool AudioGroups_LoadChunk(const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "AGRP");
  return true;
}

bool AudioData_LoadChunk(const uint8_t*, const uint8_t*, int) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "AUDO");
  return true;
}
