/*
 * Tests a RenderStateManager's set, apply, push and pop steps, plus the global blend and
 * interpolation calls that write to the shared manager. Fixture tests each get their own manager,
 * reset and applied beforehand, so a later difference comes from the test body. Console output
 * goes into a string, which lets the stack tests compare exact messages. The blend test has no
 * fixture and works on the manager that Graphics_RenderStates returns.
 */
#include "runner/graphics/render_state_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runner/graphics/device_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/graphics/texture_table.h"

namespace bw {
namespace {

// Global because the console hook is a plain function pointer: the lambda put there cannot capture
// the fixture.
std::string g_renderStateManagerConsole;

class RenderStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_renderStateManagerConsole += text; };
    g_renderStateManagerConsole.clear();
    m_.Reset();
    // Brings the applied values level with the defaults; the tests of pending changes start from
    // there.
    m_.ApplyDirty();
  }
  // The hook outlives the fixture, so the earlier writer must go back even though the manager is
  // discarded.
  void TearDown() override { Value_RuntimeHooks().mainConsoleWrite = saved_; }
  RenderStateManager m_;
  void (*saved_)(const char*) = nullptr;
};

TEST_F(RenderStateTest, ResetGivesTheDefaults) {
  EXPECT_EQ(m_.GetRenderState(kRsBlendEnable), 1);
  EXPECT_EQ(m_.GetRenderState(kRsColorWriteEnable), 15);
  EXPECT_EQ(m_.GetRenderState(kRsStencilReadMask), -1);
  // The sampler state is an integer holding a float's bits: 16.0f is stored as 0x41800000, not as
  // 16.
  const float sixteen = 16.0f;
  int32_t bits;
  std::memcpy(&bits, &sixteen, 4);
  for (int32_t s = 0; s < kTextureStageCount; ++s) EXPECT_EQ(m_.GetSamplerState(s, kSsMaxMip), bits);
  EXPECT_EQ(m_.GetRenderState(38), 0);
  // A negative index must read as 0 instead of failing.
  EXPECT_EQ(m_.GetRenderState(-1), 0);
  EXPECT_EQ(m_.GetSamplerState(8, 0), 0);
  EXPECT_EQ(m_.GetAppliedSamplerState(0, 10), 0);
}

TEST_F(RenderStateTest, SettingBackToTheAppliedValueLeavesNothingDirty) {
  m_.SetRenderState(kRsBlendEnable, 0);
  EXPECT_NE(m_.anyDirty, 0u);
  m_.SetRenderState(kRsBlendEnable, 1);
  EXPECT_EQ(m_.anyDirty, 0u);
  // Two stages changed, one set back: the other stays pending until applied.
  m_.SetSamplerState(1, kSsAddressU, 0);
  m_.SetSamplerState(7, kSsAddressU, 0);
  m_.SetSamplerState(1, kSsAddressU, 1);
  EXPECT_NE(m_.anyDirty, 0u);
  // The applied value stays at the default 1 while the new 0 is pending; only ApplyDirty moves it
  // across.
  EXPECT_EQ(m_.GetAppliedSamplerState(7, kSsAddressU), 1);
  m_.ApplyDirty();
  EXPECT_EQ(m_.anyDirty, 0u);
  EXPECT_EQ(m_.GetAppliedSamplerState(7, kSsAddressU), 0);
  EXPECT_EQ(m_.GetAppliedSamplerState(1, kSsAddressU), 1);
}

TEST_F(RenderStateTest, ApplyHandsChangedStatesToTheDeviceDescription) {
  m_.SetRenderState(kRsSrcBlend, 3);
  m_.SetRenderState(kRsFogEnable, 1);
  m_.SetSamplerState(2, kSsMipFilter, 2);
  m_.ApplyDirty();
  EXPECT_EQ(Graphics_D3DStateDesc().srcBlend, 3);
  EXPECT_EQ(Graphics_D3DStateDesc().fogEnable, 1);
  EXPECT_EQ(Graphics_D3DStateDesc().mipFilter[2], 2);
}

