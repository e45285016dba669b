#include "runner/draw/shader_table.h"

#include <cstring>

#include "runner/graphics/graphics_device.h"
#include "runner/graphics/shaders.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
std::vector<std::unique_ptr<ShaderAsset>> g_assets;

ShaderAsset* Slot(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= g_assets.size()) return nullptr;
  return g_assets[static_cast<size_t>(index)].get();
}

// Compiles the shader on the device. Without a device (a headless run) a shader with both
// program texts stays uncompiled and unmarked: nothing draws there anyway.
void Compile(ShaderAsset& s) {
  if (s.vertexText != nullptr && s.pixelText != nullptr && !Graphics_DeviceExists()) return;
  s.compileOnFirstUse = false;
  Shader_InitBuiltinUniforms(&s);
  if (s.compiledIndex < 0 && s.errorText.empty()) {
    Console_DebugPrintf("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                             s.name.c_str());
    s.errorText = "Invalid shader";
  }
}
}  // namespace
std::vector<std::unique_ptr<ShaderAsset>>& Draw_ShaderAssets() { return g_assets; }
}  // namespace bw

ShaderAsset* bw::Shader_Get(int32_t index) {
  ShaderAsset* s = bw::Slot(index);
  if (s != nullptr && s->compileOnFirstUse) bw::Compile(*s);
  return s;
}

bool bw::Shader_Exists(int32_t index) { return bw::Slot(index) != nullptr; }

const char* bw::Shader_GetName(int32_t index) {
  const ShaderAsset* s = bw::Slot(index);
  return s != nullptr ? s->name.c_str() : "<undefined>";
}

int32_t bw::Shader_FindByName(const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < bw::g_assets.size(); ++i) {
    const ShaderAsset* s = bw::g_assets[i].get();
    if (s != nullptr && std::strcmp(s->name.c_str(), name) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

void bw::Shader_ListIndices(std::vector<int32_t>& out) {
  for (size_t i = 0; i < bw::g_assets.size(); ++i) {
    if (bw::g_assets[i] != nullptr) out.push_back(static_cast<int32_t>(i));
  }
}
