#pragma once
// Whether a rollback game runs, which rollback multiplayer (runner/rollback) sets. Only then can a
// write into an instance's variables be refused (the managed-object rule, the runtime hook
// instanceWriteRefused), so variable access tests this plain flag first and the ordinary write
// makes no call through the hook table.

#include <cstdint>

extern bool RollbackGameRunning;

// The managed lock: while the count is above 0, managed objects are read-only (writes,
// creation, change and destruction are refused) and the refusal appends the explanation text.
// The rollback frame raises it around the drawing and before its game runs.
extern int32_t RollbackReadOnlyCount;
extern const char* RollbackReasonText;

// Set while the rollback simulation runs: the random seed may not be changed then.
extern bool Rollback_InSimulation;
