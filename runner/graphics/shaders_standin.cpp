// Stand-in until runner/graphics reads the shader assets (see shaders_standin.h).
#include "runner/graphics/shaders_standin.h"

#include "runner/main/asset_name_table.h"
#include "runner/value/runtime_hooks.h"

bool Shaders_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "SHDR");
  return true;
}

namespace bw {
AssetNameTable& Shader_Names() {
  static AssetNameTable names;
  return names;
}
}  // namespace bw
