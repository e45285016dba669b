#pragma once
// Test support: calling built-ins with values and reading what they report.

#include <string>
#include <vector>

#include "runner/io/ds_access.h"
#include "runner/value/rvalue.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"
#include "runner/value/vx_object.h"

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

// The message of a thrown runtime error: the error struct's "message", or a thrown text.
inline std::string ThrownMessage(const RValue& thrown) {
  if (const char* t = StringText(&thrown)) return t;
  if (thrown.Kind() == KIND_OBJECT && thrown.obj != nullptr) {
    const RValue* m = VxObjectBase::FindSlotByName(thrown.obj, "message");
    if (m != nullptr && StringText(m) != nullptr) return StringText(m);
  }
  return "<error>";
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
    out.error = ThrownMessage(e.Value());
  }
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  return out;
}

// A call whose result is released when the test is done with it.
struct Called : CallResult {
  explicit Called(CallResult r) : CallResult(r) {}
  Called(const Called&) = delete;
  Called& operator=(const Called&) = delete;
  ~Called() { RValue_ReleaseIfRef(&value); }
};
inline Called Invoke(BuiltinRoutine fn, std::vector<RValue> args) {
  return Called(Call(fn, std::move(args)));
}

// The number stored under the text key of a ds_map (texts read as 0) into *out; false, *out
// untouched, when the map or the key is missing.
inline bool MapNumber(int32_t map, const char* key, double* out) {
  RValue v;
  if (!ds_access::MapFind(map, key, &v)) return false;
  *out = v.Kind() == KIND_STRING ? 0.0 : RValue_ToReal(&v);
  RValue_ReleaseIfRef(&v);
  return true;
}

}  // namespace bw::testing_io
