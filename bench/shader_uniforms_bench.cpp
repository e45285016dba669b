// A lit sprite's uniforms set before each of its draws, as the dungeon's pixel shader is given
// them for every rain drop and every lit instance: two arrays of 48 light positions and colours
// (vec4 each) and a few vectors, the same values draw after draw, then the constant buffers bound
// for the draw. Beside it in the same run, the peer: the same sets with every set marking the
// buffer for upload, as each set did before a set of unchanged values left it clean. The ratio is
// what the draw no longer uploads. A second pair changes the alpha before each draw, beside the
// peer that sends every loose uniform again with it, as each draw after a change did before the
// program's last values were kept. A third pair times shader_set_uniform_f_array's reading of a
// script array of 48 vec4 (192 elements) or 48 vec3 (144) against the peer of a fresh vector and a
// conversion call per element.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/love_peer.h"
#include "platform/gl_device.h"
#include "runner/draw/shader_builtins.h"
#include "runner/graphics/shaders.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

constexpr int32_t kLights = 48;

const char kVertex[] =
    "#version 330 core\n"
    "in vec3 in_Position;\n"
    "uniform mat4 bw_Matrices[5];\n"
    "void main() { gl_Position = bw_Matrices[4] * vec4(in_Position, 1.0); }\n";
const char kPixel[] =
    "#version 330 core\n"
    "uniform vec4 u_pos[48];\n"
    "uniform vec4 u_rgb[48];\n"
    "uniform vec3 u_pos3[48];\n"
    "uniform vec4 u_tint;\n"
    "uniform float u_alpha;\n"
    "out vec4 o;\n"
    "void main() { vec4 s = vec4(0.0);\n"
    "  for (int i = 0; i < 48; ++i) s += u_pos[i] * u_rgb[i] + vec4(u_pos3[i], 0.0);\n"
    "  o = s * u_tint * u_alpha; }\n";

struct Lit {
  ShaderAsset asset;
  CompiledShader* shader = nullptr;
  int32_t pos = -1, rgb = -1, tint = -1, alpha = -1, pos3 = -1;
};

Lit* Prepare(benchmark::State& state) {
  static Lit lit;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (!love_peer::OpenDevice(64, 64)) return nullptr;
    lit.asset.name = "shLitBench";
    lit.asset.vertexText = kVertex;
    lit.asset.pixelText = kPixel;
    if (!Shader_InitBuiltinUniforms(&lit.asset)) return nullptr;
    lit.shader = Graphics_ShaderCompiled(lit.asset.compiledIndex);
    lit.pos = Graphics::Shader_GetUniformIndex(&lit.asset, "u_pos");
    lit.rgb = Graphics::Shader_GetUniformIndex(&lit.asset, "u_rgb");
    lit.tint = Graphics::Shader_GetUniformIndex(&lit.asset, "u_tint");
    lit.alpha = Graphics::Shader_GetUniformIndex(&lit.asset, "u_alpha");
    lit.pos3 = Graphics::Shader_GetUniformIndex(&lit.asset, "u_pos3");
  }
  if (lit.shader == nullptr || lit.pos < 0 || lit.rgb < 0 || lit.tint < 0 || lit.alpha < 0 || lit.pos3 < 0) {
    state.SkipWithError("cannot compile the lit shader");
    return nullptr;
  }
  Graphics_ShaderCurrent() = &lit.asset;
  GlDevice_UseProgram(lit.shader->program);
  return &lit;
}

