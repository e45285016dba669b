/*
 * Exercises the interpreter's support code piece by piece: the breakpoint table, the list behind
 * `with`, the search for try blocks, frame popping, error reporting, the error console and two
 * lookup tables. Frames, call records and code buffers are built by hand. Several tests work on
 * process-wide state such as the breakpoint slots, WithList and VM_CurrentFrame, and reset it
 * before finishing, because it can point into objects the test owns.
 */
#include "runner/interp/interp_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/interp/vm_breakpoints.h"
#include "runner/value/objects/code_unit.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "tests/fixtures/runner/value/objects/registries_test_support.h"
#include "runner/instance/object_types.h"

namespace {

TEST(Breakpoints, OneSlotPerAddressAndArmingWritesTheBreakWord) {
  bw::Interp_VMBreakpointsClear();
  uint32_t code[3] = {0x11111111, 0x22222222, 0x33333333};
  auto* at = reinterpret_cast<uint8_t*>(&code[1]);
  EXPECT_TRUE(bw::Interp_VMBreakpointsAdd(at, {}));
  EXPECT_FALSE(bw::Interp_VMBreakpointsAdd(at, {1, 2, 3, 4}));
  ASSERT_NE(bw::Interp_VMBreakpointsFind(at), nullptr);
  EXPECT_EQ(bw::Interp_VMBreakpointsFind(at)->savedWord, 0x22222222u);
  EXPECT_TRUE(bw::Interp_VMBreakpointsFind(at)->condition.empty());  // the first setting stays
  bw::Interp_VMBreakpointsArmAll();
  EXPECT_EQ(code[1], bw::kBreakWord);
  EXPECT_EQ(code[0], 0x11111111u);
  bw::Interp_VMBreakpointsClear();
  EXPECT_EQ(bw::Interp_VMBreakpointsFind(at), nullptr);
  EXPECT_EQ(code[1], 0x22222222u);  // clearing gives the word back
}

// The interpreter's entries and the debugger link's packets fill one table of 256 slots.
TEST(Breakpoints, AFullTableChangesNothing) {
  bw::Interp_VMBreakpointsClear();
  // One word more than there are slots, so the last Add has an address of its own and can only
  // fail because the table is full, not as a duplicate.
  std::vector<uint32_t> code(bw::kDebuggerBreakpointSlots + 1, 7);
  auto* at = reinterpret_cast<uint8_t*>(code.data());
  for (int i = 0; i < bw::kDebuggerBreakpointSlots; ++i) EXPECT_TRUE(bw::Interp_VMBreakpointsAdd(at + 4 * i, {}));
  EXPECT_FALSE(bw::Interp_VMBreakpointsAdd(at + 4 * bw::kDebuggerBreakpointSlots, {}));
  EXPECT_EQ(bw::Interp_VMBreakpointsFind(at + 4 * bw::kDebuggerBreakpointSlots), nullptr);
  EXPECT_NE(bw::Interp_VMBreakpointsFind(at), nullptr);
  bw::Interp_VMBreakpointsClear();
}

class WithListTest : public bw::registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    ObjectAsset* o = AddObject(1, "oWith");
    for (int i = 0; i < 3; ++i) inst_[i] = AddInstance(o, 100100 + i);
    WithList.Clear();
  }
  void TearDown() override {
    WithList.Clear();
    World::TearDown();
  }
  // Walks the circular list from the sentinel round to itself and maps each link back to an
  // instance by address; a link outside the three instances would be skipped silently.
  std::vector<CInstance*> Order() {
    std::vector<CInstance*> out;
    for (bw::InstanceLink* l = WithList.sentinel.next; l != &WithList.sentinel; l = l->next)
      for (CInstance* i : inst_)
        if (&i->iterLink == l) out.push_back(i);
    return out;
  }
  CInstance* inst_[3];
};

TEST_F(WithListTest, AppendMovesToTheEndAndRelinkTellsWhetherItWasIn) {
  for (CInstance* i : inst_) bw::WithList_Append(i);
  EXPECT_EQ(Order(), (std::vector<CInstance*>{inst_[0], inst_[1], inst_[2]}));
  bw::WithList_Append(inst_[2]);  // already last: unchanged
  EXPECT_EQ(Order(), (std::vector<CInstance*>{inst_[0], inst_[1], inst_[2]}));
  EXPECT_TRUE(bw::WithList_Relink(inst_[0]));  // from the front to the end
  EXPECT_EQ(Order(), (std::vector<CInstance*>{inst_[1], inst_[2], inst_[0]}));
  WithList.Clear();
  EXPECT_TRUE(WithList.Empty());
  // Clear has to unlink the nodes as well as the sentinel; otherwise Relink below would report the
  // instance as still in the list. It reports false here, yet still appends it.
  EXPECT_FALSE(inst_[1]->iterLink.Linked());
  EXPECT_FALSE(bw::WithList_Relink(inst_[1]));
  EXPECT_EQ(Order(), (std::vector<CInstance*>{inst_[1]}));
}

