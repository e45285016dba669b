#pragma once
// The pages of the memory manager's buckets.
//
// Bucket pages are never returned, so they are cut one after another out of regions taken whole
// from the system and advised for large (2 MiB) pages: the objects and member tables a collection
// walks then cost one translation entry per 2 MiB instead of one per 4 KiB, and a walk over
// hundreds of megabytes no longer waits on page-table walks after every interruption. The advice
// is only advice: where the system keeps small pages, a region behaves as the C heap's large
// blocks did (memory becomes resident as it is first written).
//
// Thread-safe; takes a lock of its own and never calls back into the memory manager.

#include <cstddef>
#include <cstdint>

namespace bw {

// A block of `bytes` (16-byte aligned, not cleared) that is never freed; null when the system
// gives no region (the caller then takes the page from the heap, as it would without regions).
uint8_t* Value_TakeBucketPage(size_t bytes);

}  // namespace bw
