// The debugger link's test before each instruction over the interpreter's decoded loop: a
// breakpoint inside a run of instructions the loop executes as one step, and a debugger that
// starts while a run is under way.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/debug/debugger/debugger_breakpoints.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_exec.h"
#include "tests/fixtures/runner/interp/vm_test_support.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw::debugger_decoded_runs_test {

using vm_test_support::Assemble;

std::string Describe(const RValue& v) {
  char out[64];
  if ((v.kind & KIND_MASK) == KIND_REAL) {
    std::snprintf(out, sizeof out, "real %g", v.real);
  } else {
    std::snprintf(out, sizeof out, "kind %u", v.kind & KIND_MASK);
  }
  return out;
}

int g_calls = 0;

class Decoded : public globals_test::GlobalsWorld {
 public:
  void SetUp() override {
    GlobalsWorld::SetUp();
    Breakpoints_Init();
    Function_Add("vm_decode_struct", [](RValue& result, CInstance*, CInstance*, int, RValue*) {
      RValue_InitNewStruct(&result);
    }, 0);
    g_vmErrorHappened = false;
    g_vmErrorsSuppressed = true;
  }
  void TearDown() override {
    g_vmDebuggerActive = false;
    Interp_VMBreakpointsClear();
    Debug_Link().stepKind = -1;
    g_vmErrorsSuppressed = false;
    g_vmErrorHappened = false;
    Function_Clear();
    GlobalsWorld::TearDown();
  }

  static std::unique_ptr<CCode> Unit(const std::vector<uint32_t>& words) { return vm_test_support::Unit(words, 4); }
  static RValue Run(CCode* unit) { return vm_test_support::RunUnit(unit); }
};

// A breakpoint on an instruction that the decoded loop runs together with the one before it
// stops there once the debugger runs, and every instruction still runs exactly once; a debugger
// that starts while a run is in the decoded loop takes over at the next branch.
TEST_F(Decoded, BreakpointsInsideDecodedRunsStop) {
  const std::string program =
      "call vm_decode_struct 0\npop.v.v local.s\npush.d 0\npushloc s\npop.v.d stack.x\n"
      "push.d 0\npop.v.d local.i\n"
      "top:\npushloc s\npush.v stack.x\npush.d 2\nadd.d.v\npushloc s\npop.v.v stack.x\n"
      "call vm_decode_attach 0\npopz.v\npushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\n"
      "pushloc i\npush.d 3\nset.d.v lt\nbt top\npushloc s\npush.v stack.x\nret.v";
  Function_Add("vm_decode_attach", [](RValue& result, CInstance*, CInstance*, int, RValue*) {
    ++g_calls;
    if (g_calls == 1 && !g_vmDebuggerActive) {  // the debugger starts during the first round
      g_vmDebuggerActive = true;
      Debug_Link().stepKind = 1;
    }
    RValue_InitReal(&result, 0);
  }, 0);
  auto unit = Unit(Assemble(program));
  RValue r = Run(unit.get());  // decoded and run without a debugger
  EXPECT_EQ(Describe(r), "real 6");
  // `push.v stack.x` of the loop's first line, fused with the `pushloc s` before it.
  const int32_t memberRead = 8 + 8 + 12 + 8 + 8 + 12 + 8 + 8;
  uint32_t word;
  std::memcpy(&word, unit->bytecode->bytecode + memberRead, 4);
  ASSERT_EQ(vm::OpOf(word), uint32_t(vm::kPush));
  uint8_t* at = unit->bytecode->bytecode + memberRead;
  for (bool startsAttached : {true, false}) {
    g_calls = startsAttached ? 1 : 0;
    g_vmDebuggerActive = startsAttached;
    Debug_Link().stepKind = startsAttached ? 1 : -1;
    ASSERT_TRUE(Interp_VMBreakpointsAdd(at, {}));
    Interp_VMBreakpointsArmAll();
    r = Run(unit.get());
    EXPECT_EQ(Describe(r), "real 6") << startsAttached;
    EXPECT_FALSE(g_vmErrorHappened) << startsAttached;
    EXPECT_EQ(Debug_Link().stepKind, -1) << startsAttached;  // the breakpoint stopped the run
    g_vmDebuggerActive = false;
    Interp_VMBreakpointsClear();
    std::memcpy(&word, at, 4);
    EXPECT_NE(word, kBreakWord);
  }
}

}  // namespace bw::debugger_decoded_runs_test
