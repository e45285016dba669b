/*
 * Checks the debugger's data commands by packing request fields, passing them to Debug_ReadCommand
 * and reading the reply back field by field. The fixture starts each test with empty
 * data-structure tables and its own global object, and puts the shared debugger state back
 * afterwards. Most tests ask on the test's own thread, which the commands treat as the main one; a
 * few ask from a second thread to see what is withheld there. Two tests go through the real server
 * with a client on its own thread while the test thread polls. A closing AtEnd check shows that a
 * reply holds nothing beyond the expected fields.
 */
#include "runner/debug/debugger/debugger_data_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/ds/ds_tables.h"
#include "runner/debug/debugger/debugger_ds_setter.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_object_writer.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_read.h"
#include "tests/fixtures/runner/debug/debugger/debugger_test_client.h"
#include "runner/debug/debugger/debugger_value_writer.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/instance/object_types.h"
#include "runner/instance/timelines.h"
#include "runner/room/rooms.h"
#include "runner/base/cevent.h"
#include "tests/fixtures/runner/interp/vm_test_support.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/scripts.h"
#include "platform/sdl_window.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/surface_table.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/array_holder.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "platform/monotonic_clock.h"

namespace bw::debugger_data_commands_test {

using registries_test::Real;

// The caller owns the string reference in the result and drops it with RValue_ReleaseIfRef after
// adding the value to a structure.
RValue Text(const char* t) {
  RValue v;
  Value_RValueInitStringBytes(&v, t, uint32_t(std::strlen(t)));
  return v;
}

// A reply body read back field by field.
struct Body {
  // Must stay declared before the reader: members are initialised in declaration order, and the
  // reader is built over this vector's data.
  std::vector<uint8_t> bytes;
  DebugPacketReader in{nullptr, 0};
  // The reader takes its pointer from the member, since the parameter has been moved from by then.
  // Functions return a Body as a temporary, which is built directly in the caller's variable.
  explicit Body(std::vector<uint8_t> b) : bytes(std::move(b)), in(bytes.data(), bytes.size()) {}
  uint32_t U32() { return in.U32(); }
  int32_t S32() { return in.S32(); }
  uint64_t U64() { return in.U64(); }
  double F64() { return in.F64(); }
  float F32() {
    const uint32_t w = in.U32();
    float f;
    // Copies the bits of the word into the float, where a cast would convert the number.
    std::memcpy(&f, &w, 4);
    return f;
  }
  std::string Text() { return in.Text(); }
  // A value record: kind word, then its number (reals, bools, int32) or text.
  std::string Value() {
    // Only the masked bits choose the payload's layout; other bits of the kind word are dropped.
    const uint32_t kind = U32() & KIND_MASK;
    switch (kind) {
      // std::to_string writes six decimals, which is why the tests expect 7 as "7.000000".
      case KIND_REAL: case KIND_BOOL: return std::to_string(F64());
      case KIND_STRING: return "'" + Text() + "'";
      case KIND_INT32: return std::to_string(S32());
      case KIND_ARRAY: case KIND_PTR: case KIND_INT64: case KIND_REF: U64(); return "u64";
      case KIND_OBJECT: U64(); S32(); return "object";
      // No payload is read for other kinds, so if one were sent, the fields after it would be out
      // of step and the test would fail.
      default: return "kind" + std::to_string(kind);
    }
  }
  // Both halves are needed: a reply with too much leaves bytes behind, and one with too little
  // makes the reader fail.
  bool AtEnd() const { return in.remaining() == 0 && !in.failed(); }
};

class DebuggerData : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    // Empties the tables, so a test's first structure of a kind can be expected at index 0.
    Ds_FreeAll();
    // Made with plain new and deleted in TearDown, so the fixture owns it and not the object pool.
    global_ = new VxObjectBase(3, KIND_UNSET);
    g_globalObject = global_;
  }
  void TearDown() override {
    Ds_FreeAll();
    Buffer_DeleteAll();
    // The name threshold and the paused flag are shared by the whole process, so a value left by
    // one test would change the replies in the next.
    Debug_VariableNameThreshold = VARIABLE_ID_USER_BASE;
    Debug_Link().paused = false;
    // Cleared before the delete, so the global pointer does not outlive its object.
    g_globalObject = nullptr;
    delete global_;
    World::TearDown();
  }

  // The reply body of one read command over the request's fields.
  static Body Ask(uint32_t command, const DebugReply& request) {
    // Requests are built with DebugReply too, because its writers append the same field types that
    // the packet reader takes.
    DebugPacketReader in(request.bytes.data(), request.bytes.size());
    DebugReply reply;
    EXPECT_TRUE(Debug_ReadCommand(command, reply, in)) << command;
    return Body(reply.bytes);
  }

  // Each item's value is its own position, so the first value of a window shows where the window
  // began.
  static int32_t NewList(int32_t items) {
    const int32_t index = Ds_ListTable().AllocIndex();
    Ds_ListTable().slots[index] = new CDS_List;
    for (int32_t i = 0; i < items; ++i) {
      RValue v = Real(i);
      Ds_ListTable().slots[index]->Add(&v);
    }
    return index;
  }
  // The last item pushed is on top, so a stack of 5 has 4 at the top and 0 at the bottom.
  static int32_t NewStack(int32_t items) {
    const int32_t index = Ds_StackTable().AllocIndex();
    Ds_StackTable().slots[index] = new CDS_Stack;
    for (int32_t i = 0; i < items; ++i) {
      RValue v = Real(i);
      Ds_StackTable().slots[index]->Push(&v);
    }
    return index;
  }
  // Item 0 goes in first and is therefore the oldest.
  static int32_t NewQueue(int32_t items) {
    const int32_t index = Ds_QueueTable().AllocIndex();
    Ds_QueueTable().slots[index] = new CDS_Queue;
    for (int32_t i = 0; i < items; ++i) {
      RValue v = Real(i);
      Ds_QueueTable().slots[index]->Enqueue(&v);
    }
    return index;
  }
  static int32_t NewGrid(int32_t width, int32_t height) {
    const int32_t index = Ds_GridTable().AllocIndex();
    auto* grid = new CDS_Array2D(width, height);
    for (int32_t x = 0; x < width; ++x)
      for (int32_t y = 0; y < height; ++y) {
        // The value names its cell: column 3, row 1 holds 301.
        RValue v = Real(x * 100 + y);
        grid->StoreAt(x, y, &v);
      }
    Ds_GridTable().slots[index] = grid;
    return index;
  }

  // Command 13 for one structure: the values it sends after the window header.
  struct Window {
    // Holds kNotFound when no structure has the index, and then the other two members keep their
    // defaults.
    uint32_t total = 0;
    // Signed, because a start past the end is answered with a negative count.
    int32_t count = 0;
    std::vector<std::string> values;
  };
  // Reads the layout shared by kinds 0 to 4. A grid that exists is laid out differently, so kind 5
  // is used here only with a bad index.
  static Window ReadWindow(uint32_t kind, int32_t index, int32_t start) {
    DebugReply r;
    r.U32(1);
    r.U32(kind);
    r.S32(index);
    r.S32(start);
    Body b = Ask(13, r);
    EXPECT_EQ(b.U32(), 1u);
    EXPECT_EQ(b.U32(), kind);
    EXPECT_EQ(b.S32(), index);
    EXPECT_EQ(b.S32(), start < 0 ? 0 : start);
    Window w;
    w.total = b.U32();
    // The not-found word ends the entry, so there is no count to read.
    if (w.total == kNotFound) return w;
    // A negative count makes the loop below run zero times, and AtEnd then shows that no values
    // were sent.
    w.count = b.S32();
    for (int32_t i = 0; i < w.count; ++i) {
      w.values.push_back(b.Value());
      if (kind == 1) w.values.push_back(b.Value());  // key, then value
      if (kind == 4) b.F64();                        // the priority
    }
    EXPECT_TRUE(b.AtEnd());
    return w;
  }
  // Usable in the function above its declaration, because member function bodies see the complete
  // class.
  static constexpr uint32_t kNotFound = 0xFFFFFFFFu;

  VxObjectBase* global_ = nullptr;
};

