// Fuzzes the shader chunk's reader: the input is the chunk's body, placed after eight bytes of
// chunk head in an image of exactly that size (so entry, text and extension offsets may point
// anywhere in it). The read must end cleanly (a filled shader table or the loader's damage
// error), never read outside the image, and leave lookups that answer for every slot.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/shaders.h"
#include "runner/base/game_data_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> image(8 + size);
  std::memcpy(image.data(), "SHDR", 4);
  const uint32_t body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), 8, body,
                            "SHDR");
  try {
    Shader_LoadChunk(chunk);
    const int32_t count = static_cast<int32_t>(bw::Draw_ShaderAssets().size());
    for (int32_t i = -1; i <= count; ++i) {
      const char* name = bw::Shader_GetName(i);
      if (bw::Shader_Exists(i) && bw::Shader_FindByName(name) > i) __builtin_trap();
      if (const ShaderAsset* s = bw::Shader_Get(i)) {
        for (const char* a : s->attributeNames) {
          if (a != nullptr && std::strlen(a) > image.size()) __builtin_trap();
        }
      }
    }
  } catch (const bw::GameDataError&) {
  }
  bw::Draw_ShaderSelectionReset();
  return 0;
}
