#pragma once
// The pause latch: a system pause (the window losing focus) is seen by scripts for exactly the
// one step that follows it.

namespace bw {

void OS_RequestPauseEvent();
// Run by the frame once per step, right after the input update.
void OS_UpdatePausedState();
bool Input_OSIsPaused();
}  // namespace bw
