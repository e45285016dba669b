#include "runner/draw/colour_builtins.h"

#include "runner/base/colour.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"

namespace bw {
namespace {
// Colour arguments are 32-bit integers (reals truncated).
inline uint32_t ColourArg(const RValue* args, int index) {
  return static_cast<uint32_t>(Value_ArgGetInt32(args, index));
}
}  // namespace

void F_colour_get_red(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_ColourGetRed(ColourArg(args, 0)));
}
void F_colour_get_green(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_ColourGetGreen(ColourArg(args, 0)));
}
void F_colour_get_blue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_ColourGetBlue(ColourArg(args, 0)));
}
void F_colour_get_hue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_ColourToHSV(ColourArg(args, 0)).hue);
}
void F_colour_get_saturation(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_ColourToHSV(ColourArg(args, 0)).saturation);
}
void F_colour_get_value(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_ColourToHSV(ColourArg(args, 0)).value);
}
void F_make_colour_rgb(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_DirectMakeColourRgb(Value_ArgGetInt32(args, 0), Value_ArgGetInt32(args, 1),
                                                  Value_ArgGetInt32(args, 2)));
}
void F_make_colour_hsv(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  ColourHSV hsv;
  hsv.Set(Value_ArgGetFloat(args, 0), Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2));
  Value_ResultSetReal(result, hsv.ToRGB());
}
void F_merge_colour(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Base_ColourMerge(ColourArg(args, 0), ColourArg(args, 1),
                                          Value_ArgGetFloat(args, 2)));
}

}  // namespace bw

void bw::Draw_ColourBuiltinsRegister() {
  using namespace bw;
  Value_FunctionAdd("make_color_rgb", F_make_colour_rgb, 3);
  Value_FunctionAdd("make_colour_rgb", F_make_colour_rgb, 3);
  Value_FunctionAdd("make_color_hsv", F_make_colour_hsv, 3);
  Value_FunctionAdd("make_colour_hsv", F_make_colour_hsv, 3);
  Value_FunctionAdd("merge_color", F_merge_colour, 3);
  Value_FunctionAdd("merge_colour", F_merge_colour, 3);
  Value_FunctionAdd("color_get_red", F_colour_get_red, 1);
  Value_FunctionAdd("colour_get_red", F_colour_get_red, 1);
  Value_FunctionAdd("color_get_green", F_colour_get_green, 1);
  Value_FunctionAdd("colour_get_green", F_colour_get_green, 1);
  Value_FunctionAdd("color_get_blue", F_colour_get_blue, 1);
  Value_FunctionAdd("colour_get_blue", F_colour_get_blue, 1);
  Value_FunctionAdd("color_get_hue", F_colour_get_hue, 1);
  Value_FunctionAdd("colour_get_hue", F_colour_get_hue, 1);
  Value_FunctionAdd("color_get_saturation", F_colour_get_saturation, 1);
  Value_FunctionAdd("colour_get_saturation", F_colour_get_saturation, 1);
  Value_FunctionAdd("color_get_value", F_colour_get_value, 1);
  Value_FunctionAdd("colour_get_value", F_colour_get_value, 1);
}
