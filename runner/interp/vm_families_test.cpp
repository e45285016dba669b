// Bytecode programs for the `with` blocks, the 0xff family and the calls, against what the
// runtime's own `with` loop, array access and script calls give.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runner/interp/vm_breakpoints.h"
#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_exec.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_family.h"
#include "tests/fixtures/runner/interp/vm_test_support.h"
#include "tests/fixtures/runner/instance/room_instances_test_support.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/with_iteration.h"
#include "runner/base/command_line.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/value/objects/array_access.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/bytecode_assembler.h"

namespace bw::code_test {
namespace {

// Every call of the visit built-in: its self and other.
std::vector<std::pair<CInstance*, CInstance*>> g_visits;
void Visit(RValue& result, CInstance* self, CInstance* other, int, RValue*) {
  g_visits.emplace_back(self, other);
  RValue_InitReal(&result, double(g_visits.size()));
}

// The arguments and selves a compiled script was called with.
struct ScriptLog {
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  std::vector<double> args;
  int calls = 0;
};
ScriptLog g_script;
RValue& RecordingScript(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  ++g_script.calls;
  g_script.self = self;
  g_script.other = other;
  g_script.args.clear();
  for (int i = 0; i < argc; ++i) g_script.args.push_back((args[i]->kind & KIND_MASK) == KIND_UNDEFINED ? -1 : args[i]->real);
  RValue_InitReal(&result, 1000 + argc);
  return result;
}

class VMFamilies : public RoomInstancesTest {
 protected:
  void SetUp() override {
    RoomInstancesTest::SetUp();
    // Globals live in the global object's slots.
    g_globalObject = VxObjectBase_AllocPooled(3, KIND_UNSET, OBJECT_KIND_STRUCT);
    GlobalObjectContainer_Add(g_globalObject);
    Function_Add("vm_test_visit", &Visit, 0);
    g_visits.clear();
    g_script = ScriptLog{};
    g_vmErrorHappened = false;
  }
  void TearDown() override {
    g_vmErrorsSuppressed = false;
    g_vmErrorHappened = false;
    RoomInstancesTest::TearDown();
  }