TEST_F(DebuggerData, WindowsSendAtMostFiftyElementsFromTheStart) {
  // More than two windows of 50, so a start of 100 leaves a short last window of 20 items.
  const int32_t list = NewList(120);
  const int32_t stack = NewStack(5);
  const int32_t small = NewList(3);
  struct Case {
    uint32_t kind;
    int32_t index, start;
    int32_t count;
    std::string first;
  } cases[] = {
      {0, list, -1, 0, ""},            // too big to send whole
      {0, list, 0, 50, "0.000000"},
      {0, list, 100, 20, "100.000000"},
      {0, list, 130, -10, ""},          // past the end: a negative count, nothing sent
      {0, small, -1, 3, "0.000000"},    // small enough to send whole
      {2, stack, 1, 4, "3.000000"},     // the top minus one first
  };
  // The count follows from size minus start, capped at 50: 120 - 100 gives 20 and 120 - 130 gives
  // -10. The stack of 5 read from 1 gives 4 items, beginning with 3 because the top item, 4, is
  // skipped.
  for (const Case& c : cases) {
    Window w = ReadWindow(c.kind, c.index, c.start);
    EXPECT_EQ(w.count, c.count) << c.kind << " " << c.start;
    if (!c.first.empty()) {
      ASSERT_FALSE(w.values.empty()) << c.start;
      EXPECT_EQ(w.values.front(), c.first) << c.start;
    }
  }
  // The whole window runs from the top of the stack downwards.
  EXPECT_EQ(ReadWindow(2, stack, 1).values, (std::vector<std::string>{"3.000000", "2.000000", "1.000000", "0.000000"}));
}

TEST_F(DebuggerData, EveryKindReadsItsElementsAndABadIndexIsNotFound) {
  // These take slot 0 of their tables, and the literal index 0 in the reads below depends on it.
  NewList(2);
  NewStack(2);
  NewQueue(3);
  RValue dummy = Real(0);
  (void)dummy;
  const int32_t map = Ds_MapTable().AllocIndex();
  Ds_MapTable().slots[map] = new CDS_Dictionary;
  RValue k = Text("key");
  RValue v = Real(7);
  Ds_MapTable().slots[map]->Add(&k, &v);
  // The key was made with a string reference of its own; the map is expected to work without it
  // from here on.
  RValue_ReleaseIfRef(&k);
  const int32_t priority = Ds_PriorityTable().AllocIndex();
  Ds_PriorityTable().slots[priority] = new CDS_Priority;
  RValue pv = Text("job");
  RValue pp = Real(2.5);
  Ds_PriorityTable().slots[priority]->Add(&pv, &pp);
  RValue_ReleaseIfRef(&pv);

  EXPECT_EQ(ReadWindow(0, 0, -1).values, (std::vector<std::string>{"0.000000", "1.000000"}));
  EXPECT_EQ(ReadWindow(1, map, -1).values, (std::vector<std::string>{"'key'", "7.000000"}));
  EXPECT_EQ(ReadWindow(1, map, -1).count, 1);
  // Items 0 and 1 were pushed in that order, so a stack read from 0 gives them reversed, while the
  // queue read below keeps their order.
  EXPECT_EQ(ReadWindow(2, 0, 0).values, (std::vector<std::string>{"1.000000", "0.000000"}));
  EXPECT_EQ(ReadWindow(3, 0, 1).values, (std::vector<std::string>{"1.000000", "2.000000"}));  // oldest first
  EXPECT_EQ(ReadWindow(4, priority, 0).values, (std::vector<std::string>{"'job'"}));
  // Covers an index past every table's end and a negative one, for each of the six kinds.
  for (uint32_t kind = 0; kind < 6; ++kind) {
    EXPECT_EQ(ReadWindow(kind, 99, 0).total, kNotFound) << kind;
    EXPECT_EQ(ReadWindow(kind, -1, 0).total, kNotFound) << kind;
  }
  // A kind outside 0 to 5 writes nothing after the three words.
  DebugReply r;
  r.U32(1);
  r.U32(9);
  r.S32(0);
  r.S32(0);
  Body b = Ask(13, r);
  // Four words of 4 bytes: the entry count, then the echoed kind, index and start.
  EXPECT_EQ(b.bytes.size(), 16u);
}

TEST_F(DebuggerData, GridsSendOneColumnOrTheWholeOfASmallGrid) {
  // For grids the start field names a column. This grid has 20 * 20 = 400 cells and is sent whole
  // for -1; the next has 420 and sends no column at all.
  const int32_t square = NewGrid(20, 20);
  const int32_t wide = NewGrid(21, 20);
  struct Case {
    int32_t grid, column;
    uint32_t columns;
  } cases[] = {{square, -1, 20}, {wide, -1, 0}, {square, 3, 1}, {wide, 20, 1}, {square, 20, 0}, {square, 1 << 30, 0}};
  // Column 20 is one past the end of the square grid but the last of the wide one. Multiplied by
  // 20 rows, 1 << 30 would overflow 32 bits, so it also shows that a huge column is refused
  // cleanly.
  for (const Case& c : cases) {
    DebugReply r;
    r.U32(1);
    r.U32(5);
    r.S32(c.grid);
    r.S32(c.column);
    Body b = Ask(13, r);
    b.U32();
    b.U32();
    b.U32();
    b.U32();
    const uint32_t width = b.U32();
    EXPECT_EQ(b.U32(), 20u);
    EXPECT_EQ(b.U32(), c.columns) << c.column;
    std::vector<std::string> cells;
    // A column count of 0 reads nothing here, and the AtEnd check then proves that no cells were
    // sent.
    for (uint32_t i = 0; i < c.columns * 20; ++i) cells.push_back(b.Value());
    EXPECT_TRUE(b.AtEnd()) << c.column;
    if (c.columns == 1) {
      // Index 1 is the second cell sent. Its expected value, 301 for column 3, shows that a column
      // travels row by row.
      EXPECT_EQ(cells[1], std::to_string(double(c.column * 100 + 1)));
    }
    (void)width;
  }
}

