#pragma once
// The draw-state built-ins: draw colour and alpha, circle precision, the drawing switches and
// anti-aliasing levels, the corner-tag switch and the debug overlay's input queries.

#include "runner/value/heap/rvalue.h"

namespace bw {
void Draw_StateBuiltinsRegister();

#define BW_DRAW_STATE_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
BW_DRAW_STATE_BUILTIN(draw_set_colour)
BW_DRAW_STATE_BUILTIN(draw_get_colour)
BW_DRAW_STATE_BUILTIN(draw_set_alpha)
BW_DRAW_STATE_BUILTIN(draw_get_alpha)
BW_DRAW_STATE_BUILTIN(draw_set_circle_precision)
BW_DRAW_STATE_BUILTIN(draw_get_circle_precision)
BW_DRAW_STATE_BUILTIN(draw_enable_drawevent)
BW_DRAW_STATE_BUILTIN(draw_enable_svg_aa)
BW_DRAW_STATE_BUILTIN(draw_enable_swf_aa)
BW_DRAW_STATE_BUILTIN(draw_set_svg_aa_level)
BW_DRAW_STATE_BUILTIN(draw_get_svg_aa_level)
BW_DRAW_STATE_BUILTIN(draw_set_swf_aa_level)
BW_DRAW_STATE_BUILTIN(draw_get_swf_aa_level)
BW_DRAW_STATE_BUILTIN(draw_enable_skeleton_blendmodes)
BW_DRAW_STATE_BUILTIN(draw_get_enable_skeleton_blendmodes)
BW_DRAW_STATE_BUILTIN(shader_enable_corner_id)
BW_DRAW_STATE_BUILTIN(is_keyboard_used_debug_overlay)
BW_DRAW_STATE_BUILTIN(is_mouse_over_debug_overlay)
#undef BW_DRAW_STATE_BUILTIN
}  // namespace bw
