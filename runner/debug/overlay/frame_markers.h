#pragma once
// The frame-timing markers the frame loop opens around its phases, and the per-frame figures the
// FPS window shows. Marker 0 of every frame is "Total", opened when the graphics frame opens.

#include <cstdint>

struct FrameMarker {
  int64_t start = 0;  // microseconds
  int64_t end = 0;
  uint32_t colour = 0;         // alpha in the top byte, then blue, green, red
  const char* name = nullptr;  // kept alive by the caller
};

namespace bw {
constexpr int32_t kFrameMarkerCapacity = 1024;
constexpr int32_t kFrameMarkerStackDepth = 21;
// Microseconds shown by the FPS window's marker bar.
constexpr float kFrameMarkerBarSpan = 66666.664f;

struct FrameFigures {
  int64_t frameStart = 0;  // microseconds
  uint32_t textureSwaps = 0;
  uint32_t vertexBatches = 0;
  float fpsReal = 0;
};

// This frame's markers, in the order they were opened.
const FrameMarker* Debug_FrameMarkersGet();
int32_t Debug_FrameMarkersCount();
FrameFigures& Debug_FrameFiguresGet();

// The host's side: a new frame forgets the markers; the depth is the count of open markers.
void Debug_FrameMarkersReset();
int32_t Debug_FrameMarkersDepth();
// Records a marker opened now, and closes the innermost open one; past the table or the stack
// nothing is recorded. The overlay's frame opens and closes them (DebugOverlay_BeginMarker,
// debug_overlay.h).
void Debug_FrameMarkersPush(uint32_t colour, const char* name);
void Debug_FrameMarkersPop();
}  // namespace bw
