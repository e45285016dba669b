// Set operations on arrays: array_union, array_intersection, array_unique and array_unique_ext.
// Two elements are the same value when their value hashes are equal, nothing else is compared.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/builtins/array_range.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw {
namespace {

// Appends copies of the listed elements to the new array in `result`, sized once.
void AppendAll(RValue& result, const std::vector<const RValue*>& elements) {
  // The highest index is written first, so three elements go in as 2, 1, 0 and the first write
  // sets the full length. The counter is signed so that an empty list starts at -1 and the loop
  // does not run.
  for (int64_t k = int64_t(elements.size()) - 1; k >= 0; --k) {
    ArrayValue_SetElement(&result, elements[size_t(k)], nullptr, int32_t(k));
  }
}

// Counted copies that are released on every exit.
struct HeldCopies {
  std::vector<RValue> items;
  HeldCopies() = default;
  // A copy would release the same references a second time.
  HeldCopies(const HeldCopies&) = delete;
  HeldCopies& operator=(const HeldCopies&) = delete;
  // May run while an error unwinds the stack, hence the release that does not throw.
  ~HeldCopies() {
    for (RValue& v : items) RValue_ReleaseIfRefNoThrow(&v);
  }
  // The reference taken by RValue_CopyInit passes to `items` with the pushed value, so the local
  // copy is not released here.
  void Add(const RValue* v) {
    RValue copy;
    copy.flags = 0;
    RValue_CopyInit(&copy, v);
    items.push_back(copy);
  }
};

}  // namespace
}  // namespace bw

void array_union(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 2) {
    bw::Runtime_ReportError("array_union :: needs at least 2 arguments to operate on");
    return;
  }
  // Made before the arguments are read, so a bad argument leaves an empty array in `result`.
  bw::Builtins_NewArrayValue(result);
  std::unordered_set<int64_t> seen;
  std::vector<const RValue*> kept;
  for (int i = 0; i < argc; ++i) {
    const ScriptArray* array = bw::Arg_GetArray(args, i, false);
    if (array == nullptr) {
      // Null also comes back for an array value without a record, which counts as empty.
      if (args[i].Kind() != KIND_ARRAY) return;  // reported
      continue;
    }
    for (int32_t j = 0; j < array->length; ++j) {
      // A pointer is enough, since the source arrays are not written before AppendAll copies from
      // them.
      const RValue* element = &array->elements[j];
      if (seen.insert(bw::RValue_Hash(element)).second) kept.push_back(element);
    }
  }
  bw::AppendAll(result, kept);
}

// Argument 0 supplies the order and the elements, the others only decide what stays. For {1, 2, 2,
// 3}, {2, 3}, {3, 2} the marks of 2 and 3 go from 1 to 2, which is argc - 1, so the result is 2,
// 3.
void array_intersection(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 2) {
    bw::Runtime_ReportError("array_intersection :: needs at least 2 arguments to operate on");
    return;
  }
  bw::Builtins_NewArrayValue(result);
  // hash -> the last argument (counted from 1) that held it, when every one before did too
  std::unordered_map<int64_t, int> marks;
  for (int i = 1; i < argc; ++i) {
    const ScriptArray* array = bw::Arg_GetArray(args, i, false);
    if (array == nullptr) {
      if (args[i].Kind() != KIND_ARRAY) return;  // reported
      // Leaving the marks as they are empties the result: no hash can reach argc - 1 once an
      // argument is skipped.
      continue;
    }
    for (int32_t j = 0; j < array->length; ++j) {
      const int64_t hash = bw::RValue_Hash(&array->elements[j]);
      if (i == 1) {
        marks[hash] = 1;
        continue;
      }
      auto it = marks.find(hash);
      // A hash missing from one argument stays behind for good, and a repeat within the same
      // argument finds `i` already set and changes nothing.
      if (it != marks.end() && it->second == i - 1) it->second = i;
    }
  }
  // A first argument that is not an array gives an empty result and no error.
  if (!bw::Builtins_IsArrayWithRecord(&args[0])) return;
  const ScriptArray* first = args[0].arr;
  std::vector<const RValue*> kept;
  for (int32_t j = 0; j < first->length; ++j) {
    const RValue* element = &first->elements[j];
    auto it = marks.find(bw::RValue_Hash(element));
    if (it == marks.end() || it->second != argc - 1) continue;
    kept.push_back(element);
    // argc - 1 is at least 1, so -1 never matches and later duplicates in the first array are
    // dropped.
    it->second = -1;
  }
  bw::AppendAll(result, kept);
}

void array_unique(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::Builtins_NewArrayValue(result);
  if (argc < 1) {
    bw::Runtime_ReportError("array_unique :: argument 0 is not an array");
    return;
  }
  const ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 1, 2);
  std::unordered_set<int64_t> seen;
  std::vector<const RValue*> kept;
  for (int32_t k = 0; k < range.count; ++k) {
    // Follows the range's direction, so {1, 2, 1, 3} from -1 with length -3 gives 3, 1, 2.
    const RValue* element = &array->elements[range.IndexAt(k)];
    if (seen.insert(bw::RValue_Hash(element)).second) kept.push_back(element);
  }
  bw::AppendAll(result, kept);
}

void array_unique_ext(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  bw::RValue_InitReal(&result, 0);
  if (argc < 1) {
    bw::Runtime_ReportError("array_unique_ext :: argument 0 is not an array");
    return;
  }
  const ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 1, 2);
  std::unordered_set<int64_t> seen;
  // Counted copies, unlike in the other three, because the writes below go into the array these
  // elements come from.
  bw::HeldCopies kept;
  for (int32_t k = 0; k < range.count; ++k) {
    const RValue* element = &array->elements[range.IndexAt(k)];
    if (seen.insert(bw::RValue_Hash(element)).second) kept.Add(element);
  }
  // The k-th distinct value goes to the k-th place of the range, and there are never more values
  // than places. {1, 2, 2, 3} from -1 with length -4 keeps 3, 2, 1 and writes them to indices 3,
  // 2, 1, so index 0 keeps its 1.
  for (size_t k = 0; k < kept.items.size(); ++k) {
    bw::ArrayValue_SetElement(&args[0], &kept.items[k], bw::Value_AsObject(self), range.IndexAt(int32_t(k)));
  }
  // The count tells the caller where the packed part ends, as the places after it keep their old
  // values.
  bw::RValue_InitReal(&result, double(kept.items.size()));
}
