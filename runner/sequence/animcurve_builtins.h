/*
 * Declares the script-callable functions for curves, channels and points, which share one
 * signature so that they can be registered and called alike. The answer is written to result, and
 * args holds argc values. The implementations use neither self nor other, and the three that make
 * new objects ignore argc and args as well.
 */
#pragma once
// The animcurve built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_animcurve_get(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_get_channel(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_get_channel_index(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_channel_evaluate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_destroy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_channel_new(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_animcurve_point_new(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
