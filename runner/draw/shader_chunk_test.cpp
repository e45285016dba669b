// The shader table read from a written SHDR chunk: records and lookups, damaged chunks, a
// second chunk replacing the first, and shaders from the data drawing through shader_set with
// every kind of uniform, pixels read back.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runner/draw/shader_builtins.h"
#include "tests/fixtures/runner/draw/shader_test_support.h"
#include "runner/draw/shader_table.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/shaders.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/base/game_data_view.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_exception.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/shader_chunk.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"

namespace bw::shader_chunk_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

constexpr int32_t kSize = 32;

constexpr const char* kVertex = shader_test_support::kColourVertex;
// Shows one uniform, picked by u_mode, as the pixel's colour.
const char kPixel[] =
    "#version 330 core\n"
    "uniform int u_mode;\n"
    "uniform vec4 u_colour;\n"
    "uniform float u_fa[3];\n"
    "uniform int u_ia[2];\n"
    "uniform mat4 u_m;\n"
    "uniform vec2 u_buf;\n"
    "in vec4 v_Colour;\n"
    "out vec4 o;\n"
    "void main() {\n"
    "  if (u_mode == 0) o = u_colour;\n"
    "  else if (u_mode == 1) o = vec4(u_fa[0], u_fa[1], u_fa[2], 1.0);\n"
    "  else if (u_mode == 2) o = vec4(float(u_ia[0]) / 255.0, float(u_ia[1]) / 255.0, 0.0, 1.0);\n"
    "  else if (u_mode == 3) o = vec4(u_m[0][0], u_m[1][2], u_m[3][1], 1.0);\n"
    "  else o = vec4(u_buf, 0.0, v_Colour.a);\n"
    "}\n";

struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

// The thrown runtime error of a direct call, empty when none.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const VxBWSException& e) {
    return testing_io::ThrownMessage(e.Value());
  }
  return "";
}

RValue RealArray(const std::vector<double>& values) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_ARRAY;
  v.arr = ScriptArray_Create();
  Value_ScriptArrayResize(v.arr, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) RValue_InitReal(&v.arr->elements[i], values[i]);
  return v;
}

class ShaderChunk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize)); }
  static void TearDownTestSuite() {
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
    device_test_support::CloseDevice();
  }
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize)); }
  void TearDown() override {
    Direct_shader_reset();
    GR_EndFrame(false);
    Draw_ShaderSelectionReset();
    Graphics_ShadersClear();
  }

  // Writes the shaders into a file kept by the test (the table points into it) and returns the
  // view of its SHDR chunk.
  ChunkView Write(const std::vector<datawin::ShaderRecord>& shaders, const std::vector<bool>& empty = {}) {
    datawin::Writer w;
    datawin::WriteShaderChunk(w, shaders, empty);
    files_.push_back(w.Finish());
    std::vector<uint8_t>& f = files_.back();
    uint32_t body = 0, length = 0;
    EXPECT_TRUE(datawin::FindWrittenChunk(f, "SHDR", &body, &length));
    return ChunkView(f.data(), static_cast<uint32_t>(f.size()), body, length, "SHDR");
  }
  static datawin::ShaderRecord Drawing(const char* name) {
    datawin::ShaderRecord s;
    s.name = name;
    s.vertex = kVertex;
    s.fragment = kPixel;
    s.attributes = {"in_Position", "in_Colour"};
    return s;
  }
  static void Rect(float x0, float y0, float x1, float y1) {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    const uint32_t c = 0xffffffffu;
    v[0] = {x0, y0, 0, c}, v[1] = {x1, y0, 0, c}, v[2] = {x0, y1, 0, c};
    v[3] = {x1, y0, 0, c}, v[4] = {x1, y1, 0, c}, v[5] = {x0, y1, 0, c};
  }
  // Draws a rectangle under the current shader and reads its middle back.
  static uint32_t Drawn() {
    Rect(0, 0, kSize, kSize);
    return device_test_support::BackBufferPixel(kSize / 2, kSize / 2);
  }
  static void ExpectColour(uint32_t pixel, uint32_t want, const char* what) {
    for (int32_t shift = 0; shift < 32; shift += 8) {
      EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xff), static_cast<int>((want >> shift) & 0xff), 1)
          << what << ": " << std::hex << pixel << " for " << want;
    }
  }
  std::vector<std::vector<uint8_t>> files_;
};

