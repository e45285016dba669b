#pragma once
// Stand-in until runner/graphics builds the shaders: shader names that the owner (or a test)
// fills, and the shader being compiled, for the error context of event type -1 (the compiler
// sets it around each compilation).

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
