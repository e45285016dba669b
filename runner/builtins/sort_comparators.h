#pragma once
// The comparators array_sort hands to the sort, the stack of script comparison functions they
// read, and the 64-bit random draw behind irandom.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

struct SortComparatorEntry {
  RValue callee;
  CInstance* self;
  CInstance* other;
};

namespace bw {
// RValue_Compare with the math epsilon, non-strict; and its negation.
int Sort_CompareAscending(const RValue* a, const RValue* b);
int Sort_CompareDescending(const RValue* a, const RValue* b);
// The script function on top of the comparator stack, called with copies of a and b.
int Sort_CompareByScript(const RValue* a, const RValue* b);
// array_sort pushes its comparison function before sorting and pops it after.
void Builtins_SortComparatorPush(const RValue* callee, CInstance* self, CInstance* other);
void Builtins_SortComparatorPop();

// r with |r| < |n| and the sign of n, from two 32-bit draws; 0 for n = 0.
int64_t Random_Int64Below(int64_t n);
}  // namespace bw
