#pragma once
// The pooled script objects' deferred deletion, run in the time left over from a frame.

#include <cstdint>

// Deletes pooled script objects, checking the clock after every 8th object of a list, until
// the budget is spent; returns the microseconds left (never negative).
int64_t DeferredWork_Run(int64_t budgetMicros);
