#pragma once
// The debug overlay's frame: the per-frame begin and end inside the graphics device's frame, where
// the overlay makes its windows, merges the queued fonts and draws what is open, and the frame
// markers that time a frame's parts. What the overlay keeps between frames (its GUI context, its
// settings, the queued fonts) is its host record, overlay_host.h, which its windows and backend
// read. The overlay keeps a GUI context of its own; every entry point makes it current for its own
// work and puts back whatever context was current before.

#include <cstdint>
#include <vector>

#include "runner/debug/overlay/overlay_host.h"

namespace bw {
// Called once the graphics device is made (the loader's device creation), and as it is
// released (the overlay keeps nothing of the device's, so the shutdown has nothing to free).
void DebugOverlay_Init();
void DebugOverlay_Shutdown();
// Called inside the graphics device's frame, after its begin and before its end.
void DebugOverlay_BeginFrame();
void DebugOverlay_EndFrame();

// The device's frame with the overlay on it, as the main loop draws one: the device's begin and
// end (GR_BeginFrame, GR_EndFrame) with the overlay's frame inside. False without a device.
bool Debug_BeginFrame();
bool Debug_EndFrame(bool present);

// Whether the overlay is open and its GUI takes the keyboard (resp. the mouse) this frame; while
// it does, the update does not dispatch those events to instances.
bool DebugOverlay_WantsKeyboard();
bool DebugOverlay_WantsMouse();

// Opens a marker of the frame's timing (starting the overlay's frame when none has begun) and
// closes the innermost open one; past the marker table or its stack nothing is recorded.
void DebugOverlay_BeginMarker(uint32_t colour, const char* name);
void DebugOverlay_EndMarker();
}  // namespace bw
