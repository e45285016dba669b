#pragma once
// Test support for the value core: catching runtime errors and making values tersely.

#include <string>
#include <utility>

#include "runner/value/object_convert.h"
#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"

namespace bw::value_test {

// The message of the runtime error that fn raises, or "<no error>" when it returns normally.
template <class F>
std::string CaughtError(F&& fn) {
  try {
    std::forward<F>(fn)();
  } catch (const VxBWSException& e) {
    if (const char* text = StringText(&e.Value())) return text;
    // The error reporter's form: a struct whose "message" member holds the message.
    if ((e.Value().kind & KIND_MASK) == KIND_OBJECT && e.Value().obj != nullptr) {
      RValue message;
      RValue_InitUnset(&message);
      JS_Get(e.Value().obj, &message, "message");
      // JS_Get hands back the member as it is stored, without a reference of its own.
      return StringText(&message) != nullptr ? StringText(&message) : "<non-text error>";
    }
    return "<non-text error>";
  }
  return "<no error>";
}

inline RValue Real(double d) {
  RValue v{};
  RValue_InitReal(&v, d);
  return v;
}
inline RValue Int32(int32_t n) {
  RValue v{};
  InitInt32(&v, n);
  return v;
}
inline RValue Int64(int64_t n) {
  RValue v{};
  RValue_InitInt64(&v, n);
  return v;
}
inline RValue Bool(bool b) {
  RValue v{};
  RValue_InitBool(&v, b);
  return v;
}
inline RValue Undefined() {
  RValue v{};
  InitUndefined(&v);
  return v;
}
inline RValue Unset() {
  RValue v{};
  RValue_InitUnset(&v);
  return v;
}
inline RValue Ref(uint32_t code, int32_t index) {
  RValue v{};
  InitRef(&v, code, index);
  return v;
}
inline RValue Ptr(void* p) {
  RValue v{};
  v.kind = KIND_PTR;
  v.ptr = p;
  return v;
}
inline RValue OfKind(uint32_t kind) {
  RValue v{};
  v.i64 = 0;
  v.kind = kind;
  return v;
}

// A string value that releases itself.
class Str {
 public:
  explicit Str(const char* text) {
    v_.flags = 0;
    RValue_InitString(&v_, text);
  }
  ~Str() { RValue_ReleaseIfRef(&v_); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  RValue* get() { return &v_; }
  const RValue& value() const { return v_; }

 private:
  RValue v_;
};

}  // namespace bw::value_test