TEST_F(ShaderChunk, RecordsAndLookupsFollowTheChunk) {
  datawin::ShaderRecord vertexOnly{"shVertexOnly", 0, std::string("0(1) : error: vertex"), {}, {}, {}};
  datawin::ShaderRecord neither{"shNeither", 0, {}, {}, {}, {}};
  datawin::ShaderRecord extended = Drawing("shExtended");
  extended.type = 1;
  extended.extension = 0;
  datawin::ShaderRecord extendedFull = Drawing("shExtendedFull");
  extendedFull.extension = 2;
  ASSERT_TRUE(Shader_LoadChunk(Write({Drawing("shDraw"), {}, vertexOnly, neither, extended, extendedFull},
                                         {false, true})));
  ASSERT_EQ(Draw_ShaderAssets().size(), 6u);
  EXPECT_FALSE(Shader_Exists(1));
  EXPECT_EQ(Shader_Get(1), nullptr);
  EXPECT_EQ(Shader_Get(-1), nullptr);
  EXPECT_EQ(Shader_Get(6), nullptr);
  EXPECT_STREQ(Shader_GetName(-1), "<undefined>");
  EXPECT_STREQ(Shader_GetName(1), "<undefined>");
  EXPECT_STREQ(Shader_GetName(4), "shExtended");
  EXPECT_EQ(Shader_FindByName("shNeither"), 3);
  EXPECT_EQ(Shader_FindByName("SHDRAW"), -1) << "names match case-sensitively";
  EXPECT_EQ(Shader_FindByName("<undefined>"), -1) << "empty slots are skipped";
  std::vector<int32_t> indices{-7};
  Shader_ListIndices(indices);
  EXPECT_EQ(indices, (std::vector<int32_t>{-7, 0, 2, 3, 4, 5}));

  const ShaderAsset* draw = Shader_Get(0);
  EXPECT_EQ(draw->index, 0);
  ASSERT_EQ(draw->attributeNames.size(), 2u);
  EXPECT_STREQ(draw->attributeNames[1], "in_Colour");
  EXPECT_GE(draw->compiledIndex, 0);
  EXPECT_TRUE(draw->errorText.empty());
  EXPECT_GE(draw->builtins[kShaderMatrices], 0);
  EXPECT_EQ(Call(F_shader_is_compiled, {Num(0)}).real(), 1);
  const ShaderAsset* lone = Shader_Get(2);
  EXPECT_EQ(lone->index, 2);
  EXPECT_EQ(lone->errorText, "0(1) : error: vertex");
  EXPECT_EQ(lone->errorInPixel, 0);
  EXPECT_EQ(lone->compiledIndex, -1);
  EXPECT_EQ(Shader_Get(3)->errorText, "Invalid shader") << "no program text at all";
  EXPECT_EQ(Call(F_shader_is_compiled, {Num(3)}).real(), 0);
  EXPECT_EQ(Shader_Get(4)->sourceLanguage, 1) << "bit 31 of the type word marks the extension block";
  EXPECT_GE(Shader_Get(4)->compiledIndex, 0);
  EXPECT_STREQ(Shader_Get(5)->attributeNames[0], "in_Position") << "read past a full extension block";
  EXPECT_EQ(Call(F_shader_set, {Num(3)}).error, "Invalid shader");
}

