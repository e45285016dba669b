// Stand-in until runner/graphics builds the shaders (see shaders_standin.h).
#include "runner/graphics/shaders_standin.h"

#include "runner/main/asset_name_table.h"

namespace bw {
AssetNameTable& Shader_Names() {
  static AssetNameTable names;
  return names;
}
ShaderCompileContext& Shader_CompileContext() {
  static ShaderCompileContext context;
  return context;
}
}  // namespace bw
