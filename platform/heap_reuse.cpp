#include "platform/heap_reuse.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace bw::host::heap_reuse_detail {

// The heap start-up fills (the graphics driver's textures, the game's tables) and the blocks it
// is grown by to reach that size: each below the mmap threshold, so the heap itself grows.
constexpr size_t kAdvisedBytes = size_t{120} << 20;
constexpr size_t kGrowBlock = size_t{30} << 20;
constexpr uintptr_t kLargePage = uintptr_t{2} << 20;

// The span the heap was grown by (whole large pages), and how far into it the pages are faulted
// in: below that point every page is resident, by the heap's own use or by a step ahead.
uintptr_t g_spanFrom = 0, g_spanTo = 0, g_faultedTo = 0;

// The whole large pages inside a block.
void AdviseLargePages(void* block, size_t bytes) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t to = (start + bytes) & ~(kLargePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace bw::host::heap_reuse_detail

namespace bw::host {

void KeepFreedHeapMemory() {
  namespace d = heap_reuse_detail;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // The heap is grown now, untouched, and its span advised for large pages; freed, it stays in
  // the heap (below the trim threshold) and later blocks are cut from it. Only the pages touched
  // become resident, 2 MiB at a time where the system has large pages to give.
  // Faulting the span in ahead on a thread of its own (MADV_POPULATE_WRITE, 2 MiB steps in the
  // order the heap is cut) was timed against this and did not shorten start-up: where the system
  // has recently freed pages the main thread's own faults are cheap and the thread only adds
  // processor time on the same cores and 15 MB resident (the span start-up does not reach), and
  // where the host must back the pages afresh a second thread does not back them any faster.
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer keeps its own heap
  void* blocks[d::kAdvisedBytes / d::kGrowBlock] = {};
  uintptr_t from = UINTPTR_MAX, to = 0;
  for (void*& b : blocks) {
    b = std::malloc(d::kGrowBlock);
    if (b == nullptr) continue;
    d::AdviseLargePages(b, d::kGrowBlock);
    from = std::min(from, reinterpret_cast<uintptr_t>(b));
    to = std::max(to, reinterpret_cast<uintptr_t>(b) + d::kGrowBlock);
  }
  for (void* b : blocks) std::free(b);
  if (to != 0) {
    d::g_spanFrom = d::g_faultedTo = (from + d::kLargePage - 1) & ~(d::kLargePage - 1);
    d::g_spanTo = to & ~(d::kLargePage - 1);
  }
#endif
}

bool FaultHeapAheadStep() {
  namespace d = heap_reuse_detail;
  if (d::g_faultedTo == 0 || d::g_faultedTo >= d::g_spanTo) return false;
  // Populating leaves the contents as they are: pages the heap holds already are passed over,
  // the others come in zero-filled, as their first touch would have made them.
  if (madvise(reinterpret_cast<void*>(d::g_faultedTo), d::kLargePage, MADV_POPULATE_WRITE) != 0) {
    // A system without the advice (or without memory to back it) leaves the faults to the heap's
    // own first touches, as they were.
    d::g_faultedTo = d::g_spanTo;
    return false;
  }
  d::g_faultedTo += d::kLargePage;
  return true;
}

HeapSpan HeapAheadSpan() {
  namespace d = heap_reuse_detail;
  return {d::g_spanFrom, d::g_spanTo, d::g_faultedTo};
}

}  // namespace bw::host
