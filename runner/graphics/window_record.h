#pragma once
// The game window's record: the shared window-state block (sizes, styles, limits and flags) and
// the rest of its state here, and the monitors it can sit on. The display's record and the
// window's placement both read it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl_window.h"

struct SharedRunnerBlock;

namespace bw {

struct WindowState {
  int32_t requestedWidth = 0, requestedHeight = 0;  // the client size last asked for
  std::string caption;
  uint32_t colour = 0xff000000u;  // 24-bit colour, top byte 0xff
  int32_t cursorKind = 0;
  int32_t cursorSlot = 0;         // the slot last shown, for the window procedure
  bool mouseLocked = false;
  bool wallpaper = false;         // live-wallpaper mode: the window is never moved or full screen
  float portScaleX = 1, portScaleY = 1;  // the last frame's surface-to-port scale
};
WindowState& Graphics_WindowState();
// The shared window-state block (attached on first use).
SharedRunnerBlock* Graphics_WindowBlock();

// The monitor with the largest overlap, else (only when none overlaps) the nearest one, first of
// equals; -1 without monitors. `overlaps` says which case it was.
int32_t Monitor_FindBest(const std::vector<DisplayRect>& monitors, const DisplayRect& rect,
                                 bool* overlaps);
std::vector<DisplayRect> Graphics_MonitorsList();

}  // namespace bw
