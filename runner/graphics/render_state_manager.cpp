/*
 * Keeps two copies of the pipeline state: pending holds what callers last asked for, applied what
 * the device layer was last given, and dirty bits mark the states still to be sent. The setters
 * touch only pending and the bits; ApplyDirty later sends the marked states and copies them into
 * applied. Stage textures have no pending copy and are recorded directly in applied. Push and pop
 * save and restore through the same setters, so restored states also wait for ApplyDirty. The free
 * functions at the end work on one shared manager.
 */
#include "runner/graphics/render_state_manager.h"

#include <cstring>

#include "runner/graphics/device_state.h"
#include "runner/graphics/batch_hooks.h"
#include "runner/io/buffer.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Copies the bytes, since reading a float through an int pointer is undefined; 1.0f becomes
// 0x3F800000.
int32_t FloatBits(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// Defaults of render states 0-37 (float states as their bit patterns).
const int32_t kRenderDefaults[kRenderStateCount] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4, 0, 5, 1, 0, 0, 0, 1, 0, FloatBits(1.0f), 0,
    0, 0, 0, 3, 15, 0, 1, 1, 1, 8, 0, -1, -1, 0, 5, 6, 0, 0};
// One stage's ten values, in SamplerStateIndex order; Reset repeats them for each stage.
const int32_t kSamplerDefaults[kSamplerStateCount] = {
    1, 1, 1, 1, 1, 0, FloatBits(16.0f), 0, 16, 2};

// Built and reset on first use, so code running during static initialisation already finds the
// defaults in place.
RenderStateManager& Manager() {
  static RenderStateManager manager = [] {
    RenderStateManager m;
    m.Reset();
    return m;
  }();
  return manager;
}

}  // namespace

RenderStateHooks& Graphics_RenderStateHooks() {
  static RenderStateHooks hooks;
  return hooks;
}

RenderStateManager& Graphics_RenderStates() { return Manager(); }

}  // namespace bw

void RenderStateManager::Reset() {
  // Applied and pending are about to agree, so without these bits ApplyDirty would find nothing to
  // send and the device would not receive the defaults.
  renderDirty = ~0ull;
  samplerDirty[0] = samplerDirty[1] = ~0ull;
  for (int32_t i = 1; i <= 35; ++i) applied.render[i] = bw::kRenderDefaults[i];
  std::memcpy(pending.render, applied.render, sizeof applied.render);
  for (int32_t n = 0; n < kSamplerIndexCount; ++n) {
    applied.sampler[n] = pending.sampler[n] = bw::kSamplerDefaults[n % kSamplerStateCount];
  }
  for (GPUTexture*& t : applied.textures) t = nullptr;
  RecomputeAnyDirty();
}

void RenderStateManager::SetRender(int32_t index, int32_t value) {
  if (pending.render[index] == value) return;
  const uint64_t bit = 1ull << index;
  // Setting a state back before it was sent cancels the work: with 1 applied, setting 0 raises the
  // bit and setting 1 again clears it, so the device sees neither call.
  if (applied.render[index] != value) renderDirty |= bit;
  else renderDirty &= ~bit;
  pending.render[index] = value;
  RecomputeAnyDirty();
}

// The flat index n is stage * 10 + state, spread over two 64-bit words: stage 6, state 5 gives 65,
// which is bit 1 of word 1.
void RenderStateManager::SetSampler(int32_t n, int32_t value) {
  if (pending.sampler[n] == value) return;
  const uint64_t bit = 1ull << (n & 63);
  uint64_t& word = samplerDirty[n >> 6];
  if (applied.sampler[n] != value) word |= bit;
  else word &= ~bit;
  pending.sampler[n] = value;
  RecomputeAnyDirty();
}

void RenderStateManager::SetRenderState(int32_t index, int32_t value) {
  if (index < 0 || index >= kRenderStateCount) return;
  SetRender(index, value);
}

// Reads pending, so a value just set is returned even before the device has it.
int32_t RenderStateManager::GetRenderState(int32_t index) const {
  return index < 0 || index >= kRenderStateCount ? 0 : pending.render[index];
}

void RenderStateManager::SetSamplerState(int32_t stage, int32_t state, int32_t value) {
  if (stage < 0 || stage >= kTextureStageCount || state < 0 || state >= kSamplerStateCount) return;
  SetSampler(stage * kSamplerStateCount + state, value);
}

int32_t RenderStateManager::GetSamplerState(int32_t stage, int32_t state) const {
  if (stage < 0 || stage >= kTextureStageCount || state < 0 || state >= kSamplerStateCount) return 0;
  return pending.sampler[stage * kSamplerStateCount + state];
}

int32_t RenderStateManager::GetAppliedSamplerState(int32_t stage, int32_t state) const {
  if (stage < 0 || stage >= kTextureStageCount || state < 0 || state >= kSamplerStateCount) return 0;
  return applied.sampler[stage * kSamplerStateCount + state];
}

// Only records the texture: no device call is made and no dirty bit is raised.
void RenderStateManager::SetStageTexture(int32_t stage, GPUTexture* texture) {
  if (stage < 0 || stage >= kTextureStageCount) return;
  applied.textures[stage] = texture;
}

GPUTexture* RenderStateManager::GetStageTexture(int32_t stage) const {
  return stage < 0 || stage >= kTextureStageCount ? nullptr : applied.textures[stage];
}

