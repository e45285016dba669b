#include "runner/graphics/texture_decode_failure.h"

#include "runner/base/command_line.h"
#include "runner/base/game_data_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_table.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

std::string Graphics_UndecodableTextureLine(const GPUTexture& texture) {
  const TextureEntry* entry = GR_Texture_GetEntry(texture.textureIndex);
  const char* file = g_pGameFileName != nullptr && g_pGameFileName[0] != 0 ? g_pGameFileName : "(in memory)";
  std::string what;
  if (entry != nullptr && entry->texture == &texture && entry->pageIndex >= 0 && Wad_Contains(texture.sourceData)) {
    what = "Texture page " + std::to_string(entry->pageIndex) + " of the game data file " + file;
  } else {
    what = "Texture " + std::to_string(texture.textureIndex) + ", made while the game runs from " +
           std::to_string(texture.sourceSize) + " bytes of image data,";
  }
  return what + " cannot be decoded: its image data is damaged, and what is drawn from it shows as plain white";
}

}  // namespace bw

namespace bw {
namespace {

void SourceUndecodable(const GPUTexture* texture) {
  Value_ErrorConsoleWrite((Graphics_UndecodableTextureLine(*texture) + "\n").c_str());
}

[[maybe_unused]] const bool g_hookFilled = [] {
  Graphics_GpuTextureHooks().sourceUndecodable = &SourceUndecodable;
  return true;
}();

}  // namespace
}  // namespace bw
