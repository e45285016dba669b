/*
 * Turns script arguments into numbers, runs a formula on them and writes the answer into the
 * call's result slot. The F_ routines read an argument array through Arg_GetReal or Arg_GetFloat;
 * the Direct forms take pointers, answer when the arguments they use are plain reals, and
 * otherwise return false with the slot untouched. Where both forms exist they share one formula,
 * so a script gets the same number by either path. The state shared between calls is MathEpsilon,
 * which F_math_set_epsilon changes and which the range checks of the square root, arcsine and
 * arccosine read.
 */
#include "runner/builtins/math_builtins.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runner/instance/motion_planning.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {

constexpr double kPi = 3.141592653589793;
// A float of its own keeps the lengthdir formulas in single precision: with kPi the product would
// become a double, the double overloads of cos and sin would be chosen, and the last bits would
// change.
constexpr float kPiF = 3.1415927f;

// Releases the old value before writing, so result must already hold a valid value. Callers read
// their arguments first and pass a finished number, which means that nothing is read after the
// slot has been overwritten.
inline void MathSetReal(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
}

// Degree conversions multiply first and divide second, as the scripts' own formulas do.
inline double ToRadians(double x) { return x * kPi / 180.0; }
inline double ToDegrees(double x) { return x * 180.0 / kPi; }

// The arcsine and arccosine accept values just outside [-1, 1] by the math epsilon (the rounding
// of a computed sine), clamped; farther out they report and give 0.
bool InAsinRange(double x) { return x >= -1.0 - MathEpsilon && x <= 1.0 + MathEpsilon; }
// A NaN fails both comparisons and comes back as it is, but ArcSin and ArcCos have already turned
// it away through InAsinRange.
double ClampUnit(double x) { return x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x); }

// The radian and degree built-ins both end here, so darcsin reports under the name arcsin. The 0
// is stored before the range check, so that the slot already holds the promised answer when the
// error is reported. A NaN is in no range and is reported too.
void ArcSin(RValue& result, double x, bool degrees) {
  MathSetReal(result, 0.0);
  if (!InAsinRange(x)) {
    Runtime_ReportError("Error in function arcsin().");
    return;
  }
  // Without the clamp, an accepted value such as 1.000001 would make std::asin return NaN.
  const double a = std::asin(ClampUnit(x));
  MathSetReal(result, degrees ? ToDegrees(a) : a);
}

// Works as ArcSin does, with the same early 0 and the same tolerance. With an epsilon of 0.00001,
// -1.000001 is taken as -1 and gives pi, or 180 in degrees.
void ArcCos(RValue& result, double x, bool degrees) {
  MathSetReal(result, 0.0);
  if (!InAsinRange(x)) {
    Runtime_ReportError("Error in function arccos().");
    return;
  }
  const double a = std::acos(ClampUnit(x));
  MathSetReal(result, degrees ? ToDegrees(a) : a);
}

// Three-way order of the median's sort: a NaN difference counts as "greater" from both sides.
inline int MedianOrder(double a, double b) {
  // Two infinities of the same sign also subtract to NaN, so they order as "greater" and not as
  // equal.
  const double d = a - b;
  if (d < 0) return -1;
  if (d == 0) return 0;
  return 1;
}

// A merge sort: it stays inside the block whatever the comparator answers (NaNs make the order
// inconsistent, which quicksort-style sorts may not survive).
void SortForMedian(std::vector<double>& v) {
  // One scratch block serves all passes. The merged runs cover every index from 0 to the end, so
  // scratch is completely rewritten before it is swapped in.
  std::vector<double> scratch(v.size());
  // Merges sorted runs of 1, 2, 4 and so on. For {5, 1, 3} the first pass merges 5 with 1 and
  // copies the lone 3, giving {1, 5, 3}; the pass of width 2 merges {1, 5} with {3} into {1, 3,
  // 5}.
  for (size_t width = 1; width < v.size(); width *= 2) {
    for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
      // Both bounds are cut to the size, so a short last run, or a missing right half, leaves an
      // empty range and not an overrun.
      const size_t mid = std::min(lo + width, v.size());
      const size_t hi = std::min(lo + 2 * width, v.size());
      // The right run's head is taken only when it is strictly less, so equal values keep their
      // order. Each loop tests its own bound before reading, which is why even contradictory
      // answers from MedianOrder can't lead outside lo to hi.
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) scratch[k++] = MedianOrder(v[j], v[i]) < 0 ? v[j++] : v[i++];
      while (i < mid) scratch[k++] = v[i++];
      while (j < hi) scratch[k++] = v[j++];
    }
    v.swap(scratch);
  }
}

}  // namespace

