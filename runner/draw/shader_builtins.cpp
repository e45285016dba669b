/*
 * Implements the script built-ins that select shaders, set their uniforms and query or bind
 * textures, along with the direct entry points that share the same helpers. Selection has two
 * stages: g_pending is the shader the script chose, Graphics_ShaderCurrent() is the one in force,
 * and g_changed records that the two differ. Apply closes that gap by making the pending shader
 * current and uploading its built-in uniforms from the device state. The uniform setters commit a
 * changed selection before they upload, so values reach the shader the script last chose. Both
 * shader pointers refer to entries owned by the shader table.
 */
#include "runner/draw/shader_builtins.h"

#include "runner/draw/shader_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/draw/texture_argument.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/lights.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

// Null means no shader is selected. The pointer does not own the shader, so it must be dropped
// before the table is cleared.
ShaderAsset* g_pending = nullptr;
// True while g_pending differs from the shader in force; Apply clears it.
bool g_changed = false;

// Defined in the second unnamed namespace further down, which is the same namespace within this
// source file.
void Apply();

// The built-ins put a changed selection in force without sending the batch: the batch keeps the
// shader its vertices were made under, and a setter sends it only when it changes a value.
void CommitIfChanged() {
  // Skipping Apply for an unchanged selection saves uploading matrices, lights, fog and alpha test
  // again on each setter call.
  if (g_changed) Apply();
}

// An empty table rejects every index. -1 is rejected too, so Select has to handle it before
// asking.
bool InTable(int32_t i) { return i >= 0 && static_cast<size_t>(i) < Draw_ShaderAssets().size(); }

// The shader record of an index argument; reports "Illegal shader handle" outside the table.
bool ShaderAt(const RValue* args, int index, ShaderAsset** out) {
  // True promises only that the index was in range. The table entry itself may be null, which is
  // why callers test the pointer as well.
  const int32_t i = Arg_GetInt32(args, index);
  if (!InTable(i)) {
    Runtime_ReportError("Illegal shader handle");
    return false;
  }
  *out = Shader_Get(i);
  return true;
}

// Selects shader i (-1: none) and commits when the selection changed.
void Select(int32_t i) {
  if (i == -1) {
    Shader_SetPending(nullptr);
  } else if (!InTable(i)) {
    // Returning here leaves both the pending and the bound shader as they were, so a bad handle
    // does not undo an earlier selection.
    Runtime_ReportError("Illegal shader handle");
    return;
  } else {
    Shader_SetPending(Shader_Get(i));
  }
  CommitIfChanged();
}

// Some render states keep the bits of a float in an integer word, so the bits are copied, not
// converted. 100.0f is stored as 0x42C80000, which a plain cast would turn into 1120403456.
float StateFloat(int32_t state) {
  const int32_t word = Graphics_RenderStates().GetRenderState(state);
  float f;
  std::memcpy(&f, &word, 4);
  return f;
}

// Uploads the values (at most four are used) to the uniform after the flush and commit.
void UploadVector(int32_t handle, const double* values, int32_t n, bool integer) {
  if (integer) Graphics::Shader_SetUniformI(handle, n, values);
  else Graphics::Shader_SetUniformF(handle, n, values);
}

// The uniform setters' arguments after the handle, at most four, as reals.
void SetVector(int argc, RValue* args, bool integer) {
  // The commit comes first because the upload names only a uniform handle, not a shader; the
  // handle has to meet the shader it was looked up in.
  CommitIfChanged();
  const int32_t handle = Arg_GetInt32(args, 0);
  double values[4] = {0, 0, 0, 0};
  int32_t n = 0;
  // Values start at argument 1, after the handle. With argc 3 two values are sent; with argc 7
  // arguments 5 and 6 are ignored.
  for (int k = 1; k < argc && n < 4; ++k) values[n++] = Arg_GetReal(args, k);
  UploadVector(handle, values, n, integer);
}

// The direct form: the values converted as the compiled code hands them over.
void SetVectorDirect(int argc, RValue** args, bool integer) {
  CommitIfChanged();
  // The commit above has already happened, so even a call without arguments puts a changed
  // selection in force.
  if (argc < 1 || args == nullptr) return;
  const int32_t handle = RValue_ToInt32(args[0]);
  double values[4] = {0, 0, 0, 0};
  int32_t n = 0;
  for (int k = 1; k < argc && n < 4; ++k) {
    const RValue* v = args[k];
    // Integers pass through RValue_ToInt32 and are then widened to double, which holds each int32
    // exactly. A value already real skips the conversion call.
    if (integer) values[n++] = RValue_ToInt32(v);
    else values[n++] = (v->kind & KIND_MASK) == KIND_REAL ? v->real : RValue_ToReal(v);
  }
  UploadVector(handle, values, n, integer);
}

