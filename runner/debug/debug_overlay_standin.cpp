// Stand-in until runner/debug builds the debug overlay (see debug_overlay_standin.h).
#include "runner/debug/debug_overlay_standin.h"

#include <cstring>

void DebugOverlay_BeginMarker(const char*, uint32_t) {}
void DebugOverlay_EndMarker() {}
float DebugOverlay_TextWidth(const char* text) {
  return text != nullptr ? 7.0f * static_cast<float>(std::strlen(text)) : 0.0f;
}
float DebugOverlay_LineHeight() { return 13.0f; }
void DebugOverlay_DrawTextOutlined(float, float, const char*) {}

namespace bw {
DebugOverlayState& DebugOverlay_State() {
  static DebugOverlayState state;
  return state;
}
}  // namespace bw