// A shader of the chunk is compiled when first asked for, not by the load: nothing is compiled
// before then, and the answers a script gets (compiled or not, the error, the uniform and
// sampler handles, a draw through it) are the same whether it is asked for first early, at the
// start, or late, after the others.
TEST_F(ShaderChunk, ShadersAreCompiledWhenFirstAskedForWithTheSameAnswers) {
  datawin::ShaderRecord vertexOnly{"shVertexOnly", 0, std::string("0(1) : error: vertex"), {}, {}, {}};
  const std::vector<datawin::ShaderRecord> records = {Drawing("shA"), vertexOnly, Drawing("shB")};
  struct Answers {
    double compiled, mode, colour, missing, sampler;
    std::string setError;
    uint32_t pixel;
  };
  auto ask = [&](int32_t i) {
    Answers a;
    a.compiled = Call(F_shader_is_compiled, {Num(i)}).real();
    a.mode = Call(F_shader_get_uniform, {Num(i), Str("u_mode")}).real();
    a.colour = Call(F_shader_get_uniform, {Num(i), Str("u_colour")}).real();
    a.missing = Call(F_shader_get_uniform, {Num(i), Str("u_none")}).real();
    a.sampler = Call(F_shader_get_sampler_index, {Num(i), Str("gm_BaseTexture")}).real();
    a.setError = Call(F_shader_set, {Num(i)}).error;
    a.pixel = 0;
    if (a.setError.empty()) {
      Call(F_shader_set_uniform_i, {Num(a.mode), Num(0)});
      Call(F_shader_set_uniform_f, {Num(a.colour), Num(0.2), Num(0.4), Num(0.6), Num(1)});
      a.pixel = Drawn();
    }
    Direct_shader_reset();
    return a;
  };
  const int32_t orders[2][3] = {{0, 1, 2}, {2, 1, 0}};
  Answers seen[2][3];
  for (int32_t k = 0; k < 2; ++k) {
    ASSERT_TRUE(Shader_LoadChunk(Write(records)));
    for (const auto& s : Draw_ShaderAssets()) {
      EXPECT_TRUE(s->compileOnFirstUse) << s->name;
      EXPECT_EQ(s->compiledIndex, -1) << s->name << ": compiled by the load";
    }
    EXPECT_TRUE(Shader_Exists(2));
    EXPECT_STREQ(Shader_GetName(2), "shB");
    EXPECT_TRUE(Draw_ShaderAssets()[2]->compileOnFirstUse) << "asking for the name compiles nothing";
    for (const int32_t i : orders[k]) seen[k][i] = ask(i);
  }
  for (int32_t i = 0; i < 3; ++i) {
    const Answers &early = seen[0][i], &late = seen[1][i];
    EXPECT_EQ(early.compiled, late.compiled) << i;
    EXPECT_EQ(early.mode, late.mode) << i;
    EXPECT_EQ(early.colour, late.colour) << i;
    EXPECT_EQ(early.missing, late.missing) << i;
    EXPECT_EQ(early.sampler, late.sampler) << i;
    EXPECT_EQ(early.setError, late.setError) << i;
    EXPECT_EQ(early.pixel, late.pixel) << i;
  }
  EXPECT_EQ(seen[0][0].compiled, 1);
  EXPECT_GE(seen[0][0].mode, 0);
  EXPECT_EQ(seen[0][0].missing, -1);
  ExpectColour(seen[0][0].pixel, 0xff996633u, "drawn through the shader compiled on its first use");
  EXPECT_EQ(seen[0][1].compiled, 0);
  EXPECT_FALSE(seen[0][1].setError.empty()) << "a shader that did not compile cannot be set";
}

TEST_F(ShaderChunk, AnEmptyChunkAndASecondChunkReplaceTheTable) {
  ASSERT_TRUE(Shader_LoadChunk(Write({Drawing("shOld"), Drawing("shOld2")})));
  ASSERT_EQ(Call(F_shader_set, {Num(1)}).error, "");
  ASSERT_EQ(Call(F_shader_current, {}).real(), 1);
  ASSERT_TRUE(Shader_LoadChunk(Write({Drawing("shNew")})));
  EXPECT_EQ(Draw_ShaderAssets().size(), 1u);
  EXPECT_EQ(Shader_FindByName("shOld2"), -1);
  EXPECT_EQ(Shader_FindByName("shNew"), 0);
  EXPECT_EQ(Call(F_shader_current, {}).real(), -1) << "the selection went with the old records";
  EXPECT_EQ(Graphics_ShaderCurrent(), nullptr);
  ExpectColour(Drawn(), 0xffffffffu, "the built-in programs draw");
  ASSERT_TRUE(Shader_LoadChunk(Write({})));
  EXPECT_TRUE(Draw_ShaderAssets().empty());
  EXPECT_EQ(Call(F_shader_set, {Num(0)}).error, "Illegal shader handle");
}

