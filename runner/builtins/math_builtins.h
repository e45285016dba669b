#pragma once
// The numeric built-ins of the math group: rounding, powers and logarithms, trigonometry in
// radians and degrees, the y-down geometry helpers, aggregates over any number of arguments,
// clamping and interpolation, and the math epsilon (`MathEpsilon`, runner/value/heap/value_compare.h)
// that every value comparison uses.
//
// Geometry works in single precision, as the scripts' positions do; everything else in double.

#include "runner/value/heap/rvalue.h"

// Each routine is bw::F_ and the name scripts call it by (F_floor is "floor"), as the other
// built-ins' routines are: bare global names would be namesakes of the C library's floor, sqrt, min
// and the rest.
#define BW_MATH_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

namespace bw {
BW_MATH_BUILTIN(abs)
BW_MATH_BUILTIN(round)
BW_MATH_BUILTIN(floor)
BW_MATH_BUILTIN(ceil)
BW_MATH_BUILTIN(sign)
BW_MATH_BUILTIN(frac)
BW_MATH_BUILTIN(sqrt)
BW_MATH_BUILTIN(sqr)
BW_MATH_BUILTIN(exp)
BW_MATH_BUILTIN(ln)
BW_MATH_BUILTIN(log2)
BW_MATH_BUILTIN(log10)
BW_MATH_BUILTIN(sin)
BW_MATH_BUILTIN(cos)
BW_MATH_BUILTIN(tan)
BW_MATH_BUILTIN(arcsin)
BW_MATH_BUILTIN(arccos)
BW_MATH_BUILTIN(arctan)
BW_MATH_BUILTIN(arctan2)
BW_MATH_BUILTIN(dsin)
BW_MATH_BUILTIN(dcos)
BW_MATH_BUILTIN(dtan)
BW_MATH_BUILTIN(darcsin)
BW_MATH_BUILTIN(darccos)
BW_MATH_BUILTIN(darctan)
BW_MATH_BUILTIN(darctan2)
BW_MATH_BUILTIN(degtorad)
BW_MATH_BUILTIN(radtodeg)
BW_MATH_BUILTIN(power)
BW_MATH_BUILTIN(logn)
BW_MATH_BUILTIN(min)
BW_MATH_BUILTIN(max)
BW_MATH_BUILTIN(mean)
BW_MATH_BUILTIN(median)
BW_MATH_BUILTIN(clamp)
BW_MATH_BUILTIN(lerp)
BW_MATH_BUILTIN(point_distance)
BW_MATH_BUILTIN(point_direction)
BW_MATH_BUILTIN(lengthdir_x)
BW_MATH_BUILTIN(lengthdir_y)
BW_MATH_BUILTIN(point_distance_3d)
BW_MATH_BUILTIN(dot_product)
BW_MATH_BUILTIN(dot_product_normalised)
BW_MATH_BUILTIN(dot_product_3d)
BW_MATH_BUILTIN(dot_product_3d_normalised)
BW_MATH_BUILTIN(math_set_epsilon)
BW_MATH_BUILTIN(math_get_epsilon)
BW_MATH_BUILTIN(angle_difference)

#undef BW_MATH_BUILTIN

// Direct forms (function_registry.h) of those the enemies' steps call every frame (their aim and
// their heading): plain real arguments are answered from the caller's values; anything else takes
// the routine.
bool abs_Direct(RValue& result, const RValue* a, const RValue*, const RValue*, const RValue*);
bool point_distance_Direct(RValue& result, const RValue* x1, const RValue* y1, const RValue* x2, const RValue* y2);
bool point_direction_Direct(RValue& result, const RValue* x1, const RValue* y1, const RValue* x2, const RValue* y2);
bool lengthdir_x_Direct(RValue& result, const RValue* length, const RValue* direction, const RValue*, const RValue*);
bool lengthdir_y_Direct(RValue& result, const RValue* length, const RValue* direction, const RValue*, const RValue*);

// The shared formulas, used by the built-ins and by the typed entry points of compiled code
// (point_direction's is Motion_PointDirection, runner/instance/motion_planning.h, which the motion
// planners share).
double Builtins_MathRound(double x);
double Builtins_MathSign(double x);
// length × cos(direction) (or −(length × sin(direction))), snapped to its integer part when the
// fraction is below 1e-4, so right angles give exact whole numbers.
float Builtins_LengthDirX(float length, float direction);
float Builtins_LengthDirY(float length, float direction);
// The argument with the smallest (wantGreater false) or greatest number, copied into result;
// equal values and NaNs keep the earlier one; the real 0 for none.
void Builtins_PickExtreme(RValue& result, int argc, const RValue* const* args, bool wantGreater);

}  // namespace bw
