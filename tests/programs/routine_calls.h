#pragma once
// What the end-to-end test programs' compiled routines share: built-in calls by function id and
// the small value conversions around them, written as compiled code writes them.

#include <initializer_list>
#include <string>

#include "runner/main/function_binding.h"
#include "runner/value/entry_points.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"

namespace bw::test_routines {

// One built-in call by function id; the result is returned to the caller to release.
inline RValue Call(CInstance* self, CInstance* other, const CompiledNameRef& fn,
                   std::initializer_list<RValue*> args) {
  RValue result;
  RValue_InitUnset(&result);
  RValue* list[8] = {};
  int n = 0;
  for (RValue* a : args) list[n++] = a;
  Builtin_Call(self, other, result, n, fn.id, list);
  return result;
}

// A built-in call whose result is dropped.
inline void CallDropping(CInstance* self, CInstance* other, const CompiledNameRef& fn,
                         std::initializer_list<RValue*> args) {
  RValue result = Call(self, other, fn, args);
  RValue_ReleaseIfRef(&result);
}

inline RValue Real(double v) {
  RValue r;
  RValue_InitReal(&r, v);
  return r;
}

inline RValue Text(const char* t) {
  RValue r;
  r.flags = 0;
  RValue_InitString(&r, t);
  return r;
}

inline std::string AsText(RValue v) {
  const char* t = StringText(&v);
  std::string out = t != nullptr ? t : "<not a string>";
  RValue_ReleaseIfRef(&v);
  return out;
}

inline double AsReal(RValue v) {
  const double out = RValue_ToReal(&v);
  RValue_ReleaseIfRef(&v);
  return out;
}

}  // namespace bw::test_routines
