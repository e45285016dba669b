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
void Debug_OverlayFeedInput();
// A character typed into the game window; ignored until the overlay's GUI exists.
void Debug_OverlayAddInputCharacter(uint32_t character);
// The GUI's key index for a virtual-key code (0: the key is not given to the GUI). The GUI's key
// array is indexed by the virtual-key code itself.
int32_t Debug_OverlayKeyFromVirtualKey(int32_t virtualKey);
// Makes the GUI font atlas's texture (dropping the previous one) and hands it to the atlas.
bool Debug_OverlayCreateFontTexture();
// Drops the GUI font texture (before the atlas is rebuilt).
void Debug_OverlayDestroyFontTexture();
GPUTexture* Debug_OverlayFontTexture();
void Debug_OverlayRenderDrawData(const ImDrawData* data);
void Debug_OverlaySetupRenderState(const ImDrawData* data);
// A pass of 2-D drawing in window pixels with the debug-text texture bound.
void Debug_OverlayBegin2D();
void Debug_OverlayEnd2D();
// Names the back ends, declares what they honour and fills the GUI's key map.
void Debug_OverlayInitBackend();
}  // namespace bw
