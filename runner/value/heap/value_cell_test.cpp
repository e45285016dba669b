#include "runner/value/heap/value_cell.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/heap_reuse.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/memory/memory_manager.h"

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

// Runs in a fresh process whose heap is advised for large pages, as the runner's start-up advises
// it: a new page of cells, a thousand of them handed out from its top, holds none of the memory
// below them resident (exit 2 otherwise). In a large page the part not yet handed out was
// resident all the same.
[[noreturn]] void NewCellPageBelowItsCellsHandedOut() {
  host::KeepFreedHeapMemory();
  MemoryManager::Init();
  // Blocks taken until one lies inside the advised span, past its unaligned start and any
  // hole below it, so that the page comes from where the heap cuts blocks next.
  const host::HeapSpan span = host::HeapAheadSpan();
  std::vector<void*> below;
  while (below.size() < 256 && (below.empty() || reinterpret_cast<uintptr_t>(below.back()) < span.from))
    below.push_back(std::malloc(size_t{1} << 20));
  const int64_t pages = Value_SlotPoolPageCount();
  RValue* first = ValueSlotPool_Alloc();
  while (Value_SlotPoolPageCount() == pages) first = ValueSlotPool_Alloc();
  RValue* last = first;
  for (int i = 0; i < 1000; ++i) last = ValueSlotPool_Alloc();
  if (first - last != 1000) std::_Exit(3);  // one page, handed out from the top down
  const uintptr_t at = reinterpret_cast<uintptr_t>(last);
  if (span.to > span.from && (at < span.from || at >= span.to)) {
    std::fprintf(stderr, "resident below: the page at %#zx lies outside the span [%#zx, %#zx)\n", size_t(at),
                 size_t(span.from), size_t(span.to));
    std::_Exit(5);
  }
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // From a small page above the page's start (shared with the blocks below it) to a small page
  // below the last cell handed out.
  const uintptr_t low = (reinterpret_cast<uintptr_t>(first - 65534) + 2 * page) & ~(page - 1);
  const uintptr_t high = (reinterpret_cast<uintptr_t>(last) & ~(page - 1)) - page;
  std::vector<unsigned char> resident((high - low) / page);
  if (mincore(reinterpret_cast<void*>(low), high - low, resident.data()) != 0) std::_Exit(4);
  size_t count = 0;
  for (unsigned char r : resident) count += r & 1;
  std::fprintf(stderr, "resident below the cells handed out: %zu of %zu pages\n", count, resident.size());
  for (void* b : below) std::free(b);
  std::_Exit(count == 0 ? 0 : 2);
}

TEST(ValueCellsDeathTest, ANewPageIsNotResidentBelowTheCellsHandedOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(NewCellPageBelowItsCellsHandedOut(), ::testing::ExitedWithCode(0), "resident below");
}

}  // namespace bw::value_cell_test