// Infinities and NaN pass through. A rounded value outside the signed 64-bit range gives 0, as
// 1e19 does; this test must come before the cast, which is undefined for such values. The trip
// through int64_t also turns -0.0 into 0.0, so -0.5 rounds to a plain 0.
double Builtins_MathRound(double x) {
  if (std::isinf(x) || std::isnan(x)) return x;
  // The default rounding mode rounds halves to the even neighbour.
  const double r = std::nearbyint(x);
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return 0.0;
  return static_cast<double>(static_cast<int64_t>(r));
}

// Both zeros give 0. A NaN fails both comparisons and falls through to -1.
double Builtins_MathSign(double x) {
  if (x > 0) return 1.0;
  if (x == 0) return 0.0;
  return -1.0;
}

namespace {
// Truncation goes toward zero, so a value just above a whole number in magnitude snaps and one
// just below does not: 5.00005 becomes 5, while 4.99995 stays. A NaN or an infinity makes the
// difference NaN, the test fails and the value is returned unchanged.
inline float Instance_SnapToWhole(float v) {
  const float whole = std::trunc(v);
  return std::fabs(v - whole) < 1e-4f ? whole : v;
}
}  // namespace

// For length 10 and direction 90 the float cosine leaves about -4.4e-7, which the snap turns into
// a zero.
float Builtins_LengthDirX(float length, float direction) {
  return Instance_SnapToWhole(length * std::cos(direction * kPiF / 180.0f));
}

// The minus sign makes positive angles point up on a screen whose y grows downward: length 10
// gives -10 at direction 90 and 10 at 270.
float Builtins_LengthDirY(float length, float direction) {
  return Instance_SnapToWhole(-(length * std::sin(direction * kPiF / 180.0f)));
}

namespace {
// read(i) gives argument i's number; at(i) the argument itself.
template <typename Read, typename At>
void PickExtremeWith(RValue& result, int argc, bool wantGreater, Read read, At at) {
  // The old value goes first because both exits below initialise the slot and do not assign to it.
  RValue_ReleaseIfRef(&result);
  if (argc <= 0) {
    RValue_InitReal(&result, 0.0);
    return;
  }
  int best = 0;
  // The first argument is the starting best and is read once, so a single argument wins without a
  // comparison.
  double bestValue = read(0);
  for (int i = 1; i < argc; ++i) {
    const double v = read(i);
    // The comparison is strict, so a tie leaves best alone. A NaN compares false in both
    // directions: as a later argument it is passed over, and as the first it stays the best to the
    // end.
    if (wantGreater ? v > bestValue : v < bestValue) {
      best = i;
      bestValue = v;
    }
  }
  // The winner is copied as the argument it was, not as the number it was compared by: the maximum
  // of 3, "10" and 2 is the string "10".
  RValue_CopyInit(&result, at(best));
}
}  // namespace

// Serves callers whose arguments are scattered behind pointers, while F_min and F_max have them in
// one array. That is why each pointer is read here as argument 0 of its own.
void Builtins_PickExtreme(RValue& result, int argc, const RValue* const* args, bool wantGreater) {
  PickExtremeWith(
      result, argc, wantGreater, [args](int i) { return Arg_GetReal(args[i], 0); },
      [args](int i) { return args[i]; });
}

}  // namespace bw


void bw::F_abs(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::fabs(bw::Arg_GetReal(args, 0)));
}

// Only the masked kind is compared, so bits outside KIND_MASK don't matter. The slot is
// initialised without a release and must therefore not hold a reference on entry; on false it has
// not been written.
bool bw::abs_Direct(RValue& result, const RValue* a, const RValue*, const RValue*, const RValue*) {
  if ((a->kind & KIND_MASK) != KIND_REAL) return false;
  bw::RValue_InitReal(&result, std::fabs(a->real));
  return true;
}

// Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2.
void bw::F_round(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, Builtins_MathRound(bw::Arg_GetReal(args, 0)));
}

void bw::F_floor(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::floor(bw::Arg_GetReal(args, 0)));
}

void bw::F_ceil(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::ceil(bw::Arg_GetReal(args, 0)));
}

void bw::F_sign(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, Builtins_MathSign(bw::Arg_GetReal(args, 0)));
}

// The fraction keeps the sign of the argument: -3.25 gives -0.25.
void bw::F_frac(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  double whole;
  bw::MathSetReal(result, std::modf(bw::Arg_GetReal(args, 0), &whole));
}

