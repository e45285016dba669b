#pragma once
// The nursery: scratch memory for short-lived texts and values of built-in calls (argument texts,
// wrapped method values). Allocation bumps a pointer; everything is freed at once by Nursery_Reset,
// which the frame calls once per frame, so a result stays valid until the end of the frame. The
// base block grows to the largest recent need, so a steady load settles into one block.
// Thread-safe (NurseryMutex).

#include <cstddef>

namespace bw {
void* Nursery_Alloc(size_t size);
// Gives back the last allocation; any other pointer is ignored.
void Nursery_FreeLast(void* p);
void Nursery_Reset();
void NurseryMutex_Unlock();
}  // namespace bw
