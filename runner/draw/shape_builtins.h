#pragma once
// The shape built-ins: read their arguments and draw through the shape routines, and draw_path.

#include "runner/value/rvalue.h"

void ShapeBuiltins_Register();

namespace bw {
#define BW_SHAPE_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
BW_SHAPE_BUILTIN(draw_point)
BW_SHAPE_BUILTIN(draw_point_colour)
BW_SHAPE_BUILTIN(draw_line)
BW_SHAPE_BUILTIN(draw_line_colour)
BW_SHAPE_BUILTIN(draw_line_width)
BW_SHAPE_BUILTIN(draw_line_width_colour)
BW_SHAPE_BUILTIN(draw_rectangle)
BW_SHAPE_BUILTIN(draw_rectangle_colour)
BW_SHAPE_BUILTIN(draw_roundrect)
BW_SHAPE_BUILTIN(draw_roundrect_ext)
BW_SHAPE_BUILTIN(draw_roundrect_colour)
BW_SHAPE_BUILTIN(draw_roundrect_colour_ext)
BW_SHAPE_BUILTIN(draw_ellipse)
BW_SHAPE_BUILTIN(draw_ellipse_colour)
BW_SHAPE_BUILTIN(draw_circle)
BW_SHAPE_BUILTIN(draw_circle_colour)
BW_SHAPE_BUILTIN(draw_triangle)
BW_SHAPE_BUILTIN(draw_triangle_colour)
BW_SHAPE_BUILTIN(draw_arrow)
BW_SHAPE_BUILTIN(draw_button)
BW_SHAPE_BUILTIN(draw_healthbar)
BW_SHAPE_BUILTIN(draw_path)
#undef BW_SHAPE_BUILTIN
}  // namespace bw