// Every offset, count and text of the chunk is checked: a damaged one ends the load with the
// loader's error and the table stays as it was.
TEST_F(ShaderChunk, DamagedChunksEndTheLoadAndKeepTheTable) {
  ASSERT_TRUE(Shader_LoadChunk(Write({Drawing("shKept")})));
  datawin::ShaderRecord extended = Drawing("shBad");
  extended.extension = 1;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&, uint32_t body, uint32_t entry)> damage;
  };
  const auto put = [](std::vector<uint8_t>& f, uint64_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
  const Case cases[] = {
      {"slot count past the chunk", [&](auto& f, uint32_t body, uint32_t) { put(f, body, 1000); }},
      {"entry past the file", [&](auto& f, uint32_t body, uint32_t) { put(f, body + 4, static_cast<uint32_t>(f.size()) - 8); }},
      {"name past the file", [&](auto& f, uint32_t, uint32_t e) { put(f, e, 0x7fffffffu); }},
      {"name without an end", [&](auto& f, uint32_t, uint32_t e) {
         f.back() = 'x';
         put(f, e, static_cast<uint32_t>(f.size()) - 1);
       }},
      {"vertex text past the file", [&](auto& f, uint32_t, uint32_t e) { put(f, e + 32, static_cast<uint32_t>(f.size())); }},
      {"other program text past the file", [&](auto& f, uint32_t, uint32_t e) { put(f, e + 12, 0xfffffff0u); }},
      {"negative attribute count", [&](auto& f, uint32_t, uint32_t e) { put(f, e + 40, 0xffffffffu); }},
      {"attribute count past the file", [&](auto& f, uint32_t, uint32_t e) { put(f, e + 40, 0x20000000u); }},
      {"attribute name past the file", [&](auto& f, uint32_t, uint32_t e) { put(f, e + 44, 0x7ffffff0u); }},
      {"extension data past the file", [&](auto& f, uint32_t, uint32_t e) { put(f, e + 56, 0x7ffffff0u); }},
      {"negative extension size", [&](auto& f, uint32_t, uint32_t e) { put(f, e + 60, 0x80000000u); }},
  };
  for (const Case& c : cases) {
    ChunkView view = Write({extended});
    std::vector<uint8_t>& f = files_.back();
    uint32_t entry;
    std::memcpy(&entry, f.data() + view.BodyOffset() + 4, 4);
    c.damage(f, view.BodyOffset(), entry);
    try {
      Shader_LoadChunk(view);
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const GameDataError& e) {
      EXPECT_NE(std::string(e.what()).find("Game data chunk SHDR is damaged"), std::string::npos) << c.what;
    }
    EXPECT_EQ(Shader_FindByName("shKept"), 0) << c.what;
    EXPECT_EQ(Draw_ShaderAssets().size(), 1u) << c.what;
  }
}

