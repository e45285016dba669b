/*
 * Unpacks script arguments and hands them to the text drawing, measuring and state functions,
 * writing results back as reals or a font reference. The handlers ignore the argument count they
 * are given and read fixed positions, so they depend on the counts registered at the end. Plain
 * forms use the same functions as their _ext forms, passing -1 for separation and width, which
 * selects the font's line height and no wrapping. Font and alignment are not arguments of the
 * drawing calls: they are set beforehand and read when the text is placed.
 */
#include "runner/draw/text_builtins.h"

#include <cmath>
#include <string>

#include "runner/draw/fonts.h"
#include "runner/draw/text_draw.h"
#include "runner/draw/text_measure.h"
#include "runner/draw/text_state.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/result_setters.h"

namespace bw {
namespace {

// The separation and width of the _ext measures: a real limited to the i32 range and rounded
// half away from zero. NaN has no nearest integer; it reads as 0.
int32_t RoundedInt(const RValue* args, int index) {
  // NaN is tested first because it would fail both range comparisons and reach the cast. The range
  // is checked before casting since converting an out-of-range double to an integer is undefined
  // in C++. Thus 2.5 gives 3, -2.5 gives -3, and 1e12 or infinity gives INT32_MAX.
  const double v = Arg_GetReal(args, index);
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r <= -2147483648.0) return INT32_MIN;
  if (r >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}
uint32_t TextColourArg(const RValue* args, int index) {
  // The cast keeps the 32 bits as they are, so an integer of -1 becomes 0xFFFFFFFF.
  return static_cast<uint32_t>(Arg_GetInt32(args, index));
}
// Measured from a copy: the argument's text may live in scratch memory that measuring reuses.
std::string TextArg(const RValue* args, int index) {
  const char* text = Arg_GetString(args, index);
  // A null text becomes an empty string, so callers can pass c_str() on without a check of their
  // own.
  return text != nullptr ? std::string(text) : std::string();
}

void F_draw_text(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The temporary string lives until the end of this statement, which keeps the c_str() pointer
  // valid for the whole draw but no longer.
  Text_Draw(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), TextArg(args, 2).c_str(), -1, -1);
}
void F_draw_text_ext(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Text_Draw(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), TextArg(args, 2).c_str(),
                Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}
void F_draw_text_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Positions 3 to 6 are the corners in the order top-left, top-right, bottom-right, bottom-left.
  // Alpha comes from position 7 instead of the draw state.
  Text_DrawColour(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), TextArg(args, 2).c_str(), -1, -1,
                      TextColourArg(args, 3), TextColourArg(args, 4), TextColourArg(args, 5), TextColourArg(args, 6),
                      Arg_GetFloat(args, 7));
}
void F_draw_text_ext_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Separation and width take positions 3 and 4, which moves the colours to 5 to 8 and alpha to 9,
  // two further on than in the plain form.
  Text_DrawColour(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), TextArg(args, 2).c_str(),
                      Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), TextColourArg(args, 5),
                      TextColourArg(args, 6), TextColourArg(args, 7), TextColourArg(args, 8),
                      Arg_GetFloat(args, 9));
}
void F_draw_text_transformed(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Positions 3 to 5 are x scale, y scale and angle in degrees. Colour and alpha are left to the
  // draw state, which Text_DrawTransformed reads.
  Text_DrawTransformed(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), TextArg(args, 2).c_str(),
                           -1, -1, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                           Arg_GetFloat(args, 5));
}
void F_draw_text_ext_transformed(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Text_DrawTransformed(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), TextArg(args, 2).c_str(),
                           Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetFloat(args, 5),
                           Arg_GetFloat(args, 6), Arg_GetFloat(args, 7));
}
void F_draw_text_transformed_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Text_DrawTransformedColour(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                 TextArg(args, 2).c_str(), -1, -1, Arg_GetFloat(args, 3),
                                 Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), TextColourArg(args, 6),
                                 TextColourArg(args, 7), TextColourArg(args, 8), TextColourArg(args, 9),
                                 Arg_GetFloat(args, 10));
}
void F_draw_text_ext_transformed_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The longest list: separation and width at 3 and 4, scales and angle at 5 to 7, corner colours
  // at 8 to 11, alpha at 12.
  Text_DrawTransformedColour(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                 TextArg(args, 2).c_str(), Arg_GetInt32(args, 3),
                                 Arg_GetInt32(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                                 Arg_GetFloat(args, 7), TextColourArg(args, 8), TextColourArg(args, 9),
                                 TextColourArg(args, 10), TextColourArg(args, 11), Arg_GetFloat(args, 12));
}

