#pragma once
// Stand-in until runner/debug builds the debug overlay: a named, coloured section of the frame
// graph, which is not drawn yet.

#include <cstdint>

void DebugOverlay_BeginMarker(const char* name, uint32_t colour);
void DebugOverlay_EndMarker();