TEST(TryBlocks, OnlyARecordWithACatchOrFinallyCounts) {
  VMTryRecord* none = new VMTryRecord();
  VMCallRecord inner;
  inner.tryRecord = none;
  VMCallRecord outer;
  inner.outer = &outer;
  VM_Frame frame;
  frame.current = &inner;
  VM_CurrentFrame = &frame;
  EXPECT_FALSE(bw::VMFrames_HaveTryBlock());
  VMTryRecord finallyOnly;
  finallyOnly.finallyAddress = 40;
  VMCallRecord enclosingCall;
  enclosingCall.tryRecord = &finallyOnly;
  VM_Frame enclosing;
  enclosing.current = &enclosingCall;
  // Linking a second frame shows that the search goes on past the current frame's calls: the
  // finally address 40 there is enough, with no catch.
  frame.outer = &enclosing;
  EXPECT_TRUE(bw::VMFrames_HaveTryBlock());
  VM_CurrentFrame = nullptr;
  delete none;
}

TEST(FramePop, RestoresTheCallerAndReleasesTheCallsArguments) {
  std::vector<uint32_t> callerCode = {0x01000000, 0x02000000, 0x03000000};
  VMBuffer caller;
  caller.bytecode = reinterpret_cast<uint8_t*>(callerCode.data());
  caller.size = 12;
  // Slot 0 is the caller's argument and slots 1 to 3 are the call's, so argBase 1 + argCount 3
  // gives the stack position 4. The pop must release 1 to 3 and take the position back to the
  // saved 1.
  RValue stack[4];
  for (RValue& v : stack) v = bw::registries_test::Real(1);
  bw::RValue_AssignString(&stack[2], "argument text");
  RValue callerResult = bw::registries_test::Real(0);

  VMCallRecord record;
  record.callerCode = &caller;
  // A byte offset: 4 selects the second word, which is why `frame.word` is expected to be
  // 0x02000000.
  record.callerIp = 4;
  record.callerStackPos = 1;
  record.callerArgBase = 0;
  record.callerArgCount = 1;
  record.callerReturnSlot = &callerResult;
  // The pop takes over this heap record: the test only checks that the field comes back null and
  // never deletes the record itself.
  record.tryRecord = new VMTryRecord();
  VM_Frame frame;
  frame.argStack = stack;
  frame.argBase = 1;
  frame.argCount = 3;
  frame.argStackPos = 4;
  frame.depth = 2;
  frame.current = &record;
  frame.keepLocals = true;

  EXPECT_EQ(bw::VMFrame_Pop(nullptr, &frame), &callerResult);
  EXPECT_EQ(frame.depth, 1);
  EXPECT_EQ(frame.code, &caller);
  EXPECT_EQ(frame.ip, 4);
  EXPECT_EQ(frame.word, 0x02000000u);
  EXPECT_NE(frame.handlers, nullptr);
  EXPECT_EQ(frame.argStackPos, 1);
  EXPECT_EQ(frame.argCount, 1);
  EXPECT_EQ(record.tryRecord, nullptr);
  EXPECT_EQ(stack[0].Kind(), KIND_REAL);  // the caller's own argument stays
  for (int i = 1; i < 4; ++i) EXPECT_EQ(stack[i].Kind(), KIND_UNDEFINED) << i;
  bw::Interp_InterpreterFreeInstructionIndex(&caller);
  caller.bytecode = nullptr;

  // A call entered from native code returns its own result slot.
  RValue own;
  VMCallRecord native;
  native.ownReturnSlot = &own;
  frame.current = &native;
  EXPECT_EQ(bw::VMFrame_Pop(nullptr, &frame), &own);
}

TEST(FramePopDeathTest, ACorruptCallRecordStopsTheProcess) {
  VMCallRecord record;
  record.guard = 0x12345678;
  VM_Frame frame;
  frame.current = &record;
  EXPECT_DEATH(bw::VMFrame_Pop(nullptr, &frame), "corrupt");
}