// The argument is read before the slot is set to 0, and that 0 is the answer that stands when the
// error is reported.
void bw::F_sqrt(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double x = bw::Arg_GetReal(args, 0);
  bw::MathSetReal(result, 0.0);
  // Written as a negated comparison so that NaN, which fails every ordering test, lands in the
  // error branch as well.
  if (!(x >= -MathEpsilon)) {
    Runtime_ReportError(std::isnan(x) ? "Cannot apply sqrt to NaN"
                                      : "Cannot apply sqrt to negative number.");
    return;
  }
  // Values a rounding error below zero count as zero.
  bw::MathSetReal(result, std::sqrt(x < 0.0 ? 0.0 : x));
}

void bw::F_sqr(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double x = bw::Arg_GetReal(args, 0);
  bw::MathSetReal(result, x * x);
}

void bw::F_exp(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::exp(bw::Arg_GetReal(args, 0)));
}

// There is no range check here or in the other logarithms: 0 gives minus infinity and a negative
// number gives NaN, with no report.
void bw::F_ln(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::log(bw::Arg_GetReal(args, 0)));
}

// A quotient of two natural logarithms, whose rounding can differ in the last bits from std::log2.
void bw::F_log2(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::log(bw::Arg_GetReal(args, 0)) / std::log(2.0));
}

void bw::F_log10(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::log10(bw::Arg_GetReal(args, 0)));
}

// The base comes first: logn(2, 8) is 3. A base of 1 divides by zero and gives an infinity or NaN.
void bw::F_logn(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double base = bw::Arg_GetReal(args, 0);
  const double x = bw::Arg_GetReal(args, 1);
  bw::MathSetReal(result, std::log(x) / std::log(base));
}

void bw::F_power(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double x = bw::Arg_GetReal(args, 0);
  const double n = bw::Arg_GetReal(args, 1);
  bw::MathSetReal(result, std::pow(x, n));
}

void bw::F_sin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::sin(bw::Arg_GetReal(args, 0)));
}

void bw::F_cos(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::cos(bw::Arg_GetReal(args, 0)));
}

void bw::F_tan(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::tan(bw::Arg_GetReal(args, 0)));
}

// Reads its argument in single precision, unlike the other inverse functions here, so the value is
// rounded to a float before the range check and the arcsine see it.
void bw::F_arcsin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ArcSin(result, static_cast<double>(bw::Arg_GetFloat(args, 0)), false);
}

void bw::F_arccos(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ArcCos(result, bw::Arg_GetReal(args, 0), false);
}

void bw::F_arctan(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::atan(bw::Arg_GetReal(args, 0)));
}

// The vertical part comes first, as in std::atan2: (1, 0) gives a quarter turn.
void bw::F_arctan2(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double y = bw::Arg_GetReal(args, 0);
  const double x = bw::Arg_GetReal(args, 1);
  bw::MathSetReal(result, std::atan2(y, x));
}

// The degree forms do not snap as the lengthdir pair does: dsin(180) leaves a residue near 1e-16
// and not an exact 0.
void bw::F_dsin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::sin(bw::ToRadians(bw::Arg_GetReal(args, 0))));
}

void bw::F_dcos(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::cos(bw::ToRadians(bw::Arg_GetReal(args, 0))));
}

void bw::F_dtan(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, std::tan(bw::ToRadians(bw::Arg_GetReal(args, 0))));
}

void bw::F_darcsin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ArcSin(result, bw::Arg_GetReal(args, 0), true);
}

void bw::F_darccos(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ArcCos(result, bw::Arg_GetReal(args, 0), true);
}

void bw::F_darctan(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, bw::ToDegrees(std::atan(bw::Arg_GetReal(args, 0))));
}

void bw::F_darctan2(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double y = bw::Arg_GetReal(args, 0);
  const double x = bw::Arg_GetReal(args, 1);
  bw::MathSetReal(result, bw::ToDegrees(std::atan2(y, x)));
}

void bw::F_degtorad(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, bw::ToRadians(bw::Arg_GetReal(args, 0)));
}

void bw::F_radtodeg(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::MathSetReal(result, bw::ToDegrees(bw::Arg_GetReal(args, 0)));
}

void bw::F_min(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::PickExtremeWith(
      result, argc, false, [args](int i) { return bw::Arg_GetReal(args, i); },
      [args](int i) { return &args[i]; });
}

void bw::F_max(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::PickExtremeWith(
      result, argc, true, [args](int i) { return bw::Arg_GetReal(args, i); },
      [args](int i) { return &args[i]; });
}

