#pragma once
// Stand-in until runner/graphics builds the shaders: the SHDR chunk reader, which notes on the
// main console that the chunk was passed over; shader names that the owner (or a test) fills,
// and the shader being compiled, for the error context of event type -1 (the compiler sets it
// around each compilation).

#include <cstdint>

bool Shaders_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);

namespace bw {
class AssetNameTable;
AssetNameTable& Shader_Names();

struct ShaderCompileContext {
  bool active = false;    // a compilation is running
  const char* name = "";
  bool fragment = false;  // else a vertex shader
};
ShaderCompileContext& Shader_CompileContext();
}  // namespace bw
