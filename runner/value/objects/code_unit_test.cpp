#include "runner/value/objects/code_unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "runner/value/memory/nursery.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/memory/stack_trace.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace bw::code_unit_test {

using namespace bw::value_test;

struct Calls {
  int script = 0;
  int event = 0;
  int lastArgc = -1;
  RValue** lastArgs = reinterpret_cast<RValue**>(1);
  CInstance* lastSelf = nullptr;
  CInstance* lastOther = nullptr;
};
Calls g_calls;

RValue& ScriptRoutine(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  ++g_calls.script;
  g_calls.lastArgc = argc;
  g_calls.lastArgs = args;
  g_calls.lastSelf = self;
  g_calls.lastOther = other;
  RValue_InitReal(&result, 42);
  return result;
}

void EventRoutine(CInstance* self, CInstance* other) {
  ++g_calls.event;
  g_calls.lastSelf = self;
  g_calls.lastOther = other;
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Script_Door_Open", &ScriptRoutine, nullptr},
    {"bws_Object_oDoor_Step_0", reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&EventRoutine)), nullptr},
    {"bws_GlobalScript_Init", &ScriptRoutine, nullptr},
};

class CodeUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = Calls{};
    g_compiledRoutines = {g_routines, 3};
  }
  void TearDown() override {
    Value_CodeTableClear();
    g_compiledRoutines = {nullptr, 0};
    Value_SetGameDataCodeChunk(nullptr);
    Value_SetCompiledMode(true);
    Value_SetCodeExecutionEnabled(true);
  }
};

TEST_F(CodeUnits, CompiledUnitsCallTheirRoutineInTheirForm) {
  const int32_t script = Code_Register(0, 0);
  const int32_t event = Code_Register(1, 0);
  const int32_t global = Code_Register(2, 1);
  CCode* s = Code_Get(script);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name, "bws_Script_Door_Open");
  EXPECT_TRUE(s->scriptForm);
  EXPECT_EQ(s->kind, 1);
  EXPECT_TRUE(Code_Get(global)->scriptForm);
  EXPECT_EQ(Code_Get(global)->kind, 2);
  EXPECT_FALSE(Code_Get(event)->scriptForm);
  EXPECT_STREQ(Code_Get(event)->debugText, "");

  auto* self = reinterpret_cast<CInstance*>(uintptr_t{0x100});
  auto* other = reinterpret_cast<CInstance*>(uintptr_t{0x200});
  RValue result = Undefined();
  EXPECT_TRUE(Code_Execute(self, other, s, &result, 3));
  EXPECT_EQ(g_calls.script, 1);
  EXPECT_EQ(g_calls.lastArgc, 0);
  EXPECT_EQ(g_calls.lastArgs, nullptr);
  EXPECT_EQ(result.real, 42);
  EXPECT_TRUE(Code_Execute(self, other, Code_Get(event), &result, 0));
  EXPECT_EQ(g_calls.event, 1);
  EXPECT_EQ(g_calls.lastSelf, self);
  EXPECT_EQ(g_calls.lastOther, other);

  Value_SetCodeExecutionEnabled(false);  // "-oldexec"
  EXPECT_TRUE(Code_Execute(self, other, s, &result, 0));
  EXPECT_EQ(g_calls.script, 1);
}

TEST_F(CodeUnits, ConstantUnitCopiesItsValueEachRun) {
  CCode* unit = Code_Get(Code_Register(7, 2));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->kind, 3);
  EXPECT_EQ(unit->constantValue.kind, static_cast<uint32_t>(KIND_UNSET));
  RValue_InitString(&unit->constantValue, "const");
  RValue a = Undefined();
  RValue b = Real(1);
  Code_Execute(nullptr, nullptr, unit, &a, 0);
  Code_Execute(nullptr, nullptr, unit, &b, 0);
  EXPECT_STREQ(Value_StringText(&a), "const");
  EXPECT_EQ(a.str, b.str);
  EXPECT_EQ(unit->constantValue.str->refcount, 3);
  Code_Execute(nullptr, nullptr, unit, &a, 0);  // releases what the result held
  EXPECT_EQ(unit->constantValue.str->refcount, 3);
  RValue_Release(&a);
  RValue_Release(&b);
}

