/*
 * Checks the current shader and render states without changing them. The answer holds only for the
 * state at the call, so it has to be asked again after a state change.
 */
#include "runner/draw/transparent_leaves_target.h"

#include <cstdint>

#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"

namespace bw {

bool Draw_TransparentLeavesTarget() {
  if (Graphics_ShaderCurrent() != nullptr) return false;
  const RenderStateManager& m = Graphics_RenderStates();
  auto is = [&](int32_t state, int32_t a, int32_t b) {
    const int32_t v = m.GetRenderState(state);
    return v == a || v == b;
  };
  constexpr int32_t kZero = 1, kOne = 2, kSrcAlpha = 5, kInvSrcAlpha = 6, kAdd = 0;
  // With source alpha 0 the inverse factor is 1 - 0 = 1, the same as kOne, so the destination
  // survives whole. Colour and alpha factors are checked separately because either could differ.
  return m.GetRenderState(kRsBlendEnable) != 0 && is(kRsSrcBlend, kZero, kSrcAlpha) &&
         is(kRsSrcBlendAlpha, kZero, kSrcAlpha) && is(kRsDestBlend, kOne, kInvSrcAlpha) &&
         is(kRsDestBlendAlpha, kOne, kInvSrcAlpha) && m.GetRenderState(kRsBlendEquation) == kAdd &&
         m.GetRenderState(kRsBlendEquationAlpha) == kAdd &&
         !(m.GetRenderState(kRsZTestEnable) != 0 && m.GetRenderState(kRsZWriteEnable) != 0) &&
         m.GetRenderState(kRsStencilEnable) == 0 && m.GetRenderState(kRsFogEnable) == 0 &&
         m.GetRenderState(kRsLightingEnable) == 0;
}

}  // namespace bw
