#include "runner/debug/overlay/debug_window.h"

#include <imgui.h>

#include "runner/debug/overlay/overlay_host.h"

void BwDebugWindowBase::SyncFromFlags() {
  if (windowBit == 0) return;
  visible = (windowBit & bw::Base_DebugFlags() & ~bw::kDebugOverlayOpen) != 0;
}

void BwDebugWindowBase::BeforeDraw() {
  ImGui::SetNextWindowCollapsed((windowBit & bw::Base_DebugCollapseFlags() & ~bw::kDebugOverlayOpen) != 0,
                                ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(bw::Debug_OverlayState().alpha);
}

void BwDebugWindowBase::RecordCollapsed() {
  const uint32_t bit = windowBit & ~bw::kDebugOverlayOpen;
  if (ImGui::IsWindowCollapsed()) bw::Base_DebugCollapseFlags() |= bit;
  else bw::Base_DebugCollapseFlags() &= ~bit;
}

void BwDebugWindowBase::SyncToFlags() {
  if (windowBit == 0) return;
  const uint32_t bit = windowBit & ~bw::kDebugOverlayOpen;
  if (visible) bw::Base_DebugFlags() |= bit;
  else bw::Base_DebugFlags() &= ~bit;
}
