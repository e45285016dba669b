#pragma once
// The debug overlay's host: its GUI context, made at the first frame and kept for the process,
// the per-frame begin and end inside the graphics device's frame, the overlay's settings and the
// font files queued for its GUI atlas. The overlay keeps a GUI context of its own; every entry point makes
// it current for its own work and puts back whatever context was current before.

#include <cstdint>
#include <vector>

class BwDebugWindowBase;
struct ImGuiContext;

// Called once the graphics device is made (the loader's device creation), and as it is
// released (the overlay keeps nothing of the device's, so the shutdown has nothing to free).
void DebugOverlay_Init();
void DebugOverlay_Shutdown();
// Called inside the graphics device's frame, after its begin and before its end.
void DebugOverlay_BeginFrame();
void DebugOverlay_EndFrame();

namespace bw {
// The device's frame with the overlay on it, as the main loop draws one: the device's begin and
// end (GR_BeginFrame, GR_EndFrame) with the overlay's frame inside. False without a device.
bool Debug_BeginFrame();
bool Debug_EndFrame(bool present);
}  // namespace bw

// Whether the overlay is open and its GUI takes the keyboard (resp. the mouse) this frame; while
// it does, the update does not dispatch those events to instances.
bool DebugOverlay_WantsKeyboard();
bool DebugOverlay_WantsMouse();

// Font file bytes for the overlay's atlas (taken over), with the pixel size and range kind
// (0 Greek, 1 Korean, 2 Japanese, 3 Chinese full, 4 Chinese simplified common, 5 Cyrillic,
// 6 Thai, 7 Vietnamese, else Latin). Merged into the GUI font at its next frame, newest first.
struct FontGlyphRequest {
  std::vector<uint8_t> bytes;
  int32_t size = 0;
  int32_t range = 0;
};
void DebugOverlay_QueueFontGlyphs(std::vector<uint8_t> bytes, int32_t size, int32_t range);
namespace bw {
// The requests waiting, oldest first.
const std::vector<FontGlyphRequest>& DebugOverlay_FontGlyphQueue();

// The GUI zoom (0.5 to 4) and the built-in windows' background alpha (0 to 1).
struct DebugOverlayState {
  float scale = 1.0f;
  float alpha = 0.8f;
};
DebugOverlayState& DebugOverlay_State();

// Forgets the queued fonts (end of game, tests).
void DebugOverlay_ClearFontQueue();

bool DebugOverlay_Initialised();
bool DebugOverlay_FrameBegun();
// The overlay's GUI context (null until the first frame) and its first built-in window.
ImGuiContext* DebugOverlay_Context();
BwDebugWindowBase* DebugOverlay_Windows();

// Makes the overlay's GUI context current for its lifetime and then restores the previous one.
class DebugOverlayContextScope {
 public:
  DebugOverlayContextScope();
  ~DebugOverlayContextScope();
  DebugOverlayContextScope(const DebugOverlayContextScope&) = delete;
  DebugOverlayContextScope& operator=(const DebugOverlayContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};
}  // namespace bw