// The array argument of the array setters: "Illegal argument type" for anything else, then the
// commit.
const ScriptArray* ArrayArgument(RValue* args) {
  if (args[1].Kind() != KIND_ARRAY || args[1].arr == nullptr) {
    Runtime_ReportError("Illegal argument type");
    return nullptr;
  }
  // Reached only with a usable array, so a wrong argument type leaves the selection uncommitted.
  // The length is not checked here; each caller applies its own minimum.
  CommitIfChanged();
  return args[1].arr;
}

}  // namespace

ShaderAsset* Draw_ShaderPending() { return g_pending; }
void Draw_ShaderSelectionReset() {
  // The batch may still hold vertices made under a shader of the table about to go.
  Graphics::FlushBatch();
  // Both pointers are cleared before the table, since clearing it destroys the shaders they refer
  // to. With both null nothing differs, so g_changed is false.
  g_pending = nullptr;
  g_changed = false;
  Graphics_ShaderCurrent() = nullptr;
  bw::Graphics_BaseTextureStage() = 0;
  Draw_ShaderAssets().clear();
}
}  // namespace bw

void bw::Shader_SetPending(ShaderAsset* shader) {
  if (shader == bw::g_pending) return;
  bw::g_pending = shader;
  // The comparison is with the bound shader, not the previous pending one. With A bound, choosing
  // B and then A again before a commit ends with g_changed false and no work to do.
  bw::g_changed = shader != bw::Graphics_ShaderCurrent();
}

// Unlike CommitIfChanged, this sends the batch and applies the selection even when nothing
// changed, which also refreshes the built-in uniforms. The flush must come first so that queued
// vertices are drawn under the old shader.
void bw::Shader_Commit() {
  Graphics::FlushBatch();
  bw::Apply();
}

