/*
 * Tests the script built-ins by calling them directly with argument vectors. A summing script
 * routine and a probe built-in record what they receive in one shared record, which the tests then
 * compare with the expected arguments, state and result. The fixture loads the scripts and adds
 * the built-ins before each test, and clears the record so that its defaults show when nothing
 * ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/base/asset_builtin_results.h"
#include "runner/base/script_builtins.h"
#include "runner/value/entry/arg_readers.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/compiled_code.h"

namespace bw::script_builtins_test {

// What the last called routine saw. An argc of -1 means no routine has run since the record was
// reset, which differs from a call with 0 arguments.
struct Seen {
  int argc = -1;
  double sum = 0;
  int32_t pendingNew = -1;
  std::string current;
  int32_t stringCount = 0;  // reference count of a string argument while the call runs
};
Seen g_seen;

// Stands in as a compiled script routine: it adds up the real arguments, and for a string notes
// the reference count instead of adding it.
RValue& SumScript(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_seen.argc = argc;
  g_seen.pendingNew = g_pendingNewCount;
  double sum = 0;
  for (int i = 0; i < argc; ++i) {
    if ((args[i]->kind & KIND_MASK) == KIND_STRING) {
      g_seen.stringCount = args[i]->str->refcount;
    } else {
      sum += args[i]->real;
    }
  }
  g_seen.sum = sum;
  RValue_InitReal(&result, sum);
  return result;
}

// Records only its first argument, not a sum of them all, and returns 42 so that a result from a
// built-in can be told from a script's sum.
void ProbeBuiltin(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  g_seen.argc = argc;
  g_seen.sum = argc > 0 ? args[0].real : 0;
  g_seen.current = BuiltinFunction_Name(Value_CurrentBuiltin());
  RValue_InitReal(&result, 42);
}

// Scripts 0 "Sum", 1 "Other" and 2 "Third" (all the summing routine) and two built-ins,
// "filler" and "probe".
class ScriptBuiltins : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    g_seen = Seen{};
    Value_FillCompiledEntry(&routines_[0], "bws_Script_Sum", SumScript);
    Value_SetCompiledRoutineTable(routines_, 1);
    static const AdditionalScriptEntry extra[] = {
        {"bws_Script_Sum", 0, 0}, {"Other", 0, 0}, {"Third", 0, 0}};
    static const uint8_t image[8] = {};
    ASSERT_TRUE(Script_LoadChunk(image + 4, 4, image, 8, extra, 3));
    ASSERT_TRUE(Script_PrepareAll());
    // The order matters: "filler" takes position 0, so "probe" is the built-in with id 1 that the
    // tests call.
    Function_Add("filler", ProbeBuiltin, 0);
    Function_Add("probe", ProbeBuiltin, -1);
  }
  void TearDown() override {
    Script_Free();
    Value_SetCompiledRoutineTable(nullptr, 0);
    CodeTest::TearDown();
  }
  static RValue Array(std::vector<int32_t> values) {
    RValue v;
    v.flags = 0;
    Value_InitUndefined(&v);
    Base_ResultSetRealArray(v, values);
    return v;
  }
  // Runs a built-in with no self or other instance, then releases the arguments it was given; a
  // caller must not release them again.
  RValue Call(BuiltinRoutine fn, std::vector<RValue> args) {
    RValue result = Undefined();
    fn(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    for (RValue& a : args) RValue_ReleaseIfRef(&a);
    return result;
  }
  std::string Error(BuiltinRoutine fn, std::vector<RValue> args) {
    return code_test::ReportedError([&] { Call(fn, args); });
  }
  CompiledRoutineEntry routines_[1];
};

TEST_F(ScriptBuiltins, ExecuteCallsBuiltinsByPositionAndScriptsById) {
  // Id 1 is below 100000 and within the built-in table, so "probe" runs. The id itself is not
  // passed on: two arguments remain, the first being 7.
  EXPECT_EQ(Call(F_script_execute, {Real(1), Real(7), Real(8)}).real, 42);
  EXPECT_EQ(g_seen.argc, 2);
  EXPECT_EQ(g_seen.sum, 7);
  EXPECT_EQ(g_seen.current, "probe") << "the called built-in is current for its error texts";
  Call(F_script_execute, {Real(1)});
  EXPECT_EQ(g_seen.argc, 0);

  const RValue r = Call(F_script_execute, {Real(100000), Real(1), Real(2)});
  EXPECT_EQ(r.real, 3);
  EXPECT_EQ(g_seen.argc, 2);
  EXPECT_EQ(g_seen.pendingNew, 1) << "a constructor may be run this way";
  EXPECT_EQ(g_pendingNewCount, 0) << "restored afterwards";

  // A method value stands for the function it calls.
  RValue m;
  Value_MakeUnboundMethod(&m, 100001);
  m.flags = 0;
  EXPECT_EQ(Call(F_script_execute, {m, Real(5)}).real, 5);

  // An index without the offset that no built-in has names the script of that index.
  g_seen = Seen{};
  // Positions 0 and 1 are taken by built-ins, so 2 falls through to script 100002, and 4 + 4 gives
  // 8.
  EXPECT_EQ(Call(F_script_execute, {Real(2), Real(4), Real(4)}).real, 8);
  EXPECT_EQ(g_seen.argc, 2);
}

TEST_F(ScriptBuiltins, ExecutingAMissingScriptReportsAndRestoresThePendingNewCount) {
  // The loaded scripts are 100000 to 100002, so 100003 is the first id past them.
  EXPECT_EQ(Error(F_script_execute, {Real(100003)}), "Trying to execute non-existing script.");
  EXPECT_EQ(g_pendingNewCount, 0);
  EXPECT_EQ(Error(F_script_execute, {}), "Trying to execute non-existing script.");
  EXPECT_EQ(g_seen.argc, -1) << "nothing ran";
}

TEST_F(ScriptBuiltins, ExecuteExtChoosesItsArgumentsFromTheArray) {
  struct Case {
    std::vector<RValue> extra;  // after the array
    int argc;
    double sum;
  };
  std::vector<Case> cases;
  cases.push_back({{}, 3, 6});
  // Offset 1 skips the first element and leaves 2 and 3, hence two arguments and a sum of 5.
  cases.push_back({{Real(1)}, 2, 5});
  cases.push_back({{Real(1), Real(1)}, 1, 2});
  // An offset equal to the array's length is allowed and leaves no arguments.
  cases.push_back({{Real(3)}, 0, 0});
  cases.push_back({{Real(0), Real(-2)}, 0, 0});  // a negative count passes nothing
  for (Case& c : cases) {
    std::vector<RValue> args = {Real(100000), Array({1, 2, 3})};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    g_seen = Seen{};
    EXPECT_EQ(Call(F_script_execute_ext, args).real, c.sum);
    EXPECT_EQ(g_seen.argc, c.argc);
  }
  g_seen = Seen{};
  // Without an array the script still runs, with no arguments.
  Call(F_script_execute_ext, {Real(100000)});
  EXPECT_EQ(g_seen.argc, 0);
  Call(F_script_execute_ext, {Real(1), Array({9, 8})});
  EXPECT_EQ(g_seen.argc, 2);
  EXPECT_NE(g_seen.current, "probe") << "the built-in is not made current";

  EXPECT_EQ(Error(F_script_execute_ext, {Real(100000), Array({1, 2, 3}), Real(4)}),
            "array base offset 4 is out of range 0..3");
  EXPECT_EQ(Error(F_script_execute_ext, {Real(100000), Real(5)}),
            "script_execute_ext : argument 2 is not an array");
  // A value that is not an array counts as 0 elements, so offset 1 is already out of range.
  EXPECT_EQ(Error(F_script_execute_ext, {Real(100000), Real(5), Real(1)}),
            "array base offset 1 is out of range 0..0")
      << "the offset is checked before the array";
}

TEST_F(ScriptBuiltins, ExecuteExtKeepsStringCountsBalanced) {
  RValue text = String("door");
  RValue array = Array({0});
  RValue_Assign(&array.arr->elements[0], &text);
  // Taken after the array element was assigned, so any rise seen during the call comes from the
  // argument copy alone.
  const int32_t before = text.str->refcount;
  Call(F_script_execute_ext, {Real(100000), array});
  EXPECT_EQ(g_seen.stringCount, before + 1) << "the call holds a copy";
  EXPECT_EQ(text.str->refcount, before);
  RValue_ReleaseIfRef(&text);
}

TEST_F(ScriptBuiltins, ExistsAndNames) {
  struct Case {
    double id;
    const char* name;
  };
  // 500 is below the script offset but past the built-in table, so it is "<unknown>"; 100003 names
  // no script and is "<undefined>".
  for (const Case& c : {Case{-1, "<undefined>"}, Case{100000, "Sum"}, Case{100001, "Other"},
                        Case{100003, "<undefined>"}, Case{1, "probe"}, Case{500, "<unknown>"}}) {
    EXPECT_EQ(Text(Call(F_script_get_name, {Real(c.id)})), c.name) << c.id;
  }
  EXPECT_EQ(Call(F_script_exists, {Real(100001)}).real, 1);
  EXPECT_EQ(Call(F_script_exists, {Real(1)}).real, 1) << "an index without the offset";
  EXPECT_EQ(Call(F_script_exists, {Real(100003)}).real, 0);
  // This built-in reads its id leniently, so even a negative one raises no error.
  EXPECT_EQ(Error(F_script_exists, {Real(-9)}), "<none>") << "silent";

  // A method without a name takes the name of the script whose routine it wraps, and keeps it.
  RValue m;
  Method_CreateFromRoutine(&m, SumScript, nullptr);
  m.flags = 0;
  // Clearing the name forces the search by routine, which finds "bws_Script_Sum" and drops its
  // 11-character prefix.
  static_cast<CScriptRef*>(m.obj)->name = nullptr;
  EXPECT_EQ(Text(Call(F_script_get_name, {m})), "Sum");
  EXPECT_STREQ(static_cast<CScriptRef*>(m.obj)->name, "Sum");
}

}  // namespace bw::script_builtins_test
