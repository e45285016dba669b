#include "runner/graphics/shaders.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gl_device.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/shaders_standin.h"
#include "runner/value/runtime_error.h"
#include "runner/value/runtime_hooks.h"

namespace bw::shaders_detail {

std::vector<std::unique_ptr<CompiledShader>> g_shaders;

void BindFixedBlocks(uint32_t program) {
  GlDevice_BindBlock(program, "DeviceTarget", kBindingTarget);
}

ShaderAsset* g_current = nullptr;

// The current compiled shader and one of its uniforms, or null.
const CompiledShader* CurrentWith(int32_t uniform, const ShaderUniform** out) {
  if (uniform < 0 || g_current == nullptr) return nullptr;
  const CompiledShader* s = Shader_Compiled(g_current->compiledIndex);
  if (s == nullptr || static_cast<size_t>(uniform) >= s->uniforms.size()) return nullptr;
  *out = &s->uniforms[static_cast<size_t>(uniform)];
  return s;
}

bw::GlUniformInfo Info(const ShaderUniform& u) {
  bw::GlUniformInfo i;
  i.location = u.location;
  i.size = u.elements;
  i.components = u.components;
  i.integer = u.integer;
  i.matrix = u.matrix;
  return i;
}

// Writes n values as whole elements of the uniform, converted to its own number kind; a count
// that is not a whole number of elements leaves the rest of the last element 0.
template <typename T>
void Write(const CompiledShader& s, const ShaderUniform& u, const T* values, int32_t n) {
  const int32_t per = std::max(u.components, 1);
  const int32_t elements = std::min((n + per - 1) / per, std::max(u.elements, 1));
  if (elements <= 0) return;
  const size_t cells = static_cast<size_t>(elements) * static_cast<size_t>(per);
  const size_t given = std::min(cells, static_cast<size_t>(n));
  if (u.integer) {
    std::vector<int32_t> out(cells, 0);
    for (size_t k = 0; k < given; ++k) out[k] = static_cast<int32_t>(values[k]);
    bw::GlDevice_SetUniform(s.program, Info(u), elements, out.data());
  } else {
    std::vector<float> out(cells, 0.0f);
    for (size_t k = 0; k < given; ++k) out[k] = static_cast<float>(values[k]);
    bw::GlDevice_SetUniform(s.program, Info(u), elements, out.data());
  }
}

bool SetVector(int32_t uniform, int32_t count, const double* values, bool truncate) {
  const ShaderUniform* u = nullptr;
  const CompiledShader* s = CurrentWith(uniform, &u);
  if (s == nullptr) return false;
  double v[4] = {0, 0, 0, 0};
  for (int32_t k = 0; k < std::min(count, 4); ++k) v[k] = truncate ? std::trunc(values[k]) : values[k];
  Write(*s, *u, v, std::clamp(count, 0, 4));
  return true;
}

template <typename T>
bool SetArray(int32_t uniform, int32_t count, const T* values, const char* tooLarge) {
  const ShaderUniform* u = nullptr;
  const CompiledShader* s = CurrentWith(uniform, &u);
  if (s == nullptr) return false;
  if (count > std::max(u->components, 1) * std::max(u->elements, 1)) Runtime_ReportErrorText(tooLarge);
  Write(*s, *u, values, count);
  return true;
}

}  // namespace bw::shaders_detail

namespace shd = bw::shaders_detail;

CompiledShader* Shader_Compiled(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= shd::g_shaders.size()) return nullptr;
  return shd::g_shaders[static_cast<size_t>(index)].get();
}

