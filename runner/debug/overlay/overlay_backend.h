#pragma once
// The overlay GUI's platform and renderer back end on the runner's own layers: input from the
// runner's keyboard and mouse state, the GUI's font atlas as a runner texture, and the GUI's draw
// lists drawn through the runner's vertex batch. Also the 2-D pass in window pixels that the
// debug text draws in. All of it expects the overlay's GUI context to be current.

#include <cstdint>

struct ImDrawData;
struct GPUTexture;

namespace bw {
// Display size, time, mouse, modifiers and keys for the GUI's next frame.
void DebugOverlay_FeedInput();
// A character typed into the game window; ignored until the overlay's GUI exists.
void DebugOverlay_AddInputCharacter(uint32_t character);
// The GUI's key index for a virtual-key code (0: the key is not given to the GUI). The GUI's key
// array is indexed by the virtual-key code itself.
int32_t DebugOverlay_KeyFromVirtualKey(int32_t virtualKey);
// Makes the GUI font atlas's texture (dropping the previous one) and hands it to the atlas.
bool DebugOverlay_CreateFontTexture();
// Drops the GUI font texture (before the atlas is rebuilt).
void Debug_OverlayDestroyFontTexture();
GPUTexture* Debug_OverlayFontTexture();
void DebugOverlay_RenderDrawData(const ImDrawData* data);
void DebugOverlay_SetupRenderState(const ImDrawData* data);
// A pass of 2-D drawing in window pixels with the debug-text texture bound.
void DebugOverlay_Begin2D();
void DebugOverlay_End2D();
// Names the back ends, declares what they honour and fills the GUI's key map.
void Debug_OverlayInitBackend();
}  // namespace bw
