#include "runner/debug/debug_window.h"

#include <imgui.h>

#include "runner/debug/debug_overlay.h"
#include "runner/main/command_line.h"

namespace bw {
// The command line, the ini file and the built-ins already keep this word in the runner's
// switches; the overlay reads and writes that same word.
uint32_t& DebugFlags() { return Switches().debugOverlayFlags; }

uint32_t& DebugCollapseFlags() {
  static uint32_t collapse = 0;
  return collapse;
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