namespace Graphics {

int32_t Shader_Create(const char* vertexText, const char* pixelText) {
  std::string log;
  bool pixelFailed = false;
  const uint32_t program = bw::GlDevice_CreateProgram(vertexText, pixelText, &log, &pixelFailed);
  if (program == 0) {
    // The compiler's own words help the author; the shader's error text stays the device's.
    bw::MainConsole_Printf("%s", log.c_str());
    return pixelFailed ? -2 : -1;
  }
  auto shader = std::make_unique<CompiledShader>();
  shader->program = program;
  shd::BindFixedBlocks(program);
  bw::GlUniformInfo info;
  int32_t unit = 0;
  for (int32_t i = 0; bw::GlDevice_UniformInfo(program, i, &info); ++i) {
    if (info.location < 0) continue;  // members of uniform blocks
    if (info.sampler) {
      bw::GlDevice_SetSamplerUnit(program, info.name.c_str(), unit);
      shader->samplers.push_back({info.name, unit++});
    } else {
      shader->uniforms.push_back(
          {info.name, info.location, info.size, info.components, info.integer, info.matrix});
    }
  }
  shd::g_shaders.push_back(std::move(shader));
  return static_cast<int32_t>(shd::g_shaders.size() - 1);
}

bool Shader_Compile(ShaderAsset* a) {
  a->compiledIndex = -1;
  if (a->vertexText != nullptr && a->pixelText != nullptr) {
    const int32_t index = Shader_Create(a->vertexText, a->pixelText);
    if (index >= 0) {
      a->compiledIndex = index;
      return true;
    }
    a->errorInPixel = index == -2 ? 1 : 0;
    a->errorText = index == -2 ? "Pixel shader not compatible with this device"
                               : "Vertex shader not compatible with this device";
    return false;
  }
  if (a->vertexText != nullptr) {
    a->errorText = a->vertexText;
    a->errorInPixel = 0;
  } else if (a->pixelText != nullptr) {
    a->errorText = a->pixelText;
    a->errorInPixel = 1;
  }
  return false;
}

int32_t Shader_GetSamplerIndex(const ShaderAsset* asset, const char* name) {
  const CompiledShader* s = asset != nullptr && name != nullptr ? Shader_Compiled(asset->compiledIndex) : nullptr;
  if (s == nullptr) return -1;
  const std::string prefixed = std::string("sampler__") + name;
  for (const ShaderSampler& sampler : s->samplers) {
    if (sampler.name == name || sampler.name == prefixed) return sampler.slot;
  }
  return -1;
}

int32_t Shader_GetUniformIndex(const ShaderAsset* asset, const char* name) {
  const CompiledShader* s = asset != nullptr && name != nullptr ? Shader_Compiled(asset->compiledIndex) : nullptr;
  if (s == nullptr) return -1;
  const std::string prefixed = std::string("_") + name;
  for (size_t i = 0; i < s->uniforms.size(); ++i) {
    if (s->uniforms[i].name == name || s->uniforms[i].name == prefixed) return static_cast<int32_t>(i);
  }
  return -1;
}

void Shaders_ReleaseDeviceObjects() {
  for (auto& s : shd::g_shaders) {
    bw::GlDevice_DeleteProgram(s->program);
    s->program = 0;
  }
}

bool Shader_SetUniformF(int32_t uniform, int32_t count, const double* values) {
  return shd::SetVector(uniform, count, values, false);
}
bool Shader_SetUniformI(int32_t uniform, int32_t count, const double* values) {
  return shd::SetVector(uniform, count, values, true);
}
bool Shader_SetUniformIAlt(int32_t uniform, int32_t count, const double* values) {
  return shd::SetVector(uniform, count, values, true);
}
bool Shader_SetUniformFArray(int32_t uniform, int32_t count, const float* values) {
  return shd::SetArray(uniform, count, values, "shader_set_uniform_f_array: Array too large for shader");
}
bool Shader_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values) {
  return shd::SetArray(uniform, count, values, "shader_set_uniform_i_array: Array too large for shader");
}
bool Shader_SetUniformMatrix(int32_t uniform, int32_t count, const float* matrices) {
  const ShaderUniform* u = nullptr;
  const CompiledShader* s = shd::CurrentWith(uniform, &u);
  if (s == nullptr) return false;
  shd::Write(*s, *u, matrices, std::max(count, 0) * 16);
  return true;
}

}  // namespace Graphics

namespace bw {
ShaderAsset*& Shader_Current() { return shd::g_current; }
}  // namespace bw

bool Shader_InitBuiltinUniforms(ShaderAsset* a) {
  if (!Graphics::Shader_Compile(a)) return false;
  static const char* const kNames[kShaderBuiltinCount] = {
      "bw_BaseTexture", "bw_Matrices", "bw_Lights_Direction", "bw_Lights_PosRange", "bw_Lights_Colour",
      "bw_AmbientColour", "bw_LightingEnabled", "bw_VS_FogEnabled", "bw_PS_FogEnabled", "bw_FogStart",
      "bw_RcpFogRange", "bw_FogColour", "bw_AlphaTestEnabled", "bw_AlphaRefValue"};
  a->builtins[0] = Graphics::Shader_GetSamplerIndex(a, kNames[0]);
  for (int32_t i = 1; i < kShaderBuiltinCount; ++i) a->builtins[i] = Graphics::Shader_GetUniformIndex(a, kNames[i]);
  return true;
}

void Shader_ReportCompileError(const ShaderAsset* a) {
  if (a == nullptr || a->errorText.empty()) return;
  bw::ShaderCompileContext& context = bw::Shader_CompileContext();
  const bw::ShaderCompileContext saved = context;
  context = {true, a->name.c_str(), a->errorInPixel != 0};
  struct Restore {
    bw::ShaderCompileContext& context;
    bw::ShaderCompileContext saved;
    ~Restore() { context = saved; }
  } restore{context, saved};
  Runtime_ReportError("%s", a->errorText.c_str());
}
