#pragma once
// The shader table of the game and the shader selection: the pending shader that the next draws
// should use and the bound shader whose program and built-in uniforms are applied. Selecting only
// marks a shader pending; Shader_Commit binds it (flushing the batch first), which shader_set,
// shader_reset and the uniform setters run when the selection changed.

#include <cstdint>

struct ShaderAsset;
struct RValue;
class CInstance;

namespace bw {
ShaderAsset* Draw_ShaderPending();
// No shader pending or bound, the shader table emptied (before the table is refilled).
void Draw_ShaderSelectionReset();

void Shader_SetPending(ShaderAsset* shader);
// Binds the pending shader: reports its compile error, records its base-texture stage for the
// batch and uploads its built-in uniforms (matrices, lights, fog and alpha test).
void Shader_Commit();
void Shader_RegisterBuiltins();

// The entry points compiled scripts call in place of the built-ins of the same names. The
// uniform forms read the handle with RValue_ToInt32 and each value with RValue_ToReal or
// RValue_ToInt32, with no type errors of their own.
void Direct_shader_set(int32_t index);
void Direct_shader_reset();
void Direct_shader_set_uniform_f(int argc, RValue** args);
void Direct_shader_set_uniform_i(int argc, RValue** args);


#define BW_SHADER_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
BW_SHADER_BUILTIN(shader_set);
BW_SHADER_BUILTIN(shader_get_name);
BW_SHADER_BUILTIN(shader_reset);
BW_SHADER_BUILTIN(shader_current);
BW_SHADER_BUILTIN(shader_get_uniform);
BW_SHADER_BUILTIN(shader_get_sampler_index);
BW_SHADER_BUILTIN(shader_set_uniform_i);
BW_SHADER_BUILTIN(shader_set_uniform_i_array);
BW_SHADER_BUILTIN(shader_set_uniform_f);
BW_SHADER_BUILTIN(shader_set_uniform_f_array);
BW_SHADER_BUILTIN(shader_set_uniform_f_buffer);
BW_SHADER_BUILTIN(shader_set_uniform_matrix);
BW_SHADER_BUILTIN(shader_set_uniform_matrix_array);
BW_SHADER_BUILTIN(shader_is_compiled);
BW_SHADER_BUILTIN(shaders_are_supported);
BW_SHADER_BUILTIN(texture_set_stage);
BW_SHADER_BUILTIN(texture_get_texel_width);
BW_SHADER_BUILTIN(texture_get_texel_height);
#undef BW_SHADER_BUILTIN

}  // namespace bw
