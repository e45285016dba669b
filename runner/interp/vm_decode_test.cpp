#include "runner/interp/vm_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/interp/vm_breakpoints.h"
#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_exec.h"
#include "tests/fixtures/runner/interp/vm_test_support.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/value_compare.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/bytecode_assembler.h"

namespace bw::vm_decode_test {

using vm_test_support::Assemble;

std::string Describe(const RValue& v) {
  char out[128];
  switch (v.kind & KIND_MASK) {
    case KIND_REAL: std::snprintf(out, sizeof out, "real %g", v.real); break;
    case KIND_INT32: std::snprintf(out, sizeof out, "int32 %d", v.i32); break;
    case KIND_STRING: return std::string("string ") + (v.str != nullptr ? v.str->text : "<null>");
    case KIND_UNDEFINED: return "undefined";
    default: std::snprintf(out, sizeof out, "kind %u", v.kind & KIND_MASK);
  }
  return out;
}

int32_t g_seenIp = -1;

class Decoded : public globals_test::GlobalsWorld {
 public:
  void SetUp() override {
    GlobalsWorld::SetUp();
    Function_Add("vm_decode_struct", [](RValue& result, CInstance*, CInstance*, int, RValue*) {
      RValue_InitNewStruct(&result);
    }, 0);
    Function_Add("vm_decode_int", [](RValue& result, CInstance*, CInstance*, int, RValue*) {
      Value_InitInt32(&result, 7);
    }, 0);
    // Records where the running frame stands when a built-in is called.
    Function_Add("vm_decode_where", [](RValue& result, CInstance*, CInstance*, int, RValue*) {
      g_seenIp = VM_CurrentFrame != nullptr ? VM_CurrentFrame->ip : -1;
      RValue_InitReal(&result, 0);
    }, 0);
    g_vmErrorHappened = false;
    g_vmErrorsSuppressed = true;
  }
  void TearDown() override {
    g_vmDebuggerActive = false;
    Interp_VMDebuggerHooks().beforeInstruction = nullptr;
    Interp_VMBreakpointsClear();
    g_vmErrorsSuppressed = false;
    g_vmErrorHappened = false;
    Function_Clear();
    GlobalsWorld::TearDown();
  }

