#include "runner/interp/vm_exec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_breakpoints.h"
#include "runner/interp/vm_bytecode.h"
#include "tests/fixtures/runner/interp/vm_test_support.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/string_values.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"
#include "runner/value/objects/value_arith.h"
#include "runner/value/heap/variable_names.h"
#include "runner/base/command_line.h"
#include "runner/value/heap/compiled_code.h"

namespace bw::vm_exec_test {

// (a, b) -> a * 10 + b: tells the order the arguments arrive in.
void PairBuiltin(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue_InitReal(&result, argc == 2 ? RValue_ToReal(&args[0]) * 10 + RValue_ToReal(&args[1]) : -1);
}

const char* const kStrings[] = {"foo", "bar", "12", "true", "x1"};

class Interpreter : public globals_test::GlobalsWorld {
 public:
  void SetUp() override {
    GlobalsWorld::SetUp();
    Function_Add("vm_test_pair", &PairBuiltin, 2);
    Interp_VMSetGameStrings(kStrings, 5);
    g_vmErrorHappened = false;
    g_vmErrorsSuppressed = true;
  }
  void TearDown() override {
    g_vmErrorsSuppressed = false;
    g_vmErrorHappened = false;
    Interp_VMSetGameStrings(nullptr, 0);
    Function_Clear();
    GlobalsWorld::TearDown();
  }

