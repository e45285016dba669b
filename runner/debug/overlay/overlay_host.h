#pragma once
// The debug overlay's host record: its GUI context, made the first time the overlay is open and
// kept for the process, whether it is made and inside a frame, its first built-in window, its settings and the
// font files queued for its GUI atlas. The overlay's frame (debug_overlay.h) writes it; its
// windows and backend read it.

#include <cstdint>
#include <vector>

class BwDebugWindowBase;
struct ImGuiContext;

// Font file bytes for the overlay's atlas (taken over), with the pixel size and range kind
// (0 Greek, 1 Korean, 2 Japanese, 3 Chinese full, 4 Chinese simplified common, 5 Cyrillic,
// 6 Thai, 7 Vietnamese, else Latin). Merged into the GUI font at its next frame, newest first.
struct FontGlyphRequest {
  std::vector<uint8_t> bytes;
  int32_t size = 0;
  int32_t range = 0;
};
namespace bw {
void DebugOverlay_QueueFontGlyphs(std::vector<uint8_t> bytes, int32_t size, int32_t range);

// What the overlay keeps between frames. Only the overlay's frame writes it.
struct DebugOverlayHost {
  ImGuiContext* context = nullptr;
  bool initialised = false;
  bool frameBegun = false;
  int32_t guiFrameOpen = 0;
  BwDebugWindowBase* windows = nullptr;
  int32_t swapsAtFrameStart = 0;
  std::vector<FontGlyphRequest> fontQueue;
  // The font files merged into the atlas so far: the atlas reads them again whenever it is
  // rebuilt, so they live as long as it does.
  std::vector<FontGlyphRequest> atlasFonts;
};
DebugOverlayHost& Debug_OverlayHost();

// The requests waiting, oldest first.
const std::vector<FontGlyphRequest>& Debug_OverlayFontGlyphQueue();

// The GUI zoom (0.5 to 4) and the built-in windows' background alpha (0 to 1).
struct DebugOverlayState {
  float scale = 1.0f;
  float alpha = 0.8f;
};
DebugOverlayState& Debug_OverlayState();

// Forgets the queued fonts (end of game, tests).
void Debug_OverlayClearFontQueue();

bool Debug_OverlayInitialised();
bool Debug_OverlayFrameBegun();
// The overlay's GUI context (null until the overlay is first open) and its first built-in window
// (made at the first frame).
ImGuiContext* Debug_OverlayContext();
BwDebugWindowBase* Debug_OverlayWindows();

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
