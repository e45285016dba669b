#include "runner/graphics/shaders.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/shaders_standin.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/vx_exception.h"

namespace bw::shaders_test_detail {

const char kVertex[] =
    "#version 330 core\n"
    "in vec3 in_Position;\n"
    "uniform mat4 bw_Matrices[5];\n"
    "uniform float _speed;\n"
    "void main() { gl_Position = vec4(in_Position * _speed, 1.0) * bw_Matrices[4]; }\n";
const char kPixel[] =
    "#version 330 core\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "out vec4 o;\n"
    "void main() { o = texture(bw_BaseTexture, vec2(0.5)); }\n";
const char kBrokenPixel[] = "#version 330 core\nout vec4 o;\nvoid main() { o = nothing; }\n";

class Shaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PlatformWindowSpec spec;
    spec.hidden = true;
    ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
    ASSERT_TRUE(GR_D3D_Init(640, 480, 0));
  }
  static void TearDownTestSuite() {
    GR_Shutdown();
    Window_Destroy();
  }
};

TEST_F(Shaders, CompiledShadersFindTheirUniformsAndBuiltins) {
  ShaderAsset a;
  a.name = "shGood";
  a.vertexText = kVertex;
  a.pixelText = kPixel;
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  EXPECT_GE(a.compiledIndex, 0);
  EXPECT_GE(a.builtins[kShaderMatrices], 0);
  EXPECT_EQ(a.builtins[kShaderBaseTexture], 0);
  EXPECT_EQ(a.builtins[kShaderFogColour], -1);
  EXPECT_GE(Graphics::Shader_GetUniformIndex(&a, "speed"), 0);  // found as "_speed"
  EXPECT_EQ(Graphics::Shader_GetUniformIndex(&a, "missing"), -1);
  EXPECT_EQ(Graphics::Shader_GetSamplerIndex(&a, "bw_BaseTexture"), 0);
}

TEST_F(Shaders, ARefusedProgramTextGivesTheStageErrorAndItsReport) {
  ShaderAsset a;
  a.name = "shBroken";
  a.vertexText = kVertex;
  a.pixelText = kBrokenPixel;
  EXPECT_FALSE(Shader_InitBuiltinUniforms(&a));
  EXPECT_EQ(a.compiledIndex, -1);
  EXPECT_EQ(a.errorText, "Pixel shader not compatible with this device");
  EXPECT_EQ(a.errorInPixel, 1);
  std::string message, report;
  try {
    Shader_ReportCompileError(&a);
  } catch (const VxBWSException& e) {
    message = testing_io::ThrownMessage(e.Value());
    const RValue* whole = VxObjectBase::FindSlotByName(e.Value().obj, "longMessage");
    if (whole != nullptr && StringText(whole) != nullptr) report = StringText(whole);
  }
  EXPECT_EQ(report.find("FATAL ERROR in Fragment Shader compilation\n\nShaderName: shBroken"), 0u) << report;
  EXPECT_EQ(message, "Pixel shader not compatible with this device");
  EXPECT_FALSE(Shader_CompileContext().active);  // the context ends with the report
  // A missing stage: the other field is that stage's error text.
  ShaderAsset b;
  b.name = "shHalf";
  b.vertexText = "syntax error at line 3";
  EXPECT_FALSE(Graphics::Shader_Compile(&b));
  EXPECT_EQ(b.errorText, "syntax error at line 3");
  EXPECT_EQ(b.errorInPixel, 0);
}

// Uniform setters write the current shader's uniforms in their own number kind; they refuse
// without a current shader or past the uniform count, and report an array too large.
TEST_F(Shaders, UniformSettersWriteTheCurrentShader) {
  ShaderAsset a;
  a.name = "shUniforms";
  a.vertexText =
      "#version 330 core\n"
      "in vec3 in_Position;\n"
      "uniform mat4 u_m;\n"
      "uniform vec4 u_tint;\n"
      "uniform int u_n[3];\n"
      "flat out int v_n;\n"
      "out vec4 v_tint;\n"
      "void main() { v_n = u_n[0] + u_n[1] + u_n[2]; v_tint = u_tint;\n"
      "  gl_Position = vec4(in_Position, 1.0) * u_m; }\n";
  a.pixelText =
      "#version 330 core\n"
      "flat in int v_n;\n"
      "in vec4 v_tint;\n"
      "out vec4 o;\n"
      "void main() { o = v_tint * float(v_n); }\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  const int32_t tint = Graphics::Shader_GetUniformIndex(&a, "u_tint");
  const int32_t n = Graphics::Shader_GetUniformIndex(&a, "u_n");
  const int32_t m = Graphics::Shader_GetUniformIndex(&a, "u_m");
  ASSERT_GE(tint, 0);
  ASSERT_GE(n, 0);
  ASSERT_GE(m, 0);
  const double values[5] = {0.5, 1.5, 2.5, 3.5, 4.5};
  EXPECT_FALSE(Graphics::Shader_SetUniformF(tint, 2, values)) << "no current shader";
  Shader_Current() = &a;
  EXPECT_FALSE(Graphics::Shader_SetUniformF(-1, 2, values));
  EXPECT_FALSE(Graphics::Shader_SetUniformF(1000, 2, values));
  const CompiledShader* s = Shader_Compiled(a.compiledIndex);
  const auto read = [&](int32_t index) {
    std::vector<float> out(16, -1.0f);
    GlDevice_GetUniform(s->program, s->uniforms[static_cast<size_t>(index)].location, out.data());
    return out;
  };
  ASSERT_TRUE(Graphics::Shader_SetUniformF(tint, 2, values));
  std::vector<float> got = read(tint);
  EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 4), (std::vector<float>{0.5f, 1.5f, 0, 0}));
  ASSERT_TRUE(Graphics::Shader_SetUniformI(tint, 5, values)) << "at most four values";
  got = read(tint);
  EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 4), (std::vector<float>{0, 1, 2, 3}));
  const int32_t ints[3] = {7, 8, 9};
  ASSERT_TRUE(Graphics::Shader_SetUniformIArray(n, 3, ints));
  EXPECT_EQ(read(n)[0], 7.0f);
  float matrix[16] = {};
  for (int k = 0; k < 16; ++k) matrix[k] = static_cast<float>(k);
  ASSERT_TRUE(Graphics::Shader_SetUniformMatrix(m, 1, matrix));
  got = read(m);
  EXPECT_EQ(got[1], 1.0f);
  EXPECT_EQ(got[15], 15.0f);
  const int32_t many[4] = {1, 2, 3, 4};
  bool reported = false;
  try {
    Graphics::Shader_SetUniformIArray(n, 4, many);
  } catch (...) {
    reported = true;
  }
  EXPECT_TRUE(reported);
  Shader_Current() = nullptr;
}

}  // namespace bw::shaders_test_detail