namespace bw {
namespace {

void Apply() {
  ShaderAsset* s = g_pending;
  // Made current before any upload, because the uniform calls below take no shader argument.
  Graphics_ShaderCurrent() = s;
  g_changed = false;
  // The error is tied to binding: selecting a broken shader reports it, while selecting it again
  // through Select when it is already bound does not reach this line.
  if (s != nullptr && !s->errorText.empty()) Shader_ReportCompileError(s);
  if (s == nullptr) {
    bw::Graphics_BaseTextureStage() = 0;
    return;
  }
  // A shader without the base-texture sampler reads its texture from stage 0.
  bw::Graphics_BaseTextureStage() = s->builtins[kShaderBaseTexture] >= 0 ? s->builtins[kShaderBaseTexture] : 0;
  Graphics_ShaderUploadMatrices();
  // Eight lights of four floats are laid out flat, so light 2 occupies elements 8 to 11 of each
  // array.
  float directions[32], positions[32], colours[32];
  const EngineLight* lights = Graphics_EngineLightTable();
  for (int32_t i = 0; i < 8; ++i) {
    const EngineLight& l = lights[i];
    for (int32_t c = 0; c < 4; ++c) {
      directions[i * 4 + c] = l.direction[c];
      positions[i * 4 + c] = l.positionRange[c];
      colours[i * 4 + c] = l.colour[c];
    }
    // A light whose enabled value is 0 gets a zero fourth component in both its direction and its
    // position. Its colour is still sent unchanged.
    directions[i * 4 + 3] *= l.enabled;
    positions[i * 4 + 3] *= l.enabled;
  }
  const uint32_t ambient = Graphics_EngineLightsAmbient();
  // Red is in the low byte and alpha in the high byte; each is scaled to 0..1, so 0x80 becomes
  // about 0.502.
  const double ambientRgba[4] = {(ambient & 0xff) / 255.0, ((ambient >> 8) & 0xff) / 255.0,
                                 ((ambient >> 16) & 0xff) / 255.0, ((ambient >> 24) & 0xff) / 255.0};
  const int32_t* b = s->builtins;
  Graphics::Shader_SetUniformF(b[kShaderAmbientColour], 4, ambientRgba);
  Graphics::Shader_SetUniformFArray(b[kShaderLightsDirection], 32, directions);
  Graphics::Shader_SetUniformFArray(b[kShaderLightsColour], 32, colours);
  Graphics::Shader_SetUniformFArray(b[kShaderLightsPosRange], 32, positions);
  const double lighting = Graphics_EngineLightsSwitch() ? 1 : 0;
  Graphics::Shader_SetUniformI(b[kShaderLightingEnabled], 1, &lighting);
  const RenderStateManager& rs = Graphics_RenderStates();
  // Any nonzero state becomes 1, and the same switch goes to the vertex and the pixel uniform.
  const double fog = rs.GetRenderState(13) != 0 ? 1 : 0;
  Graphics::Shader_SetUniformI(b[kShaderVSFogEnabled], 1, &fog);
  Graphics::Shader_SetUniformI(b[kShaderPSFogEnabled], 1, &fog);
  const double start = StateFloat(17);
  const double range = static_cast<double>(StateFloat(18)) - start;
  // The shader receives a reciprocal so that it can multiply. Start 100 and end 300 give 0.005; an
  // empty or reversed range gives 1, which avoids dividing by zero or sending a negative scale.
  const double rcp = range > 0 ? 1.0 / range : 1.0;
  Graphics::Shader_SetUniformF(b[kShaderFogStart], 1, &start);
  Graphics::Shader_SetUniformF(b[kShaderRcpFogRange], 1, &rcp);
  const uint32_t fogColour = static_cast<uint32_t>(rs.GetRenderState(15));
  double fogRgba[4];
  // The factor is 1/255 rounded, and c = 0 takes the low byte.
  for (int32_t c = 0; c < 4; ++c) fogRgba[c] = ((fogColour >> (8 * c)) & 0xff) * 0.003921569;
  Graphics::Shader_SetUniformF(b[kShaderFogColour], 4, fogRgba);
  const double alphaTest = rs.GetRenderState(5);
  // The reference is scaled from a byte range, so 51 becomes 0.2.
  const double alphaRef = rs.GetRenderState(10) / 255.0;
  Graphics::Shader_SetUniformI(b[kShaderAlphaTestEnabled], 1, &alphaTest);
  Graphics::Shader_SetUniformF(b[kShaderAlphaRefValue], 1, &alphaRef);
}

}  // namespace


void F_shader_set(RValue&, CInstance*, CInstance*, int, RValue* args) { Select(Arg_GetInt32(args, 0)); }

void F_shader_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t i = Arg_GetInt32(args, 0);
  if (!InTable(i)) {
    Runtime_ReportError("Illegal shader index %d", i);
    return;
  }
  if (const ShaderAsset* s = Shader_Get(i)) Base_ResultSetString(result, s->name.c_str());
}

void F_shader_reset(RValue&, CInstance*, CInstance*, int, RValue*) { Direct_shader_reset(); }

// Answers with the pending shader, found by comparing pointers. The null test in the loop
// condition keeps an empty table entry from matching when nothing is selected; the answer is then
// -1.
void F_shader_current(RValue& result, CInstance*, CInstance*, int, RValue*) {
  double index = -1;
  const auto& assets = Draw_ShaderAssets();
  for (size_t i = 0; g_pending != nullptr && i < assets.size(); ++i) {
    if (assets[i].get() == g_pending) {
      index = static_cast<double>(i);
      break;
    }
  }
  bw::Value_ResultSetReal(result, index);
}

void F_shader_get_uniform(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // -1 is stored first so that a bad handle or a null entry still leaves a defined result.
  bw::Value_ResultSetReal(result, -1);
  ShaderAsset* s = nullptr;
  if (!ShaderAt(args, 0, &s) || s == nullptr) return;
  bw::Value_ResultSetReal(result, Graphics::Shader_GetUniformIndex(s, Arg_GetString(args, 1)));
}

void F_shader_get_sampler_index(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_ResultSetReal(result, -1);
  ShaderAsset* s = nullptr;
  if (!ShaderAt(args, 0, &s) || s == nullptr) return;
  bw::Value_ResultSetReal(result, Graphics::Shader_GetSamplerIndex(s, Arg_GetString(args, 1)));
}

void F_shader_set_uniform_i(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  SetVector(argc, args, true);
}

void F_shader_set_uniform_f(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  SetVector(argc, args, false);
}

void F_shader_set_uniform_i_array(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const ScriptArray* a = ArrayArgument(args);
  if (a == nullptr) return;
  // ArrayArgument has already committed, so an empty array is refused but a changed selection is
  // in force by then.
  if (a->length <= 0) {
    Runtime_ReportError("Illegal array count");
    return;
  }
  std::vector<int32_t> ints(static_cast<size_t>(a->length));
  for (int32_t i = 0; i < a->length; ++i) ints[static_cast<size_t>(i)] = RValue_ToInt32(&a->elements[i]);
  Graphics::Shader_SetUniformIArray(Arg_GetInt32(args, 0), a->length, ints.data());
}

