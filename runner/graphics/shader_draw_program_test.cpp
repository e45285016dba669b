// The program a shader's draw runs: its switches written in as constants (so the code they turn
// off is gone from it), the uniforms its callers set reaching it, its samplers reading the
// stages its callers set, and its light lists handed over with only the lights that are on.

#include "runner/graphics/shader_draw_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/shaders.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "tests/support/process_runner.h"

namespace bw::shader_draw_program_test {

TEST(ShaderDirectives, SwitchesAreWrittenInAsConstantsAndTheLinesKeepTheirPlaces) {
  const std::string text =
      "#version 330 core\n"
      "  #pragma bw_switches Mode Mask Flag\n"
      "#pragma bw_switches Mode Scale\n"
      "#pragma bw_light_list Count Pos Rgb\n"
      "uniform int Mode;\n"
      "uniform  ivec2 Mask ;\n"
      "uniform bool Flag;\n"
      "uniform float Scale;\n"
      "uniform int Other;\n"
      "uniform int\nSplit;\n"
      "// a uniform switches off what it skips\n";
  const ShaderDirectives d = Graphics_ShaderDirectivesRead("", text);
  EXPECT_EQ(d.switches, (std::vector<std::string>{"Mode", "Mask", "Flag", "Scale"}));
  ASSERT_EQ(d.lightLists.size(), 1u);
  EXPECT_EQ(d.lightLists[0].count + " " + d.lightLists[0].positions + " " + d.lightLists[0].colours, "Count Pos Rgb");
  const std::string made = Graphics_ShaderDirectivesSpecialise(text, {"Mode", "Mask", "Flag", "Split"}, {1, 2, 1, 1},
                                                       {3, 0, 0, 0, 1, -2, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0});
  EXPECT_EQ(std::count(made.begin(), made.end(), '\n'), std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(made.find("#pragma"), std::string::npos);
  for (const char* line : {"const int Mode = int(3);", "const ivec2 Mask = ivec2(1, -2);", "const bool Flag = bool(true);",
                           "uniform float Scale;", "uniform int Other;", "uniform int\nSplit;",
                           "// a uniform switches off what it skips"})
    EXPECT_NE(made.find(line), std::string::npos) << line << " in\n" << made;
}

// A shader the process's exit destroys: made before the draw-ahead's state is first used, as the
// shader table is, so it is destroyed after that state. A launch that an uncaught script error
// ends never empties the shader table; its shaders go with the process's statics. The sanitizer
// build sees the fault this guards against every time; a plain build only now and then.
std::unique_ptr<CompiledShader> g_leftAtExit;
constexpr const char* kChildVariable = "BW_SHADER_EXIT_TEST_CHILD";

// The child's side: a shader with a program for switch values, drawn once, leaves a guess that
// names it; the test then returns with the shader still alive.
TEST(ShaderAtExit, ChildSide) {
  if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "run by ShaderAtExit.ADrawnShaderLeftToTheExitEndsCleanly";
  g_leftAtExit = std::make_unique<CompiledShader>();
  auto made = std::make_unique<ShaderSpecialisation>();
  made->values = {1, 0, 0, 0};
  made->program = std::make_unique<CompiledShader>();
  made->program->specialisedFrom = g_leftAtExit.get();
  CompiledShader* program = made->program.get();
  g_leftAtExit->specialised.push_back(std::move(made));
  Graphics_ShaderProgramDrawn(program, ShaderDrawKind{});
  ASSERT_EQ(Graphics_ShaderDrawAheadGuesses().size(), 1u);
  std::printf("shader left to the exit\n");
  std::fflush(stdout);
}

TEST(ShaderAtExit, ADrawnShaderLeftToTheExitEndsCleanly) {
  test::ProcessRunner child(test::BuildProgramPath("test_runner_graphics"), {"--gtest_filter=ShaderAtExit.ChildSide"},
                            {std::string(kChildVariable) + "=1"});
  EXPECT_EQ(child.Finish(), 0) << child.HowItEnded() << "\n" << child.Output();
  EXPECT_NE(child.Output().find("shader left to the exit\n"), std::string::npos) << child.Output();
}

constexpr int32_t kSize = 16;

const char kVertex[] =
    "#version 330 core\n"
    "in vec3 in_Position;\n"
    "void main() { gl_Position = vec4(in_Position.xy, 0.0, 1.0); }\n";

class ShaderDrawProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize)); }
  static void TearDownTestSuite() {
    Graphics_ShadersClear();
    device_test_support::CloseDevice();
  }
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize)); }
  void TearDown() override {
    Graphics_ShaderCurrent() = nullptr;
    GR_EndFrame(false);
  }
  void Compile(ShaderAsset& a, const char* pixel) {
    a.name = "shTest";
    a.vertexText = kVertex;
    a.pixelText = pixel;
    ASSERT_TRUE(Shader_InitBuiltinUniforms(&a)) << a.errorText;
    Graphics_ShaderCurrent() = &a;
  }
  static int32_t U(const ShaderAsset& a, const char* name) { return Graphics::Shader_GetUniformIndex(&a, name); }
  static void SetI(const ShaderAsset& a, const char* name, std::vector<double> v) {
    ASSERT_TRUE(Graphics::Shader_SetUniformI(U(a, name), static_cast<int32_t>(v.size()), v.data())) << name;
  }
  static void SetF(const ShaderAsset& a, const char* name, std::vector<double> v) {
    ASSERT_TRUE(Graphics::Shader_SetUniformF(U(a, name), static_cast<int32_t>(v.size()), v.data())) << name;
  }
  // The whole target, in the program's own coordinates, with `t` on the base stage.
  static uint32_t Draw(GPUTexture* t) {
    using Graphics::TexturedVertex;
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, t, Graphics::kFormatTextured, 6));
    v[0] = {0, 0, ~0u, -1, -1, 0}, v[1] = {1, 0, ~0u, 1, -1, 0}, v[2] = {0, 1, ~0u, -1, 1, 0};
    v[3] = v[1], v[4] = {1, 1, ~0u, 1, 1, 0}, v[5] = v[2];
    return device_test_support::BackBufferPixel(kSize / 2, kSize / 2);
  }
  static GPUTexture* Texel(uint32_t colour) {
    return Graphics::CreateTextureFromPixels(&colour, 4, 1, 1, nullptr, 6);
  }
  // The program the next draw runs, and whether it reads a uniform.
  static CompiledShader* Drawn() {
    return Graphics_ShaderProgramForDraw(Graphics_ShaderCurrentCompiled(), Graphics_ShaderDrawKindNow(Graphics_ShaderCurrentCompiled()));
  }
  static bool Reads(const char* name) {
    const CompiledShader* p = Drawn();
    return std::any_of(p->uniforms.begin(), p->uniforms.end(), [&](const ShaderUniform& u) { return u.name == name; });
  }
};

