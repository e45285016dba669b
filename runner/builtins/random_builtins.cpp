/*
 * Turns draws from the shared generator into the ranges scripts ask for, and sets or reads its
 * seed. The script-facing functions at the end unpack their arguments, call a shared draw where
 * one exists and store the answer in the result slot. Each draw moves the one generator on, so
 * adding, dropping or reordering a draw changes what later calls return for a given seed.
 */
#include "runner/builtins/random_builtins.h"

#include <cmath>

#include "platform/monotonic_clock.h"
#include "runner/base/command_line.h"
#include "runner/builtins/sort_comparators.h"
#include "runner/io/random_gen.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

inline void RandomSetReal(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
}

// Bounds at the edge of the 64-bit range stay at the edge instead of wrapping to the other sign.
inline int64_t SaturatingStep(int64_t n) {
  // Moves the bound one step away from zero, turning an inclusive end into the exclusive one the
  // generator takes: 2 becomes 3, -3 becomes -4, 0 becomes 1.
  if (n >= 0) return n == INT64_MAX ? n : n + 1;
  return n == INT64_MIN ? n : n - 1;
}

void ReportIfSeedLocked() {
  if (Rollback_InSimulation) Runtime_ReportError("The random number seed is set to be read-only");
}

}  // namespace

// Scales from the lower bound whichever way round the two come: (3, -1) gives r * 4 - 1. Equal
// bounds return that bound but still use up a draw.
double Builtins_RandomRange(double a, double b) {
  const double r = Random_Real(1.0);
  return b > a ? r * (b - a) + a : r * (a - b) + b;
}

double Builtins_RandomIntUpTo(int64_t n) {
  return static_cast<double>(Random_Int64Below(SaturatingStep(n)));
}

double Builtins_RandomIntBetween(int64_t a, int64_t b) {
  const int64_t low = a < b ? a : b;
  const int64_t high = a < b ? b : a;
  // The width is counted unsigned; a span too wide for a draw is cut to the widest one.
  const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  // From -20 to 20 the span is 40 and the width 41. The comparison comes first because adding 1 to
  // a span of INT64_MAX or more would not fit the signed width.
  const int64_t width = span >= static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(span + 1);
  return static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(low) +
                                                  static_cast<uint64_t>(Random_Int64Below(width))));
}

uint32_t Builtins_RandomSeedFromClock() {
  if (const RunnerSwitches& s = Base_Switches(); s.randomSeedGiven) return s.randomSeed;
  const uint64_t t = static_cast<uint64_t>(Platform_TimeMicroseconds() + Platform_StartCounter());
  const uint32_t high = static_cast<uint32_t>(t >> 32);
  const uint32_t low = static_cast<uint32_t>(t);
  // Folds the 64 bits into 32, with the fast-changing low bits also moved to the top half: t =
  // 0x10005 gives 0x10005 ^ 0x1 ^ 0x50000 = 0x40004.
  return (high + low) ^ static_cast<uint32_t>((t >> 16) & 0xFFFF) ^ static_cast<uint32_t>(t << 16);
}

}  // namespace bw


void random(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double x = bw::Arg_GetReal(args, 0);
  bw::RandomSetReal(result, x * bw::Random_Real(1.0));
}

void random_range(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double b = bw::Arg_GetReal(args, 1);
  const double a = bw::Arg_GetReal(args, 0);
  bw::RandomSetReal(result, bw::Builtins_RandomRange(a, b));
}

void irandom(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::RandomSetReal(result, bw::Builtins_RandomIntUpTo(bw::Arg_GetInt64(args, 0)));
}

void irandom_range(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int64_t a = bw::Arg_GetInt64(args, 0);
  const int64_t b = bw::Arg_GetInt64(args, 1);
  bw::RandomSetReal(result, bw::Builtins_RandomIntBetween(a, b));
}

void choose(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc <= 0) {
    bw::RandomSetReal(result, 0.0);
    return;
  }
  // The trip through float can round a very large index up, so the next line holds it to the last
  // argument.
  int pick = static_cast<int>(std::floor(static_cast<float>(bw::Random_IntBelow(argc))));
  if (pick > argc - 1) pick = argc - 1;
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_CopyInit(&result, &args[pick]);
}

void random_set_seed(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ReportIfSeedLocked();
  bw::RandomSetReal(result, 0.0);
  bw::Random_SetSeed(bw::Arg_GetUInt32(args, 0));
}

void random_get_seed(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::RandomSetReal(result, static_cast<double>(bw::Io_RandomGetSeed()));
}

// Returns the seed it has just set, so a script can note it and replay the run through
// random_set_seed.
void randomize(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::ReportIfSeedLocked();
  const uint32_t seed = bw::Builtins_RandomSeedFromClock();
  bw::Random_SetSeed(seed);
  bw::RandomSetReal(result, static_cast<double>(seed));
}
