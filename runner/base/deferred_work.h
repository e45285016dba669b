#pragma once
// What the drawing makes ahead, the pooled script objects' deferred deletion and the heap's pages
// faulted in ahead, run in the time left over from a frame.

#include <cstdint>

namespace bw {
// Draws what the drawing makes ahead in a wait (Frame_Hooks().drawInWait) within the budget;
// then deletes pooled script objects, checking the clock after every 8th object of a list, until
// the budget is spent; then faults in the heap's next large pages (bw::host::FaultHeapAheadStep)
// while the budget left holds the time a page took lately. Returns the microseconds left (never
// negative).
int64_t DeferredWork_Run(int64_t budgetMicros);
}  // namespace bw