  static std::unique_ptr<CCode> Unit(const std::vector<uint32_t>& words) { return vm_test_support::Unit(words, 4); }
  static RValue Run(CCode* unit) { return vm_test_support::RunUnit(unit); }
  RValue Run(const std::string& text) { return Run(Unit(Assemble(text)).get()); }
};

// Every instruction keeps an entry with its own word and offset, the end has one too, and a
// branch names the entry of the instruction it lands on.
TEST_F(Decoded, EveryInstructionHasAnEntryAndBranchesNameEntries) {
  const std::vector<uint32_t> words = Assemble(
      "push.d 0\npop.v.d local.i\ntop:\npushloc i\npush.d 3\nset.d.v lt\nbf done\n"
      "pushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\nb top\ndone:\npushloc i\nret.v");
  const int32_t length = int32_t(words.size() * 4);
  std::vector<MemberSite> sites(size_t(length / 4) + 1);
  VMDecodedCode decoded;
  Interp_VMDecode(reinterpret_cast<const uint8_t*>(words.data()), length, sites, decoded);
  ASSERT_EQ(decoded.insns.size(), 14u);  // 13 instructions and the end
  const std::vector<int32_t> offsets = {0, 12, 20, 28, 40, 44, 48, 56, 68, 72, 80, 84, 92, 96};
  for (size_t i = 0; i < offsets.size(); ++i) {
    EXPECT_EQ(decoded.insns[i].offset, offsets[i]) << i;
    EXPECT_EQ(decoded.IndexAt(offsets[i]), int32_t(i)) << i;
    if (i + 1 < offsets.size()) {
      uint32_t w;
      std::memcpy(&w, reinterpret_cast<const uint8_t*>(words.data()) + offsets[i], 4);
      EXPECT_EQ(decoded.insns[i].word, w) << i;
    }
  }
  EXPECT_EQ(decoded.insns[13].shape, kShapeEnd);
  EXPECT_EQ(decoded.IndexAt(4), -1);  // inside an operand
  // bf done (entry 5) lands on entry 11; b top (entry 10) on entry 2; the constant that runs with
  // its comparison and branch carries the branch's target too.
  EXPECT_EQ(decoded.insns[5].target, 11);
  EXPECT_EQ(decoded.insns[10].target, 2);
  EXPECT_EQ(decoded.insns[3].shape, kShapeSetVKBranch);
  EXPECT_EQ(decoded.insns[3].target, 11);
  EXPECT_EQ(decoded.insns[4].shape, kShapeSetVDBranch);
  EXPECT_EQ(decoded.insns[7].shape, kShapeArithVKToLocal);
  EXPECT_EQ(decoded.insns[8].shape, kShapeArithVD);  // its own entry, for a branch or fallback
  EXPECT_EQ(decoded.insns[9].shape, kShapePopLocal);
}

// Branches into the middle of what the loop runs as one (a constant, its comparison and the
// branch; a local struct and its member) go on from that instruction, with the stack the
// branch brought.
TEST_F(Decoded, BranchesIntoRunsOfFusedInstructions) {
  const std::string intoComparison =
      "push.d 0\npop.v.d local.i\npushloc i\npush.d LIMIT\nb cmp\n"
      "top:\npushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\npushloc i\npush.d 5\n"
      "cmp:\nset.d.v lt\nbt top\npushloc i\nret.v";
  auto with = [&](const char* limit) {
    std::string p = intoComparison;
    p.replace(p.find("LIMIT"), 5, limit);
    return p;
  };
  const std::string intoMember =
      "call vm_decode_struct 0\npop.v.v local.s\npush.d 2\npushloc s\npop.v.d stack.x\n"
      "push.d 10\npushloc s\nb member\n"
      "again:\npushloc s\n"
      "member:\npop.v.d stack.x\npushloc s\npush.v stack.x\nret.v";
  const struct {
    std::string program;
    const char* expected;
  } cases[] = {
      {with("100"), "real 5"},  // enters the loop through the jump, then runs the fused compare
      {with("-1"), "real 0"},   // the jumped-to comparison fails at once
      {intoMember, "real 10"},
  };
  for (const auto& c : cases) {
    RValue r = Run(c.program);
    EXPECT_EQ(Describe(r), c.expected) << c.program;
    EXPECT_FALSE(g_vmErrorHappened) << c.program;
    RValue_ReleaseIfRef(&r);
  }
}

// Operands outside the inline shapes (an int32 value, a local that is not a struct, a missing
// member) go to the general handlers from the first instruction of the run, with their results
// and errors.
TEST_F(Decoded, ShapesThatDoNotApplyFallBackToTheGeneralHandlers) {
  // s = {x: 4, y: 0, z: int32 7, zero: 0}
  const std::string kMembers =
      "call vm_decode_struct 0\npop.v.v local.s\npush.d 4\npushloc s\npop.v.d stack.x\n"
      "push.d 0\npushloc s\npop.v.d stack.y\ncall vm_decode_int 0\npushloc s\npop.v.v stack.z\n"
      "push.d 0\npushloc s\npop.v.d stack.zero\n";
  const struct {
    std::string program;
    const char* expected;
    bool error;
  } cases[] = {
      {"call vm_decode_int 0\npush.d 2\nmul.d.v\nret.v", "real 14", false},
      {"call vm_decode_int 0\npush.d 2\nset.d.v gt\nbf no\npush.d 1\nret.d\nno:\npush.d 0\nret.d", "real 1", false},
      {"call vm_decode_int 0\npop.v.v local.s\npushloc s\nret.v", "int32 7", false},
      {"push.d 1\npop.v.d local.s\npushloc s\npush.v stack.x\nret.v", "real -999", true},
      {"call vm_decode_struct 0\npop.v.v local.s\npushloc s\npush.v stack.x\nret.v", "real -999", true},
      {"call vm_decode_struct 0\npop.v.v local.s\npush.d 4\npushloc s\npop.v.d stack.x\n"
       "pushloc s\npush.v stack.x\npushloc s\npop.v.v stack.y\npushloc s\npush.v stack.y\nret.v", "real 4", false},
      {"push.d 1\nconv.d.v\npush.d 0\nmod.d.v\nret.v", "real -999", true},
      // a member read into arithmetic whose result goes into another member, or into a local
      {kMembers + "push.d 10\nconv.d.v\npushloc s\npush.v stack.x\nsub.v.v\npushloc s\npop.v.v stack.y\n"
       "pushloc s\npush.v stack.y\nret.v", "real 6", false},
      {kMembers + "push.d 10\nconv.d.v\npushloc s\npush.v stack.x\nmod.v.v\npop.v.v local.r\npushloc r\nret.v",
       "real 2", false},
      {kMembers + "push.d 10\nconv.d.v\npushloc s\npush.v stack.z\nmul.v.v\npop.v.v local.r\npushloc r\nret.v",
       "real 70", false},  // an int32 member
      {kMembers + "push.d 10\nconv.d.v\npushloc s\npush.v stack.zero\nmod.v.v\npushloc s\npop.v.v stack.y\n"
       "pushloc s\npush.v stack.y\nret.v", "real -999", true},
      {kMembers + "push.d 10\nconv.d.v\npushloc s\npush.v stack.x\nadd.v.v\npushloc s\npop.v.v stack.fresh\n"
       "pushloc s\npush.v stack.fresh\nret.v", "real 14", false},  // a member the store creates
  };
  for (const auto& c : cases) {
    g_vmErrorHappened = false;
    RValue r = Run(c.program);
    EXPECT_EQ(Describe(r), c.expected) << c.program;
    EXPECT_EQ(g_vmErrorHappened, c.error) << c.program;
    RValue_ReleaseIfRef(&r);
  }
}

// Locals computed from a local and a constant, results stored straight into locals, and local
// array elements at a local index give what the instructions one by one give.
TEST_F(Decoded, LocalShapesGiveTheResultsOfTheirInstructions) {
  const char* const strings[] = {"foo", "bar", "2"};
  Interp_VMSetGameStrings(strings, 3);
  const std::string element =
      "push.d 9\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.arr[]\n"   // the first write makes the array
      "push.d 4\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.arr[]\n"   // the second overwrites the element
      "pushloc k\nconv.v.i\npush.v local.arr[]\nret.v";
  const struct {
    std::string program;
    const char* expected;
    bool error;
  } cases[] = {
      {"push.d 5\npop.v.d local.a\npushloc a\npush.d 3\nsub.d.v\npop.v.v local.b\npushloc b\nret.v", "real 2", false},
      {"push.d 5\npop.v.d local.a\npushloc a\npush.d 3\nmul.d.v\nret.v", "real 15", false},
      {"call vm_decode_int 0\npop.v.v local.a\npushloc a\npush.d 2\nmul.d.v\npop.v.v local.a\npushloc a\nret.v", "real 14", false},
      {"push.d 7.5\npop.v.d local.a\npushloc a\npush.d 2\nmod.d.v\nret.v", "real 1.5", false},
      {"push.d -7\npop.v.d local.a\npushloc a\npush.d 2\nmod.d.v\nret.v", "real -1", false},
      {"push.d -4\npop.v.d local.a\npushloc a\npush.d 2\nmod.d.v\nret.v", "real -0", false},
      {"push.d 7\npop.v.d local.a\npushloc a\npush.d -0.5\nmod.d.v\nret.v", "real 0", false},
      {"push.d 1e300\npop.v.d local.a\npushloc a\npush.d 7\nmod.d.v\nret.v", "real 1", false},
      {"push.d 5\npop.v.d local.a\npushloc a\npush.d 0\nmod.d.v\nret.v", "real -999", true},
      // divisors whose size is a power of two, either sign, against dividends of either sign
      {"push.d -2043\npop.v.d local.a\npushloc a\npush.d 1024\nmod.d.v\nret.v", "real -1019", false},
      {"push.d -2048\npop.v.d local.a\npushloc a\npush.d 1024\nmod.d.v\nret.v", "real -0", false},
      {"push.d 2050\npop.v.d local.a\npushloc a\npush.d -1024\nmod.d.v\nret.v", "real 2", false},
      {"push.d -7\npop.v.d local.a\npushloc a\npush.d -1\nmod.d.v\nret.v", "real -0", false},
      {"push.d 4503599627370497\npop.v.d local.a\npushloc a\npush.d 4503599627370496\nmod.d.v\nret.v", "real 1", false},
      {"push.d 1.5\nconv.d.v\npush.d 2\nconv.d.v\nadd.v.v\npop.v.v local.r\npushloc r\nret.v", "real 3.5", false},
      {"push.d 1.5\nconv.d.v\npush.d 2\ndiv.d.v\npop.v.v local.r\npushloc r\nret.v", "real 0.75", false},
      {"push.s 2\nconv.s.v\npush.d 2\nsub.d.v\npop.v.v local.r\npushloc r\nret.v", "real 0", false},
      // a loop's test of a local against a global or a constant (an int32 takes the general path)
      {"push.d 0\npop.v.d local.i\npush.d 3\npop.v.d global.n\ntop:\npushloc i\npushglb n\nset.v.v lt\nbf done\n"
       "pushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\nb top\ndone:\npushloc i\nret.v", "real 3", false},
      {"push.d 0\npop.v.d local.i\ncall vm_decode_int 0\npop.v.v global.n\ntop:\npushloc i\npushglb n\nset.v.v lt\nbf done\n"
       "pushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\nb top\ndone:\npushloc i\nret.v", "real 7", false},
      {"call vm_decode_int 0\npop.v.v local.i\npushloc i\npush.d 5\nset.d.v gt\nbf no\npush.d 1\nret.d\nno:\npush.d 0\nret.d",
       "real 1", false},
      {"push.d 5\npop.v.d local.i\npushloc i\npush.d 5.0000001\nset.d.v eq\nbt yes\npush.d 0\nret.d\nyes:\npush.d 1\nret.d",
       "real 1", false},
      // a global compared with the value below it, then the branch
      {"push.d 4\npop.v.d global.g\npush.d 3\nconv.d.v\npushglb g\nset.v.v lt\nbf no\npush.d 1\nret.d\nno:\npush.d 0\nret.d", "real 1", false},
      {"call vm_decode_int 0\npop.v.v global.g\npush.d 3\nconv.d.v\npushglb g\nset.v.v lt\nbf no\npush.d 1\nret.d\nno:\npush.d 0\nret.d", "real 1", false},
      {"push.s 0\nconv.s.v\npush.s 1\nconv.s.v\nadd.v.v\npop.v.v local.r\npushloc r\nret.v", "string foobar", false},
      {"push.d 1.7\npop.v.d local.k\n" + element, "real 4", false},
      {"push.d 3\npop.v.d local.k\n" + element, "real 4", false},
      {"push.d 1\npop.v.d local.k\n" + element + "\n", "real 4", false},
      // an index past the array's end is the general read's error
      {"push.d 1\npop.v.d local.k\npush.d 9\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.arr[]\n"
       "push.d 5\npop.v.d local.k\npushloc k\nconv.v.i\npush.v local.arr[]\nret.v", "real -999", true},
      // a string index is converted by the general handlers
      {"push.s 2\nconv.s.v\npop.v.v local.k\npush.d 6\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.arr[]\n"
       "pushloc k\nconv.v.i\npush.v local.arr[]\nret.v", "real 6", false},
  };
  for (const auto& c : cases) {
    g_vmErrorHappened = false;
    RValue r = Run(c.program);
    EXPECT_EQ(Describe(r), c.expected) << c.program;
    EXPECT_EQ(g_vmErrorHappened, c.error) << c.program;
    RValue_ReleaseIfRef(&r);
  }
  Interp_VMSetGameStrings(nullptr, 0);
}

// The decoded loop and the general handlers alone (the debugger-aware loop) give the same
// result and the same error for the same program.
TEST_F(Decoded, TheDecodedLoopAgreesWithTheGeneralHandlers) {
  const std::string array =
      "push.d 0\npop.v.d local.k\npush.d 1\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.a[]\n";
  const std::vector<std::string> programs = {
      // a copy of an array, then an element of the original written: the copy's element read
      array + "pushloc a\npop.v.v local.b\npush.d 5\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.a[]\n"
              "pushloc k\nconv.v.i\npush.v local.b[]\nret.v",
      array + "pushloc a\npop.v.v local.b\npush.d 5\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.a[]\n"
              "pushloc k\nconv.v.i\npush.v local.a[]\nret.v",
      // a negative index
      array + "push.d -1\npop.v.d local.k\npush.d 5\nconv.d.v\npushloc k\nconv.v.i\npop.v.v local.a[]\n"
              "push.d 0\npop.v.d local.k\npushloc k\nconv.v.i\npush.v local.a[]\nret.v",
      // a string stored into an element, then read back through the element shape
      array + "push.s 0\nconv.s.v\npushloc k\nconv.v.i\npop.v.v local.a[]\npushloc k\nconv.v.i\npush.v local.a[]\nret.v",
      // a counting loop over members, locals and a global
      "call vm_decode_struct 0\npop.v.v local.s\npush.d 0\npushloc s\npop.v.d stack.x\npush.d 0\npop.v.d local.i\n"
      "push.d 50\npop.v.d global.n\ntop:\npushloc i\npushglb n\nset.v.v lt\nbf done\n"
      "pushloc s\npush.v stack.x\npushloc i\npush.d 7\nmod.d.v\nadd.v.v\npushloc s\npop.v.v stack.x\n"
      "pushloc s\npush.v stack.x\npush.d 100\nset.d.v gt\nbf skip\npushloc s\npush.v stack.x\npush.d 100\nsub.d.v\n"
      "pushloc s\npop.v.v stack.x\nskip:\npushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\nb top\n"
      "done:\npushloc s\npush.v stack.x\nret.v",
  };
  const char* const strings[] = {"text"};
  Interp_VMSetGameStrings(strings, 1);
  for (const std::string& program : programs) {
    std::string seen[2];
    bool failed[2];
    for (int general = 0; general < 2; ++general) {
      g_vmDebuggerActive = general == 1;
      g_vmErrorHappened = false;
      RValue r = Run(program);
      seen[general] = Describe(r);
      failed[general] = g_vmErrorHappened;
      RValue_ReleaseIfRef(&r);
    }
    g_vmDebuggerActive = false;
    EXPECT_EQ(seen[0], seen[1]) << program;
    EXPECT_EQ(failed[0], failed[1]) << program;
  }
  Interp_VMSetGameStrings(nullptr, 0);
}

// A built-in called from the decoded loop sees the frame at the byte offset after its call, as
// the block stands, wherever the call lies among fused instructions.
TEST_F(Decoded, TheFrameNamesByteOffsetsOfTheBlock) {
  const std::vector<uint32_t> words = Assemble(
      "push.d 0\npop.v.d local.i\ntop:\npushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\n"
      "call vm_decode_where 0\npopz.v\npushloc i\npush.d 3\nset.d.v lt\nbt top\npushloc i\nret.v");
  auto unit = Unit(words);
  g_seenIp = -1;
  RValue r = Run(unit.get());
  EXPECT_EQ(Describe(r), "real 3");
  EXPECT_EQ(g_seenIp, 60);  // 12 + 8 + 8 + 12 + 4 + 8 = the call's offset, plus its 8 bytes
}

// A run that stops on an error inside the decoded loop releases its stack by the types at the
// failed instruction's own offset: the string held below keeps exactly its one reference.
TEST_F(Decoded, AStoppedRunReleasesItsStackByTheFailedInstruction) {
  SharedString* record = vm_test_support::HoldGlobalText("held", "kept");
  RValue r = Run(
      "push.v global.held\npush.d 0\npop.v.d local.i\ntop:\npushloc i\npush.d 1\nadd.d.v\npop.v.v local.i\n"
      "pushloc i\npush.d 3\nset.d.v lt\nbt top\ncall vm_decode_struct 0\npop.v.v local.s\n"
      "pushloc s\npush.v stack.missing\nret.v");
  EXPECT_TRUE(g_vmErrorHappened);
  EXPECT_EQ(Describe(r), "real -999");
  EXPECT_EQ(record->refcount, 1);
}

// Runs that join two shapes (a member from two members, a local with an element, an element
// stored from arithmetic, a local from a local and two constants) give what their instructions
// give one by one, in the decoded loop and in the general handlers alike: with operands of other
// kinds, errors in their middle, and branches into their middle.
TEST_F(Decoded, JoinedRunsAgreeWithTheirInstructionsOneByOne) {
  // s = {a: 6, b: 4, z: int32 7, zero: 0}; arr = [1, 2, 3, 0]; k = 2; x = 10; i = 2050
  const std::string setUp =
      "call vm_decode_struct 0\npop.v.v local.s\npush.d 6\npushloc s\npop.v.d stack.a\n"
      "push.d 4\npushloc s\npop.v.d stack.b\ncall vm_decode_int 0\npushloc s\npop.v.v stack.z\n"
      "push.d 0\npushloc s\npop.v.d stack.zero\n"
      "push.d 1\nconv.d.v\npush.i 0\npop.v.v local.arr[]\npush.d 2\nconv.d.v\npush.i 1\npop.v.v local.arr[]\n"
      "push.d 3\nconv.d.v\npush.i 2\npop.v.v local.arr[]\npush.d 0\nconv.d.v\npush.i 3\npop.v.v local.arr[]\n"
      "push.d 2\npop.v.d local.k\npush.d 10\npop.v.d local.x\npush.d 2050\npop.v.d local.i\n";
  auto members = [](const char* a, const char* op, const char* b, const char* into) {
    return std::string("pushloc s\npush.v stack.") + a + "\npushloc s\npush.v stack." + b + "\n" + op +
           ".v.v\npushloc s\npop.v.v stack." + into + "\npushloc s\npush.v stack." + into + "\nret.v";
  };
  auto element = [](const char* left, const char* op) {
    return std::string("pushloc ") + left + "\npushloc k\nconv.v.i\npush.v local.arr[]\n" + op + ".v.v\nret.v";
  };
  auto store = [](const char* below, const char* top, const char* op) {
    return std::string("push.d ") + below + "\nconv.d.v\npush.d " + top + "\nconv.d.v\n" + op +
           ".v.v\npushloc k\nconv.v.i\npop.v.v local.arr[]\npushloc k\nconv.v.i\npush.v local.arr[]\nret.v";
  };
  auto twoConstants = [](const char* from, const char* op1, const char* k1, const char* op2, const char* k2) {
    return std::string("pushloc ") + from + "\npush.d " + k1 + "\n" + op1 + ".d.v\npush.d " + k2 + "\n" + op2 +
           ".d.v\npop.v.v local.y\npushloc y\nret.v";
  };
  const struct {
    std::string program;
    const char* expected;
    bool error;
  } cases[] = {
      {members("a", "sub", "b", "c"), "real 2", false},
      {members("a", "add", "b", "a"), "real 10", false},   // into the member it read
      {members("a", "mod", "b", "c"), "real 2", false},
      {members("a", "mul", "z", "c"), "real 42", false},   // an int32 member
      {members("z", "mul", "a", "c"), "real 42", false},
      {members("a", "mod", "zero", "c"), "real -999", true},
      {members("a", "add", "missing", "c"), "real -999", true},
      // into the middle: the value below came from elsewhere
      {"push.d 100\nconv.d.v\nb mid\npushloc s\npush.v stack.a\nmid:\npushloc s\npush.v stack.b\nsub.v.v\n"
       "pushloc s\npop.v.v stack.c\npushloc s\npush.v stack.c\nret.v", "real 96", false},
      {element("x", "add"), "real 13", false},
      {element("x", "div"), "real 3.33333", false},
      {"push.i 3\npop.v.i local.k\n" + element("x", "sub"), "real 10", false},  // an element of value 0
      {"push.d 3\npop.v.d local.k\n" + element("x", "mod"), "real -999", true},
      {"push.d 9\npop.v.d local.k\n" + element("x", "add"), "real -999", true},  // past the end
      {"push.d -1\npop.v.d local.k\n" + element("x", "add"), "real -999", true},
      {"push.d 1.9\npop.v.d local.k\n" + element("x", "add"), "real 12", false},  // the index truncated
      {"call vm_decode_int 0\npop.v.v local.x\n" + element("x", "add"), "real 10", false},
      {"push.s 0\nconv.s.v\npush.i 2\npop.v.v local.arr[]\n" + element("x", "add"), "real 12", false},
      {"push.d 5\nconv.d.v\nb mid\npushloc x\nmid:\npushloc k\nconv.v.i\npush.v local.arr[]\nadd.v.v\nret.v",
       "real 8", false},
      {store("5", "6", "mul"), "real 30", false},
      {store("5", "0", "mod"), "real -999", true},
      {"push.d 6\npop.v.d local.k\n" + store("5", "6", "sub"), "real -1", false},  // the array grows
      {"push.s 0\nconv.s.v\npush.i 2\npop.v.v local.arr[]\n" + store("5", "6", "add"), "real 11", false},
      {"pushloc arr\npop.v.v local.copy\n" + store("5", "6", "add") + "\n", "real 11", false},
      {"push.d 5\nconv.d.v\npush.d 7\nconv.d.v\nb mid\nadd.v.v\nmid:\npushloc k\nconv.v.i\npop.v.v local.arr[]\n"
       "pushloc k\nconv.v.i\npush.v local.arr[]\nret.v", "real 7", false},
      {twoConstants("i", "mod", "1024", "add", "1"), "real 3", false},
      {"push.d -3\npop.v.d local.i\n" + twoConstants("i", "mod", "1024", "add", "1"), "real -2", false},
      {twoConstants("i", "sub", "50", "div", "4"), "real 500", false},
      {twoConstants("i", "add", "1", "mod", "0"), "real -999", true},
      {"call vm_decode_int 0\npop.v.v local.i\n" + twoConstants("i", "mul", "2", "add", "1"), "real 15", false},
      {"push.d 1\nconv.d.v\nb mid\npushloc i\npush.d 1024\nmod.d.v\nmid:\npush.d 1\nadd.d.v\npop.v.v local.y\n"
       "pushloc y\nret.v", "real 2", false},
      // a member with a constant as the right operand of the arithmetic after it, or of a store
      {"push.d 10\nconv.d.v\npushloc s\npush.v stack.a\npush.d 0.5\nmul.d.v\nsub.v.v\nret.v", "real 7", false},
      {"pushloc k\nconv.v.i\npush.v local.arr[]\npushloc s\npush.v stack.a\npush.d 0.25\nmul.d.v\nsub.v.v\n"
       "pushloc k\nconv.v.i\npop.v.v local.arr[]\npushloc k\nconv.v.i\npush.v local.arr[]\nret.v", "real 1.5", false},
      {"push.d 3\nconv.d.v\npushloc s\npush.v stack.zero\npush.d 2\nmul.d.v\nmod.v.v\nret.v", "real -999", true},
      {"call vm_decode_int 0\npushloc s\npush.v stack.a\npush.d 2\nmul.d.v\nadd.v.v\nret.v", "real 19", false},
      {"push.d 3\nconv.d.v\npush.d 4\nconv.d.v\nb mid\npushloc s\npush.v stack.a\npush.d 0.5\nmul.d.v\n"
       "mid:\nadd.v.v\npushloc k\nconv.v.i\npop.v.v local.arr[]\npushloc k\nconv.v.i\npush.v local.arr[]\nret.v",
       "real 7", false},
      // the same instructions over a second struct whose members were added in another order,
      // and a loop's step run with its jump back (entered once at the step's store)
      {"call vm_decode_struct 0\npop.v.v local.t\npush.d 1\npushloc t\npop.v.d stack.b\npush.d 2\npushloc t\n"
       "pop.v.d stack.a\npush.d 0\npop.v.d local.r\npush.d 0\npop.v.d local.j\n"
       "top:\npushloc j\npush.d 2\nset.d.v lt\nbf done\n"
       "pushloc s\npush.v stack.a\npushloc s\npush.v stack.b\nadd.v.v\npushloc s\npop.v.v stack.c\n"
       "pushloc r\npush.d 100\nmul.d.v\npop.v.v local.r\npushloc r\npushloc s\npush.v stack.c\nadd.v.v\n"
       "pop.v.v local.r\npushloc t\npop.v.v local.s\npushloc j\npush.d 1\nadd.d.v\npop.v.v local.j\nb top\n"
       "done:\npushloc r\nret.v", "real 1003", false},
      {"push.d 0\npop.v.d local.j\npush.d 5\nconv.d.v\nb mid\n"
       "top:\npushloc j\npush.d 1\nadd.d.v\nmid:\npop.v.v local.j\nb test\n"
       "test:\npushloc j\npush.d 10\nset.d.v lt\nbt top\npushloc j\nret.v", "real 10", false},
  };
  const char* const strings[] = {"2"};
  Interp_VMSetGameStrings(strings, 1);
  for (const auto& c : cases) {
    for (int general = 0; general < 2; ++general) {
      g_vmDebuggerActive = general == 1;
      g_vmErrorHappened = false;
      RValue r = Run(setUp + c.program);
      EXPECT_EQ(Describe(r), c.expected) << general << "\n" << c.program;
      EXPECT_EQ(g_vmErrorHappened, c.error) << general << "\n" << c.program;
      RValue_ReleaseIfRef(&r);
    }
  }
  g_vmDebuggerActive = false;
  Interp_VMSetGameStrings(nullptr, 0);
}

// A comparison of two reals and its branch give what the general comparison gives, for every
// kind, around the epsilon, with NaNs and infinities, and with a negative epsilon.
TEST_F(Decoded, FusedComparisonsAgreeWithTheGeneralComparison) {
  const char* const values[] = {"1", "2", "2.5", "2.000001", "nan", "inf", "-inf"};
  const char* const kinds[] = {"lt", "le", "eq", "ne", "ge", "gt"};
  const double saved = MathEpsilon;
  for (double epsilon : {1e-5, -1e-5, 0.5}) {  // 2.5 and 2 lie exactly the last apart
    MathEpsilon = epsilon;
    for (const char* x : values) {
      for (const char* y : values) {
        for (const char* kind : kinds) {
          for (const char* branch : {"bt", "bf"}) {
            // The local against a constant, a member against a constant, and two values.
            const std::string tail = std::string("set.d.v ") + kind + "\n" + branch +
                                     " yes\npush.d 0\nret.d\nyes:\npush.d 1\nret.d";
            const std::string programs[] = {
                std::string("push.d ") + x + "\npop.v.d local.x\npushloc x\npush.d " + y + "\n" + tail,
                std::string("call vm_decode_struct 0\npop.v.v local.s\npush.d ") + x +
                    "\npushloc s\npop.v.d stack.m\npushloc s\npush.v stack.m\npush.d " + y + "\n" + tail,
                std::string("push.d ") + x + "\nconv.d.v\npush.d " + y + "\nconv.d.v\nset.v.v " + kind + "\n" +
                    branch + " yes\npush.d 0\nret.d\nyes:\npush.d 1\nret.d",
                std::string("push.d ") + x + "\nconv.d.v\npush.d " + y + "\nset.d.v " + kind + "\nret.b",
            };
            for (const std::string& program : programs) {
              std::string seen[2];
              for (int general = 0; general < 2; ++general) {
                g_vmDebuggerActive = general == 1;
                RValue r = Run(program);
                seen[general] = Describe(r);
                RValue_ReleaseIfRef(&r);
              }
              g_vmDebuggerActive = false;
              EXPECT_EQ(seen[0], seen[1]) << epsilon << "\n" << program;
            }
          }
        }
      }
    }
  }
  MathEpsilon = saved;
  EXPECT_FALSE(g_vmErrorHappened);
  // A few outcomes fixed: within the epsilon is equal; a NaN is above a NaN; infinities are equal.
  const struct {
    const char* x;
    const char* y;
    const char* kind;
    const char* expected;
  } fixed[] = {
      {"2", "2.000001", "eq", "real 1"}, {"nan", "nan", "gt", "real 1"}, {"nan", "1", "lt", "real 0"},
      {"inf", "inf", "eq", "real 1"},    {"1", "2", "lt", "real 1"},     {"3", "2", "le", "real 0"},
  };
  for (const auto& f : fixed) {
    const std::string program = std::string("push.d ") + f.x + "\npop.v.d local.x\npushloc x\npush.d " + f.y +
                                "\nset.d.v " + f.kind + "\nbt yes\npush.d 0\nret.d\nyes:\npush.d 1\nret.d";
    RValue r = Run(program);
    EXPECT_EQ(Describe(r), f.expected) << program;
  }
}

// A run that fails inside a joined run reports at the failing instruction's own offset: the
// stack is released by the types there, so the string held below keeps exactly its reference.
TEST_F(Decoded, ErrorsInsideJoinedRunsStopAtTheirOwnInstruction) {
  SharedString* record = vm_test_support::HoldGlobalText("held", "kept");
  const std::string setUp =
      "push.v global.held\ncall vm_decode_struct 0\npop.v.v local.s\npush.d 6\npushloc s\npop.v.d stack.a\n"
      "push.d 1\nconv.d.v\npush.i 0\npop.v.v local.arr[]\npush.d 0\npop.v.d local.k\npush.d 3\npop.v.d local.x\n";
  const std::string failing[] = {
      "pushloc s\npush.v stack.a\npushloc s\npush.v stack.missing\nadd.v.v\npushloc s\npop.v.v stack.c\nret.v",
      "push.d 4\npop.v.d local.k\npushloc x\npushloc k\nconv.v.i\npush.v local.arr[]\nadd.v.v\nret.v",
      "pushloc x\npush.d 2\nadd.d.v\npush.d 0\nmod.d.v\npop.v.v local.y\nret.v",
  };
  for (const std::string& program : failing) {
    for (int general = 0; general < 2; ++general) {
      g_vmDebuggerActive = general == 1;
      g_vmErrorHappened = false;
      RValue r = Run(setUp + program);
      EXPECT_TRUE(g_vmErrorHappened) << program;
      EXPECT_EQ(Describe(r), "real -999") << program;
      EXPECT_EQ(record->refcount, 1) << general << "\n" << program;
    }
  }
  g_vmDebuggerActive = false;
}

int g_hookCalls = 0;
bool g_hookSawBreak = false;

// A debugger's test that lets every instruction run: the replaced word for a break word.
uint32_t CountingHook(VM_Frame*, const uint8_t* at, uint32_t word) {
  ++g_hookCalls;
  if (word != kBreakWord) return word;
  g_hookSawBreak = true;
  return Interp_VMBreakpointsFind(at)->savedWord;
}

// While a debugger runs, the debugger-aware loop asks the interpreter's hook about every
// instruction, a break word included; with the hook unfilled an armed break word runs the
// instruction it replaced, and the word stays armed.
TEST_F(Decoded, TheDebuggerHookIsAskedAboutEachInstructionAndUnfilledRunsTheReplacedOne) {
  auto unit = Unit(Assemble("push.d 1\npop.v.d local.i\npushloc i\npush.d 2\nadd.d.v\nret.v"));
  uint8_t* code = unit->bytecode->bytecode;
  const double two = 2;
  int32_t at = -1;
  for (int32_t pc = 4; pc + 8 <= unit->bytecode->size; pc += 4)
    if (std::memcmp(code + pc, &two, 8) == 0) at = pc - 4;
  ASSERT_GE(at, 0);
  EXPECT_EQ(Describe(Run(unit.get())), "real 3");  // verified and decoded before any word changes
  for (const bool filled : {false, true}) {
    g_hookCalls = 0;
    g_hookSawBreak = false;
    Interp_VMDebuggerHooks().beforeInstruction = filled ? &CountingHook : nullptr;
    ASSERT_TRUE(Interp_VMBreakpointsAdd(code + at, {}));
    Interp_VMBreakpointsArmAll();
    g_vmDebuggerActive = true;
    EXPECT_EQ(Describe(Run(unit.get())), "real 3") << filled;
    EXPECT_FALSE(g_vmErrorHappened) << filled;
    uint32_t word;
    std::memcpy(&word, code + at, 4);
    EXPECT_EQ(word, kBreakWord) << filled;
    EXPECT_EQ(g_hookCalls, filled ? 6 : 0);
    EXPECT_EQ(g_hookSawBreak, filled);
    g_vmDebuggerActive = false;
    Interp_VMBreakpointsClear();
  }
}

}  // namespace bw::vm_decode_test