void bw::F_mean(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc <= 0) {
    bw::MathSetReal(result, 0.0);
    return;
  }
  double sum = 0.0;
  for (int i = 0; i < argc; ++i) sum += bw::Arg_GetReal(args, i);
  bw::MathSetReal(result, sum / argc);
}

// Takes the element at argc / 2 of the sorted values and does not average, so an even count gives
// the upper of the two middle ones: {1, 2, 3, 4} gives 3.
void bw::F_median(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc <= 0) {
    bw::MathSetReal(result, 0.0);
    return;
  }
  std::vector<double> values(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) values[size_t(i)] = bw::Arg_GetReal(args, i);
  bw::SortForMedian(values);
  bw::MathSetReal(result, values[size_t(argc / 2)]);
}

// For (5, 10, 0) the value is raised to 10 and then capped at 0.
void bw::F_clamp(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double value = bw::Arg_GetReal(args, 0);
  const double low = bw::Arg_GetReal(args, 1);
  const double high = bw::Arg_GetReal(args, 2);
  // Raised to low first, then capped at high: high wins when the bounds cross.
  const double raised = value < low ? low : value;
  // Comparisons with NaN are false, so a NaN bound has no effect and a NaN value comes out as NaN.
  bw::MathSetReal(result, high < raised ? high : raised);
}

// The amount is not limited to 0 to 1: between 10 and 20, 0.25 gives 12.5 and 1.5 gives 25.
void bw::F_lerp(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double a = bw::Arg_GetReal(args, 0);
  const double b = bw::Arg_GetReal(args, 1);
  const double amount = bw::Arg_GetReal(args, 2);
  bw::MathSetReal(result, (b - a) * amount + a);
}

namespace bw {
namespace {
// Shared by the routine and the direct form so that both round alike. The squares are floats too,
// so a difference beyond about 1.8e19 overflows to infinity.
inline float PointDistance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dy * dy + dx * dx);
}
}  // namespace
}  // namespace bw

void bw::F_point_distance(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The order of these reads settles which of several unreadable arguments is reported first.
  const float x2 = bw::Arg_GetFloat(args, 2);
  const float x1 = bw::Arg_GetFloat(args, 0);
  const float y2 = bw::Arg_GetFloat(args, 3);
  const float y1 = bw::Arg_GetFloat(args, 1);
  bw::MathSetReal(result, bw::PointDistance(x1, y1, x2, y2));
}

bool bw::point_distance_Direct(RValue& result, const RValue* x1, const RValue* y1, const RValue* x2, const RValue* y2) {
  // One test stands for four as long as KIND_REAL is 0: any other kind then leaves a bit set in
  // the OR.
  if (((x1->kind | y1->kind | x2->kind | y2->kind) & KIND_MASK) != KIND_REAL) return false;
  bw::RValue_InitReal(&result, bw::PointDistance(float(x1->real), float(y1->real), float(x2->real), float(y2->real)));
  return true;
}

void bw::F_point_direction(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const float y2 = bw::Arg_GetFloat(args, 3);
  const float x2 = bw::Arg_GetFloat(args, 2);
  const float y1 = bw::Arg_GetFloat(args, 1);
  const float x1 = bw::Arg_GetFloat(args, 0);
  bw::MathSetReal(result, Motion_PointDirection(x1, y1, x2, y2));
}

bool bw::point_direction_Direct(RValue& result, const RValue* x1, const RValue* y1, const RValue* x2, const RValue* y2) {
  if (((x1->kind | y1->kind | x2->kind | y2->kind) & KIND_MASK) != KIND_REAL) return false;
  // Narrowing to float before the call matches the Arg_GetFloat reads of the routine; passing on
  // the doubles' extra digits would let the two forms drift apart.
  bw::RValue_InitReal(&result, Motion_PointDirection(float(x1->real), float(y1->real), float(x2->real), float(y2->real)));
  return true;
}

void bw::F_lengthdir_x(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const float direction = bw::Arg_GetFloat(args, 1);
  const float length = bw::Arg_GetFloat(args, 0);
  bw::MathSetReal(result, Builtins_LengthDirX(length, direction));
}

void bw::F_lengthdir_y(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const float direction = bw::Arg_GetFloat(args, 1);
  const float length = bw::Arg_GetFloat(args, 0);
  bw::MathSetReal(result, Builtins_LengthDirY(length, direction));
}

bool bw::lengthdir_x_Direct(RValue& result, const RValue* length, const RValue* direction, const RValue*, const RValue*) {
  if (((length->kind | direction->kind) & KIND_MASK) != KIND_REAL) return false;
  bw::RValue_InitReal(&result, Builtins_LengthDirX(float(length->real), float(direction->real)));
  return true;
}

