/*
 * Gives scripts access to the engine's colour functions. Each routine reads its arguments by
 * index, hands them to one or two colour functions and writes the answer to the result as a real.
 * The registering function at the end ties script names to these routines, which keep no state
 * between calls.
 */
#include "runner/draw/colour_builtins.h"

#include "runner/base/colour.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"

namespace bw {
namespace {
// Colour arguments are 32-bit integers (reals truncated).
inline uint32_t ColourArg(const RValue* args, int index) {
  // The cast keeps the bits of a negative argument, so -1 becomes 0xFFFFFFFF. 300.7 becomes 300,
  // which is 0x12C, and its red is the low byte, 44.
  return static_cast<uint32_t>(Arg_GetInt32(args, index));
}
}  // namespace

void F_colour_get_red(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Colour_GetRed(ColourArg(args, 0)));
}
void F_colour_get_green(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Colour_GetGreen(ColourArg(args, 0)));
}
void F_colour_get_blue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Colour_GetBlue(ColourArg(args, 0)));
}
void F_colour_get_hue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Hue comes back on the 0..255 scale and unrounded: pure green, at 120 of 360 degrees, gives 85.
  Value_ResultSetReal(result, Colour_ToHSV(ColourArg(args, 0)).hue);
}
void F_colour_get_saturation(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Colour_ToHSV(ColourArg(args, 0)).saturation);
}
void F_colour_get_value(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Colour_ToHSV(ColourArg(args, 0)).value);
}
void F_make_colour_rgb(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The components go in signed and unmasked, so 300 for red gives 300: read back, that is red 44
  // and green 1.
  Value_ResultSetReal(result, Direct_make_colour_rgb(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                  Arg_GetInt32(args, 2)));
}
void F_make_colour_hsv(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  ColourHSV hsv;
  // Set clamps before the conversion: (300, -5, 128) becomes hue 255, saturation 0, value 128,
  // which is the grey 0x808080.
  hsv.Set(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
  Value_ResultSetReal(result, hsv.ToRGB());
}
void F_merge_colour(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The amount is not held to 0..1. Merging 0 and 0xFF by 2 makes 510 in the red channel, which
  // wraps to 254.
  Value_ResultSetReal(result, Colour_Merge(ColourArg(args, 0), ColourArg(args, 1),
                                          Arg_GetFloat(args, 2)));
}

}  // namespace bw

// Both spellings of a name share one routine. The last argument must match what the routine reads,
// since none of them looks at argc: 3 where args[2] is read, 1 where only args[0] is.
void bw::Draw_ColourBuiltinsRegister() {
  using namespace bw;
  Function_Add("make_color_rgb", F_make_colour_rgb, 3);
  Function_Add("make_colour_rgb", F_make_colour_rgb, 3);
  Function_Add("make_color_hsv", F_make_colour_hsv, 3);
  Function_Add("make_colour_hsv", F_make_colour_hsv, 3);
  Function_Add("merge_color", F_merge_colour, 3);
  Function_Add("merge_colour", F_merge_colour, 3);
  Function_Add("color_get_red", F_colour_get_red, 1);
  Function_Add("colour_get_red", F_colour_get_red, 1);
  Function_Add("color_get_green", F_colour_get_green, 1);
  Function_Add("colour_get_green", F_colour_get_green, 1);
  Function_Add("color_get_blue", F_colour_get_blue, 1);
  Function_Add("colour_get_blue", F_colour_get_blue, 1);
  Function_Add("color_get_hue", F_colour_get_hue, 1);
  Function_Add("colour_get_hue", F_colour_get_hue, 1);
  Function_Add("color_get_saturation", F_colour_get_saturation, 1);
  Function_Add("colour_get_saturation", F_colour_get_saturation, 1);
  Function_Add("color_get_value", F_colour_get_value, 1);
  Function_Add("colour_get_value", F_colour_get_value, 1);
}