  static std::unique_ptr<CCode> Unit(const std::vector<uint32_t>& words) { return vm_test_support::Unit(words, 4); }
  static std::vector<uint32_t> Assemble(const std::string& text) { return vm_test_support::Assemble(text); }
  RValue Run(const std::string& text) { return vm_test_support::RunUnit(Unit(Assemble(text)).get()); }
  static std::string Text(const RValue& v) {
    char out[128];
    switch (v.kind & KIND_MASK) {
      case KIND_REAL: std::snprintf(out, sizeof out, "real %g", v.real); break;
      case KIND_BOOL: std::snprintf(out, sizeof out, "bool %g", v.real); break;
      case KIND_INT32: std::snprintf(out, sizeof out, "int32 %d", v.i32); break;
      case KIND_INT64: std::snprintf(out, sizeof out, "int64 %lld", static_cast<long long>(v.i64)); break;
      case KIND_STRING: return std::string("string ") + (v.str != nullptr ? v.str->text : "<null>");
      case KIND_UNDEFINED: return "undefined";
      default: std::snprintf(out, sizeof out, "kind %u", v.kind & KIND_MASK);
    }
    return out;
  }
};

struct Case {
  const char* program;
  const char* expected;
};

void RunTable(Interpreter* t, const std::vector<Case>& cases, std::string (*text)(const RValue&),
              RValue (Interpreter::*run)(const std::string&)) {
  for (const Case& c : cases) {
    g_vmErrorHappened = false;
    RValue r = (t->*run)(c.program);
    EXPECT_EQ(text(r), c.expected) << c.program;
    EXPECT_FALSE(g_vmErrorHappened) << c.program;
    RValue_ReleaseIfRef(&r);
  }
}

TEST_F(Interpreter, ArithmeticOverTypedEntries) {
  RunTable(this, {
      {"push.d 1.5\npush.d 2.25\nadd.d.d\nret.d", "real 3.75"},
      {"push.d 1.5\npush.i 2\nmul.i.d\nret.d", "real 3"},
      {"push.i 7\npush.i 2\ndiv.i.i\nconv.i.v\nret.v", "real 3"},
      {"push.i -7\npush.i 2\nmod.i.i\nret.i", "real -1"},
      {"push.d 7.9\npush.d 2\nrem.d.d\nret.d", "real 3"},
      {"push.d -7.5\npush.d 2\nmod.d.d\nret.d", "real -1.5"},
      {"push.l 5000000000\npush.i 2\nmul.i.l\nret.l", "int64 10000000000"},
      {"push.i 1\npush.i 4\nshl.i.i\nret.i", "real 16"},
      {"push.i -16\npush.i 2\nshr.i.i\nret.i", "real -4"},
      {"push.i 12\npush.i 10\nand.i.i\nret.i", "real 8"},
      {"push.i 12\npush.i 10\nxor.i.i\nret.i", "real 6"},
      {"push.b 1\npush.b 0\nor.b.b\nconv.b.v\nret.v", "bool 1"},
      {"push.b 1\npush.b 0\nand.b.b\nconv.b.v\nret.v", "bool 0"},
      {"push.d 2.5\nneg.d\nret.d", "real -2.5"},
      {"push.i 0\nnot.i\nret.i", "real -1"},
      {"push.b 0\nnot.b\nconv.b.v\nret.v", "bool 1"},
      {"push.s 0\npush.s 1\nadd.s.s\nret.s", "string foobar"},
      {"push.i 3\npush.s 2\nadd.s.i\nret.i", "real 15"},
      {"push.i 3\nconv.i.v\npush.s 1\nconv.s.v\nmul.v.v\nret.v", "string barbarbar"},
      // The quotients that overflow wrap instead of trapping.
      {"push.i -2147483648\npush.i -1\ndiv.i.i\nconv.i.l\nret.l", "int64 -2147483648"},
      {"push.l -9223372036854775808\npush.l -1\nrem.l.l\nret.l", "int64 -9223372036854775808"},
      {"push.d 1e300\npush.d 1\nand.d.d\nret.d", "real 1"},
  }, &Interpreter::Text, &Interpreter::Run);
}

// The value forms give what the value runtime's compiled arithmetic gives.
TEST_F(Interpreter, ValueArithmeticMatchesTheCompiledRoutines) {
  struct Pair {
    RValue a, b;
  };
  const char* ops[] = {"add", "sub", "mul", "div"};
  RValue s3;
  s3.flags = 0;
  RValue_InitString(&s3, "3");
  const std::vector<Pair> pairs = {
      {registries_test::Real(7), registries_test::Real(2)},
      {value_test::Int32(7), value_test::Int32(-2)},
      {value_test::Int64(1) , value_test::Int32(5)},
      {registries_test::Real(1.5), value_test::Int32(4)},
  };
  const int32_t a = Variable_GetOrAddId("a"), b = Variable_GetOrAddId("b");
  for (const Pair& p : pairs) {
    for (int op = 0; op < 4; ++op) {
      RValue x = p.a, y = p.b;
      GlobalVariable_Set(a, vm::kNoIndex, &x);
      GlobalVariable_Set(b, vm::kNoIndex, &y);
      RValue expected;
      expected.flags = 0;
      if (op == 0) RValue_Add(&expected, &p.a, &p.b);
      if (op == 1) RValue_Sub(&expected, &p.a, &p.b);
      if (op == 2) Value_MulSlow(&expected, &p.a, &p.b);
      if (op == 3) RValue_Div(&expected, &p.a, &p.b);
      const std::string program =
          std::string("push.v global.a\npush.v global.b\n") + ops[op] + ".v.v\nret.v";
      RValue r = Run(program);
      EXPECT_EQ(Text(r), Text(expected)) << program << " " << Text(p.a) << " " << Text(p.b);
    }
  }
  RValue_ReleaseIfRef(&s3);
}

TEST_F(Interpreter, ComparisonsAndConversions) {
  RunTable(this, {
      {"push.d 1\npush.d 1.000001\nset.d.d eq\nconv.b.v\nret.v", "bool 1"},
      {"push.d 1\npush.d 1.1\nset.d.d lt\nconv.b.v\nret.v", "bool 1"},
      {"push.d 1\npush.d 1.1\nset.d.d ge\nconv.b.v\nret.v", "bool 0"},
      {"push.i 3\npush.d 3\nset.d.i ne\nconv.b.v\nret.v", "bool 0"},
      {"push.s 0\npush.s 1\nset.s.s gt\nconv.b.v\nret.v", "bool 1"},
      {"push.s 0\npush.s 0\nset.s.s eq\nconv.b.v\nret.v", "bool 1"},
      {"push.d 2.7\nconv.d.i\nret.i", "real 2"},
      {"push.d 2.5\nconv.d.s\nret.s", "string 2.5"},
      {"push.i 42\nconv.i.s\nret.s", "string 42"},
      {"push.s 2\nconv.s.d\nret.d", "real 12"},
      {"push.s 3\nconv.s.b\nconv.b.v\nret.v", "bool 1"},
      {"push.d 0.6\nconv.d.b\nconv.b.v\nret.v", "bool 1"},
      {"push.l 7\nconv.l.v\nret.v", "int64 7"},
      {"push.i 7\nconv.i.v\nret.v", "real 7"},
      {"push.d 1e30\nconv.d.i\nret.i", "real -1"},
  }, &Interpreter::Text, &Interpreter::Run);
}

TEST_F(Interpreter, VariablesStackShufflesBranchesAndCalls) {
  RunTable(this, {
      // globals and locals
      {"push.d 5\npop.v.d global.g\npush.v global.g\npush.d 1\nadd.d.v\nret.v", "real 6"},
      {"push.i 9\npop.v.i local.k\npushloc k\nret.v", "real 9"},
      {"push.d 3\npop.v.d global.g\npushglb g\nret.v", "real 3"},
      // an array element: value, then index, then the store
      {"push.d 8\npush.i 2\npop.v.d local.arr[]\npush.i 2\npush.v local.arr[]\nret.v", "real 8"},
      // sum 1..10 in a loop
      {"push.d 0\npop.v.d local.s\npush.d 1\npop.v.d local.i\n"
       "top:\npush.v local.i\npush.d 10\nset.d.v le\nbf done\n"
       "push.v local.s\npush.v local.i\nadd.v.v\npop.v.v local.s\n"
       "push.v local.i\npush.d 1\nadd.d.v\npop.v.v local.i\nb top\n"
       "done:\npush.v local.s\nret.v", "real 55"},
      // the first argument is on top
      {"push.d 2\nconv.d.v\npush.d 1\nconv.d.v\ncall vm_test_pair 2\nret.v", "real 12"},
      {"push.d 1\ndup.d 0\nadd.d.d\nret.d", "real 2"},
      {"push.s 0\nconv.s.v\ndup.v 0\nadd.v.v\nret.v", "string foofoo"},
      {"push.d 1\npush.d 2\ndup.d 1\nadd.d.d\nadd.d.d\nadd.d.d\nret.d", "real 6"},
      {"push.d 10\npush.d 4\nswap.d\nsub.d.d\nret.d", "real -6"},
      {"push.d 1\nconv.d.v\npush.d 2\nconv.d.v\npush.d 3\nconv.d.v\ndupswap.v 1 2\npopz.v\npopz.v\nret.v", "real 3"},
      {"push.d 4\npopz.d\nexit", "real -999"},
      {"push.d 4\nret.e", "undefined"},
      {"push.d 4\nconv.d.v", "real 4"},
      {"pushi -3\nret.i", "real -3"},
      {"push.e -4\nret.i", "real -4"},
  }, &Interpreter::Text, &Interpreter::Run);
}

// Reals on value entries and struct members held in locals take the interpreter's short paths;
// each case gives what the general handlers give (the int32 and missing-member cases take those).
TEST_F(Interpreter, RealsAndLocalStructMembers) {
  Function_Add("vm_test_struct", [](RValue& result, CInstance*, CInstance*, int, RValue*) {
    RValue_InitNewStruct(&result);
  }, 0);
  const std::string newStruct = "call vm_test_struct 0\npop.v.v local.s\n";
  // members of a struct held in a local: written, read back, then overwritten
  const std::string written = newStruct + "push.d 3\nconv.d.v\npushloc s\npop.v.v stack.x\n"
      "pushloc s\npush.v stack.x\npush.d 1\nadd.d.v\npushloc s\npop.v.v stack.x\npushloc s\npush.v stack.x\nret.v";
  const std::string text = newStruct + "push.s 0\nconv.s.v\npushloc s\npop.v.v stack.t\npushloc s\npush.v stack.t\nret.v";
  // a local reused by the loop: its member sites see a new struct each time round
  const std::string loop = newStruct + "push.d 1\npushloc s\npop.v.d stack.a\npush.d 0\npop.v.d local.i\n"
      "top:\npushloc s\npush.v stack.a\npush.d 2\nmul.d.v\npop.v.v local.r\n"
      "call vm_test_struct 0\npop.v.v local.s\npushloc r\npushloc s\npop.v.v stack.a\n"
      "pushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\npushloc i\npush.d 3\nset.d.v lt\nbt top\n"
      "pushloc s\npush.v stack.a\nret.v";
  RunTable(this, {
      {"push.d 7.5\nconv.d.v\npush.d 2\nmod.d.v\nret.v", "real 1.5"},
      {"push.d -7.5\nconv.d.v\npush.d 2\nmod.d.v\nret.v", "real -1.5"},
      {"push.d 1\nconv.d.v\npush.d 3\nsub.d.v\nret.v", "real -2"},
      {"push.d 1.5\nconv.d.v\npush.d 4\nconv.d.v\nmul.v.v\nret.v", "real 6"},
      {"push.d 1\nconv.d.v\npush.d 4\nconv.d.v\ndiv.v.v\nret.v", "real 0.25"},
      {"push.i 7\nconv.i.v\npush.d 2\nmod.d.v\nret.v", "real 1"},
      {"push.d 2\nconv.d.v\npush.d 2.0000001\nset.d.v eq\nconv.b.v\nret.v", "bool 1"},
      {"push.d 2\nconv.d.v\npush.d 3\nconv.d.v\nset.v.v lt\nconv.b.v\nret.v", "bool 1"},
      {"push.d 2\nconv.d.v\npush.d 3\nconv.d.v\nset.v.v ge\nconv.b.v\nret.v", "bool 0"},
      {"push.d -2.9\nconv.d.v\nconv.v.i\nret.i", "real -2"},
      {"push.d 1e30\nconv.d.v\nconv.v.i\nret.i", "real -1"},
      {"push.i -5\nconv.i.v\nret.v", "real -5"},
      {written.c_str(), "real 4"},
      {text.c_str(), "string foo"},
      {loop.c_str(), "real 8"},
  }, &Interpreter::Text, &Interpreter::Run);
  // A member never set is the general read's error.
  g_vmErrorHappened = false;
  RValue r = Run(newStruct + "pushloc s\npush.v stack.nothing\nret.v");
  EXPECT_TRUE(g_vmErrorHappened);
  EXPECT_EQ(Text(r), "real -999");
  g_vmErrorHappened = false;
  r = Run("push.d 1\nconv.d.v\npush.d 0\nmod.d.v\nret.v");
  EXPECT_TRUE(g_vmErrorHappened);
}

// A built-in that reports an interpreter error on the running frame ends the run after the call.
TEST_F(Interpreter, AnErrorReportedByABuiltinEndsTheRun) {
  Function_Add("vm_test_fail", [](RValue& result, CInstance*, CInstance*, int, RValue*) {
    VM_Error(VM_CurrentFrame, "%s", "failed inside");
    RValue_InitString(&result, "left behind");
  }, 0);
  RValue r = Run("call vm_test_fail 0\npopz.v\npush.d 1\nret.d");
  EXPECT_TRUE(g_vmErrorHappened);
  EXPECT_EQ(Text(r), "real -999");
}

// A built-in called with fewer arguments than it is registered with reads the missing ones as
// undefined, never as stale stack contents.
TEST_F(Interpreter, MissingBuiltinArgumentsReadAsUndefined) {
  Function_Add("vm_test_kinds", [](RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
    RValue_InitReal(&result, argc * 10 + (args[0].Kind() == KIND_UNDEFINED) + (args[1].Kind() == KIND_UNDEFINED));
  }, 2);
  EXPECT_EQ(Text(Run("call vm_test_kinds 0\nret.v")), "real 2");
  EXPECT_EQ(Text(Run("push.d 1\nconv.d.v\ncall vm_test_kinds 1\nret.v")), "real 11");
}

TEST_F(Interpreter, StructMembersThroughAStackTarget) {
  RValue s;
  s.flags = 0;
  RValue_InitNewStruct(&s);
  GlobalVariable_Set(Variable_GetOrAddId("st"), vm::kNoIndex, &s);
  RValue_ReleaseIfRef(&s);
  RValue r = Run("push.d 4\npush.v global.st\npop.v.d stack.x\npush.v global.st\npush.v stack.x\nret.v");
  EXPECT_EQ(Text(r), "real 4");
  EXPECT_FALSE(g_vmErrorHappened);
}

TEST_F(Interpreter, RunTimeErrorsEndTheRunAndLeaveTheResult) {
  for (const char* program : {"push.i 1\npush.i 0\ndiv.i.i\nret.i",
                              // a repetition longer than a string record can hold
                              "push.d 2147483647\nconv.d.v\npush.s 1\ndup.s 0\nadd.s.s\nmul.s.v\nret.v",
                              "push.v global.never_set\nret.v",
                              "push.d 1\npush.d 0\nmod.d.d\nret.d"}) {
    g_vmErrorHappened = false;
    RValue r = Run(program);
    EXPECT_TRUE(g_vmErrorHappened) << program;
    EXPECT_EQ(Text(r), "real -999") << program;
  }
}

int g_pumps = 0;

TEST_F(Interpreter, EveryFourThousandNinetySixthBranchPumpsTheWindowFirst) {
  RuntimeHooks& hooks = Value_RuntimeHooks();
  const auto saved = hooks.pumpMessages;
  hooks.pumpMessages = [] { ++g_pumps; };
  // Warm the counter to a known phase: count pumps over exactly 3 * 4096 branches.
  const std::string loop =
      "push.d 0\npop.v.d local.i\ntop:\npush.v local.i\npush.d 1\nadd.d.v\npop.v.v local.i\n"
      "push.v local.i\npush.d 12288\nset.d.v lt\nbt top\nexit";
  g_pumps = 0;
  Run(loop);
  EXPECT_EQ(g_pumps, 3);
  hooks.pumpMessages = saved;
}

std::string g_traceText;

// "-vmtrace": each instruction's disassembly reaches the debug console before it runs, with the
// running block's own strings; without the switch the run writes nothing.
TEST_F(Interpreter, VmTraceWritesEachInstructionToTheDebugConsole) {
  auto saved = Value_RuntimeHooks().debugConsoleWrite;
  Value_RuntimeHooks().debugConsoleWrite = [](const char* text) { g_traceText += text; };
  const bool wasTracing = Base_Switches().vmTrace;
  const char* const own[] = {"alpha", "beta"};
  for (bool trace : {true, false}) {
    g_traceText.clear();
    Base_Switches().vmTrace = trace;
    auto unit = Unit(Assemble("push.ds 1\nconv.s.v\nret.v"));
    Interp_VMBufferSetCodeStrings(unit->bytecode, own, 2);
    RValue result = globals_test::Unset();
    VM_RunCode(unit.get(), nullptr, nullptr, &result, nullptr, 0, nullptr);
    EXPECT_EQ(Text(result), "string beta");
    RValue_ReleaseIfRef(&result);
    if (trace) {
      EXPECT_EQ(std::count(g_traceText.begin(), g_traceText.end(), '\n'), 3) << g_traceText;
      EXPECT_NE(g_traceText.find("\"beta\""), std::string::npos) << g_traceText;
    } else {
      EXPECT_EQ(g_traceText, "");
    }
  }
  Base_Switches().vmTrace = wasTracing;
  Value_RuntimeHooks().debugConsoleWrite = saved;
}

TEST(VMString, RecordsOwnACopyOrZeroedRoom) {
  char text[] = "abc";
  SharedString* a = VMString_Create(text);
  text[0] = 'z';
  EXPECT_STREQ(a->text, "abc");
  EXPECT_EQ(a->refcount, 1);
  EXPECT_EQ(Value_StringLength(a), 3u);
  SharedString* b = VMString_CreateSized(4);
  EXPECT_EQ(Value_StringLength(b), 4u);
  EXPECT_EQ(std::memcmp(b->text, "\0\0\0\0\0", 5), 0);
  SharedString_Release(a);
  SharedString_Release(b);
}

// Damaged blocks never run: each is refused with the verifier's reason.
TEST_F(Interpreter, DamagedBlocksAreRefusedBeforeTheyRun) {
  using namespace bw::vm;
  const uint32_t pushD = Word(kPush, kDouble, 0, 0, true);
  struct Damaged {
    std::vector<uint32_t> words;
    const char* reason;
  };
  const std::vector<Damaged> cases = {
      {{BranchWord(kBranch, 5)}, "branch target outside the instructions"},
      {{BranchWord(kBranch, -1)}, "branch target outside the instructions"},
      {{BranchWord(kBranch, 2), pushD, 0, 0}, "branch target outside the instructions"},  // into the operand
      {{Word(kAdd, kDouble, kDouble, 0, false)}, "entry type mismatch"},
      {{Word(kPopNull, kVar, 0, 0, false)}, "entry type mismatch"},
      {{Word(kPushEnv, 0, 0, 0, false)}, "with target is not an integer entry"},
      {{Word(kPush, 12, 0, 0, true), 1}, "unknown instruction"},
      {{pushD, 0}, "operand runs past the end"},
      {{Word(kPush, kVar, 0, -5, true), kRefScopeInImmediate | kRefNoIndex | 0x7000000}, "unknown variable id"},
      {{Word(kCall, kInt, 0, 0, true), 99999}, "unknown function id"},
      {{Word(kPush, kString, 0, 0, true), 5}, "string index out of range"},
      {{Word(kPushImmediate, kInt, 0, 1, false), BranchWord(kBranchTrue, 4), pushD, 0, 0,
        Word(kExit, 0, 0, 0, false)},
       "stack differs between paths that join"},
      // A branch to the end and the fall-through to it leave different stacks.
      {{Word(kPush, kString, 0, 0, true), 1, Word(kPushImmediate, kInt, 0, 1, false), BranchWord(kBranchTrue, 3),
        Word(kPushImmediate, kInt, 0, 1, false), Word(kPush, kImm, 0, 2, false)},
       "stack differs between paths that join"},
      {{Word(kPush, kImm, 0, 1, false), Word(kBranchFalse, 0, 0, 0, false) | (1u << 29) | 0x3FFFFF},
       "branch target outside the instructions"},
  };
  for (const Damaged& d : cases) {
    auto unit = Unit(d.words);
    const char* error = nullptr;
    EXPECT_FALSE(Interp_VMBufferIsSound(unit->bytecode, &error));
    EXPECT_STREQ(error, d.reason);
    g_vmErrorHappened = false;
    RValue r = registries_test::Real(-1);
    VM_RunCode(unit.get(), nullptr, nullptr, &r, nullptr, 0, nullptr);
    EXPECT_TRUE(g_vmErrorHappened);
    EXPECT_EQ(r.real, -1);
  }
  // A length that is not whole words.
  auto unit = Unit({pushD, 0, 0});
  unit->bytecode->size = 10;
  EXPECT_FALSE(Interp_VMBufferIsSound(unit->bytecode, nullptr));
}

// A run that an error stops still gives back what its stack holds: the global's text keeps
// exactly the one reference the global owns.
TEST_F(Interpreter, AStoppedRunReleasesWhatItsStackHolds) {
  SharedString* record = vm_test_support::HoldGlobalText("held", "kept");
  RValue undefined = globals_test::Unset();
  undefined.kind = KIND_UNDEFINED;
  GlobalVariable_Set(Variable_GetOrAddId("undef"), vm::kNoIndex, &undefined);
  ASSERT_EQ(record->refcount, 1);
  for (const char* program : {
           "push.v global.held\npush.v global.never_set\nret.v",                    // a read fails
           "push.v global.held\npush.i 1\npush.i 0\ndiv.i.i\npopz.i\nret.v",       // arithmetic fails
           "push.v global.held\npush.v global.undef\nadd.v.v\nret.v",              // an operand fails
           "push.v global.undef\npush.v global.held\nadd.v.v\nret.v",
           "push.v global.held\npush.v global.undef\nconv.v.i\npopz.i\nret.v",      // a conversion fails
           "push.v global.held\npush.s 0\npush.v global.undef\nconv.v.i\nadd.s.i\nret.v"}) {
    g_vmErrorHappened = false;
    RValue r = Run(program);
    EXPECT_TRUE(g_vmErrorHappened) << program;
    EXPECT_EQ(Text(r), "real -999") << program;
    EXPECT_EQ(record->refcount, 1) << program;
  }
}

bool FortyTwo(CInstance* self, int32_t index, RValue* out) {
  RValue_InitReal(out, self == nullptr && index == vm::kNoIndex ? 42 : -1);
  return true;
}

TEST_F(Interpreter, BuiltinVariablesByTableIndex) {
  Variable_Add("vm_test_forty_two", &FortyTwo, nullptr);
  const int32_t index = BuiltinVariable_Find("vm_test_forty_two");
  ASSERT_GE(index, 0);
  RValue r = Run("pushbltn " + std::to_string(index) + "\nret.v");
  EXPECT_EQ(Text(r), "real 42");
  EXPECT_FALSE(g_vmErrorHappened);
  // An index past the table is the instruction's error, not a read outside it.
  r = Run("pushbltn " + std::to_string(BuiltinVariableCount) + "\nret.v");
  EXPECT_TRUE(g_vmErrorHappened);
  EXPECT_EQ(Text(r), "real -999");
  // So is one of an instance's variables, which this instruction reads without an instance: every
  // one of them is refused, none read through nothing.
  ASSERT_GT(InstanceBuiltinCount, 0);
  for (int32_t i = 0; i < InstanceBuiltinCount; ++i) {
    g_vmErrorHappened = false;
    r = Run("pushbltn " + std::to_string(i) + "\nret.v");
    EXPECT_TRUE(g_vmErrorHappened) << BuiltinVariable_GetName(i);
    EXPECT_EQ(Text(r), "real -999") << BuiltinVariable_GetName(i);
  }
}

}  // namespace bw::vm_exec_test

