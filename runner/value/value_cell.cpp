#include "runner/value/value_cell.h"
#include "runner/value/memory_manager.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "runner/value/gc_thread.h"
#include "runner/value/rvalue.h"

namespace bw::value_cell_detail {

constexpr size_t kPageBytes = 1024 * 1024;
constexpr size_t kPageHeader = 32;  // link to the previous page, then padding to 16
constexpr int kCellsPerPage = 65535;
constexpr uint8_t kPageFill = 0x78;

struct CellLink {
  CellLink* next;
};

// The page pool: its counts are read by the memory view from another thread, hence the lock.
struct PagePool {
  std::mutex lock;
  void* pages = nullptr;
  CellLink* freeList = nullptr;
  int64_t handedOut = 0;
  int64_t freeCount = 0;
  int64_t pageCount = 0;
};

PagePool& Pages() {
  static PagePool pool;
  return pool;
}

// The fast list belongs to the main thread.
CellLink* g_fastHead = nullptr;
int64_t g_fastCount = 0;

void AddPageLocked(PagePool& pool, uint8_t* page) {
  std::memset(page + 16, kPageFill, kPageBytes + kPageHeader - 16);
  *reinterpret_cast<void**>(page) = pool.pages;
  pool.pages = page;
  ++pool.pageCount;
  uintptr_t first = reinterpret_cast<uintptr_t>(page) + kPageHeader;
  first = (first + 15) & ~uintptr_t{15};
  auto* cells = reinterpret_cast<RValue*>(first);
  // Pushed in address order, so the last cell of the page is handed out first.
  for (int i = 0; i < kCellsPerPage; ++i) {
    auto* link = reinterpret_cast<CellLink*>(&cells[i]);
    link->next = pool.freeList;
    pool.freeList = link;
    ++pool.freeCount;
  }
}

}  // namespace bw::value_cell_detail

RValue* ValueSlotPool_Alloc() {
  namespace d = bw::value_cell_detail;
  if (d::g_fastHead) {
    d::CellLink* cell = d::g_fastHead;
    d::g_fastHead = cell->next;
    --d::g_fastCount;
    return reinterpret_cast<RValue*>(cell);
  }
  d::PagePool& pool = d::Pages();
  std::unique_lock<std::mutex> guard(pool.lock);
  if (!pool.freeList) {
    // The page is allocated with the pool unlocked: a failure is reported as a runtime error,
    // whose report makes values itself.
    guard.unlock();
    auto* page = static_cast<uint8_t*>(BW_ALLOC(d::kPageBytes + d::kPageHeader));
    if (!page) throw std::bad_alloc();
    guard.lock();
    d::AddPageLocked(pool, page);
  }
  d::CellLink* cell = pool.freeList;
  pool.freeList = cell->next;
  --pool.freeCount;
  ++pool.handedOut;
  return reinterpret_cast<RValue*>(cell);
}

void ValueSlot_Free(RValue* cell, GCDeferredRelease* list) {
  namespace d = bw::value_cell_detail;
  auto* link = reinterpret_cast<d::CellLink*>(cell);
  if (list) {
    link->next = reinterpret_cast<d::CellLink*>(list->cellHead);
    if (!list->cellHead) list->cellTail = cell;
    list->cellHead = cell;
    // Counted on the main thread when the chain is spliced in: the collector thread never
    // writes the fast list's count.
    ++list->cellCount;
  } else {
    link->next = d::g_fastHead;
    d::g_fastHead = link;
    ++d::g_fastCount;
  }
}

void bw::ValueSlotPool_SpliceFree(RValue* head, RValue* tail, int64_t count) {
  namespace d = bw::value_cell_detail;
  if (!head) return;
  reinterpret_cast<d::CellLink*>(tail)->next = d::g_fastHead;
  d::g_fastHead = reinterpret_cast<d::CellLink*>(head);
  d::g_fastCount += count;
}

int64_t ValueSlotPool_FreeBytes() {
  namespace d = bw::value_cell_detail;
  d::PagePool& pool = d::Pages();
  int64_t pageFree;
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    pageFree = pool.freeCount;
  }
  return pageFree * 16 + d::g_fastCount * 16;
}

int64_t bw::ValueSlotPool_PageCount() {
  namespace d = bw::value_cell_detail;
  std::lock_guard<std::mutex> guard(d::Pages().lock);
  return d::Pages().pageCount;
}

int64_t bw::ValueSlotPool_FastFreeCount() { return bw::value_cell_detail::g_fastCount; }