// With `alphaEachDraw` the alpha changes from draw to draw, the lights staying; with
// `sendEveryUniform` the program is taken to hold none of the values, so a draw after any change
// sends every loose uniform again.
void SetAndBind(benchmark::State& state, bool markEverySet, bool alphaEachDraw = false, bool sendEveryUniform = false) {
  Lit* lit = Prepare(state);
  if (lit == nullptr) return;
  std::vector<float> pos(kLights * 4), rgb(kLights * 4);
  for (int32_t i = 0; i < kLights * 4; ++i) pos[size_t(i)] = float(i), rgb[size_t(i)] = float(i % 7) / 7.0f;
  const double tint[4] = {1, 0.5, 0.25, 1};
  double alpha = 1;
  for (auto _ : state) {
    if (alphaEachDraw) alpha = alpha == 1 ? 0.5 : 1;
    Graphics::Shader_SetUniformFArray(lit->pos, kLights * 4, pos.data());
    Graphics::Shader_SetUniformFArray(lit->rgb, kLights * 4, rgb.data());
    Graphics::Shader_SetUniformF(lit->tint, 4, tint);
    Graphics::Shader_SetUniformF(lit->alpha, 1, &alpha);
    if (markEverySet)
      for (ShaderConstantBuffer& b : lit->shader->buffers) b.dirty = 1;
    if (markEverySet || sendEveryUniform)
      for (ShaderConstantBuffer& b : lit->shader->buffers) b.sent.clear();
    lit->shader->BindConstantBuffers();
  }
  Graphics_ShaderCurrent() = nullptr;
}

void BM_LitUniforms_SameValues(benchmark::State& state) { SetAndBind(state, false); }
BENCHMARK(BM_LitUniforms_SameValues);

// The peer: every set marks its buffer, so every draw uploads every loose uniform again (the
// program taken to hold none of them).
void BM_LitUniforms_SameValues_UploadEveryDrawPeer(benchmark::State& state) { SetAndBind(state, true); }
BENCHMARK(BM_LitUniforms_SameValues_UploadEveryDrawPeer);

// The alpha changed before each draw, the light tables as they were: the draw sends the alpha.
void BM_LitUniforms_AlphaChanges(benchmark::State& state) { SetAndBind(state, false, true); }
BENCHMARK(BM_LitUniforms_AlphaChanges);

// The peer: the same sets, every loose uniform sent again with the changed alpha.
void BM_LitUniforms_AlphaChanges_SendEveryUniformPeer(benchmark::State& state) { SetAndBind(state, false, true, true); }
BENCHMARK(BM_LitUniforms_AlphaChanges_SendEveryUniformPeer);

RValue RealArray(int32_t n) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_ARRAY;
  v.arr = ScriptArray_Create();
  Value_ScriptArrayResize(v.arr, n);
  for (int32_t i = 0; i < n; ++i) RValue_InitReal(&v.arr->elements[i], i * 0.5);
  return v;
}

// Arg 4: a table of vec4 (192 elements); arg 3: of vec3 (144), as the dungeon's light tables are,
// whose vectors each start a register of their own.
int32_t TableUniform(const Lit& lit, int64_t columns) { return columns == 3 ? lit.pos3 : lit.pos; }

void BM_UniformFArray_Builtin(benchmark::State& state) {
  Lit* lit = Prepare(state);
  if (lit == nullptr) return;
  RValue args[2];
  args[0].flags = 0;
  RValue_InitReal(&args[0], TableUniform(*lit, state.range(0)));
  args[1] = RealArray(kLights * int32_t(state.range(0)));
  RValue result;
  result.flags = 0;
  for (auto _ : state) F_shader_set_uniform_f_array(result, nullptr, nullptr, 2, args);
  Graphics_ShaderCurrent() = nullptr;
}
BENCHMARK(BM_UniformFArray_Builtin)->Arg(4)->Arg(3);

// The peer: the same array read into a fresh vector with a conversion call per element.
void BM_UniformFArray_FreshVectorPeer(benchmark::State& state) {
  Lit* lit = Prepare(state);
  if (lit == nullptr) return;
  const RValue array = RealArray(kLights * int32_t(state.range(0)));
  const int32_t uniform = TableUniform(*lit, state.range(0));
  for (auto _ : state) {
    const ScriptArray* a = array.arr;
    std::vector<float> floats(static_cast<size_t>(a->length) + 4, 0.0f);
    for (int32_t i = 0; i < a->length; ++i) floats[size_t(i)] = static_cast<float>(RValue_ToReal(&a->elements[i]));
    Graphics::Shader_SetUniformFArray(uniform, a->length, floats.data());
  }
  Graphics_ShaderCurrent() = nullptr;
}
BENCHMARK(BM_UniformFArray_FreshVectorPeer)->Arg(4)->Arg(3);

}  // namespace
}  // namespace bw
