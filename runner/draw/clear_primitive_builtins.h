#pragma once
// The built-ins that clear the target, read a pixel of the frame back, and build a primitive
// vertex by vertex.

#include "runner/value/heap/rvalue.h"

namespace bw {
void Draw_ClearPrimitiveBuiltinsRegister();

#define BW_CLEAR_PRIMITIVE_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
BW_CLEAR_PRIMITIVE_BUILTIN(draw_clear)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_clear_alpha)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_clear_depth)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_clear_stencil)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_clear_ext)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_getpixel)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_getpixel_ext)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_primitive_begin)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_primitive_begin_texture)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_vertex)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_vertex_colour)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_vertex_texture)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_vertex_texture_colour)
BW_CLEAR_PRIMITIVE_BUILTIN(draw_primitive_end)
#undef BW_CLEAR_PRIMITIVE_BUILTIN
}  // namespace bw
