#pragma once
// The range rule of the ranged array built-ins: an offset and a length (reals) become a start
// index, a direction and a count that never leave the array.
//   offset >= 0 starts at min(offset, L - 1), a negative one at max(offset + L, 0);
//   length >= 0 walks forward min(length, L - start) elements, a negative one backward
//   min(-length, start + 1) elements.
// A NaN offset or length counts as 0.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {

struct ArrayRange {
  int32_t start = 0;
  int32_t step = 1;   // +1 or -1
  int32_t count = 0;  // 0: nothing to visit

  int32_t IndexAt(int32_t k) const { return start + k * step; }
  // The lowest index the range covers (its span runs `count` elements up from there).
  int32_t Lowest() const { return step > 0 ? start : start - count + 1; }
};

ArrayRange Builtins_ArrayRangeMake(int32_t length, double offset, double count);

// The range of an array of `length` elements from the optional offset and length arguments at
// `offsetAt` and `countAt` (each read as a real only when argc exceeds its position; defaults 0
// and the length).
ArrayRange Builtins_ArrayRangeFromArgs(int32_t length, int argc, const RValue* args, int offsetAt, int countAt);

}  // namespace bw
