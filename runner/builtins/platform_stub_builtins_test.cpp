/*
 * Checks the platform stubs, the cloud calls and the analytics entry points by calling them by
 * name. Each test clears the function table, registers this one group, makes its calls and clears
 * the table again, so no registration is left behind for the next test. A call hands back its
 * error text beside its result, and an empty text means it raised no error.
 */
#include "runner/builtins/platform_stub_builtins.h"

#include <gtest/gtest.h>

#include "runner/async/async_request.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/value/objects/function_registry.h"

namespace bw::platform_stub_builtins_test {

using testing_io::Num;
using testing_io::Str;

testing_io::CallResult Call(const char* name, std::vector<RValue> args, int* argcOut = nullptr) {
  return testing_io::CallNamed(name, std::move(args), argcOut);
}

TEST(PlatformStubs, StubsAnswerTheirFixedValuesAndAnalyticsChecksItsPairs) {
  Function_Clear();
  Builtins_PlatformStubBuiltinsRegister();
  int argc = 0;
  EXPECT_EQ(Call("ps5_gamepad_set_trigger_effect_off", {Num(0), Num(0)}, &argc).real(), -1);
  EXPECT_EQ(argc, 2);
  // The fixed answer depends on the name: 0 here, -1 for the calls on either side, and an empty
  // string from the text stub.
  EXPECT_EQ(Call("achievement_login", {}).real(), 0);
  EXPECT_EQ(Call("switch_npln_leaderboard_delete_score", {}).real(), -1);
  const testing_io::Called empty(Call("extension_stubfunc_string", {}));
  EXPECT_EQ(empty.text(), "");
  EXPECT_EQ(Call("analytics_event_ext", {Str("e"), Str("k"), Num(1), Str("x")}).error, "");
  // Pairs start after the event name, so here the number 1 stands where a string is due and "k"
  // where a number is due.
  EXPECT_EQ(Call("analytics_event_ext", {Str("e"), Num(1), Str("k")}).error,
            "malformed analytics parameter must be string, number pair");
  Function_Clear();
}

// No cloud service: saves and synchronisations answer the id the next request will carry and
// make none, so the same id comes back until a real request is made.
TEST(PlatformStubs, CloudCallsCheckTheirArgumentsAndMakeNoRequest) {
  Function_Clear();
  Builtins_PlatformStubBuiltinsRegister();
  int file = -1, text = -1, sync = -1, analytics = -1;
  ASSERT_TRUE(Function_Find("cloud_file_save", &file));
  ASSERT_TRUE(Function_Find("cloud_string_save", &text));
  ASSERT_TRUE(Function_Find("cloud_synchronise", &sync));
  ASSERT_TRUE(Function_Find("analytics_event", &analytics));
  // Pins the relative order of the four table ids, which the calls by name below would not notice.
  EXPECT_TRUE(file < text && text < sync && sync < analytics);
  // List head and next id are taken as a baseline, so the checks hold whatever requests exist
  // already.
  const HTTP_REQ_CONTEXT* before = AsyncRequestList;
  const double next = Async_NextRequestId();
  EXPECT_EQ(Call("cloud_synchronise", {}).real(), next);
  EXPECT_EQ(Call("cloud_synchronise", {}).real(), next);
  EXPECT_EQ(Call("cloud_string_save", {Str("a"), Num(5)}).real(), next);
  // One string is enough, in either place; two numbers are refused below.
  EXPECT_EQ(Call("cloud_string_save", {Num(1), Str("d")}).real(), next);
  struct Bad {
    const char* name;
    std::vector<RValue> args;
    const char* error;
  };
  const Bad bad[] = {{"cloud_string_save", {Num(1), Num(2)}, "Illegal argument type"},
                     {"cloud_string_save", {Str("a")}, "Illegal argument count"},
                     {"cloud_file_save", {Num(1), Num(2)}, "Illegal argument type"},
                     {"cloud_file_save", {Str("a"), Str("b"), Str("c")}, "Illegal argument count"}};
  for (const Bad& b : bad) EXPECT_EQ(Call(b.name, b.args).error, b.error) << b.name << " " << b.args.size();
  // A file found in neither area: the console line and 0.
  const testing_io::CallResult missing = Call("cloud_file_save", {Str("no such file.txt"), Str("d")});
  EXPECT_EQ(missing.error, "");
  EXPECT_EQ(missing.real(), 0);
  EXPECT_EQ(AsyncRequestList, before);
  EXPECT_EQ(Async_NextRequestId(), next);
  Function_Clear();
}

}  // namespace bw::platform_stub_builtins_test