TEST(InterpreterError, SuppressedErrorsEndTheFrameQuietly) {
  VMBuffer code;
  code.size = 64;
  VM_Frame frame;
  frame.code = &code;
  frame.ip = 8;
  frame.depth = 3;
  bw::g_vmErrorsSuppressed = true;
  bw::g_vmErrorHappened = false;
  EXPECT_EQ(bw::VM_Error(&frame, "bad %d", 1), 0);
  bw::g_vmErrorsSuppressed = false;
  EXPECT_TRUE(bw::g_vmErrorHappened);
  // The jump from 8 to the code size of 64 leaves no instruction to run; together with depth 0
  // that ends the frame.
  EXPECT_EQ(frame.ip, 64);
  EXPECT_EQ(frame.depth, 0);
}

TEST(ErrorStreamConsole, AppendsAndReturnsTheNewText) {
  TErrStreamConsole console;
  const char* first = console.Output("line %d\n", 1);
  EXPECT_STREQ(first, "line 1\n");
  std::string big(3000, 'x');
  const char* second = console.Output("%s", big.c_str());
  // The returned pointer starts at the new text, not at the start of the buffer: 3,000 characters
  // here, while `length` counts 7 + 3,000 = 3,007.
  EXPECT_EQ(std::strlen(second), 3000u);
  EXPECT_EQ(console.length, 3007);
  EXPECT_GT(console.capacity, console.length + 1);
  EXPECT_EQ(std::string(console.text, 7), "line 1\n");
  EXPECT_EQ(std::string(console.GetText()), "line 1\n" + big);  // the whole accumulated text
}

// A fresh console holds 100,000 bytes without growing; it grows once the text would come within
// two bytes of its capacity, and keeps the whole text.
TEST(ErrorStreamConsole, GrowsOnlyNearItsCapacity) {
  TErrStreamConsole console;
  EXPECT_TRUE(console.IsAvailable());
  ASSERT_NE(console.text, nullptr);
  EXPECT_STREQ(console.text, "");
  EXPECT_EQ(console.capacity, 102400);
  const std::string piece(1000, 'p');
  for (int i = 0; i < 100; ++i) console.Output("%s", piece.c_str());
  EXPECT_EQ(console.length, 100000);
  EXPECT_EQ(console.capacity, 102400);
  console.Output("%s", std::string(2398, 'q').c_str());  // 102,398 + 2 reaches the capacity
  // Growth adds the length of the new text plus 1,024 bytes to spare, which makes 105,822 here.
  EXPECT_EQ(console.capacity, 102400 + 2398 + 1024);
  EXPECT_EQ(std::strlen(console.text), 102398u);
  EXPECT_EQ(console.text[99999], 'p');
  EXPECT_EQ(console.text[100000], 'q');
}

TEST(StaticsCache, InsertReplacesEqualKeysAndSurvivesGrowth) {
  IntHashMap map;
  IntHashMap::InitStorage(&map, 8);
  EXPECT_EQ(map.threshold, 4);
  std::vector<VxObjectBase*> objects;
  for (int i = 0; i < 50; ++i) {
    objects.push_back(new VxObjectBase(0, KIND_UNSET));
    IntHashMap::InsertObject(&map, i * 3, objects.back());
  }
  EXPECT_EQ(map.count, 50);
  // With the threshold at half the capacity, as in 4 of 8, 64 places would allow 32 entries, too
  // few for 50, while 128 allow 64.
  EXPECT_EQ(map.capacity, 128);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(IntHashMap::Find(&map, i * 3), objects[i]);
  EXPECT_EQ(IntHashMap::Find(&map, 1), nullptr);
  // Key 9 already holds objects[3] (3 * 3), so this replaces the value and the count stays at 50.
  IntHashMap::InsertObject(&map, 9, objects[0]);
  EXPECT_EQ(map.count, 50);
  EXPECT_EQ(IntHashMap::Find(&map, 9), objects[0]);
  IntHashMap::FreeStorage(&map);
  // The map does not own its values: the displaced objects[3], and objects[0], by then stored
  // under keys 0 and 9, are each deleted once here.
  for (VxObjectBase* o : objects) delete o;
}

TEST_F(WithListTest, ObjectTableFindsEveryRegisteredIndex) {
  // Registers 29 indices from 1000 to 1196 in steps of 7, so 1001 lies inside the range but must
  // not be found.
  for (int32_t i = 0; i < 200; i += 7) AddObject(1000 + i, "oMany");
  for (int32_t i = 0; i < 200; i += 7) {
    ObjectAsset* o = bw::ObjectTable_Find(1000 + i);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->index, 1000 + i);
  }
  EXPECT_EQ(bw::ObjectTable_Find(1001), nullptr);
  EXPECT_EQ(bw::ObjectTable_Find(-1), nullptr);
}

}  // namespace