// Units registered together take the slots, units and null slots that registering them one by
// one gives, whether the table has room already or must grow, with code units or without.
TEST_F(CodeUnits, UnitsRegisteredTogetherMatchOneByOne) {
  const std::vector<int32_t> numbers = {4, -1, 7, -1, -1, 2, static_cast<int32_t>(0x80000003u)};
  struct Case {
    const char* name;
    int32_t before;  // slots registered first
    bool units;      // code units in use
  };
  for (const Case& c : {Case{"empty table", 0, true}, Case{"after others", 3, true},
                        Case{"a long table", 100, true}, Case{"no code units", 5, false}}) {
    SCOPED_TRACE(c.name);
    Value_SetCompiledMode(c.units);
    auto snapshot = [] {
      std::vector<int32_t> held;
      for (int32_t i = 0; i < Value_CodeTableCount(); ++i)
        held.push_back(Code_Get(i) == nullptr ? -2 : Code_Get(i)->index);
      return held;
    };
    Value_CodeTableClear();
    for (int32_t i = 0; i < c.before; ++i) Code_Register(i, 0);
    std::vector<int32_t> single;
    for (int32_t n : numbers) single.push_back(Code_Register(n, 0));
    const std::vector<int32_t> heldSingly = snapshot();
    Value_CodeTableClear();
    for (int32_t i = 0; i < c.before; ++i) Code_Register(i, 0);
    std::vector<int32_t> together = numbers;
    Value_CodeRegisterMany(together.data(), together.size(), 0);
    EXPECT_EQ(together, single);
    EXPECT_EQ(snapshot(), heldSingly);
    EXPECT_EQ(Code_Register(9, 0), static_cast<int32_t>(c.before + numbers.size()));
  }
}

// A load reserves the table for hundreds of thousands of slots at once, most of them holding no
// unit: the slots past those written, within and past a reservation that large, read null, and
// a run follows the slots before it.
TEST_F(CodeUnits, ALargeReservedTableHoldsNullsWhereNothingWasMade) {
  Value_SetCompiledMode(true);
  Value_CodeTableClear();
  Code_Register(5, 0);
  Value_CodeReserveSlots(400000);
  std::vector<int32_t> numbers(300000, -1);
  numbers[0] = 1;
  numbers[150000] = 2;
  numbers.back() = 3;
  Value_CodeRegisterMany(numbers.data(), numbers.size(), 0);
  for (const size_t i : {size_t{0}, size_t{1}, size_t{299999}}) EXPECT_EQ(numbers[i], static_cast<int32_t>(i) + 1);
  EXPECT_EQ(Value_CodeTableCount(), 300001);
  EXPECT_EQ(Code_Get(0)->index, 5) << "moved with the table";
  for (const auto& [slot, index] : std::vector<std::pair<int32_t, int32_t>>{
           {1, 1}, {2, -2}, {150001, 2}, {150002, -2}, {299999, -2}, {300000, 3}, {300001, -2}, {399999, -2}}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Code_Get(slot) == nullptr ? -2 : Code_Get(slot)->index, index);
  }
  // Registered past the reservation, the table grows and the new slots read null too.
  std::vector<int32_t> more(200000, -1);
  Value_CodeRegisterMany(more.data(), more.size(), 0);
  EXPECT_EQ(more.front(), 300001);
  EXPECT_EQ(Code_Get(450000), nullptr);
  EXPECT_EQ(Code_Get(300000)->index, 3);
  EXPECT_EQ(Code_Register(8, 0), 500001);
  EXPECT_EQ(Code_Get(500001)->index, 8);
  Value_CodeTableClear();
}

// A run the table cannot grow to hold registers nothing and says so, rather than handing out
// slots that name other units.
TEST_F(CodeUnits, ARunTheTableCannotHoldRegistersNothing) {
  Value_SetCompiledMode(true);
  Value_CodeTableClear();
  Code_Register(4, 0);
  int32_t numbers[1] = {6};
  EXPECT_THROW(Value_CodeRegisterMany(numbers, size_t{INT32_MAX}, 0), std::bad_alloc);
  EXPECT_EQ(Value_CodeTableCount(), 1);
  EXPECT_EQ(numbers[0], 6);
  Value_CodeRegisterMany(numbers, 1, 0);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(Code_Get(1)->index, 6);
  Value_CodeTableClear();
}

TEST_F(CodeUnits, TableAndGlobalList) {
  const int32_t listed = Value_CodeListCount();
  EXPECT_EQ(Code_Register(0, 0), 0);
  EXPECT_EQ(Code_Register(-1, 0), 1);  // a null slot
  EXPECT_EQ(Code_Register(static_cast<int32_t>(0x80000001u), 0), 2);
  EXPECT_EQ(Code_Get(1), nullptr);
  EXPECT_EQ(Code_Get(2)->index, 1);  // the top bit is not part of the number
  EXPECT_EQ(Code_Get(3), nullptr);
  EXPECT_EQ(Code_Get(-1), nullptr);
  EXPECT_EQ(Value_CodeListCount(), listed + 2);
  EXPECT_EQ(Value_CodeListHead(), Code_Get(2));
  EXPECT_EQ(Value_CodeListHead()->next, Code_Get(0));
  Value_CodeTableClear();
  EXPECT_EQ(Value_CodeListCount(), listed);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Code_Register(i % 3, 0), i);
  EXPECT_EQ(Value_CodeTableCount(), 50);
}