  std::unique_ptr<CCode> Unit(const std::string& text, const char* name = "vm_test_unit") {
    auto unit = vm_test_support::Unit(vm_test_support::Assemble(text), 0);
    unit->name = name;
    return unit;
  }
  // Runs the program with self_ and other_; the result starts as the real -999.
  RValue Run(const std::string& text) {
    auto unit = Unit(text);
    RValue result = Real(-999);
    VM_RunCode(unit.get(), self_, other_, &result, nullptr, 0, nullptr);
    return result;
  }
  // The (self, other) pairs the runtime's `with` loop gives for a target, the way compiled code
  // runs a block.
  std::vector<std::pair<CInstance*, CInstance*>> CompiledWith(const RValue& target) {
    CInstance* self = self_;
    CInstance* other = other_;
    WithIterator it;
    std::vector<std::pair<CInstance*, CInstance*>> passes;
    if (WithIterator_Begin(&it, &self, &other, &target) > 0) {
      do passes.emplace_back(self, other);
      while (WithIterator_Next(&it, &self));
    }
    WithIterator_End(&it, &self, &other);
    return passes;
  }
  int32_t Global(const char* name, const RValue& value) {
    const int32_t id = Variable_GetOrAddId(name);
    RValue v = value;
    GlobalVariable_Set(id, vm::kNoIndex, &v);
    return id;
  }
  // Sets the global to a new string and returns it with a reference of the caller's own: its
  // count tells whether code that held the string on the stack released it.
  RValue HeldString(const char* global, const char* text) {
    RValue value = String(text);
    Global(global, value);
    RValue_ReleaseIfRef(&value);
    RValue held = Undefined();
    GlobalVariable_Get(Variable_GetOrAddId(global), vm::kNoIndex, &held, false, false);
    return held;
  }
  // Global vm_text a string that is not a number (returned held, as above), vm_undef undefined.
  RValue HeldText() {
    Global("vm_undef", Undefined());
    return HeldString("vm_text", "not a number");
  }
};

// A block that records every pass, then one more record after the block (self and other back).
const char* const kWithBlock =
    "pushenv done\n"
    "top:\n"
    "call vm_test_visit 0\n"
    "popz.v\n"
    "done:\n"
    "popenv top\n"
    "call vm_test_visit 0\n"
    "ret.v\n";

TEST_F(VMFamilies, WithBlocksVisitWhatTheCompiledLoopVisits) {
  struct Target {
    const char* push;  // the code that pushes the target
    RValue value;      // the same target for the compiled loop
    size_t passes;
  };
  VxObjectBase* box = NewStruct();
  const int32_t boxId = Global("vm_box", Object(box));
  (void)boxId;
  const std::vector<Target> targets = {
      {"pushi -1\n", Real(-1), 1},
      {"pushi -2\n", Real(-2), 1},
      {"pushi -3\n", Real(-3), 3},
      {"pushi 3\n", Real(3), 3},       // the object and its child's instances
      {"pushi 4\n", Real(4), 2},
      {"push.i 100002\n", Real(100002), 1},
      {"pushi -4\n", Real(-4), 0},     // noone: the block is skipped
      {"pushi 99\n", Real(99), 0},     // no such object
      {"push.i 100009\n", Real(100009), 0},
      {"push.v global.vm_box\npushi -9\n", Object(box), 1},
      {"push.v global.vm_box\npushenv.v done\ntop:\ncall vm_test_visit 0\npopz.v\ndone:\npopenv top\n"
       "call vm_test_visit 0\nret.v\n", Object(box), 1},
  };
  for (const Target& t : targets) {
    g_visits.clear();
    const std::string program = std::string(t.push) + (std::strstr(t.push, "pushenv") ? "" : kWithBlock);
    RValue r = Run(program);
    EXPECT_FALSE(g_vmErrorHappened) << program;
    const auto expected = CompiledWith(t.value);
    ASSERT_EQ(g_visits.size(), t.passes + 1) << program;
    EXPECT_EQ(expected.size(), t.passes) << program;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(g_visits[i], expected[i]) << program << " pass " << i;
    EXPECT_EQ(g_visits.back(), std::make_pair(self_, other_)) << "self and other come back: " << program;
    EXPECT_EQ(r.real, double(t.passes + 1)) << program;
  }
}

TEST_F(VMFamilies, LeavingAWithBlockEarlyRestoresSelfAndItsList) {
  const std::string program =
      "pushi -3\n"
      "pushenv done\n"
      "top:\n"
      "call vm_test_visit 0\n"
      "popz.v\n"
      "popenv break\n"
      "b out\n"
      "done:\n"
      "popenv top\n"
      "out:\n"
      "call vm_test_visit 0\n"
      "ret.v\n";
  RValue r = Run(program);
  ASSERT_EQ(g_visits.size(), 2u);
  EXPECT_EQ(g_visits[0], CompiledWith(Real(-3)).front());
  EXPECT_EQ(g_visits[1], std::make_pair(self_, other_));
  EXPECT_EQ(r.real, 2);
  // The list's slots were given back: a nested compiled loop starts from the same place.
  EXPECT_EQ(CompiledWith(Real(-3)).size(), 3u);
  // A run that ends inside a block (ret without leaving it) gives the list back as well.
  g_visits.clear();
  r = Run("pushi -3\npushenv done\ntop:\ncall vm_test_visit 0\nret.v\ndone:\npopenv top\nexit\n");
  EXPECT_EQ(r.real, 1);
  EXPECT_EQ(CompiledWith(Real(-3)).size(), 3u);
}

TEST_F(VMFamilies, WithTargetsThatAreErrors) {
  g_vmErrorsSuppressed = true;
  for (const char* program : {"pushi -7\n", "pushi -5\n", "push.d 3\nconv.d.v\npushenv.v done\ntop:\ndone:\npopenv top\nexit\n"}) {
    g_vmErrorHappened = false;
    g_visits.clear();
    const std::string text = std::string(program) + (std::strstr(program, "pushenv") ? "" : kWithBlock);
    RValue r = Run(text);
    EXPECT_TRUE(g_vmErrorHappened) << program;
    EXPECT_EQ(r.real, -999) << program;
    EXPECT_TRUE(g_visits.empty()) << program;
  }
  // A `popenv` with no block to end, and a with record used as a value, are refused.
  for (const char* program : {"top:\npopenv top\nexit\n", "pushi -1\npushenv done\ntop:\ndone:\npopenv top\n"
                              "pushi -1\npushenv d2\nt2:\nret.v\nd2:\npopenv t2\nexit\n"}) {
    auto unit = Unit(program);
    const char* error = nullptr;
    EXPECT_FALSE(Interp_VMBufferIsSound(unit->bytecode, &error)) << program;
  }
}

TEST_F(VMFamilies, ArrayAndReferenceInstructions) {
  // global.arr = [10, 20, 30]
  RValue arr;
  arr.flags = 0;
  arr.kind = KIND_UNDEFINED;
  for (int i = 0; i < 3; ++i) {
    RValue v = Real(10.0 * (i + 1));
    RValue_SetIndexed(&arr, &v, nullptr, i);
  }
  Global("arr", arr);
  Global("undef", Undefined());
  struct Case {
    const char* program;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"pushi 5\nchkindex\nconv.i.v\nret.v", "5"},
      {"push.i 31999\nchkindex\nconv.i.v\nret.v", "31999"},
      {"push.v global.arr\npushi 1\npushaf\nret.v", "20"},
      {"push.v global.undef\nisnullish\nconv.b.v\nret.v", "true"},
      {"push.v global.arr\nisnullish\nconv.b.v\nret.v", "false"},
      {"isstaticok\nconv.b.v\nret.v", "false"},
  };
  for (const Case& c : cases) {
    g_vmErrorHappened = false;
    RValue r = Run(c.program);
    EXPECT_EQ(Text(r), c.expected) << c.program;
    EXPECT_FALSE(g_vmErrorHappened) << c.program;
    RValue_ReleaseIfRef(&r);
  }
  // arr[1][2][0] = 7 through pointer values: pushac makes the inner arrays, popaf writes.
  Run("push.d 7\nconv.d.v\npushi 1\npush.v global.arr[&]\npushi 2\npushac\npushi 0\npopaf\nexit\n");
  RValue whole = Undefined();
  GlobalVariable_Get(Variable_GetOrAddId("arr"), vm::kNoIndex, &whole, false, false);
  RValue inner = Undefined(), innermost = Undefined(), seven = Undefined();
  ASSERT_TRUE(RValue_GetIndexed(&inner, &whole, nullptr, 1));
  ASSERT_TRUE(RValue_GetIndexed(&innermost, &inner, nullptr, 2));
  ASSERT_TRUE(RValue_GetIndexed(&seven, &innermost, nullptr, 0));
  EXPECT_EQ(seven.real, 7);
  RValue_ReleaseIfRef(&whole);
  RValue_ReleaseIfRef(&inner);
  RValue_ReleaseIfRef(&innermost);

  // An element pointer never leaves the stack: storing it, passing it, copying it or returning it
  // is refused, so no pointer outlives the array storage it points into.
  for (const char* program : {"pushi 0\npush.v global.arr[&]\npop.v.v global.kept\nexit",
                              "pushi 0\npush.v global.arr[&]\ncall vm_test_visit 1\nret.v",
                              "pushi 0\npush.v global.arr[&]\nret.v",
                              "pushi 0\npush.v global.arr[&]\ndup.v 0\npopz.v\npopz.v\nexit",
                              "pushi 0\npush.v global.arr[&]\npushi 0\npushac\nconv.v.i\nexit"}) {
    auto unit = Unit(program);
    const char* error = nullptr;
    EXPECT_FALSE(Interp_VMBufferIsSound(unit->bytecode, &error)) << program;
  }
  // It may be dropped.
  RValue dropped = Run("pushi 0\npush.v global.arr[&]\npopz.v\npush.d 1\nret.d");
  EXPECT_EQ(dropped.real, 1);

  // References carry their type tag in the high word.
  RValue ref = Run("pushref 0x0E000005\nret.v");
  EXPECT_EQ(ref.kind & KIND_MASK, KIND_REF);
  EXPECT_EQ(uint64_t(ref.i64), (uint64_t(0x4000001) << 32) | 5);
  ref = Run("pushref 0x03000007\nret.v");
  EXPECT_EQ(uint64_t(ref.i64), (uint64_t(0x1000003) << 32) | 7);

