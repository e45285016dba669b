#pragma once
// Shader assets compiled into device programs: shader assets carry GLSL program texts for their
// vertex and pixel stages; a text the device refuses fails the compile with the stage's error
// text, which shader_set later reports. Compiled shaders live in the shader table for the run.

#include <cstdint>
#include <string>
#include <vector>

// Indices of the built-in uniforms a shader may declare (-1 when it does not).
enum ShaderBuiltinUniform : int32_t {
  kShaderBaseTexture = 0,  // a sampler's bind slot
  kShaderMatrices,
  kShaderLightsDirection,
  kShaderLightsPosRange,
  kShaderLightsColour,
  kShaderAmbientColour,
  kShaderLightingEnabled,
  kShaderVSFogEnabled,
  kShaderPSFogEnabled,
  kShaderFogStart,
  kShaderRcpFogRange,
  kShaderFogColour,
  kShaderAlphaTestEnabled,
  kShaderAlphaRefValue,
  kShaderBuiltinCount,
};

struct ShaderAsset {
  std::string name;
  int32_t sourceLanguage = 0;
  // The stages' program texts; when one is missing the other holds that stage's error text.
  const char* vertexText = nullptr;
  const char* pixelText = nullptr;
  std::string errorText;
  uint8_t errorInPixel = 0;
  int32_t compiledIndex = -1;
  int32_t builtins[kShaderBuiltinCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct ShaderUniform {
  std::string name;
  int32_t location = -1;
  int32_t elements = 1;
  int32_t components = 1;  // values per element (a matrix counts all of its cells)
  bool integer = false;
  bool matrix = false;
};
struct ShaderSampler {
  std::string name;
  int32_t slot = -1;  // the texture unit it reads
};
struct CompiledShader {
  uint32_t program = 0;
  std::vector<ShaderUniform> uniforms;
  std::vector<ShaderSampler> samplers;
};

namespace Graphics {
// A compiled-shader index, or -1 (vertex stage refused) or -2 (pixel stage refused).
int32_t Shader_Create(const char* vertexText, const char* pixelText);
bool Shader_Compile(ShaderAsset* asset);
int32_t Shader_GetSamplerIndex(const ShaderAsset* asset, const char* name);
int32_t Shader_GetUniformIndex(const ShaderAsset* asset, const char* name);
void Shaders_ReleaseDeviceObjects();
// Setters of the current shader's uniforms: false, changing nothing, for a negative or unknown
// uniform index or without a current compiled shader. The scalar and vector forms take at most
// 4 values (the rest 0); the array forms report a count larger than the uniform holds.
bool Shader_SetUniformF(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformI(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformIAlt(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformFArray(int32_t uniform, int32_t count, const float* values);
bool Shader_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values);
bool Shader_SetUniformMatrix(int32_t uniform, int32_t count, const float* matrices);
}  // namespace Graphics

namespace bw {
// The shader asset drawing uses, or null for the built-in programs.
ShaderAsset*& Shader_Current();
}  // namespace bw

bool Shader_InitBuiltinUniforms(ShaderAsset* asset);
// Reports the asset's stored compile error as a runtime error in the shader's context.
void Shader_ReportCompileError(const ShaderAsset* asset);
CompiledShader* Shader_Compiled(int32_t index);