// Each draw runs the program of the switch values set at its time, set after the shader was
// chosen; a program made once is kept for those values, and takes each change of the others.
TEST_F(ShaderDrawProgram, EachDrawRunsTheProgramOfItsSwitchValuesWithoutTheCodeTheyTurnOff) {
  ShaderAsset a;
  ASSERT_NO_FATAL_FAILURE(Compile(a,
                                  "#version 330 core\n"
                                  "#pragma bw_switches Mode Mask\n"
                                  "uniform sampler2D a_Base;\n"
                                  "uniform sampler2D b_Other;\n"
                                  "uniform int Mode;\n"
                                  "uniform ivec2 Mask;\n"
                                  "uniform vec4 Flat;\n"
                                  "out vec4 o;\n"
                                  "void main() {\n"
                                  "  o = texture(b_Other, vec2(0.5));\n"
                                  "  if (Mode == 1) o = texture(a_Base, vec2(0.5));\n"
                                  "  for (int i = 0; Mask.y != 0 && i < 1; ++i) o = Flat;\n"
                                  "}\n"));
  GPUTexture* blue = Texel(0xffff0000u);
  GPUTexture* green = Texel(0xff00ff00u);
  // The second sampler reads the stage it had in the whole program, also where the first is gone.
  const int32_t other = Graphics::Shader_GetSamplerIndex(&a, "b_Other");
  ASSERT_GT(other, 0);
  SetF(a, "Flat", {1, 0, 0, 1});
  struct Case {
    const char* what;
    std::vector<double> mode, mask;
    uint32_t expected;
    bool readsFlat;
    size_t programs;  // made so far
  };
  const Case cases[] = {
      {"mode 0: the other stage", {0}, {0, 0}, 0xff00ff00u, false, 1},
      {"mode 1: the base stage", {1}, {0, 0}, 0xffff0000u, false, 2},
      {"the mask's second component on", {1}, {0, 1}, 0xff0000ffu, true, 3},
      {"mode 0 again: its program kept", {0}, {0, 0}, 0xff00ff00u, false, 3},
      {"the mask's first component on changes nothing", {0}, {5, 0}, 0xff00ff00u, false, 4},
  };
  for (const Case& c : cases) {
    SetI(a, "Mode", c.mode);
    SetI(a, "Mask", c.mask);
    Graphics::SetTexture(other, green);
    EXPECT_EQ(Draw(blue), c.expected) << c.what << std::hex << ": " << Draw(blue);
    EXPECT_EQ(Reads("Flat"), c.readsFlat) << c.what;
    EXPECT_EQ(Graphics_ShaderCurrentCompiled()->specialised.size(), c.programs) << c.what;
  }
  SetI(a, "Mask", {0, 1});
  SetF(a, "Flat", {1, 1, 0, 1});
  EXPECT_EQ(Draw(blue), 0xff00ffffu) << "a uniform changed after its program was made";
}

