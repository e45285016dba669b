/*
 * Keeps the overlay's host record and its zoom and alpha settings as function-local statics, built
 * at first use, behind short accessors. The scope class makes the host's GUI context current and
 * on destruction restores whichever was current before, so scopes can nest.
 */
#include "runner/debug/overlay/overlay_host.h"

#include <imgui.h>

#include <utility>

namespace bw {

DebugOverlayHost& Debug_OverlayHost() {
  static DebugOverlayHost host;
  return host;
}

DebugOverlayState& Debug_OverlayState() {
  static DebugOverlayState state;
  return state;
}

void Debug_OverlayClearFontQueue() { Debug_OverlayHost().fontQueue.clear(); }
bool Debug_OverlayInitialised() { return Debug_OverlayHost().initialised; }
bool Debug_OverlayFrameBegun() { return Debug_OverlayHost().frameBegun; }
ImGuiContext* Debug_OverlayContext() { return Debug_OverlayHost().context; }
BwDebugWindowBase* Debug_OverlayWindows() { return Debug_OverlayHost().windows; }

// previous_ is captured in the initialiser list, before the body switches. The host's context may
// still be null here, which leaves no context current.
DebugOverlayContextScope::DebugOverlayContextScope() : previous_(ImGui::GetCurrentContext()) {
  ImGui::SetCurrentContext(Debug_OverlayHost().context);
}
DebugOverlayContextScope::~DebugOverlayContextScope() { ImGui::SetCurrentContext(previous_); }


void DebugOverlay_QueueFontGlyphs(std::vector<uint8_t> bytes, int32_t size, int32_t range) {
  bw::Debug_OverlayHost().fontQueue.push_back(FontGlyphRequest{std::move(bytes), size, range});
}
}  // namespace bw

const std::vector<FontGlyphRequest>& bw::Debug_OverlayFontGlyphQueue() { return Debug_OverlayHost().fontQueue; }