// A small game data image with a CODE chunk of two new-format entries.
struct Image {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(256, 0);
  uint32_t offsets[2] = {64, 128};
  void Put32(size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
  void Put16(size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); }
  Image() {
    std::memcpy(&bytes[16], "bws_Object_o_Create_0", 22);
    Put32(64, 16);                                    // name
    Put32(68, 8);                                     // bytecode length
    Put16(72, 3);                                     // locals
    Put16(74, static_cast<uint16_t>((5 << 13) | 2));  // flags 5, two arguments
    Put32(76, 200 - 76);                              // bytecode at 200
    Put32(80, 0x55);
    Put32(128, 16);
    Put32(132, 4000);  // longer than the image: damaged
    Put32(140, 4);
  }
};

TEST_F(CodeUnits, BytecodeUnitsReadTheirCodeEntry) {
  Image image;
  const CodeChunkView view{image.bytes.data(), image.bytes.size(), 2, image.offsets, true};
  Value_SetGameDataCodeChunk(&view);
  Value_SetCompiledMode(false);
  CCode* unit = Code_Get(Code_Register(static_cast<int32_t>(0x80000000u), 0));
  ASSERT_NE(unit, nullptr);
  EXPECT_STREQ(unit->name, "bws_Object_o_Create_0");
  ASSERT_NE(unit->bytecode, nullptr);
  EXPECT_EQ(unit->bytecode->size, 8);
  EXPECT_EQ(unit->bytecode->bytecode, image.bytes.data() + 200);
  EXPECT_FALSE(unit->bytecode->ownsBytecode);
  EXPECT_EQ(unit->localsCount, 3);
  EXPECT_EQ(unit->argumentCount, 2);
  EXPECT_EQ(unit->codeFlags, 5u | 0x80000000u);
  EXPECT_EQ(unit->extraOffset, 0x55u);
  EXPECT_EQ(unit->compiledEntry, nullptr);
  EXPECT_EQ(unit->debugText, nullptr);  // no debug-information file

  CCode* damaged = Code_Get(Code_Register(1, 0));
  EXPECT_EQ(damaged->bytecode, nullptr);
  CCode* beyond = Code_Get(Code_Register(9, 0));
  EXPECT_EQ(beyond->name, nullptr);
  EXPECT_STREQ(beyond->debugText, "");
}

// A debug-information image: a two-word record for code 0 at 16, the word at 28 holding the
// offset of code 0's source text (44); the other entries are damaged in one way each.
struct DebugImage {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(96, 0);
  uint32_t indexes[4] = {0, 1, 2, 7};
  uint32_t offsets[3] = {16, 88, 18};  // fine; a record longer than the image; unaligned
  uint32_t scripts[3] = {28, 92, 0};   // fine; a text offset beyond the image; none
  void Put32(size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
  DebugImage() {
    Put32(16, 2);
    Put32(20, 0);
    Put32(24, 5);
    Put32(28, 44);
    std::memcpy(&bytes[44], "x = 1;", 7);
    Put32(88, 100);
    Put32(92, 200);
  }
  DebugInfoView View() { return {bytes.data(), uint32_t(bytes.size()), indexes, 4, offsets, 3, scripts, 3}; }
};

TEST_F(CodeUnits, DebugInformationIsReadInsideTheImageOnly) {
  DebugImage image;
  const DebugInfoView view = image.View();
  Value_SetDebugInfo(&view);
  struct Case {
    int32_t code;
    bool record;
    const char* text;
  };
  const Case cases[] = {
      {0, true, "x = 1;"},
      {1, false, nullptr},   // the record runs past the image; the text offset lies beyond it
      {2, false, nullptr},   // an unaligned record; no text
      {3, false, nullptr},   // the record index is beyond the offsets table; no SCPT entry
      {-1, false, nullptr},
      {4, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const uint32_t* record = DebugInfo_GetCodeRecord(c.code);
    EXPECT_EQ(record != nullptr, c.record);
    if (c.record) {
      EXPECT_EQ(record, reinterpret_cast<const uint32_t*>(image.bytes.data() + 16));
    }
    const char* text = Value_DebugCodeText(c.code);
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr);
    } else {
      EXPECT_STREQ(text, c.text);
    }
  }
  Value_SetDebugInfo(nullptr);
  EXPECT_EQ(DebugInfo_GetCodeRecord(0), nullptr) << "no file loaded";
  EXPECT_EQ(Value_DebugCodeText(0), nullptr);
}