// The set-value request as the IDE sends it.
DebugReply SetRequest(uint32_t kind, int32_t index, int32_t position, int32_t row, const char* text, double real) {
  // The type word is 1 for text and 0 for a real, and decides how the rest of the packet is read.
  // Passing null for the text selects the real.
  DebugReply r;
  r.U32(kind);
  r.S32(index);
  r.S32(position);
  r.S32(row);
  r.U32(text != nullptr ? 1 : 0);
  if (text != nullptr) r.Text(text);
  else r.F64(real);
  return r;
}

TEST_F(DebuggerData, SetValueStoresWhereTheReadShowedTheElementAndRefusesTheRest) {
  const int32_t list = NewList(3);
  const int32_t stack = NewStack(3);
  const int32_t queue = NewQueue(2);
  const int32_t grid = NewGrid(3, 2);
  const int32_t map = Ds_MapTable().AllocIndex();
  Ds_MapTable().slots[map] = new CDS_Dictionary;
  // Three entries, so that position 1 has a neighbour on both sides and position 3 is one past the
  // end.
  for (const char* key : {"a", "b", "c"}) {
    RValue k = Text(key);
    RValue v = Real(0);
    Ds_MapTable().slots[map]->Add(&k, &v);
    RValue_ReleaseIfRef(&k);
  }
  const int32_t priority = Ds_PriorityTable().AllocIndex();
  Ds_PriorityTable().slots[priority] = new CDS_Priority;
  RValue pv = Real(1), pp = Real(9);
  Ds_PriorityTable().slots[priority]->Add(&pv, &pp);

  // The position is the item for most kinds and the column for grids, where the row matters as
  // well. The 3 by 2 grid therefore accepts (2, 1), its last cell, and refuses (3, 0) and (0, 2).
  struct Case {
    uint32_t kind;
    int32_t index, position, row;
    const char* text;
    double real;
    uint32_t stored;
  } cases[] = {
      {0, list, 1, 99, "abc", 0, 1},   // the row is ignored but by grids
      {0, list, 2, 0, nullptr, 3.5, 1},
      {0, list, 3, 0, nullptr, 1, 0},  // one past the end
      {0, list, -1, 0, nullptr, 1, 0},
      {2, stack, 0, 0, nullptr, 42, 1},   // the top
      {2, stack, 2, 0, nullptr, -42, 1},  // the bottom
      {3, queue, 2, 0, nullptr, 5, 0},    // tail - head: refused
      {3, queue, 1, 0, nullptr, 5, 1},
      {5, grid, 2, 1, "cell", 0, 1},
      {5, grid, 3, 0, nullptr, 1, 0},
      {5, grid, 0, 2, nullptr, 1, 0},
      {1, map, 1, 0, nullptr, 8, 1},
      {1, map, 3, 0, nullptr, 8, 0},
      {4, priority, 0, 0, nullptr, 6, 1},
      {4, priority, 1, 0, nullptr, 6, 0},
      {6, list, 0, 0, nullptr, 1, 0},     // no such kind
      {0, 77, 0, 0, nullptr, 1, 0},       // no such list
      {0, -5, 0, 0, nullptr, 1, 0},
  };
  // The cases run in order against the same structures, so the reads after the loop show their
  // combined result.
  for (const Case& c : cases) {
    Body b = Ask(17, SetRequest(c.kind, c.index, c.position, c.row, c.text, c.real));
    EXPECT_EQ(b.U32(), c.stored) << c.kind << " " << c.position;
  }
  // Item 0 was not the target of any accepted write, so it still has its first value; the refused
  // positions 3 and -1 changed nothing.
  EXPECT_EQ(ReadWindow(0, list, 0).values, (std::vector<std::string>{"0.000000", "'abc'", "3.500000"}));
  // The middle item keeps its 1, which shows that positions 0 and 2 reached the two ends.
  EXPECT_EQ(ReadWindow(2, stack, 0).values, (std::vector<std::string>{"42.000000", "1.000000", "-42.000000"}));
  EXPECT_EQ(ReadWindow(3, queue, 0).values, (std::vector<std::string>{"0.000000", "5.000000"}));
  EXPECT_EQ(ReadWindow(4, priority, 0).values, (std::vector<std::string>{"6.000000"}));
  EXPECT_EQ(Ds_PriorityTable().slots[priority]->PriorityAt(0)->real, 9);  // the priority stays
  EXPECT_STREQ(Value_StringText(Ds_GridTable().slots[grid]->Cell(2, 1)), "cell");
  // The map entry keeps its key and shows the new value in the same position.
  Window m = ReadWindow(1, map, 0);
  std::vector<std::string> before;
  // Three entries of a key and a value each, so the entry at position 1 is at indices 2 and 3.
  ASSERT_EQ(m.values.size(), 6u);
  EXPECT_EQ(m.values[3], "8.000000");
  // Taken from the reply and not written as "b", so the test does not depend on the order in which
  // the map lists its keys.
  const std::string key = m.values[2];
  // Overwrites the same entry with text, so the value's kind changes as well while the key must
  // stay in place.
  EXPECT_EQ(Ask(17, SetRequest(1, map, 1, 0, "x", 0)).U32(), 1u);
  Window again = ReadWindow(1, map, 0);
  EXPECT_EQ(again.values[2], key);
  EXPECT_EQ(again.values[3], "'x'");
}

TEST_F(DebuggerData, ACutSetRequestStoresNothing) {
  const int32_t list = NewList(1);
  DebugReply r = SetRequest(0, list, 0, 0, nullptr, 9);
  // Cuts into the 8-byte number at the end. The kind, index, position and type are all intact and
  // name a real item, so only the reader's failed state can stop the store.
  r.bytes.resize(r.bytes.size() - 3);
  EXPECT_EQ(Ask(17, r).U32(), 0u);
  EXPECT_EQ(ReadWindow(0, list, 0).values, (std::vector<std::string>{"0.000000"}));
}

TEST_F(DebuggerData, AStructStoredInAGridGivesTheGridItsCollectorProxy) {
  const int32_t grid = NewGrid(2, 2);
  // A grid that holds only reals has no proxy yet.
  EXPECT_EQ(Ds_GridTable().slots[grid]->Proxy(), nullptr);
  RValue s;
  s.kind = KIND_OBJECT;
  s.flags = 0;
  s.obj = VxObjectBase_AllocPooled(0, KIND_UNSET, 0);
  // Calls the setter directly, because the packet can carry only text or a real and so could not
  // deliver a struct.
  EXPECT_TRUE(Debug_SetGridCell(grid, 1, 1, &s));
  EXPECT_NE(Ds_GridTable().slots[grid]->Proxy(), nullptr);
  EXPECT_EQ(Ds_GridTable().slots[grid]->Cell(1, 1)->obj, s.obj);
  // A negative column is refused even though the value and the grid are good.
  EXPECT_FALSE(Debug_SetGridCell(grid, -1, 0, &s));
}

