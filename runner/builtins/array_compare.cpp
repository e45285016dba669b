// Deep comparison of two arrays (see array_compare.h).
#include "runner/builtins/array_compare.h"

#include <utility>
#include <vector>

#include "runner/value/heap/script_array.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {

using Pair = std::pair<const ScriptArray*, const ScriptArray*>;

// `path` holds the pairs being compared further up, so a pair met again (arrays that contain
// themselves) ends the descent instead of recursing forever.
int Compare(const ScriptArray* a, const ScriptArray* b, std::vector<Pair>& path) {
  if (a == b) return 0;
  if (a->length != b->length) return a->length - b->length;
  for (const Pair& p : path) {
    if (p.first == a && p.second == b) return 0;
  }
  path.emplace_back(a, b);
  int answer = 0;
  for (int32_t i = 0; i < a->length && i < b->length && answer == 0; ++i) {
    const RValue* x = &a->elements[i];
    const RValue* y = &b->elements[i];
    if (x->Kind() == KIND_ARRAY && y->Kind() == KIND_ARRAY && x->arr != nullptr && y->arr != nullptr) {
      answer = Compare(x->arr, y->arr, path);
    } else {
      answer = RValue_Compare(x, y, MathEpsilon, false);
    }
  }
  path.pop_back();
  return answer;
}

}  // namespace
}  // namespace bw

int bw::ScriptArray_Compare(const ScriptArray* a, const ScriptArray* b) {
  std::vector<bw::Pair> path;
  return bw::Compare(a, b, path);
}
