/*
 * Looks up stub functions by name in the function registry, as registered by the module under
 * test, and checks their fixed answers and the analytics call's argument check.
 */
#include "runner/input/platform_stub_builtins.h"

#include <gtest/gtest.h>

#include "runner/io/builtin_call_test_support.h"
#include "runner/value/function_registry.h"

namespace bw::platform_stub_builtins_test {

using testing_io::Num;
using testing_io::Str;

// Runs the routine found under the name; argcOut, when given, receives the argument count it was
// registered with, not the number passed.
testing_io::CallResult Call(const char* name, std::vector<RValue> args, int* argcOut = nullptr) {
  int id = -1;
  EXPECT_TRUE(Function_Find(name, &id)) << name;
  const char* n = nullptr;
  BuiltinRoutine routine = nullptr;
  int argc = 0;
  Function_GetInfo(id, &n, &routine, &argc);
  if (argcOut != nullptr) *argcOut = argc;
  return testing_io::Call(routine, std::move(args));
}

TEST(PlatformStubs, StubsAnswerTheirFixedValuesAndAnalyticsChecksItsPairs) {
  Function_Clear();
  PlatformStubBuiltins_Register();
  int argc = 0;
  EXPECT_EQ(Call("ps5_gamepad_set_trigger_effect_off", {Num(0), Num(0)}, &argc).real(), -1);
  EXPECT_EQ(argc, 2);
  EXPECT_EQ(Call("achievement_login", {}).real(), 0);
  EXPECT_EQ(Call("switch_npln_leaderboard_delete_score", {}).real(), -1);
  const testing_io::Called empty(Call("extension_stubfunc_string", {}));
  EXPECT_EQ(empty.text(), "");
  // A string left over after the last pair is accepted, while a number where a pair's string
  // belongs is an error.
  EXPECT_EQ(Call("analytics_event_ext", {Str("e"), Str("k"), Num(1), Str("x")}).error, "");
  EXPECT_EQ(Call("analytics_event_ext", {Str("e"), Num(1), Str("k")}).error,
            "malformed analytics parameter must be string, number pair");
  Function_Clear();
}

}  // namespace bw::platform_stub_builtins_test
