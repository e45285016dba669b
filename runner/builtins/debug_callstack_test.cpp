/*
 * Checks debug_get_callstack by pushing named scopes on the script stack and calling the built-in
 * through the function table. CallStack registers the misc group afresh, looks up the id, and
 * turns the resulting array into texts that can be compared as a whole.
 */
#include "runner/debug/builtins/debug_callstack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/builtins/misc_group_register.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/memory/stack_trace.h"

namespace bw::debug_callstack_test {

// The stack as the table call gives it: texts innermost first, then the real 0.
std::vector<std::string> CallStack(std::vector<double> maximum) {
  // The table is cleared before and after, so the lookup sees only this group and later tests
  // inherit nothing.
  Function_Clear();
  MiscFunctions_Register();
  int id = -1;
  EXPECT_TRUE(Function_Find("debug_get_callstack", &id));
  std::vector<RValue> args;
  for (double m : maximum) {
    RValue v;
    v.flags = 0;
    RValue_InitReal(&v, m);
    args.push_back(v);
  }
  std::vector<RValue*> pointers;
  for (RValue& a : args) pointers.push_back(&a);
  RValue result;
  result.flags = 0;
  Value_InitUndefined(&result);
  Builtin_Call(nullptr, nullptr, result, int(args.size()), id, pointers.data());
  std::vector<std::string> out;
  EXPECT_EQ(result.Kind(), KIND_ARRAY);
  for (int32_t i = 0; result.arr != nullptr && i < result.arr->length; ++i) {
    const RValue& e = result.arr->elements[i];
    out.push_back(e.Kind() == KIND_STRING ? Value_StringText(&e) : "real " + std::to_string(int(e.real)));
  }
  RValue_ReleaseIfRef(&result);
  Function_Clear();
  return out;
}

TEST(DebugCallstack, ListsTheScriptStackInnermostFirst) {
  // Scopes nest by declaration order, so the last one is innermost. Lines are stored from 0 and
  // listed from 1: 4 shows as ":5", and -1 shows no line at all. The closing 0 is present even
  // when the maximum is zero or negative.
  StackTraceScope outer("bws_Script_Outer", 4);
  StackTraceScope middle("bws_Script_Middle", -1);
  StackTraceScope inner("bws_Script_Inner", 0);
  struct Case {
    std::vector<double> maximum;
    std::vector<std::string> expected;
  } cases[] = {
      {{}, {"bws_Script_Inner:1", "bws_Script_Middle", "bws_Script_Outer:5", "real 0"}},
      {{1}, {"bws_Script_Inner:1", "real 0"}},
      {{0}, {"real 0"}},
      {{-2}, {"real 0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CallStack(c.maximum), c.expected) << c.maximum.size();
}

}  // namespace bw::debug_callstack_test
