#pragma once
// Stand-in until runner/debug builds the debug overlay's drawing: a named, coloured section of the
// frame graph, which is not drawn yet; the overlay's text metrics (a fixed cell of 7 by 13 pixels)
// and its outlined text, which is not drawn yet either; the settings scripts change; and the font
// files queued for the overlay's atlas. The views scripts build are the debug view model's
// (debug_view_model.h).

#include <cstdint>
#include <vector>

void DebugOverlay_BeginMarker(const char* name, uint32_t colour);
void DebugOverlay_EndMarker();
float DebugOverlay_TextWidth(const char* text);
float DebugOverlay_LineHeight();
// White text with a one-pixel black outline at (x, y) on the overlay.
void DebugOverlay_DrawTextOutlined(float x, float y, const char* text);

namespace bw {
// The overlay's settings that scripts change: the open bits each window keeps of itself, the GUI
// zoom (0.5 to 4) and the windows' background alpha (0 to 1).
struct DebugOverlayState {
  uint32_t windowOpenBits = 0;
  float scale = 1.0f;
  float alpha = 0.8f;
};
DebugOverlayState& DebugOverlay_State();
}  // namespace bw

// Whether the overlay is open and its GUI takes the keyboard or the mouse: never while the
// overlay is not drawn.
bool DebugOverlay_WantsKeyboard();
bool DebugOverlay_WantsMouse();

// Font file bytes for the overlay's atlas (taken over), with the pixel size and range kind.
struct FontGlyphRequest {
  std::vector<uint8_t> bytes;
  int32_t size = 0;
  int32_t range = 0;
};
void DebugOverlay_QueueFontGlyphs(std::vector<uint8_t> bytes, int32_t size, int32_t range);
const std::vector<FontGlyphRequest>& DebugOverlay_FontGlyphQueue();

namespace bw {
// Forgets the queued fonts (end of game, tests).
void DebugOverlay_ClearFontQueue();
}  // namespace bw
