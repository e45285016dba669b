// Sorting, reversing and shuffling arrays.
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/builtins/array_range.h"
#include "runner/builtins/array_stable_sort.h"
#include "runner/builtins/sort_comparators.h"
#include "runner/io/random_gen.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {

// Scratch blocks of n elements, freed on every exit.
struct Block {
  explicit Block(int64_t n) : items(new RValue[size_t(n)]) {}
  std::unique_ptr<RValue[]> items;
};

// Pushes the script comparison for the sort and pops it on every exit.
class ComparatorScope {
 public:
  ComparatorScope(const RValue* function, CInstance* self, CInstance* other) {
    Builtins_SortComparatorPush(function, self, other);
  }
  ~ComparatorScope() { Builtins_SortComparatorPop(); }
  ComparatorScope(const ComparatorScope&) = delete;
  ComparatorScope& operator=(const ComparatorScope&) = delete;
};

// Reals with no flags: such an element is its double alone, so the sort can work on the doubles.
bool AllPlainReals(const ScriptArray* array) {
  for (int32_t i = 0; i < array->length; ++i) {
    const RValue& e = array->elements[i];
    if (e.kind != KIND_REAL || e.flags != 0) return false;
  }
  return true;
}

// The ascending and descending orders of Value_CompareReals written as "a goes before b".
struct RealsAscending {
  double epsilon;
  bool operator()(double a, double b) const noexcept {
    const double d = a - b;
    if (epsilon >= 0) return d < -epsilon;  // NaN differences compare as greater, never less
    return Value_CompareReals(a, b, epsilon) < 0;
  }
};
struct RealsDescending {
  double epsilon;
  bool operator()(double a, double b) const noexcept {
    const double d = a - b;
    if (d > epsilon) return true;
    if (d == d) return false;
    return Value_CompareReals(a, b, epsilon) > 0;
  }
};

// Sorts the doubles of an array of plain reals inside the array's own storage: the doubles are
// packed into its first half, sorted with its second half as scratch, and spread back out as
// plain reals. No allocation, and half the bytes moved per step.
template <class Less>
void SortDoubles(ScriptArray* array, Less less) {
  const int64_t n = array->length;
  RValue* elements = array->elements;
  bw::Value_ScriptArrayNoteReorder(array);
  double* keys = reinterpret_cast<double*>(elements);
  // Forward: element i is read (bytes 16i..) before anything at or past 8i is written.
  for (int64_t i = 0; i < n; ++i) {
    const double d = elements[i].real;
    std::memcpy(&keys[i], &d, sizeof d);
  }
  double* live = nullptr;
  Builtins_StableSort(keys, keys + n, n, less, live);
  // Backward: element i covers keys 2i and 2i + 1, already spread out (or key i itself, for 0).
  for (int64_t i = n - 1; i >= 0; --i) {
    double d;
    std::memcpy(&d, &keys[i], sizeof d);
    RValue v;
    v.real = d;
    v.flags = 0;
    v.kind = KIND_REAL;
    std::memcpy(static_cast<void*>(&elements[i]), &v, sizeof v);
  }
}

// The built-in orders. Arrays of plain reals (the common case) sort their doubles; anything else
// goes through the comparators on a copy of the elements, so a comparison that reports an error
// leaves the array as it was.
void SortByOrder(ScriptArray* array, bool ascending) {
  const int64_t n = array->length;
  if (AllPlainReals(array)) {
    if (ascending) {
      SortDoubles(array, RealsAscending{MathEpsilon});
    } else {
      SortDoubles(array, RealsDescending{MathEpsilon});
    }
    return;
  }
  Block scratch(n);
  RValue* live = nullptr;
  Block copy(n);
  std::memcpy(static_cast<void*>(copy.items.get()), array->elements, sizeof(RValue) * size_t(n));
  int (*compare)(const RValue*, const RValue*) = ascending ? &Sort_CompareAscending : &Sort_CompareDescending;
  Builtins_StableSort(copy.items.get(), scratch.items.get(), n,
             [compare](const RValue& a, const RValue& b) { return compare(&a, &b) < 0; }, live);
  bw::Value_ScriptArrayNoteReorder(array);
  std::memcpy(static_cast<void*>(array->elements), copy.items.get(), sizeof(RValue) * size_t(n));
}

