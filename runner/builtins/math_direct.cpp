/*
 * Computes short formulas such as the clamp on the spot and forwards the rest to shared helpers
 * for random draws, extremes and geometry. The forms that work on RValue write through the
 * caller's result pointer and hand the same pointer back. Nothing is stored here between calls.
 */
#include "runner/builtins/math_direct.h"

#include <cmath>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/random_builtins.h"
#include "runner/builtins/sort_comparators.h"
#include "runner/instance/motion_planning.h"
#include "runner/io/random_gen.h"
#include "runner/value/heap/rvalue_copy.h"

double bw::Direct_abs(double x) { return std::fabs(x); }

double bw::Direct_sign(double x) { return bw::Builtins_MathSign(x); }

double bw::Direct_clamp(double value, double low, double high) {
  // The low bound is applied first and the high bound last, so high wins when the bounds cross:
  // clamp(5, 10, 3) raises 5 to 10, then returns 3. A NaN value fails both comparisons and comes
  // back unchanged.
  const double raised = value < low ? low : value;
  return high < raised ? high : raised;
}

double bw::Direct_cos(double x) { return std::cos(x); }

double bw::Direct_degtorad(double x) { return x * 3.141592653589793 / 180.0; }

RValue* bw::Direct_min(RValue* result, int argc, RValue** args) {
  bw::Builtins_PickExtreme(*result, argc, args, false);
  return result;
}

RValue* bw::Direct_max(RValue* result, int argc, RValue** args) {
  bw::Builtins_PickExtreme(*result, argc, args, true);
  return result;
}

RValue* bw::Direct_choose(RValue* result, int argc, RValue** args) {
  bw::RValue_ReleaseIfRef(result);
  if (argc <= 0) {
    bw::RValue_InitReal(result, 0.0);
    return result;
  }
  int pick = static_cast<int>(std::floor(static_cast<float>(bw::Random_IntBelow(argc))));
  // Only a count past float precision could round the draw up to argc.
  if (pick > argc - 1) pick = argc - 1;
  bw::RValue_CopyInit(result, args[pick]);
  return result;
}

double bw::Direct_random(double x) { return bw::Random_Real(1.0) * x; }

double bw::Direct_random_range(double a, double b) { return bw::Builtins_RandomRange(a, b); }

double bw::Direct_irandom(int64_t n) {
  // The bound is formed in double precision, as the compiled scripts' own arithmetic does; past
  // the 64-bit range it stays at the range's edge.
  const double bound = static_cast<double>(n) + (n >= 0 ? 1.0 : -1.0);
  // The range tests must come before the cast, since casting a double outside the int64_t range is
  // undefined. INT64_MAX becomes 2^63 as a double and takes the first branch; ordinary values are
  // widened by one away from zero, so 5 gives 6 and -5 gives -6.
  int64_t m;
  if (bound >= 9223372036854775808.0) {
    m = INT64_MAX;
  } else if (bound < -9223372036854775808.0) {
    m = INT64_MIN;
  } else {
    m = static_cast<int64_t>(bound);
  }
  return static_cast<double>(Random_Int64Below(m));
}

double bw::Direct_irandom_range(int64_t a, int64_t b) { return bw::Builtins_RandomIntBetween(a, b); }

float bw::Direct_point_direction(float x1, float y1, float x2, float y2) {
  return bw::Motion_PointDirection(x1, y1, x2, y2);
}

float bw::Direct_lengthdir_x(float length, float direction) { return bw::Builtins_LengthDirX(length, direction); }

float bw::Direct_lengthdir_y(float length, float direction) { return bw::Builtins_LengthDirY(length, direction); }
