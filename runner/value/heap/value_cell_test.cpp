#include "runner/value/heap/value_cell.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/value/heap/rvalue.h"

namespace bw::value_cell_test {

TEST(ValueCells, PagesHold65535CellsAndFreedCellsComeBackFirst) {
  // Use up every free cell, so the next requests must come from new pages.
  std::vector<RValue*> held;
  const int64_t freeCells = ValueSlotPool_FreeBytes() / 16;
  for (int64_t i = 0; i < freeCells; ++i) held.push_back(ValueSlotPool_Alloc());
  ASSERT_EQ(ValueSlotPool_FreeBytes(), 0);

  const int64_t pages = Value_SlotPoolPageCount();
  for (int i = 0; i < 65535; ++i) held.push_back(ValueSlotPool_Alloc());
  EXPECT_EQ(Value_SlotPoolPageCount(), pages + 1);
  held.push_back(ValueSlotPool_Alloc());
  EXPECT_EQ(Value_SlotPoolPageCount(), pages + 2) << "the 65,536th cell opens a second page";

  for (RValue* c : held) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);
  }
  RValue* cell = held.back();
  held.pop_back();
  cell->kind = KIND_UNDEFINED;
  ValueSlot_Free(cell, nullptr);
  EXPECT_EQ(ValueSlotPool_FreeBytes(), 16 + 65534 * 16);
  EXPECT_EQ(ValueSlotPool_Alloc(), cell) << "the fast list hands back the last freed cell";

  held.push_back(cell);
  for (RValue* c : held) {
    c->kind = KIND_UNDEFINED;
    ValueSlot_Free(c, nullptr);
  }
}

}  // namespace bw::value_cell_test
