#pragma once
// Test support for the string built-ins: a fixture that makes sure the string built-ins are in the
// function table and the text locale is the runner's, calls by name through the built-in call path
// of compiled code, and plain descriptions of argument and result values for tables of cases.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/entry_points.h"
#include "runner/value/function_registry.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"

namespace bw::string_testing {

// A value as a table of cases writes it.
struct V {
  enum Kind { Text, Real, Bool, Undefined } kind = Undefined;
  std::string text;
  double real = 0;
  V() = default;
  V(const char* t) : kind(Text), text(t) {}           // NOLINT: tables read better without casts
  V(std::string t) : kind(Text), text(std::move(t)) {}  // NOLINT
  V(double r) : kind(Real), real(r) {}                // NOLINT
  V(int r) : kind(Real), real(r) {}                   // NOLINT
  static V Boolean(bool b) {
    V v;
    v.kind = Bool;
    v.real = b ? 1 : 0;
    return v;
  }
};

inline RValue Make(const V& v) {
  RValue r;
  r.flags = 0;
  switch (v.kind) {
    case V::Text: RValue_InitStringBytes(&r, v.text.data(), static_cast<uint32_t>(v.text.size())); break;
    case V::Real: RValue_InitReal(&r, v.real); break;
    case V::Bool: RValue_InitBool(&r, v.real != 0); break;
    case V::Undefined: InitUndefined(&r); break;
  }
  return r;
}

// A new array value holding copies of the values (references taken).
inline RValue ArrayOf(const std::vector<RValue>& values) {
  RValue r;
  r.flags = 0;
  r.kind = KIND_ARRAY;
  r.arr = ScriptArray_Create();
  if (!values.empty()) ScriptArrayResize(r.arr, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) RValue_CopyInit(&r.arr->elements[i], &values[i]);
  return r;
}
inline RValue ArrayOfTexts(const std::vector<std::string>& texts) {
  std::vector<RValue> values;
  for (const std::string& t : texts) values.push_back(Make(V(t)));
  RValue r = ArrayOf(values);
  for (RValue& v : values) RValue_ReleaseIfRef(&v);
  return r;
}

// How a value reads in a failure message and in comparisons: texts quoted, arrays bracketed.
inline std::string Describe(const RValue& v) {
  switch (v.Kind()) {
    case KIND_STRING: {
      const char* t = StringText(&v);
      return t == nullptr ? "<null text>" : "'" + std::string(t, StringLength(v.str)) + "'";
    }
    case KIND_REAL: {
      char b[64];
      std::snprintf(b, sizeof b, "%.17g", v.real);
      return b;
    }
    case KIND_BOOL: return v.real != 0 ? "true" : "false";
    case KIND_UNDEFINED: return "undefined";
    case KIND_ARRAY: {
      std::string s = "[";
      for (int32_t i = 0; v.arr != nullptr && i < v.arr->length; ++i)
        s += (i ? ", " : "") + Describe(v.arr->elements[i]);
      return s + "]";
    }
    default: return "<kind " + std::to_string(v.Kind()) + ">";
  }
}
inline std::string Describe(const V& v) {
  RValue r = Make(v);
  std::string s = Describe(r);
  RValue_ReleaseIfRef(&r);
  return s;
}

struct Outcome {
  RValue value;
  std::string error;
  Outcome() {
    value.flags = 0;
    InitUndefined(&value);
  }
  Outcome(const Outcome&) = delete;
  Outcome& operator=(const Outcome&) = delete;
  Outcome(Outcome&& o) noexcept : value(o.value), error(std::move(o.error)) { InitUndefined(&o.value); }
  Outcome& operator=(Outcome&& o) noexcept {
    if (this != &o) {
      RValue_ReleaseIfRefNoThrow(&value);
      value = o.value;
      error = std::move(o.error);
      InitUndefined(&o.value);
    }
    return *this;
  }
  ~Outcome() { RValue_ReleaseIfRef(&value); }
  std::string text() const {
    const char* t = StringText(&value);
    return t != nullptr ? std::string(t, StringLength(value.str)) : "<not a string: " + Describe(value) + ">";
  }
  double real() const { return value.real; }
};

// Calls the built-in by name as compiled code does (Function_Find, then Builtin_Call); takes over
// the arguments.
inline Outcome CallByName(const char* name, std::vector<RValue> args, CInstance* self = nullptr) {
  Outcome out;
  int id = -1;
  if (!Function_Find(name, &id)) {
    ADD_FAILURE() << name << " is not registered";
    for (RValue& a : args) RValue_ReleaseIfRef(&a);
    return out;
  }
  std::vector<RValue*> pointers;
  for (RValue& a : args) pointers.push_back(&a);
  try {
    Builtin_Call(self, self, out.value, static_cast<int>(args.size()), id, pointers.data());
  } catch (const VxBWSException& e) {
    out.error = testing_io::ThrownMessage(e.Value());
  }
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  return out;
}
inline Outcome CallWith(const char* name, const std::vector<V>& args) {
  std::vector<RValue> values;
  for (const V& v : args) values.push_back(Make(v));
  return CallByName(name, std::move(values));
}

// Whether the result is the expected value (a text, a real, a bool).
inline ::testing::AssertionResult Gives(const Outcome& out, const V& expected) {
  const RValue& v = out.value;
  bool same = false;
  switch (expected.kind) {
    case V::Text: same = v.Kind() == KIND_STRING && out.text() == expected.text; break;
    case V::Real: same = v.Kind() == KIND_REAL && v.real == expected.real; break;
    case V::Bool: same = v.Kind() == KIND_BOOL && v.real == expected.real; break;
    case V::Undefined: same = v.Kind() == KIND_UNDEFINED; break;
  }
  if (same && out.error.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "gave " << Describe(v) << " expected " << Describe(expected)
                                       << (out.error.empty() ? "" : " error: " + out.error);
}

inline std::string Hex(const std::string& s) {
  std::string h;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    h += b;
  }
  return h;
}

class StringBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
#define STRING_TEST_REGISTER(name, argc)                     \
  {                                                          \
    int id = -1;                                             \
    if (!Function_Find(#name, &id)) Function_Add(#name, &name, argc); \
  }
    STRING_CONVERSION_BUILTINS(STRING_TEST_REGISTER)
    STRING_FORMAT_BUILTINS(STRING_TEST_REGISTER)
    STRING_BUILTINS(STRING_TEST_REGISTER)
#undef STRING_TEST_REGISTER
    // The runner's text locale: UTF-8 character classes and case mappings.
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    savedLocale_ = was != nullptr ? was : "C";
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  void TearDown() override { std::setlocale(LC_CTYPE, savedLocale_.c_str()); }

 private:
  std::string savedLocale_;
};

}  // namespace bw::string_testing