// A light of no reach or of colour 0 is left out of the list the program is handed; the others
// keep their order, and the count says how many. The caller's copy stays as it set it.
TEST_F(ShaderDrawProgram, ALightListReachesTheProgramWithOnlyItsLightsThatAreOn) {
  ShaderAsset a;
  ASSERT_NO_FATAL_FAILURE(Compile(a,
                                  "#version 330 core\n"
                                  "#pragma bw_light_list Count Pos Rgb\n"
                                  "uniform int Count;\n"
                                  "uniform vec3 Pos[6];\n"
                                  "uniform vec3 Rgb[6];\n"
                                  "out vec4 o;\n"
                                  "void main() {\n"
                                  "  vec3 s = vec3(0.0);\n"
                                  "  for (int i = 0; i < Count; ++i) s += Rgb[i] * Pos[i].z * (i == 0 ? 1.0 : 0.5);\n"
                                  "  o = vec4(s.rg, float(Count) / 5.0, 1.0);\n"
                                  "}\n"));
  // Each light: x, y, reach; red, green, blue.
  std::vector<float> pos = {1, 1, 0.5, 2, 2, 0, 3, 3, 1, 4, 4, 1, 5, 5, -1, 6, 6, 0.25};
  std::vector<float> rgb = {0.5, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0.8, 0, 1, 1, 1, 0.8, 0, 1};
  const auto draw = [&] {
    Graphics::Shader_SetUniformFArray(U(a, "Pos"), 18, pos.data());
    Graphics::Shader_SetUniformFArray(U(a, "Rgb"), 18, rgb.data());
    return Draw(nullptr);
  };
  // On: the first (red 0.25), the fourth (green 0.4 at half weight) and the last (red 0.1 at
  // half weight): three of them; the others would add white.
  EXPECT_EQ(draw(), 0xff996659u) << std::hex << Draw(nullptr);
  const CompiledShader* p = Drawn();
  const auto packedPos = std::find_if(p->uniforms.begin(), p->uniforms.end(), [](const ShaderUniform& u) { return u.name == "Pos"; });
  ASSERT_NE(packedPos, p->uniforms.end());
  const ShaderUniform& packed = *packedPos;
  float second[3];
  std::memcpy(second, packed.data + 16, 12);
  EXPECT_EQ(std::vector<float>(second, second + 3), (std::vector<float>{4, 4, 1})) << "the fourth follows the first";
  const ShaderUniform& own = Graphics_ShaderCurrentCompiled()->uniforms[static_cast<size_t>(U(a, "Pos"))];
  std::memcpy(second, own.data + 16, 12);
  EXPECT_EQ(std::vector<float>(second, second + 3), (std::vector<float>{2, 2, 0})) << "the caller's copy";
  // The fourth turned dark: the count follows.
  rgb[10] = 0;
  EXPECT_EQ(draw(), 0xff660059u) << std::hex << Draw(nullptr);
}

