#pragma once
// Value cells: the 16-byte RValue cells that hold every member of every object.
//
// A fast free list (main thread only) sits in front of a page pool of 1 MiB pages, each carved
// into 65,535 cells as they are handed out, the last first, and kept in small pages, so that only
// the cells handed out are resident; pages are never returned. Only the
// main thread takes cells; the pool's counts may be read from any thread. A free cell is linked
// through its first 8 bytes; whoever frees a cell leaves it undefined (kind 5) and the pool
// touches only the link.
// The collector thread frees cells onto a deferred-release chain instead, spliced into the fast
// list by the main thread (GC_ProcessDecrefList).

#include <cstdint>

struct RValue;
struct GCDeferredRelease;

namespace bw {
RValue* ValueSlotPool_Alloc();
// With a collector list the cell joins that list's chain, else the fast free list.
void ValueSlot_Free(RValue* cell, GCDeferredRelease* list);
int64_t ValueSlotPool_FreeBytes();

// Puts a chain of free cells (linked through their first 8 bytes, `tail` last) in front of the
// fast free list, adding count free cells. Main thread only.
void Value_SlotPoolSpliceFree(RValue* head, RValue* tail, int64_t count);
// Counts for tests and the memory view.
int64_t Value_SlotPoolPageCount();
int64_t Value_SlotPoolFastFreeCount();
}  // namespace bw
