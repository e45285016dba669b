/*
 * Exposes draw state, anti-aliasing, skeleton blend modes, corner tags and debug overlay queries
 * to scripts as built-in functions. Each handler is a thin adapter: it reads its argument from
 * args[0] if it takes one, calls or writes the module that owns the setting, and puts any answer
 * in result. No setting is kept here, so a getter reports what the owning module holds, which may
 * differ from the number a script passed in. Draw_StateBuiltinsRegister ties the script names to
 * the handlers.
 */
#include "runner/draw/draw_state_builtins.h"

#include <algorithm>

#include "runner/input/overlay_capture.h"
#include "runner/graphics/colour_corners.h"
#include "runner/base/draw_state.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/skeleton_draw.h"
#include "runner/sprite/vector_antialiasing.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"

namespace bw {
namespace {
// Levels are fractions of the full fringe; NaN is stored as 0 rather than passed on.
inline float Level(const RValue* args) {
  // The comparison is false for NaN, which therefore takes the 0 branch; std::min alone would let
  // it through. So 0.4 stays 0.4, 1.7 becomes 1 and -0.5 becomes 0.
  const float v = Arg_GetFloat(args, 0);
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}
}  // namespace

void F_draw_set_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_SetColour(static_cast<uint32_t>(Arg_GetInt32(args, 0)));
}
void F_draw_get_colour(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // The mask drops the alpha byte, so scripts see only the 24 colour bits: 0xFF0000FF is returned
  // as 255.
  Value_ResultSetReal(result, Draw_GetColour() & 0xFFFFFFu);
}
void F_draw_set_alpha(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_SetAlpha(Arg_GetFloat(args, 0));
}
void F_draw_get_alpha(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // Alpha is held as a byte, so the value read back is a multiple of 1/255. A script that sets 0.5
  // can't get exactly 0.5 back.
  Value_ResultSetReal(result, Draw_GetAlpha());
}
void F_draw_set_circle_precision(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_SetCirclePrecision(Arg_GetInt32(args, 0));
}
void F_draw_get_circle_precision(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // Gives the adjusted precision, not the requested one: after a request for 30 this returns 28.
  Value_ResultSetReal(result, Draw_GetCirclePrecision());
}
void F_draw_enable_drawevent(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Base_FrameTiming().drawEventsEnabled = Arg_GetBool(args, 0);
}
// Shape sprites are the SVG kind, timeline sprites the SWF kind.
void F_draw_enable_svg_aa(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Only the switch changes. The level is a separate field, so it survives turning anti-aliasing
  // off and on again.
  Sprite_VectorAntiAliasing().shapeOn = Arg_GetBool(args, 0);
}
void F_draw_enable_swf_aa(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Sprite_VectorAntiAliasing().timelineOn = Arg_GetBool(args, 0);
}
void F_draw_set_svg_aa_level(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Sprite_VectorAntiAliasing().shapeLevel = Level(args);
}
void F_draw_get_svg_aa_level(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Sprite_VectorAntiAliasing().shapeLevel);
}
void F_draw_set_swf_aa_level(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Sprite_VectorAntiAliasing().timelineLevel = Level(args);
}
void F_draw_get_swf_aa_level(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Sprite_VectorAntiAliasing().timelineLevel);
}
void F_draw_enable_skeleton_blendmodes(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Sprite_SkeletonSetBlendModesEnabled(Arg_GetBool(args, 0));
  // The result is -1 whichever way the switch goes; the other setters here leave result untouched.
  Value_ResultSetReal(result, -1);
}
void F_draw_get_enable_skeleton_blendmodes(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // Answers with the number 1 or 0, where the overlay queries below return a real bool.
  Value_ResultSetReal(result, Sprite_SkeletonBlendModesEnabled() ? 1 : 0);
}
void F_shader_enable_corner_id(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Graphics_DrawSetCornerTags(Arg_GetBool(args, 0));
}
void F_is_keyboard_used_debug_overlay(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetBool(result, Input_OverlayWantsKeyboard());
}
void F_is_mouse_over_debug_overlay(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetBool(result, Input_OverlayWantsMouse());
}

}  // namespace bw

// Both spellings of the colour functions share one handler, so they can't drift apart. The last
// argument is 1 for every handler that reads args[0]; those registered with 0 or -1 never touch
// args. Keep the two in step when a handler starts or stops reading an argument.
void bw::Draw_StateBuiltinsRegister() {
  using namespace bw;
  Function_Add("draw_set_color", F_draw_set_colour, 1);
  Function_Add("draw_set_colour", F_draw_set_colour, 1);
  Function_Add("draw_get_color", F_draw_get_colour, 0);
  Function_Add("draw_get_colour", F_draw_get_colour, 0);
  Function_Add("draw_set_alpha", F_draw_set_alpha, 1);
  Function_Add("draw_get_alpha", F_draw_get_alpha, 0);
  Function_Add("draw_set_circle_precision", F_draw_set_circle_precision, 1);
  Function_Add("draw_get_circle_precision", F_draw_get_circle_precision, 0);
  Function_Add("draw_enable_drawevent", F_draw_enable_drawevent, 1);
  Function_Add("draw_enable_svg_aa", F_draw_enable_svg_aa, 1);
  Function_Add("draw_set_svg_aa_level", F_draw_set_svg_aa_level, 1);
  Function_Add("draw_get_svg_aa_level", F_draw_get_svg_aa_level, 0);
  Function_Add("draw_enable_swf_aa", F_draw_enable_swf_aa, 1);
  Function_Add("draw_set_swf_aa_level", F_draw_set_swf_aa_level, 1);
  Function_Add("draw_get_swf_aa_level", F_draw_get_swf_aa_level, 0);
  Function_Add("draw_enable_skeleton_blendmodes", F_draw_enable_skeleton_blendmodes, 1);
  Function_Add("draw_get_enable_skeleton_blendmodes", F_draw_get_enable_skeleton_blendmodes, 0);
  Function_Add("shader_enable_corner_id", F_shader_enable_corner_id, 1);
  Function_Add("is_keyboard_used_debug_overlay", F_is_keyboard_used_debug_overlay, -1);
  Function_Add("is_mouse_over_debug_overlay", F_is_mouse_over_debug_overlay, -1);
}
