#pragma once
// The one-time platform start-up of each launch: the memory manager and the shared window-state
// block.

namespace bw {
void Platform_InitShell();
}  // namespace bw
