#pragma once
// Blocks laid out whole of which only some parts are ever written (a texture page's rows, each at
// its place, when a few of them are wanted).
//
// A block comes straight from the system in small pages: a page becomes resident when it is first
// written, the rest never does, and the whole block goes back to the system when it is freed. From
// the C heap, a texture page's 16 MiB block left the heap's large pages under every row written
// resident once it was freed, a hole the heap refilled only a little at a time. The bytes read
// zero. Null when the memory cannot be had.

#include <cstddef>

namespace bw::host {

void* AllocSparseBlock(size_t bytes);
void FreeSparseBlock(void* block, size_t bytes);

}  // namespace bw::host
