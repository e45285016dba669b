#pragma once
// Test support for the math group: calls by name through the built-in table, as compiled code
// calls them (Function_Find once, then Builtin_Call), with the group registered on first use.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runner/builtins/math_group_register.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/entry_points.h"
#include "runner/value/function_registry.h"
#include "runner/value/script_array.h"

namespace bw::math_testing {

using testing_io::CallResult;
using testing_io::Num;
using testing_io::Str;
using testing_io::ThrownMessage;
using testing_io::Undef;

// The id of a math-group built-in; the group joins the table when it is not there yet.
inline int MathId(const char* name) {
  int id = -1;
  if (!Function_Find("angle_difference", &id)) MathGroup_Register();
  id = -1;
  Function_Find(name, &id);
  return id;
}

// Calls the built-in by name with the arguments (released afterwards) and gives the result (the
// caller releases it) and the text of a reported error.
inline CallResult CallNamed(const char* name, std::vector<RValue> args) {
  CallResult out;
  out.value.flags = 0;
  InitUndefined(&out.value);
  const int id = MathId(name);
  EXPECT_GE(id, 0) << name;
  std::vector<RValue*> pointers;
  for (RValue& a : args) pointers.push_back(&a);
  try {
    Builtin_Call(nullptr, nullptr, out.value, static_cast<int>(args.size()), id, pointers.data());
  } catch (const VxBWSException& e) {
    out.error = ThrownMessage(e.Value());
  }
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  return out;
}

// A result released when the test is done with it.
struct Named : CallResult {
  Named(const char* name, std::vector<RValue> args) : CallResult(CallNamed(name, std::move(args))) {}
  Named(const Named&) = delete;
  Named& operator=(const Named&) = delete;
  ~Named() { RValue_ReleaseIfRef(&value); }
};

// A new array value holding copies of the values.
inline RValue ArrayOf(std::initializer_list<RValue> values) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_ARRAY;
  v.arr = ScriptArray_Create();
  ScriptArrayResize(v.arr, static_cast<int32_t>(values.size()));
  int32_t i = 0;
  for (const RValue& e : values) RValue_CopyInit(&v.arr->elements[i++], &e);
  return v;
}

inline RValue Copy(const RValue& v) {
  RValue c;
  RValue_CopyInit(&c, &v);
  return c;
}

inline RValue Int64(int64_t n) {
  RValue v;
  v.flags = 0;
  RValue_InitInt64(&v, n);
  return v;
}

inline RValue Bool(bool b) {
  RValue v;
  v.flags = 0;
  RValue_InitBool(&v, b ? 1 : 0);
  return v;
}

}  // namespace bw::math_testing
