/*
 * Defines the flag that variable writes test, false at start.
 */
#include "runner/value/rollback_running.h"

bool RollbackGameRunning = false;
