#pragma once
// The random-number built-ins of the math group. Every draw comes from the runner's one generator
// (runner/io/random_gen.h), so a seed reproduces the same results as long as the same built-ins
// are called in the same order.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

#define BW_RANDOM_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

BW_RANDOM_BUILTIN(random)
BW_RANDOM_BUILTIN(random_range)
BW_RANDOM_BUILTIN(irandom)
BW_RANDOM_BUILTIN(irandom_range)
BW_RANDOM_BUILTIN(choose)
BW_RANDOM_BUILTIN(random_set_seed)
BW_RANDOM_BUILTIN(random_get_seed)
// Registered under both spellings, `randomize` and `randomise`.
BW_RANDOM_BUILTIN(randomize)

#undef BW_RANDOM_BUILTIN

namespace bw {

// The shared draws of the built-ins and the typed entry points of compiled code.
double Builtins_RandomRange(double a, double b);
// An integer from 0 to n inclusive (n to 0 for negative n).
double Builtins_RandomIntUpTo(int64_t n);
// An integer from min(a, b) to max(a, b) inclusive.
double Builtins_RandomIntBetween(int64_t a, int64_t b);
// The seed `randomize` takes from the clock (the one "-randomseed" gives, when given).
uint32_t Builtins_RandomSeedFromClock();

}  // namespace bw
