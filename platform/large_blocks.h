#pragma once
// Large zero-filled blocks for big tables that are probed at random (hash indexes, node pools).
//
// A block of 2 MiB or more comes straight from the system, aligned and advised for large pages:
// a table of millions of entries then costs a page fault and a page-table walk per 2 MiB instead
// of one per 4 KiB. Smaller blocks come from the C heap. Either way the bytes read zero and the block is released with FreeLargeBlock and the
// same size. Null when the memory cannot be had.

#include <cstddef>

namespace bw::host {

void* AllocLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes);

}  // namespace bw::host
