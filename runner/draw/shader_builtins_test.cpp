// User shaders drawing on a real context: selection, uniforms through the built-ins, input
// layouts and a device loss, with pixels read back.

#include "runner/draw/shader_builtins.h"
#include "tests/fixtures/runner/draw/shader_test_support.h"
#include "runner/draw/shader_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_format.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"

namespace bw::shader_builtins_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

constexpr int32_t kSize = 64;

// Colours each pixel with a tint from a uniform block times a loose gain, at the place the
// built-in matrices put the vertex.
constexpr const char* kVertex = shader_test_support::kColourVertex;
const char kPixel[] =
    "#version 330 core\n"
    "layout(std140) uniform Tint { vec4 u_tint; };\n"
    "uniform float u_gain;\n"
    "in vec4 v_Colour;\n"
    "out vec4 o;\n"
    "void main() { o = vec4(u_tint.rgb * u_gain, v_Colour.a); }\n";

struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

class ShaderDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
  }
  static void TearDownTestSuite() {
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
    GR_Shutdown();
    Window_Destroy();
  }
  void SetUp() override {
    Draw_ShaderSelectionReset();
    auto a = std::make_unique<ShaderAsset>();
    a->name = "shTint";
    a->vertexText = kVertex;
    a->pixelText = kPixel;
    ASSERT_TRUE(Shader_InitBuiltinUniforms(a.get()));
    Draw_ShaderAssets().push_back(std::move(a));
    Graphics_RenderStates().Reset();
    GR_SetViewArea(0, 0, kSize, kSize, 0);
    Graphics_DeviceSetViewport(0, 0, kSize, kSize, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kSize, kSize);
    Graphics_RenderStates().Flush();
    ASSERT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  }
  void TearDown() override {
    Call(F_shader_reset, {Num(0)});
    GR_EndFrame(false);
    Draw_ShaderSelectionReset();
  }
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y);
  }
  static void Rect(float x0, float y0, float x1, float y1, uint32_t colour, uint32_t format = Graphics::kFormatColour) {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, format, 6));
    v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x0, y1, 0, colour};
    v[3] = {x1, y0, 0, colour}, v[4] = {x1, y1, 0, colour}, v[5] = {x0, y1, 0, colour};
  }
  // Selects shader 0 and gives it a tint and a gain through the built-ins.
  static void SelectTint(double r, double g, double b, double gain) {
    ASSERT_EQ(Call(F_shader_set, {Num(0)}).error, "");
    const double tint = Call(F_shader_get_uniform, {Num(0), Str("u_tint")}).real();
    const double gainHandle = Call(F_shader_get_uniform, {Num(0), Str("u_gain")}).real();
    ASSERT_GE(tint, 0);
    ASSERT_GE(gainHandle, 0);
    Call(F_shader_set_uniform_f, {Num(tint), Num(r), Num(g), Num(b), Num(1)});
    Call(F_shader_set_uniform_f, {Num(gainHandle), Num(gain)});
  }
};

TEST_F(ShaderDraw, TheCurrentShaderColoursWhatTheBatchDraws) {
  Rect(4, 4, 20, 20, 0xff0000ffu);  // queued under the built-in programs
  SelectTint(0, 1, 0, 1);
  Rect(40, 4, 56, 20, 0xff0000ffu);  // the switch sends the queued rectangle under its own programs
  EXPECT_EQ(Pixel(10, 10), 0xff0000ffu) << "drawn before the shader was set";
  EXPECT_EQ(Pixel(48, 10), 0xff00ff00u) << "the shader's colour";
  EXPECT_EQ(Pixel(48, 40), 0xff000000u) << "the matrices put it where the view does";
  EXPECT_EQ(Call(F_shader_current, {}).real(), 0);
  Call(F_shader_reset, {Num(0)});
  EXPECT_EQ(Call(F_shader_current, {}).real(), -1);
  Rect(40, 40, 56, 56, 0xff0000ffu);
  EXPECT_EQ(Pixel(48, 48), 0xff0000ffu) << "the built-in programs again";
}

