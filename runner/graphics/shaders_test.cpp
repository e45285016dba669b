#include "runner/graphics/shaders.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace bw::shaders_test_detail
