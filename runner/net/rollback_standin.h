#pragma once
// Stand-in until runner/net builds rollback multiplayer: no rollback game runs, so the state
// below keeps its start values and the rollback variables read them.

#include <cstdint>

#include "runner/value/rollback_running.h"

// Whether a rollback game runs (RollbackGameRunning, kept with the value runtime because every
// variable write reads it); while the read-only count is above 0, writes to an instance's
// variables are refused with the reason text.
extern int32_t RollbackReadOnlyCount;
extern const char* RollbackReasonText;
// The seed lock a rollback session sets when a game is created or joined (never cleared): while
// set, changing the random seed is reported as an error.
extern bool RandomSeedLock;

namespace bw {
// What the rollback variables read.
struct RollbackVariableState {
  int32_t currentFrame = 0, confirmedFrame = 0, eventId = 0;
  int32_t eventParam = -1;
  bool apiServer = false;
};
extern RollbackVariableState g_rollbackVars;
}  // namespace bw

// Registers the rollback variables (after the runtime's own global variables).
void RollbackVariables_Register();
