#pragma once
// Deep comparison of two arrays, as array_equals uses it.

struct ScriptArray;

namespace bw {
// The difference of the lengths when not 0; else the first pair of elements that differs decides:
// two arrays by this same rule, anything else by the value comparison (math epsilon, non-strict).
// 0 when everything is equal. Arrays that contain themselves compare as equal where they meet
// the same pair again.
int ScriptArray_Compare(const ScriptArray* a, const ScriptArray* b);
}  // namespace bw
