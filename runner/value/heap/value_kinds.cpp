/*
 * Judges a value by its kind tag and, for strings and arrays, the record behind it, changing
 * neither.
 */
#include "runner/value/heap/value_kinds.h"

#include <atomic>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/strings/shared_string.h"

bool bw::Value_KindMatchesPayload(const RValue* value) {
  switch (value->Kind()) {
    case KIND_STRING:
      // Counts change atomically (the collector thread releases strings too).
      return value->str == nullptr ||
             std::atomic_ref<int32_t>(value->str->refcount).load(std::memory_order_relaxed) > 0;
    case KIND_ARRAY:
      return value->arr == nullptr || (value->arr->owner != nullptr && value->arr->length >= 0);
    case KIND_UNSET:
      return true;
    default:
      // Other kinds pass by range alone: 16 fails, while KIND_INT32 | 0x5a000000 passes because
      // Kind() drops the upper bits.
      return value->Kind() <= KIND_REF;
  }
}
