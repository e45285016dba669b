#include "platform/heap_reuse.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/single_threaded.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace bw::host {
namespace {

// The heap start-up fills (the graphics driver's textures, the game's tables) and the blocks it
// is grown by to reach that size: each below the mmap threshold, so the heap itself grows.
constexpr size_t kAdvisedBytes = size_t{120} << 20;
constexpr size_t kGrowBlock = size_t{30} << 20;
constexpr uintptr_t kHeapPage = uintptr_t{2} << 20;

// The span the heap was grown by (whole large pages), and how far into it the pages are faulted
// in: below that point every page is resident, by the heap's own use or by a step ahead.
uintptr_t g_spanFrom = 0, g_spanTo = 0, g_faultedTo = 0;

// How far past the heap's frontier the steps fault pages in: the page the heap grows into next.
// Faulted in further, the whole span (118 MiB) was resident by the title, 22 MiB more than the
// heap had reached there, and the start-up to the title was no shorter for it.
constexpr uintptr_t kLeadBytes = kHeapPage;

// Where the heap's top block begins: what lies below it the heap has cut from the span (and
// touched), what lies above it the heap has yet to reach. Blocks are cut from the top only when
// no freed block fits, so the frontier moves up with the heap's high-water mark alone. The C
// library counts its free blocks to answer: 0.2-8 us in the game's frame waits (a step begins
// only with a large page's time left, hundreds of microseconds), milliseconds in a heap of a
// hundred thousand free blocks.
uintptr_t HeapFrontier() {
  const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
  const size_t top = mallinfo2().keepcost;
  return end > top ? end - top : 0;
}

// The most the allocator puts between two blocks it cuts one after the other (its header).
constexpr uintptr_t kHeaderSlack = 64;

// A stretch of the heap, [from, to).
struct Span {
  uintptr_t from = 0, to = 0;
};

// The run of blocks that starts at the lowest one and goes on while each next one begins where
// the one before it ends, its header apart: the stretch of heap they make together. No heap
// block is taken for it, as it runs between the blocks' taking and their freeing.
template <size_t N>
Span ContiguousSpan(void* const (&blocks)[N], size_t bytes) {
  // Every slot is sorted, a block not taken as the highest address there is, so the sort's length
  // is the array's own and the blocks taken come first.
  uintptr_t starts[N];
  size_t count = 0;
  for (size_t i = 0; i < N; ++i) {
    starts[i] = blocks[i] != nullptr ? reinterpret_cast<uintptr_t>(blocks[i]) : UINTPTR_MAX;
    if (blocks[i] != nullptr) ++count;
  }
  if (count == 0) return {};
  std::sort(starts, starts + N);
  Span span{starts[0], starts[0] + bytes};
  for (size_t i = 1; i < count && starts[i] >= span.to && starts[i] - span.to <= kHeaderSlack; ++i)
    span.to = starts[i] + bytes;
  return span;
}

constexpr uintptr_t kSmallPage = 4096;

// The stretches kept in small pages, in the order they were kept; the steps ahead populate around
// them. The memory manager keeps the first page of each of its buckets so: a few. A stretch past
// the table is still kept in small pages, but a step may populate it.
constexpr size_t kMaxSmallSpans = 64;
std::mutex g_smallLock;
Span g_small[kMaxSmallSpans];
size_t g_smallCount = 0;

// Populates [from, to) but for the stretches kept in small pages.
bool PopulateAroundSmallSpans(uintptr_t from, uintptr_t to) {
  Span inside[kMaxSmallSpans];
  size_t count = 0;
  {
    std::lock_guard<std::mutex> guard(g_smallLock);
    for (size_t i = 0; i < g_smallCount; ++i)
      if (g_small[i].to > from && g_small[i].from < to) inside[count++] = g_small[i];
  }
  std::sort(inside, inside + count, [](const Span& a, const Span& b) { return a.from < b.from; });
  uintptr_t at = from;
  for (size_t i = 0; i <= count; ++i) {
    const uintptr_t gapEnd = i < count ? std::max(at, inside[i].from) : to;
    if (gapEnd > at && madvise(reinterpret_cast<void*>(at), gapEnd - at, MADV_POPULATE_WRITE) != 0) return false;
    if (i < count) at = std::max(at, inside[i].to);
  }
  return true;
}

}  // namespace

void KeepFreedHeapMemory() {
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
  void* blocks[kAdvisedBytes / kGrowBlock] = {};
  for (void*& b : blocks) b = std::malloc(kGrowBlock);
  // The blocks lie end to end, and the allocator wrote a header where each met the next: a small
  // page made resident inside the large page there, which then never became a large one. Advised
  // a block at a time, the large page across each meeting was left out as well. Either way the
  // heap, once it reached one, took 512 faults there instead of one, some milliseconds on a host
  // that backs pages on first touch, in whichever frame it got there. So the run they make is
  // advised whole, and once they are freed its pages are given back, the touched ones with the
  // rest: what is free holds nothing to keep. Only while the process has no other thread, which
  // could meanwhile be given a block from that free memory. (A block the allocator placed
  // elsewhere, where the heap could not grow in place, is left out.)
  const Span run = ContiguousSpan(blocks, kGrowBlock);
  // Inside the run by a header's room at each end: the links the allocator keeps in a free
  // block lie at its start, and the next block's header at its end.
  const uintptr_t from = (run.from + kHeaderSlack + kHeapPage - 1) & ~(kHeapPage - 1);
  const uintptr_t to = (run.to - kHeaderSlack) & ~(kHeapPage - 1);
  if (run.to > run.from && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  for (void* b : blocks) std::free(b);
  if (run.to > run.from && to > from) {
    if (__libc_single_threaded) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    g_spanFrom = g_faultedTo = from;
    g_spanTo = to;
  }
#endif
}

bool FaultHeapAheadStep() {
  if (g_faultedTo == 0 || g_faultedTo >= g_spanTo) return false;
  if (g_faultedTo >= HeapFrontier() + kLeadBytes) return false;
  // Populating leaves the contents as they are: pages the heap holds already are passed over,
  // the others come in zero-filled, as their first touch would have made them.
  if (!PopulateAroundSmallSpans(g_faultedTo, g_faultedTo + kHeapPage)) {
    // A system without the advice (or without memory to back it) leaves the faults to the heap's
    // own first touches, as they were.
    g_faultedTo = g_spanTo;
    return false;
  }
  g_faultedTo += kHeapPage;
  return true;
}

void KeepHeapBlockInSmallPages(void* block, size_t bytes) {
  const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + kSmallPage - 1) & ~(kSmallPage - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kSmallPage - 1);
  if (to <= from) return;
  // Advised first, so that a large page the heap had already made here is split, and only then
  // given back: what the block's owner has not written goes, the rest of the large page stays.
  madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  std::lock_guard<std::mutex> guard(g_smallLock);
  if (g_smallCount < kMaxSmallSpans) g_small[g_smallCount++] = {from, to};
}

size_t MemoryPageBytes() {
  static const size_t bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

bool GiveBackMemory(void* block, size_t bytes) { return madvise(block, bytes, MADV_DONTNEED) == 0; }

HeapSpan HeapAheadSpan() {
  return {g_spanFrom, g_spanTo, g_faultedTo};
}

}  // namespace bw::host