TEST_F(CodeUnits, BytecodeUnitsTakeTheirDebugTableAndSourceText) {
  Image code;
  const CodeChunkView chunk{code.bytes.data(), code.bytes.size(), 2, code.offsets, true};
  Value_SetGameDataCodeChunk(&chunk);
  Value_SetCompiledMode(false);
  DebugImage debug;
  const DebugInfoView view = debug.View();
  Value_SetDebugInfo(&view);
  CCode* unit = Code_Get(Code_Register(0, 0));
  Value_SetDebugInfo(nullptr);
  ASSERT_NE(unit, nullptr);
  EXPECT_STREQ(unit->debugText, "x = 1;") << "the stepping and the error report read the source text";
  ASSERT_NE(unit->debugTable, nullptr);
  EXPECT_EQ(unit->debugTable->size, 8);
  EXPECT_EQ(unit->debugTable->bytecode, debug.bytes.data() + 20);
}

TEST(Nursery, BumpFreeLastAndReset) {
  // Start from a base block, whatever earlier tests left: a first use has none yet.
  Nursery_Alloc(1024);
  Nursery_Reset();
  void* a = Nursery_Alloc(24);
  void* b = Nursery_Alloc(5);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 24);
  Nursery_FreeLast(a);  // not the last allocation: ignored
  void* c = Nursery_Alloc(8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 8, 0u);  // a value after an odd-length text is aligned
  Nursery_FreeLast(c);
  EXPECT_EQ(Nursery_Alloc(8), c);
  void* big = Nursery_Alloc(100000);  // a new chunk
  ASSERT_NE(big, nullptr);
  std::memset(big, 1, 100000);
  Nursery_Reset();  // the base block grows to the last chunk's size
  void* first = Nursery_Alloc(16);
  Nursery_Reset();
  EXPECT_EQ(Nursery_Alloc(16), first);  // after a reset the next allocation starts at the base block
  Nursery_Reset();
}

TEST(StackTrace, EntriesChainFromTheInnermostAndUnlinkOnException) {
  ASSERT_EQ(Value_StackTraceHead(), nullptr);
  StackTraceEntry outer;
  StackTrace_Push(&outer, "bws_Script_Outer", 3);
  try {
    StackTraceScope inner("bws_Script_Inner", 10);
    inner.SetLine(12);
    EXPECT_EQ(Value_StackTraceHead(), inner.Entry());
    EXPECT_EQ(Value_StackTraceHead()->prev, &outer);
    EXPECT_EQ(Value_StackTraceHead()->line, 12);
    throw std::runtime_error("unwind");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Value_StackTraceHead(), &outer);
  StackTrace_Pop(&outer);
  EXPECT_EQ(Value_StackTraceHead(), nullptr);
}

TEST(RuntimeError, ThrowsSuppressesAndCutsLongMessages) {
  EXPECT_EQ(CaughtError([] { Runtime_ReportError("bad %d of %s", 3, "four"); }), "bad 3 of four");
  EXPECT_EQ(CaughtError([] { Runtime_ReportErrorText("100% sure"); }), "100% sure");
  const std::string longText(3000, 'q');
  const std::string cut = CaughtError([&] { Runtime_ReportError("%s", longText.c_str()); });
  EXPECT_EQ(cut, std::string(1023, 'q'));

  Value_SetErrorPending(false);
  {
    ErrorSuppressionScope quiet;
    Runtime_ReportError("ignored %d", 1);  // returns
    EXPECT_TRUE(Value_ErrorPending());
    EXPECT_TRUE(Value_ErrorReportingSuppressed());
  }
  EXPECT_FALSE(Value_ErrorReportingSuppressed());
  RValue result = Undefined();
  Code_Execute(nullptr, nullptr, nullptr, &result, 0);
  EXPECT_FALSE(Value_ErrorPending());  // each run starts clean
}

TEST(VxBWSException, HoldsAReferenceToItsValue) {
  Str s("thrown");
  {
    VxBWSException e(s.value());
    EXPECT_EQ(s.get()->str->refcount, 2);
    VxBWSException copy(e);
    EXPECT_EQ(s.get()->str->refcount, 3);
    copy = e;
    EXPECT_EQ(s.get()->str->refcount, 3);
    EXPECT_STREQ(Value_StringText(&copy.Value()), "thrown");
  }
  EXPECT_EQ(s.get()->str->refcount, 1);
}

}  // namespace bw::code_unit_test
