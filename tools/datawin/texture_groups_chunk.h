#pragma once
// The texture group chunk ("TGIN"): named groups of texture pages with the sprites, fonts and
// tilesets drawn from them.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct TextureGroupRecord {
  std::string name;
  std::string directory;  // empty: the game's folder
  std::string extension = ".vxtex";
  uint32_t kind = 0;  // 0 default, 1 dynamic
  std::vector<int32_t> textures;  // positions in the texture chunk
  std::vector<int32_t> sprites, fonts, tilesets;
};
void WriteTextureGroupsChunk(Writer& w, const std::vector<TextureGroupRecord>& groups,
                             int32_t version = 1);

}  // namespace bw::datawin
