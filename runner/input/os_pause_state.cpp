/*
 * Folds any number of pause requests into one flag: OS_UpdatePausedState turns a waiting request
 * into the paused state, and the next update without a new request ends it.
 */
#include "runner/input/os_pause_state.h"

#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
bool g_requested = false;
bool g_paused = false;
}  // namespace
}  // namespace bw

void bw::OS_RequestPauseEvent() { bw::g_requested = true; }

void bw::OS_UpdatePausedState() {
  // Tested first, so a request made during a paused step keeps the pause for another step.
  if (bw::g_requested) {
    Console_DebugPrintf("Pause event has been registered for this frame\n");
    bw::g_paused = true;
    bw::g_requested = false;
  } else if (bw::g_paused) {
    Console_DebugPrintf("Pause event has been unregistered\n");
    bw::g_paused = false;
  }
}

bool bw::Input_OSIsPaused() { return bw::g_paused; }
