#pragma once
// Stand-in until runner/graphics reads the shader assets from the data file: the SHDR chunk
// reader, which notes on the main console that the chunk was passed over, and the shader names
// that reader fills (here the owner or a test fills them).

#include <cstdint>

bool Shaders_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);

namespace bw {
class AssetNameTable;
AssetNameTable& Shader_Names();

}  // namespace bw