  // setowner sets the copy-on-write stamp.
  const int64_t stamp = ArrayOwnerStamp;
  Run("push.i 4242\nsetowner\nexit\n");
  EXPECT_EQ(ArrayOwnerStamp, 4242);
  ArrayOwnerStamp = stamp;
}

TEST_F(VMFamilies, StaticMarkersBelongToTheCodeUnit) {
  auto unit = Unit("isstaticok\nbt done\nsetstatic\npushi 0\nconv.i.v\nret.v\ndone:\npushi 1\nconv.i.v\nret.v");
  RValue r = Real(-1);
  VM_RunCode(unit.get(), self_, other_, &r, nullptr, 0, nullptr);
  EXPECT_EQ(r.real, 0) << "not initialised before the first setstatic";
  VM_RunCode(unit.get(), self_, other_, &r, nullptr, 0, nullptr);
  EXPECT_EQ(r.real, 1);
  ASSERT_NE(unit->statics, nullptr);
  EXPECT_STREQ(unit->statics->className, "vm_test_unit");
}

TEST_F(VMFamilies, FamilyErrorsEndTheRun) {
  g_vmErrorsSuppressed = true;
  for (const char* program : {"push.i 32000\nchkindex\nconv.i.v\nret.v", "pushi -1\nchkindex\nconv.i.v\nret.v",
                              "word 0xFFFFFFF0\npush.d 1\nret.d"}) {
    g_vmErrorHappened = false;
    RValue r = Run(program);
    EXPECT_TRUE(g_vmErrorHappened) << program;
    EXPECT_EQ(r.real, -999) << program;
  }
  Value_SetErrorReportingSuppressed(false);
  g_vmErrorsSuppressed = false;
  RValue one;
  one.flags = 0;
  one.kind = KIND_UNDEFINED;
  RValue five = Real(5);
  RValue_SetIndexed(&one, &five, nullptr, 0);
  Global("one", one);
  EXPECT_EQ(ReportedError([&] { Run("push.v global.one\npush.i 9\npushaf\nret.v"); }),
            "Variable Index [9] out of range [1]");
}

TEST_F(VMFamilies, CallsOfScriptsAndFunctionValues) {
  static CompiledRoutineEntry routines[1];
  Value_FillCompiledEntry(&routines[0], "bws_Script_vm_test", RecordingScript);
  Value_SetCompiledRoutineTable(routines, 1);
  AdditionalScriptEntry extra[] = {{"bws_Script_vm_test", 0, 0}};
  const uint8_t body[4] = {0, 0, 0, 0};
  const uint8_t image[1] = {0};
  ASSERT_TRUE(Script_LoadChunk(body, 4, image, 1, extra, 1));
  ASSERT_TRUE(Script_PrepareAll());

  struct Case {
    const char* program;
    double result;
    std::vector<double> args;
  };
  const std::vector<Case> cases = {
      // By id, the first argument on top.
      {"push.d 2\nconv.d.v\npush.d 1\nconv.d.v\ncall #100000 2\nret.v", 1002, {1, 2}},
      {"call #100000 0\nret.v", 1000, {}},
      // The script id as the top value.
      {"push.d 5\nconv.d.v\npush.i 100000\nconv.i.v\ncall #499999 2\nret.v", 1001, {5}},
      // A function value: the script's id as a number, with a "this" value choosing self.
      {"push.d 6\nconv.d.v\npush.d 1\nconv.d.v\npush.i 100000\nconv.i.v\ncallv 1\nret.v", 1001, {6}},
  };
  for (const Case& c : cases) {
    g_script = ScriptLog{};
    g_vmErrorHappened = false;
    RValue r = Run(c.program);
    EXPECT_FALSE(g_vmErrorHappened) << c.program;
    EXPECT_EQ(r.real, c.result) << c.program;
    EXPECT_EQ(g_script.calls, 1) << c.program;
    EXPECT_EQ(g_script.args, c.args) << c.program;
    EXPECT_EQ(g_script.self, self_) << c.program;
  }
  // A built-in as a function value, called with the stack's arguments.
  g_visits.clear();
  RValue r = Run("push.d 0\nconv.d.v\npush.i 0\nconv.i.v\ncallv 0\nret.v");
  EXPECT_EQ(g_visits.size(), 1u);
  EXPECT_EQ(r.real, 1);
  // Results land where the deepest argument was: what was below the arguments stays.
  r = Run("push.d 42\nconv.d.v\npush.d 1\nconv.d.v\npush.d 2\nconv.d.v\ncall #100000 2\npopz.v\nret.v");
  EXPECT_EQ(r.real, 42);

  // Method values: a bound one runs on its struct whatever the "this" value; an unbound one on
  // the struct the "this" value names.
  VxObjectBase* bound = NewStruct();
  VxObjectBase* chosen = NewStruct();
  RValue boundMethod, freeMethod;
  Method_CreateFromRoutine(&boundMethod, RecordingScript, bound);
  Method_CreateFromRoutine(&freeMethod, RecordingScript, nullptr);
  Global("vm_bound", boundMethod);
  Global("vm_free", freeMethod);
  Global("vm_chosen", Object(chosen));
  struct MethodCase {
    const char* program;
    CInstance* self;
    CInstance* other;
  };
  const std::vector<MethodCase> methodCases = {
      {"push.d 3\nconv.d.v\npush.v global.vm_chosen\npush.v global.vm_bound\ncallv 1\nret.v", Value_AsInstance(bound), other_},
      {"push.d 3\nconv.d.v\npush.v global.vm_chosen\npush.v global.vm_free\ncallv 1\nret.v", Value_AsInstance(chosen), self_},
      {"push.d 3\nconv.d.v\npush.d 0\nconv.d.v\npush.v global.vm_free\ncallv 1\nret.v", self_, self_},
  };
  for (const MethodCase& c : methodCases) {
    g_script = ScriptLog{};
    r = Run(c.program);
    EXPECT_EQ(r.real, 1001) << c.program;
    EXPECT_EQ(g_script.args, std::vector<double>{3}) << c.program;
    EXPECT_EQ(g_script.self, c.self) << c.program;
    EXPECT_EQ(g_script.other, c.other) << c.program;
  }

  g_vmErrorsSuppressed = true;
  g_vmErrorHappened = false;
  r = Run("call #100007 0\nret.v");
  EXPECT_TRUE(g_vmErrorHappened) << "call to non-existent script";
  EXPECT_EQ(r.real, -999);
  g_vmErrorsSuppressed = false;
  EXPECT_EQ(ReportedError([&] { Run("push.d 0\nconv.d.v\npush.d 77\nconv.d.v\ncallv 0\nret.v"); }),
            "attempting to call invalid function with script index 77");
  Script_Free();
}

// With the trace switch each run and each script call names its code on the debug console.
std::string g_debugText;
TEST_F(VMFamilies, TheTraceSwitchNamesRunsAndScriptCalls) {
  static CompiledRoutineEntry routines[1];
  Value_FillCompiledEntry(&routines[0], "bws_Script_vm_traced", RecordingScript);
  Value_SetCompiledRoutineTable(routines, 1);
  AdditionalScriptEntry extra[] = {{"bws_Script_vm_traced", 0, 0}};
  const uint8_t body[4] = {0, 0, 0, 0};
  const uint8_t image[1] = {0};
  ASSERT_TRUE(Script_LoadChunk(body, 4, image, 1, extra, 1));
  ASSERT_TRUE(Script_PrepareAll());
  auto saved = Value_RuntimeHooks().debugConsoleWrite;
  Value_RuntimeHooks().debugConsoleWrite = [](const char* text) { g_debugText += text; };
  g_debugText.clear();
  Run("call #100000 0\nret.v");
  EXPECT_EQ(g_debugText, "") << "off by default";
  Base_Switches().trace = true;
  Run("call #100000 0\nret.v");
  Base_Switches().trace = false;
  Value_RuntimeHooks().debugConsoleWrite = saved;
  EXPECT_EQ(g_debugText, "script = vm_test_unit\nscript call = bws_Script_vm_traced\n");
  Script_Free();
}

void Failing(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("the built-in failed"); }

// An inner run, started by a built-in, whose code throws.
CCode* g_innerUnit = nullptr;
void RunInner(RValue& result, CInstance* self, CInstance* other, int, RValue*) {
  VM_RunCode(g_innerUnit, self, other, &result, nullptr, 0, nullptr);
}

// try { BODY } catch (e) { return e }, with nothing under the block's entries but a 5.
std::string TryCatch(const char* body) {
  return std::string("push.d 5\nconv.d.v\n") +
         "push.i -1\nconv.i.v\npush.i @caught\nconv.i.v\ncall @@try_hook@@ 2\npopz.v\n" + body +
         "call @@try_unhook@@ 0\npopz.v\npush.d 0\nconv.d.v\nret.v\n"
         "caught:\ncall @@finish_catch@@ 0\npopz.v\nret.v\n";
}

TEST_F(VMFamilies, TryBlocksTakeThrowsAndErrorsFromCalls) {
  InternalBuiltins_Register();
  Function_Add("vm_test_failing", &Failing, 0);
  Function_Add("vm_test_run_inner", &RunInner, 0);
  // A thrown value reaches the catch; the block's own entries under it are kept.
  RValue r = Run(TryCatch("push.d 7\nconv.d.v\ncall @@throw@@ 1\npopz.v\n"));
  EXPECT_EQ(Text(r), "7");
  EXPECT_FALSE(g_pendingException.pending);
  // Without a throw the block ends normally.
  r = Run(TryCatch("push.d 7\nconv.d.v\npopz.v\n"));
  EXPECT_EQ(Text(r), "0");
  // A built-in's runtime error arrives as the error value.
  r = Run(TryCatch("call vm_test_failing 0\npopz.v\n"));
  ASSERT_EQ(r.kind & KIND_MASK, KIND_OBJECT);
  EXPECT_STREQ(r.obj->className, "VxBWSException");
  RValue message;
  JS_Get(r.obj, &message, "message");
  EXPECT_EQ(Text(message), "the built-in failed");
  // A throw in an inner run ends it and resumes the outer run at its catch.
  auto inner = Unit("push.d 9\nconv.d.v\ncall @@throw@@ 1\npopz.v\npush.d 1\nret.d");
  g_innerUnit = inner.get();
  r = Run(TryCatch("call vm_test_run_inner 0\npopz.v\n"));
  EXPECT_EQ(Text(r), "9");
  EXPECT_EQ(VM_CurrentFrame, nullptr);
  // Outside any try the throw is the runtime's unhandled exception, as before.
  EXPECT_NE(ReportedError([&] { Run("push.d 7\nconv.d.v\ncall @@throw@@ 1\npopz.v\nexit"); }).find("Unable to find a handler"),
            std::string::npos);
  // A finally without a catch runs with the exception pending, and its end raises it again.
  Global("vm_finally_ran", Real(0));
  const std::string finallyOnly =
      "push.i @fin\nconv.i.v\npush.i -1\nconv.i.v\ncall @@try_hook@@ 2\npopz.v\n"
      "push.d 7\nconv.d.v\ncall @@throw@@ 1\npopz.v\ncall @@try_unhook@@ 0\npopz.v\n"
      "fin:\npush.d 1\nconv.d.v\npop.v.v global.vm_finally_ran\ncall @@finish_finally@@ 0\npopz.v\nexit\n";
  EXPECT_NE(ReportedError([&] { Run(finallyOnly); }).find("Unable to find a handler"), std::string::npos);
  RValue ran = Undefined();
  GlobalVariable_Get(Variable_GetOrAddId("vm_finally_ran"), vm::kNoIndex, &ran, false, false);
  EXPECT_EQ(ran.real, 1);
  // Handlers must be constant offsets of the block.
  Global("vm_x", Real(0));
  for (const char* program : {"push.v global.vm_x\npush.v global.vm_x\ncall @@try_hook@@ 2\npopz.v\nexit",
                              "push.i -1\nconv.i.v\npush.i 6\nconv.i.v\ncall @@try_hook@@ 2\npopz.v\nexit"}) {
    auto unit = Unit(program);
    const char* error = nullptr;
    EXPECT_FALSE(Interp_VMBufferIsSound(unit->bytecode, &error)) << program;
  }
}

// A caught exception releases what the block had pushed and what the failed call was given.
TEST_F(VMFamilies, ACaughtExceptionReleasesTheEntriesAboveTheBlock) {
  InternalBuiltins_Register();
  Function_Add("vm_test_failing", &Failing, 0);
  RValue held = HeldString("vm_held", "held by the block");
  ASSERT_EQ(held.kind & KIND_MASK, KIND_STRING);
  const int32_t before = held.str->refcount;
  for (const char* body : {
           "push.v global.vm_held\npush.v global.vm_held\ncall @@throw@@ 1\npopz.v\npopz.v\n",
           "push.v global.vm_held\npush.v global.vm_held\ncall vm_test_failing 1\npopz.v\npopz.v\n",
           "push.v global.vm_held\npush.v global.vm_held\npush.v global.vm_held\ncall vm_test_failing 2\n"
           "popz.v\npopz.v\n",
       }) {
    RValue r = Run(TryCatch(body));
    EXPECT_NE(r.kind & KIND_MASK, KIND_REAL) << body;  // the catch ran
    RValue_ReleaseIfRef(&r);
    EXPECT_EQ(held.str->refcount, before) << body;
  }
  RValue_ReleaseIfRef(&held);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// A function value call that raises releases the function value and the value choosing self,
// which it took off the stack, as well as its arguments.
TEST_F(VMFamilies, ARaisingFunctionValueCallReleasesWhatItTook) {
  InternalBuiltins_Register();
  Function_Add("vm_test_failing", &Failing, 0);
  int failing = -1;
  ASSERT_TRUE(Function_Find("vm_test_failing", &failing));
  RValue held = HeldString("vm_this", "the value choosing self");
  ASSERT_EQ(held.kind & KIND_MASK, KIND_STRING);
  const int32_t before = held.str->refcount;
  const std::string id = std::to_string(failing);
  for (const std::string& body : std::vector<std::string>{
           // the function value is a built-in's index; the argument and "this" hold the string
           "push.v global.vm_this\npush.v global.vm_this\npush.i " + id + "\nconv.i.v\ncallv 1\npopz.v\n",
           // a function value naming nothing callable
           "push.v global.vm_this\npush.i 99999\nconv.i.v\ncallv 0\npopz.v\n",
       }) {
    RValue r = Run(TryCatch(body.c_str()));
    EXPECT_EQ(r.kind & KIND_MASK, KIND_OBJECT) << body;  // the catch ran with the error value
    RValue_ReleaseIfRef(&r);
    EXPECT_EQ(held.str->refcount, before) << body;
  }
  RValue_ReleaseIfRef(&held);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// The message of a caught runtime error value ("" when r is not one).
std::string ErrorMessage(const RValue& r) {
  if ((r.kind & KIND_MASK) != KIND_OBJECT || r.obj == nullptr || r.obj->className == nullptr ||
      std::string(r.obj->className) != "VxBWSException")
    return "";
  RValue message;
  message.flags = 0;
  JS_Get(r.obj, &message, "message");  // a borrowed copy: nothing to release
  return Value_Text(message);
}

// Runtime errors raised inside an instruction (not out of a call) reach the try block's catch as
// the runtime error value, in the decoded loop and in the debugger-aware loop, also from a script
// the block called; every entry the unwinding passes is released once.
TEST_F(VMFamilies, TryBlocksTakeErrorsRaisedInsideInstructions) {
  InternalBuiltins_Register();
  Function_Add("vm_test_run_inner", &RunInner, 0);
  RValue held = HeldText();
  ASSERT_EQ(held.kind & KIND_MASK, KIND_STRING);
  const int32_t before = held.str->refcount;
  // Code raising inside an instruction, each with the string held on the stack under it.
  const std::string hold = "push.v global.vm_text\npush.v global.vm_text\n";
  struct Case {
    std::string body;
    const char* message;  // a part of the caught error's message
  } cases[] = {
      // an operand of the wrong kind in arithmetic (the interpreter's own error)
      {hold + "push.v global.vm_undef\npush.d 1\nconv.d.v\nadd.v.v\npopz.v\npopz.v\npopz.v\n", "undefined value"},
      // a member read of a variable never set
      {hold + "push.v self.vm_never_set\npopz.v\npopz.v\npopz.v\n", "not set before reading it"},
      // a string that does not convert, raised halfway through the conversion
      {hold + "push.v global.vm_text\nconv.v.d\npopz.d\npopz.v\npopz.v\n", "unable to convert string"},
      // a text operand that does not parse: added to a number, and in a subtraction
      {hold + "push.d 2\npush.v global.vm_text\nconv.v.s\nadd.s.d\npopz.d\npopz.v\npopz.v\n", "unable to convert string"},
      {hold + "push.v global.vm_text\nconv.v.s\npush.d 2\nconv.d.v\nsub.v.s\npopz.v\npopz.v\npopz.v\n",
       "unable to convert string"},
      // a script id on the stack that is not a number, with a held string as the call's argument
      {hold + "push.v global.vm_text\npush.v global.vm_text\ncall #499999 2\npopz.v\npopz.v\npopz.v\n", "incorrect type (string) expecting a Number"},
  };
  auto inner = Unit(hold + "push.v global.vm_undef\npush.d 1\nconv.d.v\nmul.v.v\npopz.v\npopz.v\npopz.v\nexit");
  g_innerUnit = inner.get();
  for (const bool debugLoop : {false, true}) {
    g_vmDebuggerActive = debugLoop;
    for (const Case& c : cases) {
      RValue r = Run(TryCatch(c.body.c_str()));
      EXPECT_NE(ErrorMessage(r).find(c.message), std::string::npos) << ErrorMessage(r) << "\n" << c.body << "\ndebug loop " << debugLoop;
      RValue_ReleaseIfRef(&r);
      EXPECT_EQ(held.str->refcount, before) << c.body << "\ndebug loop " << debugLoop;
    }
    // A script the block calls raises inside an instruction: its run ends, releasing its entries,
    // and the block's run resumes at its catch.
    RValue r = Run(TryCatch((hold + "call vm_test_run_inner 0\npopz.v\npopz.v\npopz.v\n").c_str()));
    EXPECT_NE(ErrorMessage(r).find("undefined value"), std::string::npos) << "debug loop " << debugLoop;
    RValue_ReleaseIfRef(&r);
    EXPECT_EQ(held.str->refcount, before) << "debug loop " << debugLoop;
    EXPECT_EQ(VM_CurrentFrame, nullptr);
  }
  g_vmDebuggerActive = false;
  // Without a try block the error still leaves the run as the runtime's error report, and the
  // run's entries are released.
  EXPECT_NE(ReportedError([&] { Run(hold + "push.v self.vm_never_set\nexit"); }).find("not set before reading it"),
            std::string::npos);
  EXPECT_EQ(held.str->refcount, before);
  RValue_ReleaseIfRef(&held);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// What the call between `pushac` and `popaf` does to global vm_grid: grows it (its storage
// moves) or empties it.
enum class GridChange { kGrow, kEmpty };
GridChange g_gridChange = GridChange::kGrow;
void ChangeGrid(RValue& result, CInstance*, CInstance*, int, RValue*) {
  const int32_t id = Variable_GetOrAddId("vm_grid");
  if (g_gridChange == GridChange::kGrow) {
    RValue one;
    one.flags = 0;
    RValue_InitReal(&one, 1);
    GlobalVariable_Set(id, 5000, &one);
  } else if (g_gridChange == GridChange::kEmpty) {
    RValue grid;
    grid.flags = 0;
    grid.kind = KIND_UNDEFINED;
    grid.i64 = 0;
    GlobalVariable_Get(id, vm::kNoIndex, &grid, false, false);
    if ((grid.kind & KIND_MASK) == KIND_ARRAY) Value_ScriptArrayResize(grid.arr, 0);
    RValue_ReleaseIfRef(&grid);
  }
  RValue_InitReal(&result, 1);
}

// vm_grid[0][index from the call] = 7, the call coming after `pushac` made the element pointer.
const char* const kWriteThroughCall =
    "push.d 7\nconv.d.v\npush.v global.vm_grid\npushi 0\npushac\ncall vm_test_change_grid 0\nconv.v.i\npopaf\n";

TEST_F(VMFamilies, AnElementPointerOutlivesAChangeOfItsArray) {
  InternalBuiltins_Register();
  Function_Add("vm_test_change_grid", &ChangeGrid, 0);
  const int32_t id = Variable_GetOrAddId("vm_grid");
  auto freshGrid = [&] {
    RValue grid = Undefined();
    RValue row = Undefined();
    RValue zero = Real(0);
    RValue_SetIndexed(&row, &zero, nullptr, 0);
    RValue_SetIndexed(&grid, &row, nullptr, 0);
    RValue_ReleaseIfRef(&row);
    Global("vm_grid", grid);
    RValue_ReleaseIfRef(&grid);
  };
  // The array grew under the pointer: the write lands in the element where it is now.
  for (const bool debugLoop : {false, true}) {
    g_vmDebuggerActive = debugLoop;
    freshGrid();
    g_gridChange = GridChange::kGrow;
    Run(std::string(kWriteThroughCall) + "exit\n");
    RValue row = Undefined(), written = Undefined();
    ASSERT_TRUE(GlobalVariable_Get(id, 0, &row, false, false)) << debugLoop;
    ASSERT_EQ(row.kind & KIND_MASK, KIND_ARRAY) << debugLoop;
    ASSERT_TRUE(RValue_GetIndexed(&written, &row, nullptr, 1)) << debugLoop;
    EXPECT_EQ(written.real, 7) << debugLoop;
    RValue_ReleaseIfRef(&row);
  }
  g_vmDebuggerActive = false;
  // The element is gone (the array no longer reaches it): the runtime error, which a try block
  // takes.
  freshGrid();
  g_gridChange = GridChange::kEmpty;
  RValue r = Run(TryCatch(kWriteThroughCall));
  EXPECT_NE(ErrorMessage(r).find("Variable Index [0] out of range [0]"), std::string::npos);
  RValue_ReleaseIfRef(&r);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// The struct the making built-in last made, and whether it was still registered with the
// collector after the collecting built-in's full collection.
VxObjectBase* g_made = nullptr;
bool g_survived = false;
void MakeStruct(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitNewObject(&result);
  g_made = result.obj;
  RValue five;
  five.flags = 0;
  RValue_InitReal(&five, 5);
  Variable_SetOnObject(g_made, Variable_GetOrAddId("x"), vm::kNoIndex, &five);
}
void CollectAll(RValue& result, CInstance*, CInstance*, int, RValue*) {
  GC_CollectAll();
  const GCSlotTable& t = g_gc.table;
  g_survived = g_made != nullptr && g_made->gcSlot >= 0 && g_made->gcSlot < t.size && t.slots[g_made->gcSlot] == g_made;
  RValue_InitReal(&result, 0);
}
// Drops the only variable that held the struct, then collects.
void DropAndCollect(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  RValue zero;
  zero.flags = 0;
  RValue_InitReal(&zero, 0);
  GlobalVariable_Set(Variable_GetOrAddId("vm_kept"), vm::kNoIndex, &zero);
  CollectAll(result, self, other, argc, args);
}

// A struct that only a run's stack (or its locals) holds survives a full collection that a call
// of the run forces, in both loops, also when the collection happens in a nested run.
TEST_F(VMFamilies, ValuesHeldOnlyByARunSurviveACollection) {
  const bool wasEnabled = Value_GCIsEnabled();
  const bool wasMultithreaded = Value_GCIsMultithreadedRelease();
  const int allocGeneration = GC_GetAllocGeneration();
  auto savedHook = Value_RuntimeHooks().interpreterMarkRoots;
  Value_RuntimeHooks().interpreterMarkRoots = &Interp_VMMarkRoots;
  Value_GCSetEnabled(true);
  Value_GCSetMultithreadedRelease(false);
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
  Function_Add("vm_test_make", &MakeStruct, 0);
  Function_Add("vm_test_collect", &CollectAll, 0);
  Function_Add("vm_test_drop_collect", &DropAndCollect, 0);
  Function_Add("vm_test_run_inner", &RunInner, 0);
  auto inner = Unit("call vm_test_collect 0\npopz.v\nexit");
  g_innerUnit = inner.get();
  // What exists now (the fixture's objects) is pinned the way load-time objects are, so the
  // collection frees only what the runs make and then lose.
  const GCSlotTable& t = g_gc.table;
  for (int32_t i = 0; i < t.size; ++i) {
    VxObjectBase* o = t.slots[i];
    if (o == nullptr) continue;
    o->generation = 4;
    GCGeneration_WidenSlotRange(Value_GCGetGeneration(4), i);
    GCGeneration_Remember(Value_GCGetGeneration(4), o);
  }
  Value_GCSetAllocGeneration(0);
  const char* const programs[] = {
      // made by a call and not stored anywhere
      "call vm_test_make 0\ncall vm_test_collect 0\npopz.v\npush.v stack.x\nret.v",
      // read from a variable that the collecting call then clears
      "call vm_test_make 0\npop.v.v global.vm_kept\npush.v global.vm_kept\ncall vm_test_drop_collect 0\npopz.v\n"
      "push.v stack.x\nret.v",
      // held by the run's own locals
      "call vm_test_make 0\npop.v.v local.s\ncall vm_test_collect 0\npopz.v\npushloc s\npush.v stack.x\nret.v",
      // the collection runs in a nested run
      "call vm_test_make 0\ncall vm_test_run_inner 0\npopz.v\npush.v stack.x\nret.v",
      // with a breakpoint armed on an instruction the run passes by before the call
      "push.d 1\npush.d 1\nset.d.d eq\nbt over\npush.d 0\nconv.d.v\npopz.v\nover:\n"
      "call vm_test_make 0\ncall vm_test_collect 0\npopz.v\npush.v stack.x\nret.v",
  };
  for (const bool debugLoop : {false, true}) {
    for (const char* program : programs) {
      g_vmDebuggerActive = debugLoop;
      g_made = nullptr;
      g_survived = false;
      auto unit = Unit(program);
      unit->localsCount = 1;
      const char* error = nullptr;
      ASSERT_TRUE(Interp_VMBufferIsSound(unit->bytecode, &error)) << program;
      if (std::strstr(program, "over:") != nullptr) {
        // `push.d 0` after `bt over`: 32 bytes from the start (12 + 12 + 4 + 4).
        ASSERT_TRUE(Interp_VMBreakpointsAdd(unit->bytecode->bytecode + 32, {}));
        Interp_VMBreakpointsArmAll();
      }
      RValue r = Real(-999);
      VM_RunCode(unit.get(), self_, other_, &r, nullptr, 0, nullptr);
      Interp_VMBreakpointsClear();
      g_vmDebuggerActive = false;
      EXPECT_TRUE(g_survived) << program << "\ndebug loop " << debugLoop;
      EXPECT_EQ(Text(r), "5") << program << "\ndebug loop " << debugLoop;
      RValue_ReleaseIfRef(&r);
    }
  }
  Value_RuntimeHooks().interpreterMarkRoots = savedHook;
  Value_GCSetMultithreadedRelease(wasMultithreaded);
  Value_GCSetEnabled(wasEnabled);
  Value_GCSetAllocGeneration(allocGeneration);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// Sets its result to the string of global vm_held, then raises.
void SetsResultThenFails(RValue& result, CInstance*, CInstance*, int, RValue*) {
  GlobalVariable_Get(Variable_GetOrAddId("vm_held"), vm::kNoIndex, &result, false, false);
  Runtime_ReportError("the built-in failed after its result");
}

// A built-in that set its result before it raised has that result released once, whichever way
// it was called, in both loops.
TEST_F(VMFamilies, ARaisingBuiltInReleasesTheResultItSet) {
  InternalBuiltins_Register();
  Function_Add("vm_test_result_then_fail", &SetsResultThenFails, 0);
  int id = -1;
  ASSERT_TRUE(Function_Find("vm_test_result_then_fail", &id));
  RValue held = HeldString("vm_held", "the result");
  ASSERT_EQ(held.kind & KIND_MASK, KIND_STRING);
  const int32_t before = held.str->refcount;
  const std::string bodies[] = {
      "call vm_test_result_then_fail 0\npopz.v\n",  // by id
      "push.d 0\nconv.d.v\npush.i " + std::to_string(id) + "\nconv.i.v\ncallv 0\npopz.v\n",  // as a function value
  };
  for (const bool debugLoop : {false, true}) {
    g_vmDebuggerActive = debugLoop;
    for (const std::string& body : bodies) {
      RValue r = Run(TryCatch(body.c_str()));
      EXPECT_NE(ErrorMessage(r).find("the built-in failed after its result"), std::string::npos) << body;
      RValue_ReleaseIfRef(&r);
      EXPECT_EQ(held.str->refcount, before) << body << "\ndebug loop " << debugLoop;
    }
  }
  g_vmDebuggerActive = false;
  RValue_ReleaseIfRef(&held);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// Adds fifty globals, so the global object's member table grows (its slots move).
void AddGlobals(RValue& result, CInstance*, CInstance*, int, RValue*) {
  static int round = 0;
  ++round;
  for (int i = 0; i < 50; ++i) {
    RValue v;
    v.flags = 0;
    RValue_InitReal(&v, i);
    const std::string name = "vm_added_" + std::to_string(round) + "_" + std::to_string(i);
    GlobalVariable_Set(Variable_GetOrAddId(name.c_str()), vm::kNoIndex, &v);
  }
  RValue_InitReal(&result, 1);
}

// A pointer made by a read by reference (vm_grid[0]) outlives a call that grows the array, adds
// members to the variable's object, or empties the array, before `popaf` writes through it.
TEST_F(VMFamilies, AReadByReferenceOutlivesAChangeOfItsArray) {
  InternalBuiltins_Register();
  Function_Add("vm_test_change_grid", &ChangeGrid, 0);
  Function_Add("vm_test_add_globals", &AddGlobals, 0);
  const int32_t id = Variable_GetOrAddId("vm_grid");
  auto freshGrid = [&] {
    RValue grid = Undefined();
    RValue row = Undefined();
    RValue zero = Real(0);
    RValue_SetIndexed(&row, &zero, nullptr, 0);
    RValue_SetIndexed(&grid, &row, nullptr, 0);
    RValue_ReleaseIfRef(&row);
    Global("vm_grid", grid);
    RValue_ReleaseIfRef(&grid);
  };
  // vm_grid[0][index from the call] = 7
  auto program = [](const char* call) {
    return std::string("push.d 7\nconv.d.v\npushi 0\npush.v global.vm_grid[&]\ncall ") + call +
           " 0\nconv.v.i\npopaf\n";
  };
  for (const bool debugLoop : {false, true}) {
    for (const char* call : {"vm_test_change_grid", "vm_test_add_globals"}) {
      g_vmDebuggerActive = debugLoop;
      freshGrid();
      g_gridChange = GridChange::kGrow;
      g_vmErrorHappened = false;
      Run(program(call) + "exit\n");
      g_vmDebuggerActive = false;
      EXPECT_FALSE(g_vmErrorHappened) << call << " debug loop " << debugLoop;
      RValue row = Undefined(), written = Undefined();
      ASSERT_TRUE(GlobalVariable_Get(id, 0, &row, false, false)) << call;
      ASSERT_EQ(row.kind & KIND_MASK, KIND_ARRAY) << call;
      ASSERT_TRUE(RValue_GetIndexed(&written, &row, nullptr, 1)) << call;
      EXPECT_EQ(written.real, 7) << call << " debug loop " << debugLoop;
      RValue_ReleaseIfRef(&row);
    }
    // The element is gone: the runtime error, which a try block takes.
    g_vmDebuggerActive = debugLoop;
    freshGrid();
    g_gridChange = GridChange::kEmpty;
    RValue r = Run(TryCatch(program("vm_test_change_grid").c_str()));
    g_vmDebuggerActive = false;
    EXPECT_NE(ErrorMessage(r).find("Variable Index [0] out of range [0]"), std::string::npos) << debugLoop;
    RValue_ReleaseIfRef(&r);
  }
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// A local struct's member read or written right before an instruction that raises (the decoded
// loop and the general handlers take the pair as one step): the error reaches the try block from
// the failing instruction, with every entry held under it released once, in both loops.
TEST_F(VMFamilies, ErrorsAfterALocalStructMemberAccessUnwindFromTheFailingInstruction) {
  InternalBuiltins_Register();
  Function_Add("vm_test_make", &MakeStruct, 0);
  RValue held = HeldText();
  ASSERT_EQ(held.kind & KIND_MASK, KIND_STRING);
  const int32_t before = held.str->refcount;
  const std::string setUp = "push.v global.vm_text\ncall vm_test_make 0\npop.v.v local.s\n";
  const struct {
    std::string body;
    const char* message;
  } cases[] = {
      {setUp + "pushloc s\npush.v stack.x\npush.v global.vm_undef\nadd.v.v\npopz.v\npopz.v\n", "undefined value"},
      {setUp + "push.d 3\nconv.d.v\npushloc s\npop.v.v stack.x\npush.v global.vm_text\nconv.v.d\npopz.d\npopz.v\n",
       "unable to convert string"},
      {setUp + "pushloc s\npush.v stack.missing\npopz.v\npopz.v\n", "not set before reading it"},
  };
  for (const bool debugLoop : {false, true}) {
    for (const auto& c : cases) {
      g_vmDebuggerActive = debugLoop;
      auto unit = Unit(TryCatch(c.body.c_str()));
      unit->localsCount = 1;
      RValue r = Real(-999);
      VM_RunCode(unit.get(), self_, other_, &r, nullptr, 0, nullptr);
      g_vmDebuggerActive = false;
      EXPECT_NE(ErrorMessage(r).find(c.message), std::string::npos) << c.body << "\ndebug loop " << debugLoop;
      RValue_ReleaseIfRef(&r);
      EXPECT_EQ(held.str->refcount, before) << c.body << "\ndebug loop " << debugLoop;
    }
  }
  RValue_ReleaseIfRef(&held);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// A breakpoint armed in a block (on an instruction the run passes by) leaves its try blocks
// working: an error raised inside an instruction reaches the catch, with the entries held under
// it released once, in both loops.
TEST_F(VMFamilies, TryBlocksWorkWithABreakpointArmedInTheBlock) {
  InternalBuiltins_Register();
  RValue held = HeldString("vm_text", "held");
  ASSERT_EQ(held.kind & KIND_MASK, KIND_STRING);
  const int32_t before = held.str->refcount;
  // The breakpoint goes on `push.d 4242.5`, which the branch passes by.
  const std::string body =
      "push.v global.vm_text\npush.d 1\npush.d 1\nset.d.d eq\nbt over\npush.d 4242.5\npopz.d\nover:\n"
      "push.v self.vm_never_set\npopz.v\npopz.v\n";
  for (const bool debugLoop : {false, true}) {
    auto unit = Unit(TryCatch(body.c_str()));
    const char* error = nullptr;
    ASSERT_TRUE(Interp_VMBufferIsSound(unit->bytecode, &error));
    const double marker = 4242.5;
    uint8_t* code = unit->bytecode->bytecode;
    int32_t at = -1;
    for (int32_t pc = 4; pc + 8 <= unit->bytecode->size; pc += 4)
      if (std::memcmp(code + pc, &marker, 8) == 0) at = pc - 4;
    ASSERT_GE(at, 0);
    ASSERT_TRUE(Interp_VMBreakpointsAdd(code + at, {}));
    Interp_VMBreakpointsArmAll();
    g_vmDebuggerActive = debugLoop;
    RValue r = Real(-999);
    bool escaped = false;
    try {
      VM_RunCode(unit.get(), self_, other_, &r, nullptr, 0, nullptr);
    } catch (...) {
      escaped = true;
    }
    g_vmDebuggerActive = false;
    Interp_VMBreakpointsClear();
    EXPECT_FALSE(escaped) << "debug loop " << debugLoop;
    EXPECT_NE(ErrorMessage(r).find("not set before reading it"), std::string::npos) << "debug loop " << debugLoop;
    RValue_ReleaseIfRef(&r);
    EXPECT_EQ(held.str->refcount, before) << "debug loop " << debugLoop;
  }
  RValue_ReleaseIfRef(&held);
}

}  // namespace
}  // namespace bw::code_test

namespace bw::code_test {
namespace {

// A read by reference without an index gives the value itself, in an element-pointer entry:
// dropping the entry, or unwinding past it, releases that value once, in both loops.
TEST_F(VMFamilies, AReadByReferenceWithoutAnIndexReleasesItsValue) {
  InternalBuiltins_Register();
  RValue text = String("member text");
  const int32_t id = Variable_GetOrAddId("vm_member_text");
  Variable_SetOnObject(Value_AsObject(self_), id, vm::kNoIndex, &text);
  RValue_ReleaseIfRef(&text);
  RValue* slot = Value_AsObject(self_)->FindMapSlot(id);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->kind & KIND_MASK, KIND_STRING);
  const int32_t before = slot->str->refcount;
  for (const bool debugLoop : {false, true}) {
    g_vmDebuggerActive = debugLoop;
    g_vmErrorHappened = false;
    RValue r = Run("push.i -2147483648\npush.v self.vm_member_text[&]\npopz.v\npush.d 1\nret.d");
    EXPECT_FALSE(g_vmErrorHappened) << debugLoop;
    EXPECT_EQ(r.real, 1) << debugLoop;
    EXPECT_EQ(slot->str->refcount, before) << "debug loop " << debugLoop;
    r = Run(TryCatch("push.i -2147483648\npush.v self.vm_member_text[&]\npush.v self.vm_never_set\npopz.v\npopz.v\n"));
    g_vmDebuggerActive = false;
    EXPECT_NE(ErrorMessage(r).find("not set before reading it"), std::string::npos) << debugLoop;
    RValue_ReleaseIfRef(&r);
    EXPECT_EQ(slot->str->refcount, before) << "unwound, debug loop " << debugLoop;
  }
}

}  // namespace
}  // namespace bw::code_test