// Saved levels are searched too, otherwise a later pop could hand the forgotten pointer back to
// bindTexture.
void RenderStateManager::ForgetTexture(const GPUTexture* texture) {
  if (texture == nullptr) return;
  for (GPUTexture*& t : applied.textures) {
    if (t == texture) t = nullptr;
  }
  for (int32_t level = 0; level < depth; ++level) {
    for (GPUTexture*& t : stack[level].textures) {
      if (t == texture) t = nullptr;
    }
  }
}

void RenderStateManager::ApplyDirty() {
  if (renderDirty != 0) {
    for (int32_t i = 0; i < kRenderStateCount; ++i) {
      if ((renderDirty >> i) & 1u) {
        bw::D3DState_SetRenderState(i, pending.render[i]);
        applied.render[i] = pending.render[i];
      }
    }
    // Also drops the bits above state 37 that Reset and Flush raise with ~0 and the loop never
    // visits.
    renderDirty = 0;
  }
  if ((samplerDirty[0] | samplerDirty[1]) != 0) {
    for (int32_t n = 0; n < kSamplerIndexCount; ++n) {
      if ((samplerDirty[n >> 6] >> (n & 63)) & 1u) {
        bw::D3DState_SetSamplerState(n / kSamplerStateCount, n % kSamplerStateCount, pending.sampler[n]);
        applied.sampler[n] = pending.sampler[n];
      }
    }
    samplerDirty[0] = samplerDirty[1] = 0;
  }
  anyDirty = 0;
}

void RenderStateManager::Flush() {
  renderDirty = ~0ull;
  samplerDirty[0] = samplerDirty[1] = ~0ull;
  ApplyDirty();
}

void RenderStateManager::PushStates() {
  RenderStateBlock& level = stack[depth];
  // Saves pending rather than applied, so changes not yet sent survive the push and pop.
  std::memcpy(level.render, pending.render, sizeof level.render);
  std::memcpy(level.sampler, pending.sampler, sizeof level.sampler);
  std::memcpy(level.textures, applied.textures, sizeof level.textures);
  if (depth < kStackLevels - 1) {
    ++depth;
  } else {
    bw::Value_MainConsolePrintf("GPU state stack has run out of space\n");
  }
}

void RenderStateManager::PopStates(bool restoreTextures) {
  if (depth == 0) {
    bw::Value_MainConsolePrintf("Attempting to drop below bottom of GPU state stack\n");
  } else {
    --depth;
  }
  const RenderStateBlock& level = stack[depth];
  // Going through the setters marks only the states that differ from applied; a level equal to
  // what the device has costs no device calls.
  for (int32_t i = 0; i < kRenderStateCount; ++i) SetRender(i, level.render[i]);
  for (int32_t n = 0; n < kSamplerIndexCount; ++n) SetSampler(n, level.sampler[n]);
  if (restoreTextures) {
    bw::Graphics_BatchFlush();
    // Unlike the states above, textures are rebound at once, and stages saved as null are passed
    // on too.
    if (bw::Graphics_RenderStateHooks().bindTexture != nullptr)
      for (int32_t s = 0; s < kTextureStageCount; ++s) bw::Graphics_RenderStateHooks().bindTexture(s, level.textures[s]);
  }
}

int32_t RenderStateManager::PeekPrevState(int32_t index) const {
  if (depth == 0) {
    bw::Value_MainConsolePrintf(
        "RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
    return 0;
  }
  if (index < 0 || index >= kRenderStateCount) return 0;
  return stack[depth - 1].render[index];
}

int32_t RenderStateManager::WriteToBuffer(IBuffer* buffer) const {
  // Starts at state 1 and leaves out state 0: 37 values of 4 bytes, 148 in all. The count returned
  // is in values, not bytes.
  buffer->WriteBytes(1, &pending.render[1], 37 * 4);
  return 37;
}

// Sets colour and alpha factors alike and leaves the blend equations and kRsBlendEnable as they
// are. The fallback pair 5, 6 matches the defaults set by Reset.
void bw::GR_SetBlendMode(int32_t kind) {
  int32_t src = 5, dst = 6;
  switch (kind) {
    case 1: src = 5, dst = 2; break;
    case 2: src = 5, dst = 4; break;
    case 3: src = 1, dst = 4; break;
    default: break;
  }
  RenderStateManager& m = bw::Graphics_RenderStates();
  m.SetRenderState(kRsSrcBlend, src);
  m.SetRenderState(kRsSrcBlendAlpha, src);
  m.SetRenderState(kRsDestBlend, dst);
  m.SetRenderState(kRsDestBlendAlpha, dst);
}

void bw::GR_SetLighting(bool on) { bw::Graphics_RenderStates().SetRenderState(kRsLightingEnable, on ? 1 : 0); }

void bw::GR_SetTextureInterpolation(bool linear) {
  RenderStateManager& m = bw::Graphics_RenderStates();
  for (int32_t s = 0; s < kTextureStageCount; ++s) {
    m.SetSamplerState(s, kSsMagFilter, linear ? 1 : 0);
    m.SetSamplerState(s, kSsMinFilter, linear ? 1 : 0);
  }
}

bool bw::GR_IsTextureInterpolating() { return bw::Graphics_RenderStates().GetSamplerState(0, kSsMagFilter) == 1; }

namespace bw {

// Needs both filters at 0, while GR_IsTextureInterpolating looks at magnification alone: with
// magnification 0 and minification 1, both return false.
bool Graphics_SamplesNearest() {
  const RenderStateManager& m = Graphics_RenderStates();
  return m.GetSamplerState(0, kSsMagFilter) == 0 && m.GetSamplerState(0, kSsMinFilter) == 0;
}

}  // namespace bw
