#include "runner/debug/overlay/overlay_host.h"

#include <imgui.h>

#include <utility>

namespace bw {

DebugOverlayHost& DebugOverlay_Host() {
  static DebugOverlayHost host;
  return host;
}

DebugOverlayState& DebugOverlay_State() {
  static DebugOverlayState state;
  return state;
}

void DebugOverlay_ClearFontQueue() { DebugOverlay_Host().fontQueue.clear(); }
bool DebugOverlay_Initialised() { return DebugOverlay_Host().initialised; }
bool DebugOverlay_FrameBegun() { return DebugOverlay_Host().frameBegun; }
ImGuiContext* DebugOverlay_Context() { return DebugOverlay_Host().context; }
BwDebugWindowBase* DebugOverlay_Windows() { return DebugOverlay_Host().windows; }

DebugOverlayContextScope::DebugOverlayContextScope() : previous_(ImGui::GetCurrentContext()) {
  ImGui::SetCurrentContext(DebugOverlay_Host().context);
}
DebugOverlayContextScope::~DebugOverlayContextScope() { ImGui::SetCurrentContext(previous_); }

}  // namespace bw

void DebugOverlay_QueueFontGlyphs(std::vector<uint8_t> bytes, int32_t size, int32_t range) {
  bw::DebugOverlay_Host().fontQueue.push_back(FontGlyphRequest{std::move(bytes), size, range});
}

const std::vector<FontGlyphRequest>& bw::DebugOverlay_FontGlyphQueue() { return bw::DebugOverlay_Host().fontQueue; }