// A program drawn in a second kind of draw (here a base texture whose sides are no power of two)
// runs a device program of its own there, made from the same texts, and the first kind's stays
// its own: the rasteriser's code for each kind is then keyed alike in every run, whatever order
// the kinds come in. Each takes the uniforms as set at its draw, a program for switch values as
// much as the shader's own, and the kinds drawn are counted on the program they stand for.
TEST_F(ShaderDrawProgram, EachFurtherKindOfDrawRunsADeviceProgramOfItsOwnWithTheUniformsAsSet) {
  ShaderAsset a;
  ASSERT_NO_FATAL_FAILURE(Compile(a,
                                  "#version 330 core\n"
                                  "#pragma bw_switches Mode\n"
                                  "uniform sampler2D a_Base;\n"
                                  "uniform int Mode;\n"
                                  "uniform vec4 Flat;\n"
                                  "out vec4 o;\n"
                                  "void main() {\n"
                                  "  o = Flat * texture(a_Base, vec2(0.5));\n"
                                  "  if (Mode == 1) o = o.bgra;\n"
                                  "}\n"));
  GPUTexture* square = Texel(0xffffffffu);
  std::vector<uint32_t> white(9, 0xffffffffu);
  GPUTexture* odd = Graphics::CreateTextureFromPixels(white.data(), 36, 3, 3, nullptr, 6);
  ASSERT_NE(odd, nullptr);
  struct Case {
    const char* what;
    GPUTexture* texture;
    std::vector<double> mode, flat;
    uint32_t expected;
    bool ownDeviceProgram;  // the device program is the one made for the values
  };
  const Case cases[] = {
      {"the first kind", square, {0}, {1, 0, 0, 1}, 0xff0000ffu, true},
      {"a second kind", odd, {0}, {0, 1, 0, 1}, 0xff00ff00u, false},
      {"a uniform changed after the second kind's program was made", odd, {0}, {1, 1, 0, 1}, 0xff00ffffu, false},
      {"the first kind again", square, {0}, {0, 0, 1, 1}, 0xffff0000u, true},
      {"other switch values: their program's first kind", odd, {1}, {1, 0, 0, 1}, 0xffff0000u, true},
      {"and its second", square, {1}, {0, 0, 1, 1}, 0xff0000ffu, false},
  };
  CompiledShader* shader = Graphics_ShaderCurrentCompiled();
  std::vector<uint32_t> devicePrograms;
  for (const Case& c : cases) {
    SetI(a, "Mode", c.mode);
    SetF(a, "Flat", c.flat);
    EXPECT_EQ(Draw(c.texture), c.expected) << c.what << std::hex << ": " << Draw(c.texture);
    CompiledShader* drawn = Drawn();
    CompiledShader* values = drawn->kindOf != nullptr ? drawn->kindOf : drawn;
    EXPECT_EQ(drawn == values, c.ownDeviceProgram) << c.what;
    EXPECT_EQ(values->specialisedFrom, shader) << c.what;
    EXPECT_EQ(values->drawnKinds.test(static_cast<size_t>(Graphics_ShaderDrawKindNow(values).Bits())), true) << c.what;
    devicePrograms.push_back(drawn->program);
  }
  EXPECT_NE(devicePrograms[0], devicePrograms[1]);
  EXPECT_EQ(devicePrograms[1], devicePrograms[2]) << "a kind's program is made once";
  EXPECT_EQ(devicePrograms[0], devicePrograms[3]);
  EXPECT_NE(devicePrograms[4], devicePrograms[5]);
  Graphics::FreeTexture(odd);
  Graphics::FreeTexture(square);
}

}  // namespace bw::shader_draw_program_test
