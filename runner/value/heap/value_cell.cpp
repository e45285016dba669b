#include "runner/value/heap/value_cell.h"
#include "runner/value/memory/memory_manager.h"

#include "platform/heap_reuse.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runner/value/heap/gc_thread.h"
#include "runner/value/heap/rvalue.h"

namespace bw {
namespace {

constexpr size_t kPageBytes = 1024 * 1024;
constexpr size_t kPageHeader = 32;  // link to the previous page, then padding to 16
constexpr int kCellsPerPage = 65535;
constexpr uint8_t kPageFill = 0x78;

struct CellLink {
  CellLink* next;
};

// The page pool. Only the main thread takes cells from it; the memory view and the debugger read
// its counts from other threads, so the counts are atomic, each written by the main thread alone
// (a plain store, no lock). A page's cells are handed out from its end down, the last cell first,
// and a cell is written (the fill byte) only when it is handed out: a page costs its memory only
// as its cells are used, and no cell is written twice on the way out.
struct PagePool {
  void* pages = nullptr;
  uint8_t* lowest = nullptr;  // the page's first cell
  uint8_t* next = nullptr;    // one past the next cell to hand out (lowest: the page is used up)
  std::atomic<int64_t> freeCount{0};
  std::atomic<int64_t> pageCount{0};
};

PagePool& Pages() {
  static PagePool pool;
  return pool;
}

// The fast list belongs to the main thread.
CellLink* g_fastHead = nullptr;
int64_t g_fastCount = 0;

void AddPage(PagePool& pool, uint8_t* page) {
  *reinterpret_cast<void**>(page) = pool.pages;
  pool.pages = page;
  pool.pageCount.store(pool.pageCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  uintptr_t first = reinterpret_cast<uintptr_t>(page) + kPageHeader;
  first = (first + 15) & ~uintptr_t{15};
  pool.lowest = reinterpret_cast<uint8_t*>(first);
  pool.next = pool.lowest + size_t{kCellsPerPage} * sizeof(RValue);
  pool.freeCount.store(pool.freeCount.load(std::memory_order_relaxed) + kCellsPerPage, std::memory_order_relaxed);
}

}  // namespace
}  // namespace bw

RValue* bw::ValueSlotPool_Alloc() {
  if (bw::g_fastHead) {
    bw::CellLink* cell = bw::g_fastHead;
    bw::g_fastHead = cell->next;
    --bw::g_fastCount;
    return reinterpret_cast<RValue*>(cell);
  }
  bw::PagePool& pool = bw::Pages();
  if (pool.next == pool.lowest) {
    auto* page = static_cast<uint8_t*>(BW_ALLOC(bw::kPageBytes + bw::kPageHeader));
    if (!page) throw std::bad_alloc();
    // The newest page is written a cell at a time, from its top down: in the heap's large pages
    // the part below the cells handed out would be resident all the same (half a page of it at
    // the title). Kept in small pages before anything of it is written, the link included.
    bw::host::KeepHeapBlockInSmallPages(page, bw::kPageBytes + bw::kPageHeader);
    bw::AddPage(pool, page);
  }
  pool.next -= sizeof(RValue);
  std::memset(pool.next, bw::kPageFill, sizeof(RValue));
  pool.freeCount.store(pool.freeCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
  return reinterpret_cast<RValue*>(pool.next);
}

void bw::ValueSlot_Free(RValue* cell, GCDeferredRelease* list) {
  auto* link = reinterpret_cast<bw::CellLink*>(cell);
  if (list) {
    link->next = reinterpret_cast<bw::CellLink*>(list->cellHead);
    if (!list->cellHead) list->cellTail = cell;
    list->cellHead = cell;
    // Counted on the main thread when the chain is spliced in: the collector thread never
    // writes the fast list's count.
    ++list->cellCount;
  } else {
    link->next = bw::g_fastHead;
    bw::g_fastHead = link;
    ++bw::g_fastCount;
  }
}

void bw::Value_SlotPoolSpliceFree(RValue* head, RValue* tail, int64_t count) {
  if (!head) return;
  reinterpret_cast<bw::CellLink*>(tail)->next = bw::g_fastHead;
  bw::g_fastHead = reinterpret_cast<bw::CellLink*>(head);
  bw::g_fastCount += count;
}

int64_t bw::ValueSlotPool_FreeBytes() {
  return bw::Pages().freeCount.load(std::memory_order_relaxed) * 16 + bw::g_fastCount * 16;
}

int64_t bw::Value_SlotPoolPageCount() {
  return bw::Pages().pageCount.load(std::memory_order_relaxed);
}

int64_t bw::Value_SlotPoolFastFreeCount() { return bw::g_fastCount; }
