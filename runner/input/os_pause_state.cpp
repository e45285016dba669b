#include "runner/input/os_pause_state.h"

#include "runner/value/memory/runtime_hooks.h"

namespace bw::os_pause_state_detail {
bool g_requested = false;
bool g_paused = false;
}  // namespace bw::os_pause_state_detail

namespace ops = bw::os_pause_state_detail;

void OS_RequestPauseEvent() { ops::g_requested = true; }

void OS_UpdatePausedState() {
  if (ops::g_requested) {
    Console_DebugPrintf("Pause event has been registered for this frame\n");
    ops::g_paused = true;
    ops::g_requested = false;
  } else if (ops::g_paused) {
    Console_DebugPrintf("Pause event has been unregistered\n");
    ops::g_paused = false;
  }
}

bool bw::OS_IsPaused() { return ops::g_paused; }