bool bw::lengthdir_y_Direct(RValue& result, const RValue* length, const RValue* direction, const RValue*, const RValue*) {
  if (((length->kind | direction->kind) & KIND_MASK) != KIND_REAL) return false;
  bw::RValue_InitReal(&result, Builtins_LengthDirY(float(length->real), float(direction->real)));
  return true;
}

// The arguments are two whole points, x1, y1, z1 and then x2, y2, z2, so matching coordinates lie
// three apart. From the origin to (2, 3, 6) it is the root of 49, which is 7.
void bw::F_point_distance_3d(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const float x2 = bw::Arg_GetFloat(args, 3);
  const float x1 = bw::Arg_GetFloat(args, 0);
  const float y2 = bw::Arg_GetFloat(args, 4);
  const float y1 = bw::Arg_GetFloat(args, 1);
  const float z2 = bw::Arg_GetFloat(args, 5);
  const float z1 = bw::Arg_GetFloat(args, 2);
  const float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  bw::MathSetReal(result, std::sqrt(dy * dy + dx * dx + dz * dz));
}

void bw::F_dot_product(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double x1 = bw::Arg_GetReal(args, 0), y1 = bw::Arg_GetReal(args, 1);
  const double x2 = bw::Arg_GetReal(args, 2), y2 = bw::Arg_GetReal(args, 3);
  bw::MathSetReal(result, y2 * y1 + x2 * x1);
}

void bw::F_dot_product_3d(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double x1 = bw::Arg_GetReal(args, 0), y1 = bw::Arg_GetReal(args, 1), z1 = bw::Arg_GetReal(args, 2);
  const double x2 = bw::Arg_GetReal(args, 3), y2 = bw::Arg_GetReal(args, 4), z2 = bw::Arg_GetReal(args, 5);
  bw::MathSetReal(result, z2 * z1 + (y2 * y1 + x2 * x1));
}

// Divides by the product of both lengths: (3, 4) and (6, 8) give 50 / (10 * 5) = 1. A vector of
// length zero gives 0 / 0, so the result is NaN and nothing is reported.
void bw::F_dot_product_normalised(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const float x1 = bw::Arg_GetFloat(args, 0), y1 = bw::Arg_GetFloat(args, 1);
  const float x2 = bw::Arg_GetFloat(args, 2), y2 = bw::Arg_GetFloat(args, 3);
  const float lengths = std::sqrt(y2 * y2 + x2 * x2) * std::sqrt(y1 * y1 + x1 * x1);
  bw::MathSetReal(result, (y2 * y1 + x2 * x1) / lengths);
}

void bw::F_dot_product_3d_normalised(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const float x1 = bw::Arg_GetFloat(args, 0), y1 = bw::Arg_GetFloat(args, 1), z1 = bw::Arg_GetFloat(args, 2);
  const float x2 = bw::Arg_GetFloat(args, 3), y2 = bw::Arg_GetFloat(args, 4), z2 = bw::Arg_GetFloat(args, 5);
  const float lengths = std::sqrt(y2 * y2 + x2 * x2 + z2 * z2) * std::sqrt(y1 * y1 + x1 * x1 + z1 * z1);
  bw::MathSetReal(result, (y2 * y1 + x2 * x1 + z2 * z1) / lengths);
}

// The inner fmod lies between -360 and 360, and adding 540 makes it positive, so that the outer
// fmod falls in 0 to 360 and the result in -180 up to but not including 180. For (10, 350): -340 +
// 540 = 200, less 180 is 20. Exactly opposite angles give -180 whichever comes first.
void bw::F_angle_difference(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const float a = bw::Arg_GetFloat(args, 0);
  const float b = bw::Arg_GetFloat(args, 1);
  bw::MathSetReal(result, std::fmod(std::fmod(a - b, 360.0f) + 540.0f, 360.0f) - 180.0f);
}

// Leaves the result slot as it found it. Negative values, 1 and above, and NaN are ignored and the
// old epsilon stays in force.
void bw::F_math_set_epsilon(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const double e = bw::Arg_GetReal(args, 0);
  if (!(e >= 0.0 && e < 1.0)) return;
  // Zero is replaced by a tiny tolerance, so this routine does not store an epsilon of exactly 0.
  MathEpsilon = e == 0.0 ? 0.00000000001 : e;
}

void bw::F_math_get_epsilon(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::MathSetReal(result, MathEpsilon);
}
