/*
 * Declares the entry points of the drawing built-ins through a macro, so they share one signature:
 * a result slot, two instances, an argument count and the argument array.
 */
#pragma once
// The shape built-ins: read their arguments and draw through the shape routines, and draw_path.

#include "runner/value/heap/rvalue.h"

namespace bw {
void Draw_ShapeBuiltinsRegister();

// Pastes the name after F_, so draw_point declares F_draw_point; a name must be a bare identifier.
// The macro is undefined after the list so it cannot clash in files that include this header.
#define BW_DRAW_SHAPE_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
BW_DRAW_SHAPE_BUILTIN(draw_point)
BW_DRAW_SHAPE_BUILTIN(draw_point_colour)
BW_DRAW_SHAPE_BUILTIN(draw_line)
BW_DRAW_SHAPE_BUILTIN(draw_line_colour)
BW_DRAW_SHAPE_BUILTIN(draw_line_width)
BW_DRAW_SHAPE_BUILTIN(draw_line_width_colour)
BW_DRAW_SHAPE_BUILTIN(draw_rectangle)
BW_DRAW_SHAPE_BUILTIN(draw_rectangle_colour)
BW_DRAW_SHAPE_BUILTIN(draw_roundrect)
BW_DRAW_SHAPE_BUILTIN(draw_roundrect_ext)
BW_DRAW_SHAPE_BUILTIN(draw_roundrect_colour)
BW_DRAW_SHAPE_BUILTIN(draw_roundrect_colour_ext)
BW_DRAW_SHAPE_BUILTIN(draw_ellipse)
BW_DRAW_SHAPE_BUILTIN(draw_ellipse_colour)
BW_DRAW_SHAPE_BUILTIN(draw_circle)
BW_DRAW_SHAPE_BUILTIN(draw_circle_colour)
BW_DRAW_SHAPE_BUILTIN(draw_triangle)
BW_DRAW_SHAPE_BUILTIN(draw_triangle_colour)
BW_DRAW_SHAPE_BUILTIN(draw_arrow)
BW_DRAW_SHAPE_BUILTIN(draw_button)
BW_DRAW_SHAPE_BUILTIN(draw_healthbar)
BW_DRAW_SHAPE_BUILTIN(draw_path)
#undef BW_DRAW_SHAPE_BUILTIN
}  // namespace bw