// A shader from the data draws through shader_set; every kind of uniform setter reaches the
// pixels, through the built-ins and the direct entry points.
TEST_F(ShaderChunk, AShaderFromTheDataDrawsWithEveryKindOfUniform) {
  ASSERT_TRUE(Shader_LoadChunk(Write({{}, Drawing("shShow")}, {true})));
  ASSERT_EQ(Call(F_shader_set, {Num(1)}).error, "");
  const auto handle = [](const char* name) {
    const double h = Call(F_shader_get_uniform, {Num(1), Str(name)}).real();
    EXPECT_GE(h, 0) << name;
    return h;
  };
  const double mode = handle("u_mode");
  const auto setMode = [&](double m) {
    RValue args[2];
    args[0].flags = args[1].flags = 0;
    RValue_InitReal(&args[0], mode);
    RValue_InitReal(&args[1], m);
    RValue* list[2] = {&args[0], &args[1]};
    Direct_shader_set_uniform_i(2, list);
  };

  setMode(0);
  Call(F_shader_set_uniform_f, {Num(handle("u_colour")), Num(0.2), Num(0.4), Num(0.6), Num(1), Num(0)});
  ExpectColour(Drawn(), 0xff996633u, "shader_set_uniform_f (the fifth value unused)");
  {
    RValue args[5];
    for (RValue& a : args) a.flags = 0;
    RValue_InitReal(&args[0], handle("u_colour"));
    RValue_InitReal(&args[1], 0.6);
    RValue_InitReal(&args[2], 0.2);
    RValue_InitReal(&args[3], 0.4);
    RValue_InitReal(&args[4], 1);
    RValue* list[5] = {&args[0], &args[1], &args[2], &args[3], &args[4]};
    Direct_shader_set_uniform_f(5, list);
  }
  ExpectColour(Drawn(), 0xff663399u, "Direct_shader_set_uniform_f");

  Call(F_shader_set_uniform_i, {Num(mode), Num(1), Num(7)});
  Call(F_shader_set_uniform_f_array, {Num(handle("u_fa")), RealArray({0.2, 0.4, 0.6})});
  ExpectColour(Drawn(), 0xff996633u, "shader_set_uniform_f_array");

  setMode(2);
  Call(F_shader_set_uniform_i_array, {Num(handle("u_ia")), RealArray({51, 153})});
  ExpectColour(Drawn(), 0xff009933u, "shader_set_uniform_i_array");

  setMode(3);
  std::vector<double> matrix(20, 0.0);
  matrix[0] = 0.2, matrix[6] = 0.4, matrix[13] = 0.6, matrix[16] = 1.0;
  Call(F_shader_set_uniform_matrix_array, {Num(handle("u_m")), RealArray(matrix)});
  ExpectColour(Drawn(), 0xff996633u, "shader_set_uniform_matrix_array (one matrix of 20 elements)");
  // The world matrix at the time of the call, kept when the world changes back.
  Matrix4 world;
  Graphics_MatrixIdentity(&world);
  world.m[0] = 0.6f, world.m[6] = 0.2f, world.m[13] = 0.4f;
  Graphics::SetMatrix(kMatrixWorld, &world);
  Call(F_shader_set_uniform_matrix, {Num(handle("u_m"))});
  Graphics_MatrixIdentity(&world);
  Graphics::SetMatrix(kMatrixWorld, &world);
  ExpectColour(Drawn(), 0xff663399u, "shader_set_uniform_matrix");

  setMode(4);
  const int32_t buffer = Buffer_Create(8, 1, 1);
  const float floats[2] = {0.6f, 0.2f};
  ASSERT_GE(Buffer_WriteBytes(buffer, floats, 8), 0);
  EXPECT_EQ(Call(F_shader_set_uniform_f_buffer, {Num(handle("u_buf")), Num(buffer), Num(0), Num(2)}).error, "");
  ExpectColour(Drawn(), 0xff003399u, "shader_set_uniform_f_buffer");
  Buffer_Free(buffer);
}

