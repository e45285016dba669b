#pragma once
// Keeps freed heap memory in the process between frames.

#include <cstddef>
#include <cstdint>

namespace bw::host {

// The graphics driver builds each frame's work in heap blocks that it frees when the frame is
// drawn. With the C library's default thresholds those megabytes go back to the system every
// frame and return as fresh pages, a page fault per 4 KiB, which costs more than the drawing.
// Start-up itself fills about a hundred megabytes of fresh heap (the driver zeroes each texture
// it makes), a fault per 4 KiB page again. Called once at start-up, before any thread is
// started (a later call advises as much, but leaves small the pages the heap touched): blocks
// below 32 MiB come from the heap, up to 256 MiB of freed heap stays mapped, and the next
// 120 MiB of heap are advised for large pages, a fault per 2 MiB where the system grants them.
void KeepFreedHeapMemory();

// The heap start-up and the first levels cut from that span fault its large pages in one at a
// time, each fault on a fresh page as long as the system takes to back it: a few hundred
// microseconds where it has pages at hand, milliseconds where the host must find them, inside
// the frames that load the game's tables. A frame's wait faults them in ahead instead, one large
// page a step, in the order the heap cuts the span (upward), as far as the large page past the
// heap's frontier (the start of its top block): pages further up are made resident only when
// the heap gets near them, so the process holds what its heap has reached and one page more.
// False once the steps are there or the span is through (or the system has no such advice: its
// pages then fault on first touch, as before).
bool FaultHeapAheadStep();
// Keeps the whole small pages inside a heap block out of large pages and out of memory until they
// are written: for a block that lives as long as the process and is written a part at a time (the
// memory manager's bucket pages), where a large page would hold the part not yet written resident
// all the same. Their bytes read zero until written, and the steps above pass them over.
void KeepHeapBlockInSmallPages(void* block, size_t bytes);

// The system's memory page, the unit that memory is given back in.
size_t MemoryPageBytes();
// Gives the memory of [block, block + bytes) (whole memory pages) back to the system: it reads
// zero when next touched and is resident again only once written. False when the system refused.
bool GiveBackMemory(void* block, size_t bytes);

// Test support: the span (whole large pages) and the address below which it is faulted in.
struct HeapSpan {
  uintptr_t from = 0, to = 0, faultedTo = 0;
};
HeapSpan HeapAheadSpan();

}  // namespace bw::host
