#pragma once
// Test support: calling built-ins with values and reading what they report.

#include <string>
#include <vector>

#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"

namespace bw::testing_io {

inline RValue Num(double v) {
  RValue r;
  r.flags = 0;
  RValue_InitReal(&r, v);
  return r;
}
inline RValue Str(const char* text) {
  RValue r;
  r.flags = 0;
  RValue_InitString(&r, text);
  return r;
}
inline RValue Undef() {
  RValue r;
  r.flags = 0;
  InitUndefined(&r);
  return r;
}

// One call: result, and the text of a reported runtime error (empty when none).
struct CallResult {
  RValue value;
  std::string error;
  double real() const { return value.real; }
  std::string text() const {
    const char* t = StringText(&value);
    return t ? t : "<not a string>";
  }
};

inline CallResult Call(BuiltinRoutine fn, std::vector<RValue> args) {
  CallResult out;
  out.value.flags = 0;
  InitUndefined(&out.value);
  try {
    fn(out.value, nullptr, nullptr, static_cast<int>(args.size()), args.data());
  } catch (const VxBWSException& e) {
    const char* t = StringText(&e.Value());
    out.error = t ? t : "<error>";
  }
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  return out;
}

}  // namespace bw::testing_io