// Tables of vectors of each width (each vector starting a register of its own, four-wide ones
// one after another): a table given again as the uniform holds it changes nothing, a change in
// any value, the first or the last, is kept, and a table longer than the uniform is still
// reported, whatever the uniform held.
TEST_F(ShaderChunk, AFloatTableGivenAgainChangesNothingAndEveryChangeIsKept) {
  datawin::ShaderRecord tables = Drawing("shTables");
  tables.fragment =
      "#version 330 core\n"
      "uniform vec4 u_v4[3];\n"
      "uniform vec3 u_v3[3];\n"
      "uniform vec2 u_v2[2];\n"
      "uniform float u_f[3];\n"
      "out vec4 o;\n"
      "void main() { vec4 s = vec4(0.0);\n"
      "  for (int i = 0; i < 3; ++i) s += u_v4[i] + vec4(u_v3[i], u_f[i]);\n"
      "  for (int i = 0; i < 2; ++i) s += vec4(u_v2[i], 0.0, 0.0);\n"
      "  o = s; }\n";
  ASSERT_TRUE(Shader_LoadChunk(Write({tables})));
  ASSERT_EQ(Call(F_shader_set, {Num(0)}).error, "");
  CompiledShader* s = Graphics_ShaderCurrentCompiled();
  ASSERT_NE(s, nullptr);
  GlDevice_UseProgram(s->program);
  struct Table {
    const char* name;
    int32_t columns, vectors;
  } kinds[] = {{"u_v4", 4, 3}, {"u_v3", 3, 3}, {"u_v2", 2, 2}, {"u_f", 1, 3}};
  for (const Table& t : kinds) {
    const double handle = Call(F_shader_get_uniform, {Num(0), Str(t.name)}).real();
    ASSERT_GE(handle, 0) << t.name;
    const ShaderUniform& u = s->uniforms[static_cast<size_t>(handle)];
    const ShaderConstantBuffer& b = s->buffers[static_cast<size_t>(u.buffer)];
    // The first n values the uniform holds, vector by vector.
    const auto held = [&](size_t n) {
      std::vector<double> out;
      for (size_t i = 0; i < n; ++i) {
        float f;
        std::memcpy(&f, u.data + 16 * (i / size_t(t.columns)) + 4 * (i % size_t(t.columns)), 4);
        out.push_back(f);
      }
      return out;
    };
    std::vector<double> whole(size_t(t.columns * t.vectors));
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = 0.25 * double(i + 1);
    std::vector<double> lastChanged = whole, firstChanged = whole, shorter = whole, longer = whole;
    lastChanged.back() = 9.5;
    firstChanged.front() = -2;
    shorter.resize(shorter.size() - size_t(t.columns));
    longer.resize(longer.size() + size_t(t.columns), 0.5);
    struct Step {
      const char* what;
      const std::vector<double>& given;
      bool changes;
    } steps[] = {
        {"a new table", whole, true},
        {"the same table", whole, false},
        {"its last value changed", lastChanged, true},
        {"that table again", lastChanged, false},
        {"its first value changed", firstChanged, true},
        {"the table back whole", whole, true},
        {"the table a vector shorter, as held", shorter, false},
    };
    for (const Step& step : steps) {
      s->BindConstantBuffers();
      ASSERT_EQ(b.dirty, 0);
      EXPECT_EQ(Call(F_shader_set_uniform_f_array, {Num(handle), RealArray(step.given)}).error, "")
          << t.name << ", " << step.what;
      EXPECT_EQ(b.dirty != 0, step.changes) << t.name << ", " << step.what;
      const std::vector<double> got = held(step.given.size());
      for (size_t i = 0; i < got.size(); ++i)
        EXPECT_FLOAT_EQ(got[i], step.given[i]) << t.name << ", " << step.what << " [" << i << "]";
    }
    EXPECT_NE(Call(F_shader_set_uniform_f_array, {Num(handle), RealArray(longer)}).error, "")
        << t.name << ": a table longer than the uniform";
  }
}

TEST_F(ShaderChunk, DirectSelectionMatchesTheBuiltins) {
  ASSERT_TRUE(Shader_LoadChunk(Write({Drawing("shA"), Drawing("shB")})));
  Direct_shader_set(1);
  EXPECT_EQ(Call(F_shader_current, {}).real(), 1);
  EXPECT_EQ(Graphics_ShaderCurrent(), Shader_Get(1)) << "committed at once";
  EXPECT_EQ(ErrorOf([] { Direct_shader_set(2); }), "Illegal shader handle");
  EXPECT_EQ(Graphics_ShaderCurrent(), Shader_Get(1)) << "unchanged";
  Direct_shader_reset();
  EXPECT_EQ(Call(F_shader_current, {}).real(), -1);
  EXPECT_EQ(Graphics_ShaderCurrent(), nullptr);
  Direct_shader_set(0);
  Direct_shader_set(-1);
  EXPECT_EQ(Graphics_ShaderCurrent(), nullptr);
}

}  // namespace bw::shader_chunk_test