void F_string_width(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Text_MeasureWidth(TextArg(args, 0).c_str(), -1, -1));
}
void F_string_height(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Text_MeasureHeight(TextArg(args, 0).c_str(), -1, -1));
}
void F_string_width_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const std::string text = TextArg(args, 0);
  // Only the measures use RoundedInt; the drawing forms leave the conversion of the same two
  // arguments to Arg_GetInt32. A negative value still selects the default after rounding, but -0.4
  // rounds to 0 and so means a separation or width of zero.
  const int32_t separation = RoundedInt(args, 1), width = RoundedInt(args, 2);
  Value_ResultSetReal(result, Text_MeasureWidth(text.c_str(), separation, width));
}
void F_string_height_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const std::string text = TextArg(args, 0);
  const int32_t separation = RoundedInt(args, 1), width = RoundedInt(args, 2);
  Value_ResultSetReal(result, Text_MeasureHeight(text.c_str(), separation, width));
}

void F_draw_set_font(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The argument is read as a font handle against the current font table, a step that
  // Direct_draw_set_font does not take.
  Text_SetFont(Arg_GetHandleInRange(args, 0, kHandleFont, Font_Count(), Draw_FontTable(), true, false));
}
void F_draw_get_font(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetRef(result, kHandleFont, Text_GetFont());
}
void F_draw_set_halign(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The drawing code acts on 1 (centre) and 2 (right) and treats other values as left.
  Text_SetHAlign(Arg_GetInt32(args, 0));
}
void F_draw_get_halign(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Text_GetHAlign());
}
void F_draw_set_valign(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // When text is drawn, 1 means middle and 2 bottom; other values leave the anchor at the top.
  Text_SetVAlign(Arg_GetInt32(args, 0));
}
void F_draw_get_valign(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetReal(result, Text_GetVAlign());
}

}  // namespace

// Each count must cover the highest position its handler reads: the last transformed colour form
// reads position 12, so it is registered with 13. Both spellings of a name share one handler and
// must keep equal counts.
void Draw_TextBuiltinsRegister() {
  Function_Add("draw_set_font", F_draw_set_font, 1);
  Function_Add("draw_get_font", F_draw_get_font, 0);
  Function_Add("draw_set_halign", F_draw_set_halign, 1);
  Function_Add("draw_get_halign", F_draw_get_halign, 0);
  Function_Add("draw_set_valign", F_draw_set_valign, 1);
  Function_Add("draw_get_valign", F_draw_get_valign, 0);
  Function_Add("draw_text", F_draw_text, 3);
  Function_Add("draw_text_ext", F_draw_text_ext, 5);
  Function_Add("draw_text_colour", F_draw_text_colour, 8);
  Function_Add("draw_text_color", F_draw_text_colour, 8);
  Function_Add("draw_text_ext_colour", F_draw_text_ext_colour, 10);
  Function_Add("draw_text_ext_color", F_draw_text_ext_colour, 10);
  Function_Add("draw_text_transformed", F_draw_text_transformed, 6);
  Function_Add("draw_text_ext_transformed", F_draw_text_ext_transformed, 8);
  Function_Add("draw_text_transformed_colour", F_draw_text_transformed_colour, 11);
  Function_Add("draw_text_transformed_color", F_draw_text_transformed_colour, 11);
  Function_Add("draw_text_ext_transformed_colour", F_draw_text_ext_transformed_colour, 13);
  Function_Add("draw_text_ext_transformed_color", F_draw_text_ext_transformed_colour, 13);
  Function_Add("string_width", F_string_width, 1);
  Function_Add("string_height", F_string_height, 1);
  Function_Add("string_width_ext", F_string_width_ext, 3);
  Function_Add("string_height_ext", F_string_height_ext, 3);
}

}  // namespace bw

void bw::Direct_draw_set_font(int32_t font) { Text_SetFont(font); }
void bw::Direct_draw_set_halign(int32_t align) { Text_SetHAlign(align); }
void bw::Direct_draw_set_valign(int32_t align) { Text_SetVAlign(align); }