TEST_F(DebuggerData, ValuesTravelAsTheirKindWordAndPayload) {
  RValue i32;
  bw::Value_InitInt32(&i32, -2);
  RValue yes;
  yes.kind = KIND_BOOL;
  yes.flags = 0;
  yes.real = 1;
  RValue nullText;
  nullText.kind = KIND_STRING;
  nullText.flags = 0;
  // A string value without a text record; it must travel as readable text and not be followed.
  nullText.str = nullptr;
  DebugReply r;
  Debug_WriteValue(r, &i32);
  Debug_WriteValue(r, &yes);
  Debug_WriteValue(r, &nullText);
  Body b(r.bytes);
  EXPECT_EQ(b.U32(), uint32_t(KIND_INT32));
  EXPECT_EQ(b.S32(), -2);
  EXPECT_EQ(b.U32(), uint32_t(KIND_BOOL));
  EXPECT_EQ(b.F64(), 1.0);
  EXPECT_EQ(b.U32(), uint32_t(KIND_STRING));
  // Looks at the length word without consuming it. The text read back has six characters, so the
  // length counts one byte more than that.
  EXPECT_EQ(Debug_LoadU32(r.bytes.data() + b.in.position()), 7u);
  EXPECT_EQ(b.Text(), "<null>");
  EXPECT_TRUE(b.AtEnd());
}

TEST_F(DebuggerData, InstancesAreAnsweredByIdAndUnknownOnesWithZero) {
  ObjectAsset* object = AddObject(4, "oThing");
  CInstance* thing = AddInstance(object, 100007);
  thing->x = 12.5f;
  thing->y = -3;
  const int32_t score = Variable_GetOrAddId("score");
  // Variables at or above the threshold travel by name, so 0 makes even the first user variable do
  // so.
  Debug_VariableNameThreshold = 0;  // the IDE was sent no names
  RValue five = Real(5);
  Variable_SetOnObject(thing, score, ARRAY_INDEX_NONE, &five);
  DebugReply r;
  r.U32(3);
  r.S32(100007);
  // An id with no instance, followed by a negative one; each must still get its own entry in the
  // reply.
  r.S32(555);
  r.S32(-4);
  Body b = Ask(7, r);
  EXPECT_EQ(b.U32(), 3u);
  EXPECT_EQ(b.U32(), 100007u);
  ASSERT_EQ(b.U32(), 1u);
  // The instance record repeats the id that the entry has already echoed.
  EXPECT_EQ(b.U32(), 100007u);  // id
  EXPECT_EQ(b.U32(), 4u);       // object_index
  EXPECT_EQ(b.F32(), 12.5f);
  EXPECT_EQ(b.F32(), -3.0f);
  // The rest of the 81 fields, then the instance's own variables.
  for (int f = 5; f <= 80; ++f) b.U32();
  b.Value();  // sequence_instance
  // One variable of the instance's own follows the built-in fields.
  ASSERT_EQ(b.U32(), 1u);
  EXPECT_EQ(b.S32(), -1);  // known by name only: no names were sent to the IDE
  EXPECT_EQ(b.Text(), "score");
  EXPECT_EQ(b.Value(), "5.000000");
  EXPECT_EQ(b.U32(), 555u);
  EXPECT_EQ(b.U32(), 0u);
  // A negative id is echoed with its bits unchanged.
  EXPECT_EQ(b.U32(), uint32_t(-4));
  EXPECT_EQ(b.U32(), 0u);
  EXPECT_TRUE(b.AtEnd());
}

TEST_F(DebuggerData, StructsAndArraysAreAnsweredOnlyAtAddressesOfLiveObjects) {
  VxObjectBase* s = VxObjectBase_AllocPooled(0, KIND_UNSET, 0);
  RValue hp = Real(30);
  Variable_SetOnObject(s, Variable_GetOrAddId("hp"), ARRAY_INDEX_NONE, &hp);
  // No object is registered here. Reading through it could crash, so the test also shows that the
  // address is only compared.
  uint64_t bogus = 0x1234567800ull;
  DebugReply r;
  r.U32(2);
  r.U64(uint64_t(reinterpret_cast<uintptr_t>(s)));
  r.U64(bogus);
  Body b = Ask(8, r);
  EXPECT_EQ(b.U32(), 2u);
  EXPECT_EQ(b.U64(), uint64_t(reinterpret_cast<uintptr_t>(s)));
  ASSERT_EQ(b.U32(), 1u);
  // The first 1 says that the object was found; this one is its number of members.
  ASSERT_EQ(b.U32(), 1u);
  EXPECT_EQ(b.Text(), "hp");
  EXPECT_EQ(b.Value(), "30.000000");
  EXPECT_EQ(b.U64(), bogus);
  EXPECT_EQ(b.U32(), 0u);
  EXPECT_TRUE(b.AtEnd());

  RValue array;
  array.kind = KIND_ARRAY;
  array.flags = 0;
  array.arr = ScriptArray_Create();
  for (int i = 0; i < 3; ++i) {
    RValue e = Real(i * 2);
    // Fills the elements with 0, 2 and 4, so a value differs from its index except at 0.
    RValue_SetIndexed(&array, &e, nullptr, i);
  }
  // An array holder without its record is not an array at address 0.
  auto* emptyHolder = new GCArrayThing();
  ScriptArray* record = emptyHolder->array;
  // The holder's key is now null, the same number as the address that the next request asks for.
  emptyHolder->array = nullptr;
  DebugReply zero;
  zero.U32(1);
  zero.U64(0);
  zero.S32(0);
  Body zb = Ask(12, zero);
  zb.U32();
  zb.U64();
  EXPECT_EQ(zb.U32(), 0u);
  // Puts the record back, so the holder is whole again for the rest of the test and for the
  // clean-up.
  emptyHolder->array = record;
  DebugReply a;
  a.U32(2);
  a.U64(uint64_t(reinterpret_cast<uintptr_t>(array.arr)));
  a.S32(0);
  a.U64(bogus);
  a.S32(0);
  Body ab = Ask(12, a);
  EXPECT_EQ(ab.U32(), 2u);
  ab.U64();
  EXPECT_EQ(ab.U32(), 3u);
  // The start word between the two counts is 0, since arrays are sent from their first element.
  EXPECT_EQ(ab.U32(), 0u);
  EXPECT_EQ(ab.U32(), 3u);
  EXPECT_EQ(ab.Value(), "0.000000");
  EXPECT_EQ(ab.Value(), "2.000000");
  EXPECT_EQ(ab.Value(), "4.000000");
  EXPECT_EQ(ab.U64(), bogus);
  // The unknown address gets the same three words as a found array, all zero.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ab.U32(), 0u);
  EXPECT_TRUE(ab.AtEnd());
}

