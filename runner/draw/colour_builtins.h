/*
 * Declares the routines in the one signature the function registry takes, so that they can be
 * registered or called directly.
 */
#pragma once
// The colour built-ins: making colours from components or HSV, taking them apart, blending two.

#include "runner/value/heap/rvalue.h"

namespace bw {
// Adds each routine under its "color" and its "colour" spelling.
void Draw_ColourBuiltinsRegister();

// The getters read one colour from args[0]; self, other and argc are ignored.
void F_colour_get_red(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_colour_get_green(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_colour_get_blue(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_colour_get_hue(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_colour_get_saturation(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_colour_get_value(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Takes red, green, blue; components outside 0..255 spill into the other channels.
void F_make_colour_rgb(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_make_colour_hsv(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_merge_colour(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