TEST_F(ShaderDraw, SelectionCommitsOnlyOnChangeAndRejectsBadHandles) {
  EXPECT_EQ(Call(F_shader_set, {Num(-1)}).error, "") << "no shader bound: nothing to do";
  EXPECT_EQ(Call(F_shader_set, {Num(0)}).error, "");
  EXPECT_EQ(Graphics_ShaderCurrent(), Draw_ShaderAssets()[0].get());
  const int32_t again = Graphics_VertexBatchFlushCount();
  Call(F_shader_set, {Num(0)});
  EXPECT_EQ(Graphics_VertexBatchFlushCount(), again) << "the bound shader is not committed again";
  EXPECT_EQ(Call(F_shader_set, {Num(5)}).error, "Illegal shader handle");
  EXPECT_EQ(Graphics_ShaderCurrent(), Draw_ShaderAssets()[0].get()) << "unchanged";
  testing_io::CallResult name = Call(F_shader_get_name, {Num(0)});
  EXPECT_EQ(name.text(), "shTint");
  RValue_ReleaseIfRef(&name.value);
  EXPECT_EQ(Call(F_shader_get_name, {Num(3)}).error, "Illegal shader index 3");
  EXPECT_EQ(Call(F_shader_is_compiled, {Num(0)}).real(), 1);
  EXPECT_EQ(Call(F_shaders_are_supported, {}).real(), 1);
  // A shader that failed to compile reports its error when it is bound.
  auto broken = std::make_unique<ShaderAsset>();
  broken->name = "shBroken";
  broken->vertexText = "0(3) : error: no main";
  EXPECT_FALSE(Shader_InitBuiltinUniforms(broken.get()));
  Draw_ShaderAssets().push_back(std::move(broken));
  EXPECT_EQ(Call(F_shader_is_compiled, {Num(1)}).real(), 0);
  EXPECT_EQ(Call(F_shader_set, {Num(1)}).error, "0(3) : error: no main");
  Rect(4, 4, 20, 20, 0xff0000ffu);
  EXPECT_EQ(Pixel(10, 10), 0xff0000ffu) << "a shader without a program leaves the built-in programs drawing";
}

// Instances that each select the shader, set its values, draw and reset it go out in one draw
// while the values stay; a changed value sends what was batched before it, and a draw of the
// built-in programs after the reset sends the shader's batch under the shader.
TEST_F(ShaderDraw, SelectDrawResetPerInstanceKeepsOneBatch) {
  SelectTint(0, 1, 0, 1);
  Rect(4, 4, 12, 12, 0xff0000ffu);
  Call(F_shader_reset, {Num(0)});
  const int32_t flushes = Graphics_VertexBatchFlushCount();
  SelectTint(0, 1, 0, 1);
  Rect(16, 4, 24, 12, 0xff0000ffu);
  Call(F_shader_reset, {Num(0)});
  SelectTint(0, 1, 0, 1);
  Rect(28, 4, 36, 12, 0xff0000ffu);
  EXPECT_EQ(Graphics_VertexBatchFlushCount(), flushes) << "the same shader and values: one batch";
  Call(F_shader_reset, {Num(0)});
  SelectTint(0, 0, 1, 1);
  EXPECT_GT(Graphics_VertexBatchFlushCount(), flushes) << "a changed tint sends the batch made under the old one";
  Rect(40, 4, 48, 12, 0xff0000ffu);
  Call(F_shader_reset, {Num(0)});
  Rect(52, 4, 60, 12, 0xff0000ffu);  // the built-in programs, in the vertex colour
  struct Expected {
    int32_t x;
    uint32_t colour;
  } cases[] = {{8, 0xff00ff00u}, {20, 0xff00ff00u}, {32, 0xff00ff00u}, {44, 0xffff0000u}, {56, 0xff0000ffu}};
  for (const Expected& e : cases) EXPECT_EQ(Pixel(e.x, 8), e.colour) << "at x " << e.x;
}

// A device rebuilt after a loss remakes the shaders' programs with everything else.
TEST_F(ShaderDraw, ARebuiltDeviceRemakesTheShaderPrograms) {
  SelectTint(0, 0, 1, 0.5);
  ASSERT_NE(Graphics_ShaderCurrentCompiled(), nullptr);
  GR_EndFrame(false);
  Graphics::RecoverLostDevice();
  ASSERT_TRUE(GR_BeginFrame());
  EXPECT_NE(Graphics_ShaderCurrentCompiled(), nullptr);
}

// Uniform values set before a device loss reach the remade program at its first draw.
TEST_F(ShaderDraw, UniformsSurviveADeviceLoss) {
  SelectTint(0, 0, 1, 0.5);
  Rect(4, 4, 20, 20, 0xffffffffu);
  EXPECT_NEAR(static_cast<int>((Pixel(10, 10) >> 16) & 0xff), 128, 1);
  Graphics::Shaders_ReleaseDeviceObjects();
  EXPECT_EQ(Graphics_ShaderCurrentCompiled(), nullptr);
  Graphics::Shaders_RecreateDeviceObjects();
  ASSERT_NE(Graphics_ShaderCurrentCompiled(), nullptr);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Rect(4, 4, 20, 20, 0xffffffffu);
  const uint32_t p = Pixel(10, 10);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), 128, 1) << std::hex << p;
  EXPECT_EQ(p & 0xffffu, 0u);
}