void F_shader_set_uniform_f_array(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const ScriptArray* a = ArrayArgument(args);
  if (a == nullptr) return;
  if (a->length <= 0) {
    Runtime_ReportError("Illegal array count");
    return;
  }
  // Games set arrays of many lights before every draw: the floats are kept between calls and the
  // usual real elements are read where they lie.
  static std::vector<float> floats;
  // The vector is shared by all calls and never shrinks, so it may hold values from a longer
  // array. After 32 floats, a call with 6 would still have old data in slots 6 to 9; those four
  // slots are why the size is length + 4.
  if (floats.size() < static_cast<size_t>(a->length) + 4) floats.resize(static_cast<size_t>(a->length) + 4);
  float* out = floats.data();
  for (int32_t i = 0; i < a->length; ++i) {
    const RValue& e = a->elements[i];
    out[i] = static_cast<float>((e.kind & KIND_MASK) == KIND_REAL ? e.real : RValue_ToReal(&e));
  }
  // The four after the last are read as zeros by a setter that rounds up to whole vectors.
  std::fill(out + a->length, out + a->length + 4, 0.0f);
  // The count passed is the array's own length; the four padding zeros are not part of it.
  Graphics::Shader_SetUniformFArray(Arg_GetInt32(args, 0), a->length, floats.data());
}

void F_shader_set_uniform_f_buffer(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Arg_GetInt32(args, 1);
  IBuffer* buffer = Buffer_Get(index);
  if (buffer == nullptr) {
    Runtime_ReportError("Illegal Buffer Index %d", index);
    return;
  }
  const int32_t offset = Arg_GetInt32(args, 2);
  if (offset < 0) {
    Runtime_ReportError("Illegal Buffer Offset %d", offset);
    return;
  }
  const int32_t count = Arg_GetInt32(args, 3);
  // The sum is done in 64 bits, since count * 4 could overflow an int32. Offset 8 with count 4
  // needs 24 bytes, so a buffer of 20 is refused.
  if (count <= 0 || static_cast<int64_t>(offset) + static_cast<int64_t>(count) * 4 > buffer->m_Size) {
    Runtime_ReportError("Illegal Buffer Count %d. Trying to read outside of the buffer.", count);
    return;
  }
  // All argument checks come before this, so a refused call neither sends the batch nor commits
  // the selection.
  Graphics::FlushBatch();
  CommitIfChanged();
  std::vector<float> floats(static_cast<size_t>(count) + 4, 0.0f);
  RValue v;
  v.flags = 0;
  bw::Value_InitUndefined(&v);
  for (int32_t i = 0; i < count; ++i) {
    // One RValue serves for each element and is released after its conversion, so a reference
    // cannot build up. Offset 8 with count 3 reads at 8, 12 and 16.
    buffer->Peek(offset + 4 * i, 8, v);
    floats[static_cast<size_t>(i)] = static_cast<float>(RValue_ToReal(&v));
    RValue_ReleaseIfRef(&v);
  }
  Graphics::Shader_SetUniformFArray(Arg_GetInt32(args, 0), count, floats.data());
}

// The only argument is the handle; the matrix sent is the device's world matrix at the time of the
// call.
void F_shader_set_uniform_matrix(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Graphics::FlushBatch();
  CommitIfChanged();
  Matrix4 world;
  Graphics::GetMatrix(kMatrixWorld, &world);
  Graphics::Shader_SetUniformMatrix(Arg_GetInt32(args, 0), 1, world.m);
}

void F_shader_set_uniform_matrix_array(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const ScriptArray* a = ArrayArgument(args);
  if (a == nullptr) return;
  if (a->length < 16) {
    Runtime_ReportError("Illegal array count");
    return;
  }
  // Whole matrices only: 35 elements give 2 matrices and the last 3 elements are ignored.
  const int32_t matrices = a->length / 16;
  std::vector<float> floats(static_cast<size_t>(matrices) * 16);
  for (size_t i = 0; i < floats.size(); ++i) floats[i] = static_cast<float>(RValue_ToReal(&a->elements[i]));
  Graphics::Shader_SetUniformMatrix(Arg_GetInt32(args, 0), matrices, floats.data());
}

