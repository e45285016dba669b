// Sort comparators and the 64-bit random draw (see sort_comparators.h).
#include "runner/builtins/sort_comparators.h"

#include <vector>

#include "runner/io/random_gen.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {
std::vector<SortComparatorEntry> g_stack;
}  // namespace
}  // namespace bw

int bw::Sort_CompareAscending(const RValue* a, const RValue* b) { return bw::RValue_Compare(a, b, MathEpsilon, false); }

int bw::Sort_CompareDescending(const RValue* a, const RValue* b) { return -bw::RValue_Compare(a, b, MathEpsilon, false); }

void bw::Builtins_SortComparatorPush(const RValue* callee, CInstance* self, CInstance* other) {
  SortComparatorEntry e;
  bw::RValue_CopyInit(&e.callee, callee);
  e.self = self;
  e.other = other;
  bw::g_stack.push_back(e);
}

void bw::Builtins_SortComparatorPop() {
  auto& stack = bw::g_stack;
  if (stack.empty()) return;
  bw::RValue_ReleaseIfRef(&stack.back().callee);
  stack.pop_back();
}

namespace bw {
namespace {
// The two argument copies and the answer of one comparison, released on every exit: a comparison
// that raises a script error must not keep counts on the elements it was shown.
struct ComparisonValues {
  RValue args[2];
  RValue result;
  ComparisonValues(const RValue* a, const RValue* b) {
    args[0].flags = args[1].flags = result.flags = 0;
    RValue_CopyInit(&args[0], a);
    RValue_CopyInit(&args[1], b);
    RValue_InitUnset(&result);
  }
  ~ComparisonValues() {
    RValue_ReleaseIfRefNoThrow(&args[0]);
    RValue_ReleaseIfRefNoThrow(&args[1]);
    RValue_ReleaseIfRefNoThrow(&result);
  }
  ComparisonValues(const ComparisonValues&) = delete;
  ComparisonValues& operator=(const ComparisonValues&) = delete;
};
}  // namespace
}  // namespace bw

int bw::Sort_CompareByScript(const RValue* a, const RValue* b) {
  auto& stack = bw::g_stack;
  if (stack.empty()) return 0;
  const SortComparatorEntry top = stack.back();
  bw::ComparisonValues values(a, b);
  RValue* argp[2] = {&values.args[0], &values.args[1]};
  bw::Method_Call(top.self, top.other, values.result, 2, top.callee, argp);
  return bw::RValue_ToInt32(&values.result);
}

int64_t bw::Random_Int64Below(int64_t n) {
  const uint64_t lo = bw::Random_Next();
  const uint64_t hi = bw::Random_Next();
  const uint64_t r = ((hi << 32) | lo) & 0x7FFFFFFFFFFFFFFFull;
  // The magnitude is taken unsigned, so the most negative bound does not overflow; 0 has no
  // modulo (the draws are spent, 0 returned).
  if (n == 0) return 0;
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const int64_t m = static_cast<int64_t>(r % magnitude);
  return n < 0 ? -m : m;
}
