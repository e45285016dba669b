#pragma once
// The nursery: scratch memory for short-lived texts and values of built-in calls (argument texts,
// wrapped method values). Allocation bumps a pointer; everything is freed at once by Value_NurseryReset,
// which the frame calls once per frame, so a result stays valid until the end of the frame. The
// base block grows to the largest recent need, so a steady load settles into one block.
// Thread-safe (NurseryMutex).

#include <cstddef>

namespace bw {
void* Value_NurseryAlloc(size_t size);
// Gives back the last allocation; any other pointer is ignored.
void Value_NurseryFreeLast(void* p);
void Value_NurseryReset();
void Value_NurseryMutexUnlock();
}  // namespace bw