TEST_F(DebuggerData, AStateQueryAnswersTheRunningOrThePausedState) {
  const int32_t early = Variable_GetOrAddId("early");
  const int32_t late = Variable_GetOrAddId("late");
  RValue one = Real(1);
  Variable_SetOnObject(global_, early, ARRAY_INDEX_NONE, &one);
  Variable_SetOnObject(global_, late, ARRAY_INDEX_NONE, &one);
  // The IDE knows the names up to `early`: `late` travels by name.
  Debug_VariableNameThreshold = late;
  AddInstance(AddObject(2, "oA"), 100001);
  NewList(1);

  DebugReply running;
  running.S32(0x09);  // globals and the instance list
  Body b = Ask(11, running);
  EXPECT_EQ(b.U32(), 0u);  // running
  ASSERT_EQ(b.U32(), 2u);
  std::vector<std::string> names;
  for (int i = 0; i < 2; ++i) {
    const int32_t ref = b.S32();
    // A reference of -1 means that the name follows; another value is the variable's id less
    // VARIABLE_ID_USER_BASE.
    names.push_back(ref == -1 ? b.Text() : std::to_string(ref));
    b.Value();
  }
  // Sorted because the test does not rely on the order in which globals are listed. The digits of
  // the numeric entry sort before the letters of "late".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{std::to_string(early - VARIABLE_ID_USER_BASE), "late"}));
  // Elements of a braced list are evaluated from left to right, so the six reads happen in reply
  // order. Function arguments would give no such promise.
  const uint32_t counts[6] = {b.U32(), b.U32(), b.U32(), b.U32(), b.U32(), b.U32()};
  EXPECT_EQ(counts[0], uint32_t(Ds_ListTable().count));  // list slots
  EXPECT_EQ(b.U32(), 1u);    // one instance
  EXPECT_EQ(b.U32(), 100001u);
  // The instance's object index, after its id.
  EXPECT_EQ(b.U32(), 2u);
  EXPECT_TRUE(b.AtEnd());

  Debug_Link().paused = true;
  DebugReply paused;
  // With no flag set, the paused report still has to send each section's empty form, so its layout
  // does not shift.
  paused.S32(0);
  Body p = Ask(11, paused);
  EXPECT_EQ(p.U32(), 1u);
  p.U32();  // memory in use
  p.U64();  // pools
  EXPECT_EQ(p.U64(), 0xFFFFFFFFFFFFFFFFull);  // no interpreter run
  EXPECT_EQ(p.U32(), 0u);  // globals not asked for
  EXPECT_EQ(p.Text(), "");  // captured output
  for (int i = 0; i < 6; ++i) p.U32();
  EXPECT_EQ(p.U32(), 0u);  // no instance list
  EXPECT_EQ(p.U32(), 0u);  // no graphics counters
  EXPECT_EQ(p.U32(), 0u);  // no resources
  EXPECT_EQ(p.U32(), 0u);
  EXPECT_EQ(p.Text(), "");  // no pending error
  EXPECT_TRUE(p.AtEnd());
}

// The graphics block of the paused state carries the graphics layer's pending render states (1 to
// 37), then the frame's draws and batch flushes, then a 0.
TEST_F(DebuggerData, ThePausedStateCarriesTheGraphicsCounters) {
  RenderStateManager& states = Graphics_RenderStates();
  // Starts from the default states, so that values set earlier cannot hide a wrong index.
  states.Reset();
  const struct {
    int32_t index, value;
  } set[] = {{kRsZTestEnable, 1}, {kRsSrcBlend, 7}, {kRsDestBlend, 3}, {kRsAlphaTestRef, 200}, {37, 11}};
  // Five distinct values at scattered indices, with 37 as the last state sent, so a list that is
  // shifted or cut short is noticed.
  for (const auto& c : set) states.SetRenderState(c.index, c.value);
  // These calls return references to the live counters, so the test sets them directly without
  // drawing.
  bw::Graphics_FrameBatchCount() = 5;
  Graphics_VertexBatchFlushCount() = 9;
  Debug_Link().paused = true;
  DebugReply ask;
  ask.S32(0x02);
  Body p = Ask(11, ask);
  EXPECT_EQ(p.U32(), 1u);
  p.U32();
  p.U64();
  EXPECT_EQ(p.U64(), 0xFFFFFFFFFFFFFFFFull);  // no interpreter run
  EXPECT_EQ(p.U32(), 0u);
  EXPECT_EQ(p.Text(), "");
  for (int i = 0; i < 6; ++i) p.U32();
  EXPECT_EQ(p.U32(), 0u);  // no instance list
  // 37 render states, two counters and the closing 0 make 40 words.
  ASSERT_EQ(p.U32(), 40u);
  std::vector<uint32_t> words;
  for (int i = 0; i < 40; ++i) words.push_back(p.U32());
  // State numbers start at 1 and words at 0, so state 37 is found at index 36.
  for (int32_t i = 1; i <= 37; ++i) EXPECT_EQ(words[size_t(i - 1)], uint32_t(states.GetRenderState(i))) << i;
  for (const auto& c : set) EXPECT_EQ(words[size_t(c.index - 1)], uint32_t(c.value)) << c.index;
  EXPECT_EQ(words[37], 5u);
  EXPECT_EQ(words[38], 9u);
  EXPECT_EQ(words[39], 0u);
  // The states and counters belong to the graphics layer and TearDown does not touch them, so they
  // are put back here.
  states.Reset();
  bw::Graphics_FrameBatchCount() = 0;
  Graphics_VertexBatchFlushCount() = 0;
}

TEST_F(DebuggerData, BufferPagesStayInsideTheBuffer) {
  // 2500 bytes make two full pages and a last one of 2500 - 2048 = 452.
  const int32_t big = Buffer_Create(2500, 1, 1);
  const int32_t empty = Buffer_Create(0, 1, 1);
  // Marks the first byte of the last page, so that the data sent can be checked as well as the
  // offset.
  Buffer_Get(big)->m_pData[2048] = 0xAB;
  struct Case {
    int32_t index;
    uint32_t page;
    uint32_t offset, n;
  } cases[] = {{big, 0, 0, 1024}, {big, 2, 2048, 452}, {big, 9, 2048, 452}, {big, 0xFFFFFFFFu, 2048, 452},
               {empty, 0, 0, 0}, {empty, 5, 0, 0}};
  // Pages 9 and 0xFFFFFFFF both fall back to the last page. An empty buffer has no last page, so
  // each page number gives offset 0 and no bytes.
  for (const Case& c : cases) {
    DebugReply r;
    r.S32(1);
    r.S32(c.index);
    r.U32(c.page);
    Body b = Ask(16, r);
    EXPECT_EQ(b.U32(), 1u);
    EXPECT_EQ(b.U32(), uint32_t(c.index));
    b.U32();  // size
    b.U32();  // kind
    b.U32();  // alignment
    b.U32();  // position
    EXPECT_EQ(b.U32(), c.offset) << c.page;
    EXPECT_EQ(b.U32(), c.n) << c.page;
    // Takes exactly the number of bytes announced, so AtEnd also proves that no more than that
    // were sent.
    std::vector<uint8_t> bytes = b.in.Bytes(c.n);
    if (c.offset == 2048) {
      EXPECT_EQ(bytes[0], 0xAB);
    }
    EXPECT_TRUE(b.AtEnd());
  }
  DebugReply missing;
  missing.S32(2);
  missing.S32(40);
  missing.U32(0);
  missing.S32(-1);
  missing.U32(0);
  Body m = Ask(16, missing);
  EXPECT_EQ(m.U32(), 2u);
  EXPECT_EQ(m.U32(), 40u);
  EXPECT_EQ(m.U32(), 0xFFFFFFFFu);
  // The echo of index -1 has the same bits as the not-found mark after it, so these two equal
  // words mean different things.
  EXPECT_EQ(m.U32(), 0xFFFFFFFFu);
  EXPECT_EQ(m.U32(), 0xFFFFFFFFu);
  EXPECT_TRUE(m.AtEnd());
}