namespace bw::vm_exec_test {

// Growing keeps every entry where it was counted from the block's end, in a block 16 KB larger.
TEST(VMStack, GrowingKeepsTheEntriesFromTheEnd) {
  VM_Frame frame;
  frame.stackSize = 64;
  frame.stackBlock = new uint8_t[64];
  frame.stackGrown = true;  // not a pool block: it goes back to the general allocator
  for (int i = 0; i < 64; ++i) frame.stackBlock[i] = uint8_t(i);
  uint8_t* sp = VM_GrowStack(frame.stackBlock + 40, &frame);
  ASSERT_EQ(frame.stackSize, 64 + 0x4000);
  EXPECT_EQ(frame.stackBlock + frame.stackSize - sp, 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(sp[i], uint8_t(40 + i)) << i;
  delete[] frame.stackBlock;
}

}  // namespace bw::vm_exec_test

namespace bw::vm_exec_test {
namespace {
// n values of 1 pushed, then added up: the stack holds n values (16 bytes each) at its deepest.
std::string DeepSum(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "push.d 1\nconv.d.v\n";
  for (int i = 1; i < n; ++i) text += "add.v.v\n";
  return text + "ret.v\n";
}
}  // namespace

// A run deeper than the 32 KB block it starts with grows its stack, in the decoded loop and in
// the debugger-aware loop (which grows it on the way), and gives the grown block back to the
// general allocator, the first one to the pool.
TEST_F(Interpreter, AStackDeeperThanItsBlockGrows) {
  for (const bool debugLoop : {false, true}) {
    Run("push.d 1\nret.d\n");  // a block waits in the pool
    const int32_t pooled = Interp_VMStackPoolFreeCount();
    g_vmDebuggerActive = debugLoop;
    for (const int n : {100, 2100, 5000}) {
      RValue r = Run(DeepSum(n));
      EXPECT_EQ(Text(r), "real " + std::to_string(n)) << n << " debug loop " << debugLoop;
      EXPECT_EQ(Interp_VMStackPoolFreeCount(), pooled) << n << " debug loop " << debugLoop;
    }
    g_vmDebuggerActive = false;
  }
}

}  // namespace bw::vm_exec_test
