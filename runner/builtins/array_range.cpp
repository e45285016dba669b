// The range rule of the ranged array built-ins (see array_range.h).
#include "runner/builtins/array_range.h"

#include <algorithm>
#include <cmath>

#include "runner/value/entry/arg_readers.h"

namespace bw {

// Clamping happens in doubles before the casts, so a huge offset or count cannot overflow int32_t.
ArrayRange Builtins_ArrayRangeMake(int32_t length, double offset, double count) {
  ArrayRange r;
  if (length <= 0) return r;
  if (std::isnan(offset)) offset = 0;
  if (std::isnan(count)) count = 0;
  const double last = double(length) - 1;
  const double start = offset >= 0 ? std::min(offset, last) : std::max(offset + length, 0.0);
  r.start = int32_t(start);  // inside [0, length - 1], so the truncation is exact enough
  if (count >= 0) {
    r.step = 1;
    r.count = int32_t(std::min(count, double(length - r.start)));
  } else {
    // With length 4, offset 2 and count -3 this gives start 2 and min(3, 3) = 3 elements: indices
    // 2, 1 and 0.
    r.step = -1;
    r.count = int32_t(std::min(-count, double(r.start) + 1));
  }
  return r;
}

ArrayRange Builtins_ArrayRangeFromArgs(int32_t length, int argc, const RValue* args, int offsetAt, int countAt) {
  const double offset = argc > offsetAt ? Arg_GetReal(args, offsetAt) : 0.0;
  // The default count may overshoot: offset 1 in 4 elements asks for 4 and is cut to 3.
  const double count = argc > countAt ? Arg_GetReal(args, countAt) : double(length);
  return Builtins_ArrayRangeMake(length, offset, count);
}

}  // namespace bw