// Counted copies of the elements, released on every exit from wherever they stand.
struct CountedCopies {
  explicit CountedCopies(int64_t n) : block(n), count(n) {}
  ~CountedCopies() {
    if (live == nullptr) return;
    for (int64_t i = 0; i < count; ++i) RValue_ReleaseIfRefNoThrow(&live[i]);
  }
  Block block;
  int64_t count;
  RValue* live = nullptr;
};

// A script comparison may do anything to the array while the sort runs (resize it, overwrite
// elements, sort it again), so the sort works on counted copies and writes them back at the end,
// as far as the array still reaches.
void SortByScript(RValue* arrayValue, ScriptArray* array, const RValue* function, CInstance* self, CInstance* other) {
  const int64_t n = array->length;
  CountedCopies copies(n);
  RValue* items = copies.block.items.get();
  for (int64_t i = 0; i < n; ++i) {
    items[i].flags = 0;
    RValue_CopyInit(&items[i], &array->elements[i]);
  }
  copies.live = items;
  Block scratch(n);
  {
    ComparatorScope comparator(function, self, other);
    Builtins_StableSort(items, scratch.items.get(), n,
               [](const RValue& a, const RValue& b) { return Sort_CompareByScript(&a, &b) < 0; }, copies.live);
  }
  ScriptArray* now = arrayValue->arr;
  if (now == nullptr) return;
  GCRoots_Push(now->owner);
  bw::Value_ScriptArrayNoteReorder(now);
  for (int64_t i = 0; i < n && i < now->length; ++i) RValue_Assign(&now->elements[i], &items[i]);
  GCRoots_PopOne();
}

}  // namespace
}  // namespace bw

void array_sort(RValue&, CInstance* self, CInstance* other, int argc, RValue* args) {
  if (argc < 2) {
    bw::Runtime_ReportError("array_sort :: takes 2 arguments");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr) return;
  if (args[1].Kind() == KIND_BOOL) {
    if (array->length > 1) bw::SortByOrder(array, args[1].real != 0.0);
    return;
  }
  const RValue* function = bw::Arg_GetCallable(args, 1, self, other);
  if (function == nullptr || array->length < 2) return;
  bw::SortByScript(&args[0], array, function, self, other);
}

void array_reverse(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::Builtins_NewArrayValue(result);
  if (argc < 1) {
    bw::Runtime_ReportError("array_reverse :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 1, 2);
  for (int32_t k = 0; k < range.count; ++k) {
    bw::ArrayValue_SetElement(&result, &array->elements[range.IndexAt(k)], nullptr, range.count - 1 - k);
  }
}

void array_reverse_ext(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::RValue_InitReal(&result, 0);
  if (argc < 1) {
    bw::Runtime_ReportError("array_reverse_ext :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 1, 2);
  bw::Value_ScriptArrayNoteReorder(array);
  for (int32_t k = 0; k < range.count / 2; ++k) {
    std::swap(array->elements[range.IndexAt(k)], array->elements[range.IndexAt(range.count - 1 - k)]);
  }
  bw::RValue_InitReal(&result, range.count);
}

namespace bw {
namespace {

// 8 x count swaps of two drawn places (first i, then j) among `count` elements from `first`.
void Shuffle(RValue* first, int32_t count) {
  const int64_t swaps = int64_t(count) * 8;
  for (int64_t s = 0; s < swaps; ++s) {
    const uint32_t i = Random_IntBelow(count);
    const uint32_t j = Random_IntBelow(count);
    std::swap(first[i], first[j]);
  }
}

}  // namespace
}  // namespace bw

void array_shuffle(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ScriptArray* shuffled = bw::Builtins_NewArrayValue(result);
  if (argc < 1) {
    bw::Runtime_ReportError("array_shuffle :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 1, 2);
  if (range.count == 0) return;
  const int32_t lowest = range.Lowest();
  for (int32_t k = range.count - 1; k >= 0; --k) {
    bw::ArrayValue_SetElement(&result, &array->elements[lowest + k], nullptr, k);
  }
  if (shuffled->length == range.count) {
    bw::Value_ScriptArrayNoteReorder(shuffled);
    bw::Shuffle(shuffled->elements, range.count);
  }
}

void array_shuffle_ext(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 1) {
    bw::Runtime_ReportError("array_shuffle_ext :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 1, 2);
  if (range.count == 0) return;
  bw::Value_ScriptArrayNoteReorder(array);
  bw::Shuffle(array->elements + range.Lowest(), range.count);
}