TEST_F(DebuggerData, ImagesWithoutTheirTextureAnswerMinusOne) {
  DebugReply r;
  r.S32(2);
  // The second word of an entry says whether the id is a texture: 5000 is asked for as a texture
  // and 77 as a surface, to cover both lookups.
  r.U32(5000);
  r.U32(1);
  r.U32(77);
  r.U32(0);
  Body b = Ask(18, r);
  EXPECT_EQ(b.U32(), 2u);
  // Each failed entry is a single word, with no id echoed before it.
  EXPECT_EQ(b.S32(), -1);
  EXPECT_EQ(b.S32(), -1);
  EXPECT_TRUE(b.AtEnd());
}

// Counts that the packet cannot hold are cut to the entries it holds.
TEST_F(DebuggerData, ACountLargerThanThePacketReadsOnlyWhatIsThere) {
  // Covers the commands that begin with a count; 11 and 17 have none. The packet holds only the
  // count word, so no entry can be there.
  for (uint32_t command : {7u, 8u, 12u, 13u, 16u, 18u}) {
    DebugReply r;
    // The largest value that is still positive as a signed word, so commands 16 and 18, which take
    // a signed count, cannot turn it away by its sign.
    r.U32(0x7FFFFFFFu);
    Body b = Ask(command, r);
    EXPECT_EQ(b.U32(), 0u) << command;
    EXPECT_TRUE(b.AtEnd()) << command;
  }
}

// The IDE reads a list, writes one of its items and reads it again over the loopback link; a
// write with a bad index is refused on the way.
TEST_F(DebuggerData, TheIdeReadsAndWritesAListOverTheLink) {
  const int32_t list = NewList(2);
  // The server returns the port it listens on, and the client connects to that.
  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  DebugReply read;
  read.U32(1);
  read.U32(0);
  read.S32(list);
  // A start of -1 gets the two-item list whole.
  read.S32(-1);
  std::vector<std::vector<uint8_t>> replies;
  std::atomic<bool> done{false};
  // The client blocks while it waits for replies, and a write is stored only when answered on the
  // main thread. It therefore gets a thread of its own and leaves this one free to poll.
  std::thread ide([&] {
    debugger_testing::TestClient client;
    if (client.Connect(port)) {
      client.Send(13, read.bytes);
      replies.push_back(client.Reply());
      client.Send(17, SetRequest(0, list, 1, 0, "seven", 0).bytes);
      replies.push_back(client.Reply());
      // No list has this index, so the write must be refused and the last read must show no trace
      // of it.
      client.Send(17, SetRequest(0, list + 40, 0, 0, nullptr, 1).bytes);
      replies.push_back(client.Reply());
      client.Send(13, read.bytes);
      replies.push_back(client.Reply());
    }
    // Set even when the connection failed, so polling ends early and the reply count below reports
    // the problem.
    done = true;
  });
  debugger_testing::PollUntil([&] { return bool(done); }, 5000000);
  // The replies are read only after the join, so the plain vector needs no lock.
  ide.join();
  Debug_StopServer();
  ASSERT_EQ(replies.size(), 4u);
  auto body = [](const std::vector<uint8_t>& r, uint32_t command) {
    EXPECT_GE(r.size(), 4u);
    EXPECT_EQ(Debug_LoadU32(r.data()), command);
    // The first four bytes repeat the command number; the rest is what Ask would have returned.
    return Body(std::vector<uint8_t>(r.begin() + 4, r.end()));
  };
  Body before = body(replies[0], 13);
  for (int i = 0; i < 6; ++i) before.U32();  // count, kind, index, start, total, count
  EXPECT_EQ(before.Value(), "0.000000");
  EXPECT_EQ(before.Value(), "1.000000");
  EXPECT_EQ(body(replies[1], 17).U32(), 1u);
  EXPECT_EQ(body(replies[2], 17).U32(), 0u);
  Body after = body(replies[3], 13);
  for (int i = 0; i < 6; ++i) after.U32();
  EXPECT_EQ(after.Value(), "0.000000");
  EXPECT_EQ(after.Value(), "'seven'");
  EXPECT_TRUE(after.AtEnd());
}

// A surface's pixels come back whole, rows from the top; asked from another thread than the
// graphics context's (the service thread while a dialog is open) the image is not available.
TEST_F(DebuggerData, ASurfaceImageComesBackOnTheMainThreadOnly) {
  // A failed ASSERT in a helper leaves only the helper, so this wrapper is what ends the test when
  // no device can be opened.
  ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(16, 16));
  const int32_t surface = Surface_Create(2, 2, -1, 6);
  ASSERT_GE(surface, 0);
  // Two rows of two pixels at four bytes each. The colour bytes are all different, so swapped rows
  // or channels would show up.
  const std::vector<uint8_t> pixels = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  ASSERT_TRUE(Graphics_SurfaceWritePixels(surface, false, pixels.data(), int32_t(pixels.size())));
  DebugReply r;
  r.S32(1);
  r.S32(surface);
  // Zero marks the id as a surface.
  r.U32(0);
  Body b = Ask(18, r);
  EXPECT_EQ(b.U32(), 1u);
  // For a surface the first word is the index of the texture behind it and the second the
  // surface's own id.
  EXPECT_EQ(b.S32(), Surface_Get(surface)->texture);
  EXPECT_EQ(b.S32(), surface);
  EXPECT_EQ(b.U32(), 2u);
  EXPECT_EQ(b.U32(), 2u);
  // 2 * 2 * 4 bytes.
  EXPECT_EQ(b.U32(), 16u);
  EXPECT_EQ(b.in.Bytes(16), pixels);
  EXPECT_TRUE(b.AtEnd());
  std::vector<uint8_t> offMain;
  // Sends the very same request from another thread, so the thread is the only difference between
  // the two answers.
  std::thread service([&] {
    DebugPacketReader in(r.bytes.data(), r.bytes.size());
    DebugReply reply;
    Debug_ReadCommand(18, reply, in);
    offMain = reply.bytes;
  });
  service.join();
  Body o(offMain);
  EXPECT_EQ(o.U32(), 1u);
  // The count is still echoed and the image is reported as missing, just as for an unknown id.
  EXPECT_EQ(o.S32(), -1);
  EXPECT_TRUE(o.AtEnd());
  // The surfaces go while the graphics layer is still up, then the layer, then its window.
  Surface_FreeAll();
  GR_Shutdown();
  Window_Destroy();
}

}  // namespace bw::debugger_data_commands_test