// A format that lacks an input the program reads is refused once: the message is logged once
// and the shader's draws with that format are skipped, without a second try.
TEST_F(ShaderDraw, AFormatWithoutAnInputTheProgramReadsIsRefusedOnce) {
  SelectTint(1, 1, 1, 1);
  const int32_t types[1] = {3};
  const int32_t usages[1] = {1};
  const uint32_t positionOnly = Graphics_VertexFormatMake(types, usages, 1);
  struct P {
    float x, y, z;
  };
  ::testing::internal::CaptureStdout();
  for (int k = 0; k < 2; ++k) {
    auto* v = static_cast<P*>(Graphics::AllocVerts(4, nullptr, positionOnly, 3));
    v[0] = {4, 4, 0}, v[1] = {20, 4, 0}, v[2] = {4, 20, 0};
    Graphics::FlushBatch();
  }
  const std::string console = ::testing::internal::GetCapturedStdout();
  const std::string message =
      "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n";
  const size_t first = console.find(message);
  EXPECT_NE(first, std::string::npos) << console;
  EXPECT_EQ(console.find(message, first + 1), std::string::npos) << "logged once";
  EXPECT_EQ(Pixel(6, 6), 0xff000000u) << "nothing drawn";
  const CompiledShader* s = Graphics_ShaderCurrentCompiled();
  ASSERT_NE(s, nullptr);
  int32_t refused = 0;
  for (const InputLayoutCacheEntry& e : s->layouts) refused += e.format == positionOnly && e.layout == nullptr;
  EXPECT_EQ(refused, 1);
  // The same program with the colour format it reads draws.
  Rect(40, 40, 56, 56, 0xff0000ffu);
  EXPECT_EQ(Pixel(48, 48), 0xffffffffu);
}

// Binding a shader fills the built-in uniforms it declares from the device state.
TEST_F(ShaderDraw, CommitFillsTheBuiltinUniforms) {
  auto a = std::make_unique<ShaderAsset>();
  a->name = "shFog";
  a->vertexText =
      "#version 330 core\n"
      "in vec3 in_Position;\n"
      "uniform mat4 bw_Matrices[5];\n"
      "uniform float bw_FogStart;\n"
      "uniform float bw_RcpFogRange;\n"
      "uniform int bw_VS_FogEnabled;\n"
      "uniform vec4 bw_FogColour;\n"
      "uniform float bw_AlphaRefValue;\n"
      "out vec4 v;\n"
      "void main() { v = bw_FogColour * (bw_FogStart + bw_RcpFogRange + float(bw_VS_FogEnabled) + bw_AlphaRefValue);\n"
      "  gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0); }\n";
  a->pixelText = "#version 330 core\nin vec4 v;\nout vec4 o;\nvoid main() { o = v; }\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(a.get()));
  ShaderAsset* fog = a.get();
  Draw_ShaderAssets().push_back(std::move(a));
  const auto word = [](float f) {
    int32_t w;
    std::memcpy(&w, &f, 4);
    return w;
  };
  Graphics_RenderStates().SetRenderState(kRsFogEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsFogStart, word(100.0f));
  Graphics_RenderStates().SetRenderState(kRsFogEnd, word(100.0f));
  Graphics_RenderStates().SetRenderState(kRsFogColor, static_cast<int32_t>(0xFF8000FFu));
  Graphics_RenderStates().SetRenderState(10, 51);  // the alpha reference
  ASSERT_EQ(Call(F_shader_set, {Num(1)}).error, "");
  const CompiledShader* s = Graphics_ShaderCompiled(fog->compiledIndex);
  const auto at = [&](int32_t builtin, int32_t k) {
    float f;
    std::memcpy(&f, s->uniforms[static_cast<size_t>(fog->builtins[builtin])].data + 4 * k, 4);
    return f;
  };
  const auto integer = [&](int32_t builtin) {
    int32_t i;
    std::memcpy(&i, s->uniforms[static_cast<size_t>(fog->builtins[builtin])].data, 4);
    return i;
  };
  EXPECT_EQ(at(kShaderFogStart, 0), 100.0f);
  EXPECT_EQ(at(kShaderRcpFogRange, 0), 1.0f) << "an empty fog range";
  EXPECT_EQ(integer(kShaderVSFogEnabled), 1);
  EXPECT_NEAR(at(kShaderFogColour, 0), 1.0f, 1e-6);
  EXPECT_NEAR(at(kShaderFogColour, 1), 0.0f, 1e-6);
  EXPECT_NEAR(at(kShaderFogColour, 2), 128 / 255.0f, 1e-6);
  EXPECT_NEAR(at(kShaderFogColour, 3), 1.0f, 1e-6);
  EXPECT_NEAR(at(kShaderAlphaRefValue, 0), 0.2f, 1e-6);
  Matrix4 wvp;
  Graphics::GetMatrix(kMatrixWorldViewProjection, &wvp);
  EXPECT_EQ(std::memcmp(s->uniforms[static_cast<size_t>(fog->builtins[kShaderMatrices])].data + 4 * 64, wvp.m, 64), 0)
      << "the fifth matrix is the world-view-projection";
  // A matrix change while the shader is bound reaches its copy at once.
  Matrix4 world;
  Graphics_MatrixIdentity(&world);
  world.m[12] = 5;
  Graphics::SetMatrix(kMatrixWorld, &world);
  EXPECT_EQ(std::memcmp(s->uniforms[static_cast<size_t>(fog->builtins[kShaderMatrices])].data + 2 * 64, world.m, 64), 0);
  Graphics_MatrixIdentity(&world);
  Graphics::SetMatrix(kMatrixWorld, &world);
}

}  // namespace bw::shader_builtins_test
