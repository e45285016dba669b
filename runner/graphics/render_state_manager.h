#pragma once
// The device-independent record of the pipeline state: 38 render states, 10 sampler states for
// each of 8 texture stages and the texture of each stage, with a stack of saved levels. States
// reach the device layer only when the batch is flushed (ApplyDirty) or everything is forced
// (Flush), and then only those that differ from what the device layer already has.

#include <cstdint>

struct GPUTexture;
class IBuffer;

constexpr int32_t kRenderStateCount = 38;
constexpr int32_t kSamplerStateCount = 10;
constexpr int32_t kTextureStageCount = 8;
constexpr int32_t kSamplerIndexCount = kSamplerStateCount * kTextureStageCount;

// Render state numbers shared by the device layer and the GPU built-ins.
enum RenderStateIndex : int32_t {
  kRsZTestEnable = 1,
  kRsFillMode = 2,
  kRsZWriteEnable = 4,
  kRsAlphaTestEnable = 5,
  kRsSrcBlend = 6,
  kRsDestBlend = 7,
  kRsCullMode = 8,
  kRsZFunc = 9,
  kRsAlphaTestRef = 10,
  kRsAlphaTestFunc = 11,
  kRsBlendEnable = 12,
  kRsFogEnable = 13,
  kRsFogColor = 15,
  kRsFogStart = 17,
  kRsFogEnd = 18,
  kRsLightingEnable = 21,
  kRsColorWriteEnable = 24,
  kRsStencilEnable = 25,
  kRsStencilFail = 26,
  kRsStencilZFail = 27,
  kRsStencilPass = 28,
  kRsStencilFunc = 29,
  kRsStencilRef = 30,
  kRsStencilReadMask = 31,
  kRsStencilWriteMask = 32,
  kRsSepAlphaEnable = 33,
  kRsSrcBlendAlpha = 34,
  kRsDestBlendAlpha = 35,
  kRsBlendEquation = 36,
  kRsBlendEquationAlpha = 37,
};
enum SamplerStateIndex : int32_t {
  kSsMagFilter = 0,
  kSsMinFilter = 1,
  kSsAddressU = 2,
  kSsAddressV = 3,
  kSsMipFilter = 4,
  kSsMinMip = 5,
  kSsMaxMip = 6,
  kSsMipBias = 7,
  kSsMaxAniso = 8,
  kSsMipEnable = 9,
};

struct RenderStateBlock {
  int32_t render[kRenderStateCount];
  int32_t sampler[kSamplerIndexCount];
  GPUTexture* textures[kTextureStageCount];
};

class RenderStateManager {
 public:
  static constexpr int32_t kStackLevels = 32;

  void Reset();
  void SetRenderState(int32_t index, int32_t value);
  int32_t GetRenderState(int32_t index) const;
  void SetSamplerState(int32_t stage, int32_t state, int32_t value);
  int32_t GetSamplerState(int32_t stage, int32_t state) const;
  int32_t GetAppliedSamplerState(int32_t stage, int32_t state) const;
  void SetStageTexture(int32_t stage, GPUTexture* texture);
  GPUTexture* GetStageTexture(int32_t stage) const;
  void ForgetTexture(const GPUTexture* texture);
  void ApplyDirty();
  void Flush();
  void PushStates();
  void PopStates(bool restoreTextures);
  int32_t PeekPrevState(int32_t index) const;
  int32_t WriteToBuffer(IBuffer* buffer) const;

  // Non-zero when any state waits to reach the device layer; the batch tests it per request.
  uint64_t anyDirty = 0;
  int32_t depth = 0;

 private:
  void SetRender(int32_t index, int32_t value);
  void SetSampler(int32_t n, int32_t value);
  void RecomputeAnyDirty() { anyDirty = renderDirty | ((samplerDirty[0] | samplerDirty[1]) ? 1u : 0u); }

  uint64_t renderDirty = 0;
  uint64_t samplerDirty[2] = {0, 0};
  RenderStateBlock applied{};
  RenderStateBlock pending{};
  RenderStateBlock stack[kStackLevels]{};
};

namespace bw {
// A pop that restores the stage textures binds them through the texture layer, which stands
// above the render states (it reads and records them as it binds) and fills this when the program
// starts (gpu_texture.cpp); unfilled, no texture is bound.
struct RenderStateHooks {
  void (*bindTexture)(int32_t stage, GPUTexture* texture) = nullptr;
};
RenderStateHooks& Graphics_RenderStateHooks();
RenderStateManager& Graphics_RenderStates();
// Whether the first stage takes each pixel's colour from one texel, magnified and minified
// alike: a picture drawn so keeps its hard edges.
bool Graphics_SamplesNearest();

// Blend kinds: 1 additive, 2 maximum, 3 subtractive, anything else normal.
void GR_SetBlendMode(int32_t kind);
void GR_SetLighting(bool on);
void GR_SetTextureInterpolation(bool linear);
bool GR_IsTextureInterpolating();
}  // namespace bw