namespace bw::debugger_data_commands_test {

// The service thread answers while a modal dialog holds the main thread: commands that would run
// getters, accessors or watches, or store into the game's data, keep their reply's shape but read
// and change nothing there; a batch still finds every later request where it is.
TEST_F(DebuggerData, OffTheMainThreadNothingRunsScriptCodeOrStores) {
  ObjectAsset* object = AddObject(4, "oThing");
  AddInstance(object, 100007);
  VxObjectBase* s = VxObjectBase_AllocPooled(0, KIND_UNSET, 0);
  RValue hp = Real(30);
  // Gives the struct a member, so a reply that did read it would be longer than the one expected.
  Variable_SetOnObject(s, Variable_GetOrAddId("hp"), ARRAY_INDEX_NONE, &hp);
  const int32_t list = NewList(2);

  DebugReply instances;
  instances.U32(1);
  instances.S32(100007);
  DebugReply structs;
  structs.U32(1);
  structs.U64(uint64_t(reinterpret_cast<uintptr_t>(s)));
  const DebugReply set = SetRequest(0, list, 1, 0, "changed", 0);
  struct Case {
    uint32_t command;
    const DebugReply* request;
    std::vector<uint32_t> words;  // the reply, word by word
  } cases[] = {
      {7, &instances, {1, 100007, 0}},
      {8, &structs, {1, uint32_t(reinterpret_cast<uintptr_t>(s)), uint32_t(reinterpret_cast<uintptr_t>(s) >> 32), 0}},
      {17, &set, {0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> offMain;
    std::thread service([&] {
      // Each request gets a fresh reader, so the check on what remains concerns this command
      // alone.
      DebugPacketReader in(c.request->bytes.data(), c.request->bytes.size());
      DebugReply reply;
      EXPECT_TRUE(Debug_ReadCommand(c.command, reply, in));
      // Shows that the fields are read past even when they are not used.
      EXPECT_EQ(in.remaining(), 0u) << c.command;
      offMain = reply.bytes;
    });
    service.join();
    Body b(offMain);
    for (uint32_t w : c.words) EXPECT_EQ(b.U32(), w) << c.command;
    EXPECT_TRUE(b.AtEnd()) << c.command;
  }
  // The refused write left item 1 as it was.
  EXPECT_EQ(ReadWindow(0, list, 0).values, (std::vector<std::string>{"0.000000", "1.000000"}));
  // On the main thread the same requests read and store.
  Body found = Ask(8, structs);
  // The count, then the echoed address.
  found.U32();
  found.U64();
  EXPECT_EQ(found.U32(), 1u);
  // Stored this time, which proves that the request was good and only the thread had stopped it.
  EXPECT_EQ(Ask(17, set).U32(), 1u);
}

}  // namespace bw::debugger_data_commands_test

namespace bw::debugger_data_commands_test {

// One request of many addresses is answered by one walk of the collector's table: each address,
// in request order, repeated or not, finds its own object or none.
TEST_F(DebuggerData, ManyStructAddressesInOneRequestEachFindTheirOwnObject) {
  std::vector<VxObjectBase*> structs;
  for (int i = 0; i < 3; ++i) {
    VxObjectBase* s = VxObjectBase_AllocPooled(0, KIND_UNSET, 0);
    // Each struct's member holds its own number, so a mix-up between addresses would show in the
    // value.
    RValue v = Real(i);
    Variable_SetOnObject(s, Variable_GetOrAddId("n"), ARRAY_INDEX_NONE, &v);
    structs.push_back(s);
  }
  auto at = [](const VxObjectBase* s) { return uint64_t(reinterpret_cast<uintptr_t>(s)); };
  // Out of creation order, with structs[2] asked for twice and an address between them that
  // belongs to no object. The lookup sorts its copy, so this checks that the answers are put back
  // in request order.
  const std::vector<uint64_t> asked = {at(structs[2]), 0x10, at(structs[0]), at(structs[2]), at(structs[1])};
  // An empty string marks the address for which no object is expected.
  const std::vector<std::string> expected = {"2.000000", "", "0.000000", "2.000000", "1.000000"};
  DebugReply r;
  r.U32(uint32_t(asked.size()));
  for (uint64_t a : asked) r.U64(a);
  Body b = Ask(8, r);
  EXPECT_EQ(b.U32(), asked.size());
  for (size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(b.U64(), asked[i]);
    // An entry without an object ends after its 0, so there are no members to read.
    if (expected[i].empty()) {
      EXPECT_EQ(b.U32(), 0u) << i;
      continue;
    }
    ASSERT_EQ(b.U32(), 1u) << i;
    ASSERT_EQ(b.U32(), 1u) << i;
    EXPECT_EQ(b.Text(), "n");
    EXPECT_EQ(b.Value(), expected[i]) << i;
  }
  EXPECT_TRUE(b.AtEnd());
}

}  // namespace bw::debugger_data_commands_test

namespace bw::debugger_data_commands_test {

// The game-data command over the link sends every section in its order: the version, the code
// units, the object types with their events by type, the scripts, the built-in function and
// script names, the rooms and the timelines.
TEST_F(DebuggerData, TheGameDataCarriesEverySectionInItsLayout) {
  ObjectAsset* plain = AddObject(3, "oPlain");
  // The third argument makes oPlain the parent, which the reply gives as index 3.
  ObjectAsset* hero = AddObject(5, "oHero", plain);
  hero->flags = 0x13;
  hero->spriteIndex = 9;
  hero->maskIndex = 2;
  hero->depth = -40;
  // Filler bytecode. The reply carries only its address, so the words themselves are not checked.
  const uint32_t words[2] = {0x11111111u, 0x22222222u};
  // Builds an event whose code unit has a known index, name and bytecode, so that each can be
  // looked for in the reply.
  auto codeOf = [&](int32_t index, const char* name) {
    auto event = std::make_unique<CEvent>();
    event->code = new CCode(index, 0);
    event->code->name = name;
    event->code->bytecode = vm_test_support::Buffer(words, sizeof words);
    return event;
  };
  // Events of two types, one type with two subtypes given out of order; an event without code.
  hero->AddOwnEvent(3, 0, codeOf(71, "gml_Object_oHero_Step_0"));
  hero->AddOwnEvent(0, 0, codeOf(70, "gml_Object_oHero_Create_0"));
  hero->AddOwnEvent(3, 2, codeOf(72, "gml_Object_oHero_Step_2"));
  // An event without code. It must not appear in the reply, so type 3 is expected to list two
  // events and not three.
  hero->AddOwnEvent(3, 1, std::make_unique<CEvent>());
  auto address = [](const ObjectAsset* o, int32_t type, int32_t subtype) {
    // The expected address is looked up through GetEvent, so it is that of the bytecode the object
    // really holds.
    return uint64_t(reinterpret_cast<uintptr_t>(o->GetEvent(type, subtype)->code->bytecode->bytecode));
  };
  Function_Add("game_data_test_first", [](RValue&, CInstance*, CInstance*, int, RValue*) {}, 0);
  // Clears what earlier tests may have left, so that the reply can be expected to hold exactly one
  // timeline, and likewise one room.
  Timelines_Free();
  const int timeline = Timelines_Add();
  Timeline_Get(timeline)->InsertMoment(12, 0);  // a script moment; no script 0 here
  Rooms_Free();
  ASSERT_EQ(Rooms_Add(), 0);

  const int port = Debug_StartServer(0, nullptr, 0);
  ASSERT_GT(port, 0);
  std::vector<uint8_t> reply;
  std::atomic<bool> done{false};
  // The server answers while this thread polls, so the client waits on its own thread as in the
  // list test above.
  std::thread ide([&] {
    debugger_testing::TestClient client;
    if (client.Connect(port)) {
      client.Send(2);
      reply = client.Reply();
    }
    done = true;
  });
  debugger_testing::PollUntil([&] { return bool(done); }, 5000000);
  ide.join();
  Debug_StopServer();

  Body b(reply);
  EXPECT_EQ(b.U32(), 2u);           // command
  EXPECT_EQ(b.U32(), 0x5645525Fu);  // VER_
  EXPECT_EQ(b.U32(), 18u);
  b.U32();                          // operating system
  EXPECT_EQ(b.U32(), 0x434F4445u);  // CODE
  const uint32_t units = b.U32();
  std::vector<std::string> unitNames;
  for (uint32_t i = 0; i < units; ++i) {
    b.U32();
    unitNames.push_back(b.Text());
  }
  // Other units may be registered as well, so the test looks for one name and does not compare the
  // whole list.
  EXPECT_NE(std::find(unitNames.begin(), unitNames.end(), "gml_Object_oHero_Step_2"), unitNames.end());

  EXPECT_EQ(b.U32(), 0x4F424A5Fu);  // OBJ_
  ASSERT_EQ(b.U32(), 2u);
  // In the table's order: ascending index.
  EXPECT_EQ(b.U32(), 3u);
  EXPECT_EQ(b.U32(), kObjectDefaultFlags);
  EXPECT_EQ(b.S32(), -1);  // sprite
  EXPECT_EQ(b.S32(), -1);  // mask
  EXPECT_EQ(b.S32(), 0);   // depth
  EXPECT_EQ(b.S32(), -1);  // parent
  EXPECT_EQ(b.Text(), "oPlain");
  // One event count for each of 15 types. The words are read even when zero, as they keep the next
  // object in its place.
  for (int type = 0; type < 15; ++type) EXPECT_EQ(b.U32(), 0u) << type;
  EXPECT_EQ(b.U32(), 5u);
  EXPECT_EQ(b.U32(), 0x13u);
  EXPECT_EQ(b.S32(), 9);
  EXPECT_EQ(b.S32(), 2);
  EXPECT_EQ(b.S32(), -40);
  EXPECT_EQ(b.S32(), 3);
  EXPECT_EQ(b.Text(), "oHero");
  struct Event {
    int32_t type, subtype, code;
    const char* name;
  };
  // In the order the reply must use, by type and then subtype, whereas the events were added with
  // type 3 first.
  const Event events[] = {{0, 0, 70, "gml_Object_oHero_Create_0"},
                          {3, 0, 71, "gml_Object_oHero_Step_0"},
                          {3, 2, 72, "gml_Object_oHero_Step_2"}};
  // Types without events give an empty list here, so their count word must be 0.
  for (int type = 0; type < 15; ++type) {
    std::vector<const Event*> expected;
    for (const Event& e : events)
      if (e.type == type) expected.push_back(&e);
    ASSERT_EQ(b.U32(), expected.size()) << type;
    for (const Event* e : expected) {
      EXPECT_EQ(b.S32(), e->subtype);
      EXPECT_EQ(b.S32(), e->code);
      EXPECT_EQ(b.U64(), address(hero, e->type, e->subtype));
      EXPECT_EQ(b.Text(), e->name);
    }
  }

  EXPECT_EQ(b.U32(), 0x53435254u);  // SCRT
  EXPECT_EQ(b.U32(), uint32_t(Script_Count()));
  for (int i = 0; i < Script_Count(); ++i) {
    // A script without code has only this word before its name; otherwise two 8-byte fields come
    // in between.
    if (b.U32() != 0xFFFFFFFFu) {
      b.U64();
      b.U64();
    }
    b.Text();
  }

  EXPECT_EQ(b.U32(), 0x46554E43u);  // FUNC
  const uint32_t functions = b.U32();
  ASSERT_EQ(functions, uint32_t(g_builtinFunctions.count));
  std::vector<std::string> functionNames;
  for (uint32_t i = 0; i < functions; ++i) functionNames.push_back(b.Text());
  int id = -1;
  ASSERT_TRUE(Function_Find("game_data_test_first", &id));
  // The names carry no ids of their own: a name's position in the list is the function's id.
  EXPECT_EQ(functionNames[size_t(id)], "game_data_test_first");
  const uint32_t named = b.U32();
  for (uint32_t i = 0; i < named; ++i) {
    // In this second list the id is sent with each name, and script ids start at 100000.
    EXPECT_GE(b.S32(), 100000);
    b.Text();
  }

  EXPECT_EQ(b.U32(), 0x43434F44u);  // CCOD
  ASSERT_EQ(b.U32(), 1u);
  const char* roomName = Room_Get(0)->name;
  // The same text for a missing name as for a null string value.
  EXPECT_EQ(b.Text(), roomName != nullptr ? roomName : "<null>");
  EXPECT_EQ(b.U32(), 0xFFFFFFFFu);  // no creation code
  EXPECT_EQ(b.U32(), 0u);           // and no instances

  EXPECT_EQ(b.U32(), 0x544D4C4Eu);  // TMLN
  ASSERT_EQ(b.U32(), 1u);
  EXPECT_EQ(b.Text(), Timeline_GetName(timeline));
  ASSERT_EQ(b.U32(), 1u);
  // The step at which the moment was inserted.
  EXPECT_EQ(b.U32(), 12u);
  EXPECT_EQ(b.U32(), 0xFFFFFFFFu);  // the moment's script has no code
  // The address field is still sent, as 0, unlike in the scripts section, where a script without
  // code leaves its fields out.
  EXPECT_EQ(b.U64(), 0u);
  EXPECT_TRUE(b.AtEnd());
  // The fixture's TearDown does not name rooms or timelines, so the test removes its own.
  Rooms_Free();
  Timelines_Free();
}

}  // namespace bw::debugger_data_commands_test
