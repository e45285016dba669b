#include "runner/debug/overlay/frame_markers.h"

#include "platform/monotonic_clock.h"

namespace bw {
namespace {

struct Markers {
  FrameMarker table[kFrameMarkerCapacity];
  int32_t count = 0;
  FrameMarker* stack[kFrameMarkerStackDepth] = {};
  int32_t depth = 0;
};
Markers& M() {
  static Markers m;
  return m;
}

}  // namespace

const FrameMarker* Debug_FrameMarkersGet() { return M().table; }
int32_t Debug_FrameMarkersCount() { return M().count; }

FrameFigures& Debug_FrameFiguresGet() {
  static FrameFigures figures;
  return figures;
}

void Debug_FrameMarkersReset() {
  M().count = 0;
  M().depth = 0;
}

int32_t Debug_FrameMarkersDepth() { return M().depth; }

void Debug_FrameMarkersPush(uint32_t colour, const char* name) {
  Markers& m = M();
  // Past the table or the stack the marker is simply not recorded.
  if (m.count >= kFrameMarkerCapacity || m.depth >= kFrameMarkerStackDepth) return;
  FrameMarker& marker = m.table[m.count++];
  marker.start = Platform_TimeMicroseconds();
  marker.end = 0;
  marker.colour = colour;
  marker.name = name;
  m.stack[m.depth++] = &marker;
}

void Debug_FrameMarkersPop() {
  Markers& m = M();
  if (m.depth <= 0) return;
  m.stack[--m.depth]->end = Platform_TimeMicroseconds();
}

}  // namespace bw