void F_shader_is_compiled(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_ResultSetReal(result, 0);
  ShaderAsset* s = nullptr;
  if (!ShaderAt(args, 0, &s) || s == nullptr) return;
  bw::Value_ResultSetReal(result, s->errorText.empty() ? 1 : 0);
}

void F_shaders_are_supported(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::Value_ResultSetReal(result, 1);
}

void F_texture_set_stage(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Queued vertices were made with the textures bound so far, so they are sent before a stage
  // changes.
  Graphics::FlushBatch();
  const int32_t stage = Arg_GetInt32(args, 0);
  const bw::ResolvedTexture t = Draw_TextureArgumentResolve(args, 1);
  // A page entry without a texture leaves the stage as it is, whereas any other negative texture
  // falls through and unbinds the stage.
  if (t.pageEntry && t.texture < 0) return;
  Graphics::SetTexture(stage, t.texture >= 0 ? GR_Texture_GetGPUTexture(t.texture) : nullptr);
}

void F_texture_get_texel_width(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const bw::ResolvedTexture t = Draw_TextureArgumentResolve(args, 0);
  const TextureEntry* e = t.texture >= 0 ? GR_Texture_GetEntry(t.texture) : nullptr;
  // Without a table entry the size falls back to 1.0, so scripts that divide by it do not meet a
  // zero from that path.
  bw::Value_ResultSetReal(result, e != nullptr ? e->texelWidth : 1.0);
}

void F_texture_get_texel_height(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const bw::ResolvedTexture t = Draw_TextureArgumentResolve(args, 0);
  const TextureEntry* e = t.texture >= 0 ? GR_Texture_GetEntry(t.texture) : nullptr;
  bw::Value_ResultSetReal(result, e != nullptr ? e->texelHeight : 1.0);
}

}  // namespace bw

void bw::Direct_shader_set(int32_t index) { bw::Select(index); }

void bw::Direct_shader_reset() {
  // Nothing is sent here: the batch goes out under the shader its vertices were made with when
  // the next vertices, a changed value or the frame's end need it to.
  if (bw::g_pending != nullptr) {
    bw::g_pending = nullptr;
    // Resetting needs work only when a shader is still bound; repeated resets cost nothing.
    bw::g_changed = bw::Graphics_ShaderCurrent() != nullptr;
  }
  // Kept outside the test so that a null selection left uncommitted by Shader_SetPending also
  // takes effect.
  bw::CommitIfChanged();
}

void bw::Direct_shader_set_uniform_f(int argc, RValue** args) { bw::SetVectorDirect(argc, args, false); }

void bw::Direct_shader_set_uniform_i(int argc, RValue** args) { bw::SetVectorDirect(argc, args, true); }

void bw::Shader_RegisterBuiltins() {
  // The last argument is the argument count; -1 marks the two vector setters, which read argc
  // themselves.
  bw::Function_Add("shader_set", bw::F_shader_set, 1);
  bw::Function_Add("shader_get_name", bw::F_shader_get_name, 1);
  bw::Function_Add("shader_reset", bw::F_shader_reset, 1);
  bw::Function_Add("shader_current", bw::F_shader_current, 0);
  bw::Function_Add("shader_get_uniform", bw::F_shader_get_uniform, 2);
  bw::Function_Add("shader_get_sampler_index", bw::F_shader_get_sampler_index, 2);
  bw::Function_Add("shader_set_uniform_i", bw::F_shader_set_uniform_i, -1);
  bw::Function_Add("shader_set_uniform_i_array", bw::F_shader_set_uniform_i_array, 2);
  bw::Function_Add("shader_set_uniform_f", bw::F_shader_set_uniform_f, -1);
  bw::Function_Add("shader_set_uniform_f_array", bw::F_shader_set_uniform_f_array, 2);
  bw::Function_Add("shader_set_uniform_f_buffer", bw::F_shader_set_uniform_f_buffer, 4);
  bw::Function_Add("shader_set_uniform_matrix", bw::F_shader_set_uniform_matrix, 1);
  bw::Function_Add("shader_set_uniform_matrix_array", bw::F_shader_set_uniform_matrix_array, 2);
  bw::Function_Add("shader_is_compiled", bw::F_shader_is_compiled, 1);
  bw::Function_Add("shaders_are_supported", bw::F_shaders_are_supported, 0);
  bw::Function_Add("texture_set_stage", bw::F_texture_set_stage, 2);
  bw::Function_Add("texture_get_texel_width", bw::F_texture_get_texel_width, 1);
  bw::Function_Add("texture_get_texel_height", bw::F_texture_get_texel_height, 1);
}
