// Stand-in until runner/debug builds the debug overlay (see debug_overlay_standin.h).
#include "runner/debug/debug_overlay_standin.h"

void DebugOverlay_BeginMarker(const char*, uint32_t) {}
void DebugOverlay_EndMarker() {}
