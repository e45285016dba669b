#pragma once
// The buffer built-ins that move bytes between a buffer and a surface or a vertex buffer
// (registered in the buffer group's table, runner/graphics/buffer_builtins_register.h).

#include "runner/value/heap/rvalue.h"

namespace bw {
void Graphics_Builtin_buffer_get_surface(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Graphics_Builtin_buffer_get_surface_depth(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Graphics_Builtin_buffer_set_surface(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Graphics_Builtin_buffer_set_surface_depth(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Graphics_Builtin_buffer_create_from_vertex_buffer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Graphics_Builtin_buffer_create_from_vertex_buffer_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void Graphics_Builtin_buffer_copy_from_vertex_buffer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
