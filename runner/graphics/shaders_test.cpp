/*
 * Checks the shader layer against a live GL device, opened once behind a hidden window and shared
 * by the whole suite. Most tests fill a ShaderAsset with GLSL text, compile it through
 * Shader_InitBuiltinUniforms and look uniforms up by name; the index found serves both the setters
 * and the compiled shader's uniform table. Setters write a copy in memory, BindConstantBuffers
 * sends it, and GlDevice_GetUniform reads back what the program holds. The current shader is
 * global, so a test that sets it puts null back at its end.
 */
#include "runner/graphics/shaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_program.h"
#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/heap/vx_exception.h"

namespace bw {
namespace {

// Both uniforms feed gl_Position because a GLSL linker may drop a uniform that has no effect on
// the output, and a lookup by name would then find nothing.
const char kShadersVertex[] =
    "#version 330 core\n"
    "in vec3 in_Position;\n"
    "uniform mat4 bw_Matrices[5];\n"
    "uniform float _speed;\n"
    "void main() { gl_Position = vec4(in_Position * _speed, 1.0) * bw_Matrices[4]; }\n";
// Holds the program's one sampler, which is why the first test can expect stage 0 for it.
const char kPixel[] =
    "#version 330 core\n"
    "uniform sampler2D bw_BaseTexture;\n"
    "out vec4 o;\n"
    "void main() { o = texture(bw_BaseTexture, vec2(0.5)); }\n";
// Reads an undeclared name, so compilation fails in the pixel stage while the vertex text paired
// with it stays good.
const char kBrokenPixel[] = "#version 330 core\nout vec4 o;\nvoid main() { o = nothing; }\n";

// Has no members of its own: the window, the device and the current shader are process-wide, so
// what one test leaves set is seen by the next.
class Shaders : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test. The window opens ahead of the device because GL
  // needs a context to work in, and the first assertion leaves the function when that fails, so
  // the device is not started without a window.
  static void SetUpTestSuite() {
    PlatformWindowSpec spec;
    spec.hidden = true;
    ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
    ASSERT_TRUE(GR_D3D_Init(640, 480, 0));
  }
  // Undoes the setup in reverse: the programs go while the device still exists, then the device,
  // then the window.
  static void TearDownTestSuite() {
    Graphics_ShadersClear();  // later suites start their devices without these programs
    GR_Shutdown();
    Window_Destroy();
  }
};

// Takes one asset through the three kinds of lookup: built-in slots, uniforms by name and samplers
// by name. Something the program lacks gives -1 and does not make the compile fail.
TEST_F(Shaders, CompiledShadersFindTheirUniformsAndBuiltins) {
  ShaderAsset a;
  a.name = "shGood";
  a.vertexText = kShadersVertex;
  a.pixelText = kPixel;
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  EXPECT_GE(a.compiledIndex, 0);
  EXPECT_GE(a.builtins[kShaderMatrices], 0);
  EXPECT_EQ(a.builtins[kShaderBaseTexture], 0);
  // Neither text declares a fog colour, so this slot shows how an absent built-in is marked.
  EXPECT_EQ(a.builtins[kShaderFogColour], -1);
  EXPECT_GE(Graphics::Shader_GetUniformIndex(&a, "speed"), 0);  // found as "_speed"
  EXPECT_EQ(Graphics::Shader_GetUniformIndex(&a, "missing"), -1);
  EXPECT_EQ(Graphics::Shader_GetSamplerIndex(&a, "bw_BaseTexture"), 0);
}

// A sampler declared with the sampler__ prefix answers to the short name and to the full one, and
// both must give the same stage.
TEST_F(Shaders, SamplersAreFoundUnderTheirPrefixedNames) {
  ShaderAsset a;
  a.name = "shSamplers";
  a.vertexText = kShadersVertex;
  a.pixelText =
      "#version 330 core\n"
      "uniform sampler2D bw_BaseTexture;\n"
      "uniform sampler2D sampler__noise;\n"
      "out vec4 o;\n"
      "void main() { o = texture(bw_BaseTexture, vec2(0.5)) + texture(sampler__noise, vec2(0.5)); }\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  const int32_t noise = Graphics::Shader_GetSamplerIndex(&a, "noise");
  EXPECT_GE(noise, 0);
  // The program samples two textures, so a shared stage would make both reads return the same
  // picture.
  EXPECT_NE(noise, a.builtins[kShaderBaseTexture]) << "each sampler reads its own stage";
  EXPECT_EQ(Graphics::Shader_GetSamplerIndex(&a, "sampler__noise"), noise);
  EXPECT_EQ(Graphics::Shader_GetSamplerIndex(&a, "other"), -1);
}

// The vertex text is good and the pixel text is not, so errorInPixel must be 1. The failed asset
// keeps compiledIndex at -1, and the report is a separate step that throws.
TEST_F(Shaders, ARefusedProgramTextGivesTheStageErrorAndItsReport) {
  ShaderAsset a;
  a.name = "shBroken";
  a.vertexText = kShadersVertex;
  a.pixelText = kBrokenPixel;
  EXPECT_FALSE(Shader_InitBuiltinUniforms(&a));
  EXPECT_EQ(a.compiledIndex, -1);
  EXPECT_EQ(a.errorText, "Pixel shader not compatible with this device");
  EXPECT_EQ(a.errorInPixel, 1);
  std::string message, report;
  // The report arrives as a thrown script exception: the short text is its message and the full
  // one sits in the longMessage slot of the thrown object. If nothing is thrown, both strings stay
  // empty and the checks below fail.
  try {
    Shader_ReportCompileError(&a);
  } catch (const VxBWSException& e) {
    message = testing_io::ThrownMessage(e.Value());
    const RValue* whole = VxObjectBase::FindSlotByName(e.Value().obj, "longMessage");
    if (whole != nullptr && Value_StringText(whole) != nullptr) report = Value_StringText(whole);
  }
  // Position 0 means the report begins with this text. What follows is left open, since a
  // compiler's log differs from driver to driver.
  EXPECT_EQ(report.find("FATAL ERROR in Fragment Shader compilation\n\nShaderName: shBroken"), 0u) << report;
  EXPECT_EQ(message, "Pixel shader not compatible with this device");
  EXPECT_FALSE(Graphics_ShaderCompileContext().active);  // the context ends with the report
  // A missing stage: the other field is that stage's error text.
  ShaderAsset b;
  b.name = "shHalf";
  b.vertexText = "syntax error at line 3";
  // The pixel text is left unset here. The vertex text comes back unchanged as the error, and
  // errorInPixel is 0 because the vertex stage is the one blamed.
  EXPECT_FALSE(Graphics::Shader_Compile(&b));
  EXPECT_EQ(b.errorText, "syntax error at line 3");
  EXPECT_EQ(b.errorInPixel, 0);
}

// Uniform setters write the current shader's copies in the bytes they are given; they refuse
// without a current shader or past the uniform count, and report an array too large.
TEST_F(Shaders, UniformSettersWriteTheCurrentShader) {
  ShaderAsset a;
  a.name = "shUniforms";
  // The array and the tint are carried to the pixel stage and into its output, which keeps all
  // three uniforms active in the linked program. GLSL requires an integer passed between stages to
  // be flat.
  a.vertexText =
      "#version 330 core\n"
      "in vec3 in_Position;\n"
      "uniform mat4 u_m;\n"
      "uniform vec4 u_tint;\n"
      "uniform int u_n[3];\n"
      "flat out int v_n;\n"
      "out vec4 v_tint;\n"
      "void main() { v_n = u_n[0] + u_n[1] + u_n[2]; v_tint = u_tint;\n"
      "  gl_Position = u_m * vec4(in_Position, 1.0); }\n";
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
  // The index is valid at this point, so the missing current shader is the one reason for the
  // refusal.
  EXPECT_FALSE(Graphics::Shader_SetUniformF(tint, 2, values)) << "no current shader";
  Graphics_ShaderCurrent() = &a;
  // Tries both ends of the range: -1, which is also what a failed lookup returns, and an index far
  // past the last uniform.
  EXPECT_FALSE(Graphics::Shader_SetUniformF(-1, 2, values));
  EXPECT_FALSE(Graphics::Shader_SetUniformF(1000, 2, values));
  CompiledShader* s = Graphics_ShaderCompiled(a.compiledIndex);
  // Reads the copy in memory, not the program's own value. The caller must keep count within the
  // uniform's size, as nothing here checks it.
  const auto floats = [&](int32_t index, int32_t count) {
    std::vector<float> out(static_cast<size_t>(count));
    std::memcpy(out.data(), s->uniforms[static_cast<size_t>(index)].data, out.size() * 4);
    return out;
  };
  ASSERT_TRUE(Graphics::Shader_SetUniformF(tint, 2, values));
  EXPECT_EQ(floats(tint, 4), (std::vector<float>{0.5f, 1.5f, 0, 0}));
  // Five values go to a four-component uniform, so 4.5 is dropped and 0.5, 1.5, 2.5 and 3.5 are
  // cut to 0, 1, 2 and 3. The copy then holds integer bits although the uniform is a float vector,
  // which the case table further down depends on.
  ASSERT_TRUE(Graphics::Shader_SetUniformI(tint, 5, values)) << "at most four values";
  int32_t ints[4] = {};
  std::memcpy(ints, s->uniforms[static_cast<size_t>(tint)].data, 16);
  EXPECT_EQ(std::vector<int32_t>(ints, ints + 4), (std::vector<int32_t>{0, 1, 2, 3})) << "truncated ints";
  const int32_t three[3] = {7, 8, 9};
  ASSERT_TRUE(Graphics::Shader_SetUniformIArray(n, 3, three));
  const uint8_t* nd = s->uniforms[static_cast<size_t>(n)].data;
  int32_t got[3];
  // The source packs its three ints into 12 bytes, but in the copy element k starts at byte 16 *
  // k: 7, 8 and 9 lie at bytes 0, 16 and 32.
  for (int k = 0; k < 3; ++k) std::memcpy(&got[k], nd + 16 * k, 4);  // one register each
  EXPECT_EQ(std::vector<int32_t>(got, got + 3), (std::vector<int32_t>{7, 8, 9}));
  // Sixteen different cells, so a transposed or shifted matrix cannot compare equal.
  float matrix[16] = {};
  for (int k = 0; k < 16; ++k) matrix[k] = static_cast<float>(k);
  ASSERT_TRUE(Graphics::Shader_SetUniformMatrix(m, 1, matrix));
  EXPECT_EQ(floats(m, 16), std::vector<float>(matrix, matrix + 16)) << "stored as given";
  // The program receives the copies when the shader draws.
  GlDevice_UseProgram(s->program);
  // Loose uniforms are sent to the program in use, hence GlDevice_UseProgram just before. Up to
  // here the values existed in the copies alone.
  s->BindConstantBuffers();
  // Filled with -1, a value the matrix does not contain, so a read that returns nothing is
  // noticed.
  std::vector<float> read(16, -1.0f);
  GlDevice_GetUniform(s->program, s->uniforms[static_cast<size_t>(m)].location, read.data());
  EXPECT_EQ(read, std::vector<float>(matrix, matrix + 16));
  // A setter that writes what the copy holds leaves it clean: the next draw uploads nothing. A
  // change anywhere in the data, the last array element or matrix cell too, is uploaded.
  ShaderConstantBuffer& loose = s->buffers[static_cast<size_t>(s->uniforms[static_cast<size_t>(m)].buffer)];
  float changedCell[16];
  std::memcpy(changedCell, matrix, sizeof matrix);
  // Only cell 15 differs from the matrix already held, so a comparison that stopped early would
  // miss it. The array's last element does the same job for the ints.
  changedCell[15] = 99;
  const int32_t changedLast[3] = {7, 8, 10};
  // The order of the cases matters, since each starts from what the one before left. The tint
  // still holds the ints 0 and 1 from SetUniformI, so writing 0.5 and 1.5 as floats changes the
  // bits and marks the buffer; repeating that call changes nothing.
  struct Case {
    const char* what;
    std::function<bool()> set;
    bool dirty;
  } cases[] = {
      {"the same matrix", [&] { return Graphics::Shader_SetUniformMatrix(m, 1, matrix); }, false},
      {"the same int array", [&] { return Graphics::Shader_SetUniformIArray(n, 3, three); }, false},
      {"the vector, held as ints, as floats", [&] { return Graphics::Shader_SetUniformF(tint, 2, values); }, true},
      {"the vector again", [&] { return Graphics::Shader_SetUniformF(tint, 2, values); }, false},
      {"the matrix's last cell", [&] { return Graphics::Shader_SetUniformMatrix(m, 1, changedCell); }, true},
      {"the array's last element", [&] { return Graphics::Shader_SetUniformIArray(n, 3, changedLast); }, true},
  };
  // One dirty flag is read for the matrix, the array and the tint alike, so the loop counts on
  // these loose uniforms sharing a buffer. The bind inside it clears the flag for the next case.
  for (const Case& c : cases) {
    ASSERT_TRUE(c.set()) << c.what;
    EXPECT_EQ(loose.dirty != 0, c.dirty) << c.what;
    s->BindConstantBuffers();
    EXPECT_EQ(loose.dirty, 0) << c.what;
  }
  // The array case ran after the matrix changed, so this also shows that a later upload did not
  // disturb the new matrix.
  GlDevice_GetUniform(s->program, s->uniforms[static_cast<size_t>(m)].location, read.data());
  EXPECT_EQ(read, std::vector<float>(changedCell, changedCell + 16)) << "the changed matrix reached the program";
  // One element more than u_n[3] holds. Unlike a bad index, which returns false, this is reported
  // by a throw; what is thrown does not matter here.
  const int32_t many[4] = {1, 2, 3, 4};
  bool reported = false;
  try {
    Graphics::Shader_SetUniformIArray(n, 4, many);
  } catch (...) {
    reported = true;
  }
  EXPECT_TRUE(reported);
  // The asset is a local of this test, so the global pointer must not outlive it.
  Graphics_ShaderCurrent() = nullptr;
}

// A draw after a change sends the program the loose uniforms whose values changed since it was
// last given them, and every one of them to a program made afresh. The device's own values are
// overwritten behind the copies' back to see which ones a draw sends.
TEST_F(Shaders, ADrawSendsOnlyTheLooseUniformsThatChanged) {
  ShaderAsset a;
  a.name = "shSentUniforms";
  // All three uniforms multiply into the colour and the loop reads all eight lights, so none of
  // them can be dropped as unused.
  a.vertexText =
      "#version 330 core\n"
      "in vec3 in_Position;\n"
      "uniform vec4 u_lights[8];\n"
      "uniform vec4 u_tint;\n"
      "uniform float u_alpha;\n"
      "out vec4 v_c;\n"
      "void main() { vec4 s = vec4(0.0); for (int i = 0; i < 8; ++i) s += u_lights[i];\n"
      "  v_c = s * u_tint * u_alpha; gl_Position = vec4(in_Position, 1.0); }\n";
  a.pixelText = "#version 330 core\nin vec4 v_c;\nout vec4 o;\nvoid main() { o = v_c; }\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  Graphics_ShaderCurrent() = &a;
  CompiledShader* s = Graphics_ShaderCompiled(a.compiledIndex);
  ASSERT_NE(s, nullptr);
  const int32_t lights = Graphics::Shader_GetUniformIndex(&a, "u_lights");
  const int32_t tint = Graphics::Shader_GetUniformIndex(&a, "u_tint");
  const int32_t alpha = Graphics::Shader_GetUniformIndex(&a, "u_alpha");
  ASSERT_GE(lights, 0);
  ASSERT_GE(tint, 0);
  ASSERT_GE(alpha, 0);
  std::vector<float> table(8 * 4);
  for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<float>(k);
  // These fractions are exact in binary, so the doubles turn into floats without rounding and can
  // be compared for equality.
  const double tints[4] = {1, 0.5, 0.25, 1}, half = 0.5, quarter = 0.25;
  // The count is in floats, not vectors: eight vec4 make 32.
  ASSERT_TRUE(Graphics::Shader_SetUniformFArray(lights, 8 * 4, table.data()));
  ASSERT_TRUE(Graphics::Shader_SetUniformF(tint, 4, tints));
  ASSERT_TRUE(Graphics::Shader_SetUniformF(alpha, 1, &half));
  // What the program holds of a uniform: its first vector (or value).
  const auto held = [&](int32_t index) {
    std::vector<float> out(4, -1.0f);
    GlDevice_GetUniform(s->program, s->uniforms[static_cast<size_t>(index)].location, out.data());
    // Cut to the uniform's column count: u_alpha gives one value and u_tint four. For u_lights the
    // location is that of element 0, so its first vector comes back.
    return std::vector<float>(out.begin(), out.begin() + s->uniforms[static_cast<size_t>(index)].columns);
  };
  // Writes 42 straight into the program in use, past the copies. If the 42s are still there after
  // a bind, the uniform was not sent; if the real values are back, it was. For the table only the
  // first vector is marked.
  const auto overwrite = [&](int32_t index) {
    const std::vector<float> marks(4, 42.0f);
    const ShaderUniform& u = s->uniforms[static_cast<size_t>(index)];
    GlProgram_SetUniform(u.location, kGlUniformFloat, u.columns, 1, 1, marks.data());
  };
  GlDevice_UseProgram(s->program);
  s->BindConstantBuffers();
  EXPECT_EQ(held(lights), (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(held(tint), (std::vector<float>{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(held(alpha), (std::vector<float>{0.5f}));
  overwrite(lights);
  overwrite(tint);
  // Changing the alpha gives the next bind something to send. Without a change it would send
  // nothing, and the marks on the other two would prove little.
  ASSERT_TRUE(Graphics::Shader_SetUniformF(alpha, 1, &quarter));
  s->BindConstantBuffers();
  EXPECT_EQ(held(alpha), (std::vector<float>{0.25f})) << "the changed value goes";
  EXPECT_EQ(held(lights), (std::vector<float>(4, 42.0f))) << "the unchanged table is not sent again";
  EXPECT_EQ(held(tint), (std::vector<float>(4, 42.0f))) << "nor the unchanged tint";
  // The setter gets all 32 floats again, but only this word differs. The table must be sent,
  // replacing the 42s in its first vector, while the tint keeps its own.
  table[1] = 99;  // one word of the table's first vector
  ASSERT_TRUE(Graphics::Shader_SetUniformFArray(lights, 8 * 4, table.data()));
  s->BindConstantBuffers();
  EXPECT_EQ(held(lights), (std::vector<float>{0, 99, 2, 3}));
  EXPECT_EQ(held(tint), (std::vector<float>(4, 42.0f)));
  // Made again (as after a lost device), the program is given every value the copies hold.
  s->ReleaseDeviceObjects();
  // Zero is success here. The new program starts without the old one's values and without the 42s,
  // so whatever is read from it below was sent by the bind that follows.
  ASSERT_EQ(s->CreateDeviceObjects(), 0);
  // The program was made again, so it has to be put in use again. The held lambda reads s->program
  // at each call and therefore follows the new one.
  GlDevice_UseProgram(s->program);
  s->BindConstantBuffers();
  EXPECT_EQ(held(lights), (std::vector<float>{0, 99, 2, 3}));
  EXPECT_EQ(held(tint), (std::vector<float>{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(held(alpha), (std::vector<float>{0.25f}));
  Graphics_ShaderCurrent() = nullptr;
}

// The common writer: arrays of vectors one element per 16-byte register with the two size
// messages, matrices of column-by-column shaders transposed, the rest clipped to the uniform.
TEST_F(Shaders, UniformDataTakesRegistersAndTransposesColumnMatrices) {
  ShaderAsset a;
  a.name = "shData";
  // Under std140 each vec2 of the array takes a 16-byte register, so pairs covers bytes 0 to 47,
  // turn starts at 48 and last at 112.
  a.vertexText =
      "#version 330 core\n"
      "in vec3 in_Position;\n"
      "layout(std140) uniform Params { vec2 pairs[3]; mat4 turn; float last; };\n"
      "out vec4 v;\n"
      "void main() { v = vec4(pairs[0] + pairs[2], last, 1.0);\n"
      "  gl_Position = turn * vec4(in_Position, 1.0); }\n";
  a.pixelText = "#version 330 core\nin vec4 v;\nout vec4 o;\nvoid main() { o = v; }\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  CompiledShader* s = Graphics_ShaderCompiled(a.compiledIndex);
  const int32_t pairs = Graphics::Shader_GetUniformIndex(&a, "pairs");
  const int32_t turn = Graphics::Shader_GetUniformIndex(&a, "turn");
  const int32_t last = Graphics::Shader_GetUniformIndex(&a, "last");
  ASSERT_GE(pairs, 0);
  ASSERT_GE(turn, 0);
  ASSERT_GE(last, 0);
  const ShaderUniform& p = s->uniforms[static_cast<size_t>(pairs)];
  // Two whole registers and the 8 bytes of the last element: 2 * 16 + 8 = 40. The padding after
  // the last element is not counted.
  EXPECT_EQ(p.size, 40);
  EXPECT_EQ(p.columns, 2);
  EXPECT_EQ(p.elements, 3);
  ShaderConstantBuffer& block = s->buffers[static_cast<size_t>(p.buffer)];
  EXPECT_GE(block.slot, 0) << "a uniform block is a buffer of its own";

  // Eight floats in spite of the name, because the case of four elements passes 32 bytes.
  const float six[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // An element is 8 bytes here. Three of them end at byte 40, exactly the uniform's size; a fourth
  // would end at 3 * 16 + 8 = 56 and is refused, as is a source of 4 bytes, which does not fill
  // one element.
  struct Case {
    const char* what;
    int32_t bytes;
    std::string message;  // on the console; empty when the data is taken
  } cases[] = {
      {"three elements", 24, ""},
      {"four elements need 56 bytes", 32, "Trying to set too much data for shader uniform pairs...\n"},
      {"less than one element", 4, "Trying to set too little data for shader uniform pairs...\n"},
  };
  for (const Case& c : cases) {
    // The copy is zeroed and the flag cleared before each case, so zeros afterwards mean that a
    // refused set wrote nothing at all.
    std::fill(block.copy.begin(), block.copy.end(), 0);
    block.dirty = 0;
    ::testing::internal::CaptureStdout();
    s->SetUniformData(pairs, six, c.bytes);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find(c.message), std::string::npos) << c.what << ": " << console;
    float reg[10] = {};
    std::memcpy(reg, p.data, 40);
    if (c.message.empty()) {
      // Each pair is followed by two untouched words of padding; the third pair ends the 40 bytes
      // without any.
      EXPECT_EQ(std::vector<float>(reg, reg + 10), (std::vector<float>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6})) << c.what;
      EXPECT_EQ(block.dirty, 1);
    } else {
      EXPECT_EQ(std::vector<float>(reg, reg + 10), std::vector<float>(10, 0.0f)) << c.what;
      EXPECT_EQ(block.dirty, 0) << c.what;
    }
  }
  // Bytes past two whole elements: the rest starts the third register.
  std::fill(block.copy.begin(), block.copy.end(), 0);
  const uint8_t bytes[28] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 9, 9, 9, 9,
                             7, 7, 7, 7, 7, 7, 7, 7};
  // 20 bytes are two elements of 8 and 4 bytes over. The rest, the four 9s, goes to the start of
  // the third register at byte 32, not to byte 16 where it lay in the source.
  s->SetUniformData(pairs, bytes, 20);
  EXPECT_EQ(p.data[32], 9);
  EXPECT_EQ(p.data[35], 9);
  // Past three whole elements there is no register left in the uniform: the rest is dropped
  // rather than written over the variable that follows it.
  uint8_t* next = s->uniforms[static_cast<size_t>(turn)].data;
  ASSERT_GE(next, p.data + 40);
  std::fill(block.copy.begin(), block.copy.end(), 0);
  // 28 bytes are three elements and 4 bytes over. A fourth register would start at byte 48, where
  // turn begins, so the last four 7s must not be written.
  s->SetUniformData(pairs, bytes, 28);
  EXPECT_EQ(p.data[32], 9) << "the third element";
  EXPECT_EQ(std::count(next, next + 64, 0), 64) << "the next variable is untouched";

  float matrix[16];
  for (int k = 0; k < 16; ++k) matrix[k] = static_cast<float>(k);
  // The source language is a field of the asset and is not passed to SetUniformData, so the asset
  // is made current while the language is switched.
  Graphics_ShaderCurrent() = &a;
  for (int32_t language : {0, 1}) {
    a.sourceLanguage = language;
    s->SetUniformData(turn, matrix, 64);
    float stored[16];
    std::memcpy(stored, s->uniforms[static_cast<size_t>(turn)].data, 64);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        // With language 1 the cell at row 0, column 1 must hold matrix[4], which is 4; with
        // language 0 it holds matrix[1], which is 1. A symmetric matrix would hide the difference.
        EXPECT_EQ(stored[r * 4 + c], language == 1 ? matrix[c * 4 + r] : matrix[r * 4 + c]) << language;
      }
    }
  }
  Graphics_ShaderCurrent() = nullptr;
  const float two[2] = {5, 6};
  s->SetUniformData(last, two, 8);  // clipped to the float's 4 bytes
  float l[2];
  // Copies just the 4 bytes of the uniform, so l[1] stays unset and is not looked at.
  std::memcpy(l, s->uniforms[static_cast<size_t>(last)].data, 4);
  EXPECT_EQ(l[0], 5.0f);
}

// A table of vectors set again leaves its buffer clean and runs nothing ahead of the change unless
// some word of it changed, wherever that word lies: in the first vector, the last one, or the
// bytes past its whole vectors.
TEST_F(Shaders, ATableSetAgainIsWrittenOnlyWhereAWordChanged) {
  ShaderAsset a;
  a.name = "shTable";
  a.vertexText =
      "#version 330 core\n"
      "in vec3 in_Position;\n"
      "layout(std140) uniform Params { vec3 lights[3]; float after; };\n"
      "out vec4 v;\n"
      "void main() { v = vec4(lights[0] + lights[2], after);\n"
      "  gl_Position = vec4(in_Position, 1.0); }\n";
  a.pixelText = "#version 330 core\nin vec4 v;\nout vec4 o;\nvoid main() { o = v; }\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  CompiledShader* s = Graphics_ShaderCompiled(a.compiledIndex);
  const int32_t lights = Graphics::Shader_GetUniformIndex(&a, "lights");
  ASSERT_GE(lights, 0);
  const ShaderUniform& u = s->uniforms[static_cast<size_t>(lights)];
  // Three columns make a 12-byte element in a 16-byte register. The 28 bytes set below are thus
  // two whole vectors and one word, and that word lands at byte 32.
  ASSERT_EQ(u.columns, 3);
  ShaderConstantBuffer& block = s->buffers[static_cast<size_t>(u.buffer)];
  // Static so that the lambda can count without capturing anything.
  static int runs = 0;
  const auto before = [] { ++runs; };
  // Two whole vectors and the first word of a third.
  const float set[7] = {1, 2, 3, 4, 5, 6, 7};
  struct Case {
    const char* what;
    int changed;  // the index into `set` changed for the second set, -1 for none
  } cases[] = {{"the same values", -1}, {"the first vector", 0}, {"the last whole vector", 5}, {"past the whole vectors", 6}};
  for (const Case& c : cases) {
    std::fill(block.copy.begin(), block.copy.end(), 0);
    s->SetUniformData(lights, set, static_cast<int32_t>(sizeof set));
    // The first set has written over zeros and marked the buffer, so the flag and the counter are
    // cleared here to record the second set alone.
    block.dirty = 0;
    runs = 0;
    float again[7];
    std::copy(set, set + 7, again);
    if (c.changed >= 0) again[c.changed] = 9;
    // The callback is for work that must run before the copy changes. It should run once however
    // many words differ, and not at all when none do.
    s->SetUniformData(lights, again, static_cast<int32_t>(sizeof again), before);
    EXPECT_EQ(block.dirty, c.changed >= 0 ? 1 : 0) << c.what;
    EXPECT_EQ(runs, c.changed >= 0 ? 1 : 0) << c.what;
    // Nine floats reach from byte 0 to byte 36: two registers with their padding word, then the
    // single word of the third.
    float reg[9];
    std::memcpy(reg, u.data, sizeof reg);
    EXPECT_EQ(std::vector<float>(reg, reg + 9),
              (std::vector<float>{again[0], again[1], again[2], 0, again[3], again[4], again[5], 0, again[6]}))
        << c.what;
  }
}

// Input layouts: built-in layouts place each input by semantic, whatever its index; a format
// lacking an input gives no layout; the last entry used answers first and nothing is made twice.
TEST_F(Shaders, InputLayoutsFollowTheSemantics) {
  // The three numbers are semantic code, semantic index and attribute location. The codes are
  // those checked in InputsTakeTheirSemanticsFromTheirNames: 4 is a texture coordinate and 2 a
  // colour.
  const ShaderInputSemantic depthAndColour[2] = {{4, 0, 3}, {2, 0, 1}};  // an input named DEPTH counts as TEXCOORD
  std::vector<InputLayoutCacheEntry> cache;
  // -1 means no entry has been used yet; GetInputLayout sets it to the position of the entry that
  // answered.
  int32_t last = -1;
  const DeviceInputLayout* textured = Graphics::GetInputLayout(24, &last, &cache, depthAndColour, 2, 1);
  ASSERT_NE(textured, nullptr);
  ASSERT_EQ(textured->count, 2);
  EXPECT_EQ(textured->attribs[0].location, 3);
  EXPECT_EQ(textured->attribs[0].type, 2);
  // The attributes keep the order of the semantics given. In this format the texture coordinate
  // lies first and the colour follows its 8 bytes.
  EXPECT_EQ(textured->attribs[0].offset, 0);
  EXPECT_EQ(textured->attribs[1].offset, 8);
  ::testing::internal::CaptureStdout();
  // Asked twice on purpose: the failure is cached as an entry of its own, so the console shows the
  // message once and the cache grows by one, to two.
  EXPECT_EQ(Graphics::GetInputLayout(16, &last, &cache, depthAndColour, 2, 1), nullptr) << "no texture coordinate";
  EXPECT_EQ(Graphics::GetInputLayout(16, &last, &cache, depthAndColour, 2, 1), nullptr);
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(console, "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
  EXPECT_EQ(cache.size(), 2u);
  // The last entry used was the failed one, so this goes back to an older entry: the same pointer
  // returns, last becomes 0 and the cache does not grow.
  EXPECT_EQ(Graphics::GetInputLayout(24, &last, &cache, depthAndColour, 2, 1), textured);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(cache.size(), 2u);
  const ShaderInputSemantic lit[4] = {{3, 0, 2}, {1, 0, 0}, {4, 1, 5}, {2, 0, 1}};
  const DeviceInputLayout* full = Graphics::GetInputLayout(36, &last, &cache, lit, 4, 1);
  ASSERT_NE(full, nullptr);
  // In vertex order the parts are position at 0, normal at 12, colour at 24 and texture coordinate
  // at 28. The texture input has semantic index 1 and still gets the one coordinate the format
  // has.
  const int32_t offsets[4] = {12, 0, 28, 24};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(full->attribs[i].offset, offsets[i]) << i;
  // Without a cache to keep the layout in, or without semantics to match, there is no layout, even
  // for a format that worked a moment ago.
  EXPECT_EQ(Graphics::GetInputLayout(36, &last, nullptr, lit, 4, 1), nullptr);
  EXPECT_EQ(Graphics::GetInputLayout(36, &last, &cache, nullptr, 4, 1), nullptr);
}

// Digits at the end of a name become the semantic index, case and the spelling of colour do not
// matter, and a name that matches nothing counts as texture coordinate 0.
TEST_F(Shaders, InputsTakeTheirSemanticsFromTheirNames) {
  struct Case {
    const char* name;
    int32_t code, index;
  } cases[] = {{"in_Position", 1, 0}, {"in_Colour", 2, 0},        {"in_Normal", 3, 0},
               {"in_TextureCoord", 4, 0}, {"in_TextureCoord1", 4, 1}, {"in_BLENDWEIGHT", 5, 0},
               {"in_color2", 2, 2},      {"in_DEPTH", 4, 0},         {"anything", 4, 0}};
  for (const Case& c : cases) {
    // Starts at -1, which no case expects, so a call that leaves the index unwritten is caught.
    int32_t index = -1;
    EXPECT_EQ(Graphics_ShaderSemanticCode(c.name, &index), c.code) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
}

// A script's program blends as the states say even right after a draw whose opaque pixels let
// the built-in programs leave blending off.
TEST_F(Shaders, AProgramAfterAnOpaqueDrawStillBlends) {
  ShaderAsset a;
  a.name = "shHalfWhite";
  // Uses no matrix, so positions are clip coordinates and a quad from -1 to 1 covers the whole
  // target.
  a.vertexText =
      "#version 330 core\n"
      "in vec3 in_Position;\n"
      "void main() { gl_Position = vec4(in_Position, 1.0); }\n";
  a.pixelText = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0, 1.0, 1.0, 0.5); }\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(&a));
  // Starts from the default states, sent to the device at once, so settings left by an earlier
  // test cannot decide how this one blends.
  Graphics_RenderStates().Reset();
  Graphics_RenderStates().Flush();
  GR_SetViewArea(0, 0, 640, 480, 0);
  ASSERT_TRUE(GR_BeginFrame());
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  // Must match kFormatColour byte for byte, 12 bytes of position and then 4 of colour, because the
  // vertices are written straight into the batch's memory.
  struct V {
    float x, y, z;
    uint32_t colour;
  };
  // Six vertices make two triangles; the second reuses the corners v[1] and v[2], the diagonal
  // both share.
  auto quad = [](float x0, float y0, float x1, float y1, uint32_t colour) {
    auto* v = static_cast<V*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x0, y1, 0, colour};
    v[3] = v[1], v[4] = {x1, y1, 0, colour}, v[5] = v[2];
  };
  quad(0, 0, 64, 64, 0xff0000ffu);  // opaque red
  // The red quad has to be drawn before the current shader changes. Left in the batch, it could be
  // drawn with the script's program instead of the built-in one.
  Graphics::FlushBatch();
  Graphics_ShaderCurrent() = &a;
  quad(-1, -1, 1, 1, 0xffffffffu);  // the whole target in the program's own coordinates
  Graphics::FlushBatch();
  Graphics_ShaderCurrent() = nullptr;
  uint32_t* block = nullptr;
  int32_t format = 0;
  // Pixel (32, 32) lies inside the red square, so it shows the white laid over red and not over
  // the black clear.
  ASSERT_TRUE(Graphics_DeviceReadBackBuffer(32, 32, 1, 1, &block, &format));
  const uint32_t p = block[0];
  // The block belongs to the caller and is freed with free; the pixel was copied out just above.
  std::free(block);
  GR_EndFrame(false);
  // White at alpha 0.5 over red gives red 255 and green and blue 0.5 * 255, about 128. With
  // blending off all three would be 255. The tolerance of 2 allows for the device's rounding.
  EXPECT_EQ(p & 0xff, 0xffu);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), 128, 2) << std::hex << p;
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), 128, 2) << std::hex << p;
}

}  // namespace
}  // namespace bw
