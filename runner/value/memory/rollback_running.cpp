/*
 * Starting state: no rollback game, no simulation, managed objects writable.
 */
#include "runner/value/memory/rollback_running.h"

bool RollbackGameRunning = false;
int32_t RollbackReadOnlyCount = 0;
const char* RollbackReasonText = "No error";
bool Rollback_InSimulation = false;