TEST_F(RenderStateTest, StackOverflowAndUnderflowAreLoggedAndHarmless) {
  // Each level is marked with its own number, so the pops below can tell which level they
  // restored.
  for (int32_t i = 0; i < 31; ++i) {
    m_.SetRenderState(kRsAlphaTestRef, i);
    m_.PushStates();
  }
  EXPECT_EQ(m_.depth, 31);
  EXPECT_EQ(g_renderStateManagerConsole, "");
  // The refused push must not store 99: the previous level still reads 30, and the first pop
  // brings 30 back.
  m_.SetRenderState(kRsAlphaTestRef, 99);
  m_.PushStates();
  EXPECT_EQ(m_.depth, 31);
  EXPECT_EQ(g_renderStateManagerConsole, "GPU state stack has run out of space\n");
  EXPECT_EQ(m_.PeekPrevState(kRsAlphaTestRef), 30);
  for (int32_t i = 30; i >= 0; --i) {
    m_.PopStates(false);
    EXPECT_EQ(m_.GetRenderState(kRsAlphaTestRef), i);
  }
  g_renderStateManagerConsole.clear();
  EXPECT_EQ(m_.PeekPrevState(kRsAlphaTestRef), 0);
  EXPECT_EQ(g_renderStateManagerConsole, "RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
  g_renderStateManagerConsole.clear();
  // 50 differs from level 0's saved 0, so the check shows that the extra pop reloads that level
  // while depth stays 0.
  m_.SetRenderState(kRsAlphaTestRef, 50);
  m_.PopStates(false);  // below the bottom: level 0 again
  EXPECT_EQ(g_renderStateManagerConsole, "Attempting to drop below bottom of GPU state stack\n");
  EXPECT_EQ(m_.GetRenderState(kRsAlphaTestRef), 0);
  EXPECT_EQ(m_.depth, 0);
}

TEST_F(RenderStateTest, PopRebindsSavedTexturesOnlyWhenAskedAndForgetsDeletedOnes) {
  // Textures join the device's texture list: made and freed through it, never on the stack.
  GPUTexture& a = *Graphics::CreateTexture(1, 1, 0, 0, 6);
  GPUTexture& b = *Graphics::CreateTexture(1, 1, 0, 0, 6);
  m_.SetStageTexture(0, &a);
  m_.SetStageTexture(1, &b);
  m_.PushStates();
  m_.SetStageTexture(0, &b);
  m_.PopStates(false);
  EXPECT_EQ(m_.GetStageTexture(0), &b);  // kept since the push
  m_.PushStates();
  m_.ForgetTexture(&a);                  // level 0 held a on stage 0
  m_.SetStageTexture(0, &a);
  EXPECT_EQ(m_.GetStageTexture(0), &a);
  m_.PushStates();
  m_.ForgetTexture(&a);
  // Forgetting a texture also clears the stage it is bound to now.
  EXPECT_EQ(m_.GetStageTexture(0), nullptr);
  m_.SetStageTexture(0, &b);
  // Forgetting null must leave bound stages alone.
  m_.ForgetTexture(nullptr);
  EXPECT_EQ(m_.GetStageTexture(0), &b);
  Graphics::FreeTexture(&a);
  Graphics::FreeTexture(&b);
}

TEST(BlendModes, KindsSetBothColourAndAlphaFactors) {
  RenderStateManager& m = Graphics_RenderStates();
  // Kind 17 must give the same factors as kind 0.
  const struct {
    int32_t kind, src, dst;
  } cases[] = {{1, 5, 2}, {2, 5, 4}, {3, 1, 4}, {0, 5, 6}, {17, 5, 6}};
  for (const auto& c : cases) {
    GR_SetBlendMode(c.kind);
    EXPECT_EQ(m.GetRenderState(kRsSrcBlend), c.src) << c.kind;
    EXPECT_EQ(m.GetRenderState(kRsSrcBlendAlpha), c.src) << c.kind;
    EXPECT_EQ(m.GetRenderState(kRsDestBlend), c.dst) << c.kind;
    EXPECT_EQ(m.GetRenderState(kRsDestBlendAlpha), c.dst) << c.kind;
  }
  GR_SetTextureInterpolation(false);
  EXPECT_FALSE(GR_IsTextureInterpolating());
  EXPECT_TRUE(Graphics_SamplesNearest());
  // Checks a high stage, as the switch must reach beyond stage 0.
  EXPECT_EQ(m.GetSamplerState(7, kSsMinFilter), 0);
  // Filtered minification alone is not nearest sampling.
  m.SetSamplerState(0, kSsMinFilter, 1);
  // The two queries are not opposites: with only stage 0's minification filtered, both are false.
  EXPECT_FALSE(GR_IsTextureInterpolating());
  EXPECT_FALSE(Graphics_SamplesNearest());
  GR_SetTextureInterpolation(true);
  EXPECT_TRUE(GR_IsTextureInterpolating());
  EXPECT_FALSE(Graphics_SamplesNearest());
}

}  // namespace
}  // namespace bw
