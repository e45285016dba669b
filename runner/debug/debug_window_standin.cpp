// Stand-in until the overlay host (runner/debug's debug_window.cpp and frame_markers.cpp) lands:
// the debug flags words, the window base's operations and an empty frame-marker record, so the
// overlay's windows link and can be driven by tests. The host's files replace this one.
#include "runner/debug/debug_overlay_standin.h"
#include "runner/debug/debug_window.h"
#include "runner/debug/frame_markers.h"

#include <imgui.h>

namespace bw {
uint32_t& DebugFlags() {
  static uint32_t flags = 0;
  return flags;
}
uint32_t& DebugCollapseFlags() {
  static uint32_t flags = 0;
  return flags;
}
const FrameMarker* FrameMarkers_Get() {
  static FrameMarker markers[kFrameMarkerCapacity];
  return markers;
}
int32_t FrameMarkers_Count() { return 0; }
FrameFigures& FrameFigures_Get() {
  static FrameFigures figures;
  return figures;
}
}  // namespace bw

void BwDebugWindowBase::SyncFromFlags() {
  if (windowBit == 0) return;
  visible = (windowBit & bw::DebugFlags() & ~bw::kDebugOverlayOpen) != 0;
}

void BwDebugWindowBase::BeforeDraw() {
  ImGui::SetNextWindowCollapsed((windowBit & bw::DebugCollapseFlags() & ~bw::kDebugOverlayOpen) != 0,
                                ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(bw::DebugOverlay_State().alpha);
}

void BwDebugWindowBase::RecordCollapsed() {
  const uint32_t bit = windowBit & ~bw::kDebugOverlayOpen;
  if (ImGui::IsWindowCollapsed()) bw::DebugCollapseFlags() |= bit;
  else bw::DebugCollapseFlags() &= ~bit;
}

void BwDebugWindowBase::SyncToFlags() {
  if (windowBit == 0) return;
  const uint32_t bit = windowBit & ~bw::kDebugOverlayOpen;
  if (visible) bw::DebugFlags() |= bit;
  else bw::DebugFlags() &= ~bit;
}
