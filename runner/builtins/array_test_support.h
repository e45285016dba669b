#pragma once
// Test support for the array built-ins: a fixture whose built-in table holds the array built-ins
// (in their listed order), callback built-ins, a `method` that wraps function ids, and two
// compiled scripts (function ids 100000 "Twice" and 100001 "Difference"); calls go by name through Builtin_Call, the way compiled code calls them.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/array_access.h"
#include "runner/value/code_test_fixture.h"
#include "runner/value/compiled_code.h"
#include "runner/value/entry_points.h"
#include "runner/value/method.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/scripts.h"
#include "runner/value/memory_manager.h"
#include "runner/value/value_compare.h"
#include "runner/value/value_text.h"

namespace bw::array_testing {

using testing_io::Called;
using testing_io::CallResult;
using testing_io::Num;

// The runtime's text form of a value: "[ 1,\"a\" ]" for an array.
inline std::string ShowValue(const RValue& v) {
  char* start = nullptr;
  char* cursor = nullptr;
  int32_t capacity = 0;
  RValue_AppendText(&cursor, &start, &capacity, &v);
  std::string text = start != nullptr ? start : "";
  if (start != nullptr) BW_FREE(start);
  return text;
}

// What the test callbacks saw, call by call: their arguments as text.
inline std::vector<std::string> g_calls;

inline std::string ArgsText(int argc, RValue** args) {
  std::string s;
  for (int i = 0; i < argc; ++i) s += (i ? "," : "") + ShowValue(*args[i]);
  return s;
}

// Compiled script 0: returns its first argument times two.
inline RValue& TwiceScript(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_calls.push_back(ArgsText(argc, args));
  RValue_InitReal(&result, argc > 0 ? RValue_ToReal(args[0]) * 2 : 0);
  return result;
}

// Compiled script 1: its first argument minus its second, a comparison.
inline RValue& DifferenceScript(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitReal(&result, RValue_ToReal(args[0]) - RValue_ToReal(args[1]));
  return result;
}

// Built-in "difference": the same as a built-in.
inline void Difference(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  RValue_InitReal(&result, RValue_ToReal(&args[0]) - RValue_ToReal(&args[1]));
}

// Built-in "times_ten": the first argument times ten.
inline void TimesTen(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  std::vector<RValue*> p;
  for (int i = 0; i < argc; ++i) p.push_back(&args[i]);
  g_calls.push_back(ArgsText(argc, p.data()));
  RValue_InitReal(&result, argc > 0 ? RValue_ToReal(&args[0]) * 10 : 0);
}

// The `method` built-in's wrapping of a function id (argument 1), which the callable reader asks
// for when a callback is given as a number.
inline void WrapFunctionId(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  MakeUnboundMethod(&result, RValue_ToInt32(&args[1]));
}

class ArrayBuiltinsTest : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    g_calls.clear();
    savedStamp_ = ArrayOwnerStamp;
    savedEpsilon_ = MathEpsilon;
#define ARRAY_TEST_REGISTER(name, argc) Function_Add(#name, &name, argc);
#define ARRAY_TEST_REGISTER_NAMED(text, routine, argc) Function_Add(text, &routine, argc);
    ARRAY_BUILTINS(ARRAY_TEST_REGISTER, ARRAY_TEST_REGISTER_NAMED)
#undef ARRAY_TEST_REGISTER
#undef ARRAY_TEST_REGISTER_NAMED
    Function_Add("method", &WrapFunctionId, 2);
    Function_Add("times_ten", &TimesTen, 1);
    Function_Add("difference", &Difference, 2);
    FillCompiledEntry(&routines_[0], "bws_Script_Twice", TwiceScript);
    FillCompiledEntry(&routines_[1], "bws_Script_Difference", DifferenceScript);
    SetCompiledRoutineTable(routines_, 2);
    static const AdditionalScriptEntry extra[] = {{"bws_Script_Twice", 0, 0}, {"bws_Script_Difference", 1, 0}};
    static const uint8_t image[8] = {};
    ASSERT_TRUE(Script_LoadChunk(image + 4, 4, image, 8, extra, 2));
    ASSERT_TRUE(Script_PrepareAll());
  }
  void TearDown() override {
    for (RValue& v : owned_) RValue_ReleaseIfRef(&v);
    owned_.clear();
    ArrayOwnerStamp = savedStamp_;
    MathEpsilon = savedEpsilon_;
    Script_Free();
    SetCompiledRoutineTable(nullptr, 0);
    CodeTest::TearDown();
  }

  // A value the test keeps until it ends.
  RValue& Own(RValue v) {
    owned_.push_back(v);
    return owned_.back();
  }
  RValue& S(const char* text) { return Own(String(text)); }
  // A new array of the given elements (copies).
  RValue& Arr(std::vector<RValue> elements) {
    RValue v;
    v.flags = 0;
    InitUndefined(&v);
    NewArrayValue(v);
    for (int32_t i = int32_t(elements.size()) - 1; i >= 0; --i) {
      ArrayValue_SetElement(&v, &elements[size_t(i)], nullptr, i);
    }
    return Own(v);
  }
  RValue& Reals(std::vector<double> reals) {
    std::vector<RValue> v;
    for (double d : reals) v.push_back(Num(d));
    return Arr(v);
  }
  // The function id of a name, as compiled code holds it.
  static RValue Fn(const char* name) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    return Num(id);
  }
  // A method value over a compiled routine, bound to `self` when given.
  RValue& MethodOf(CompiledRoutine routine, VxObjectBase* self = nullptr) {
    RValue v;
    v.flags = 0;
    RValue_InitMethod(&v, routine, self);
    return Own(v);
  }

  // Calls the built-in `name` through the table with the arguments as given (not released).
  Called Call(const char* name, std::vector<RValue> args) {
    CallResult out;
    out.value.flags = 0;
    InitUndefined(&out.value);
    int id = -1;
    if (!Function_Find(name, &id)) {
      ADD_FAILURE() << name << " is not registered";
      return Called(out);
    }
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    try {
      Builtin_Call(nullptr, nullptr, out.value, int(args.size()), id, pointers.data());
    } catch (const VxBWSException& e) {
      out.error = testing_io::ThrownMessage(e.Value());
    }
    return Called(out);
  }
  // The error a call reports ("" when none).
  std::string Error(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).error; }

  static std::string Show(const RValue& v) { return ShowValue(v); }

 private:
  std::deque<RValue> owned_;
  int64_t savedStamp_ = 0;
  double savedEpsilon_ = 0;
  CompiledRoutineEntry routines_[2];
};

}  // namespace bw::array_testing
