#include "runner/instance/rvalue_object_ptr.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "runner/base/instance.h"
#include "runner/instance/target_variable_access.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue.h"

namespace {

// A real as a 64-bit integer: truncated toward zero, NaN 0, beyond the range the nearest end.
int64_t RealToInt64(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(d);
}

VxObjectBase* Lookup(int64_t n) {
  // Numbers outside 32 bits name no object or instance; the lookup reports them like any other.
  const int32_t id = n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : int32_t(n);
  return bw::Instance_FindFirstOfObject(id);
}

}  // namespace

VxObjectBase* bw::RValue_ToObjectPtr(const RValue* value) {
  switch (value->Kind()) {
    case KIND_OBJECT:
      return value->obj;
    case KIND_REAL:
      return Lookup(RealToInt64(value->real));
    case KIND_INT32:
      return Lookup(value->i32);
    case KIND_INT64:
      return Lookup(value->i64);
    case KIND_BOOL:
      return Lookup(int64_t(value->real != 0));
    case KIND_REF: {
      const uint32_t type = uint32_t(uint64_t(value->i64) >> 32);
      if (type != bw::kHandleObject && type != bw::kHandleInstance) return nullptr;
      return Lookup(int32_t(uint32_t(uint64_t(value->i64))));
    }
    default:
      return nullptr;
  }
}
