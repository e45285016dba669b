#include "runner/debug/debug_overlay_menu.h"

#include <imgui.h>

#include "runner/debug/debug_overlay.h"
#include "runner/debug/debug_view_model.h"
#include "runner/debug/debug_window.h"
#include "runner/main/game_data.h"
#include "runner/main/options.h"

namespace bw::debug_overlay_menu_detail {

// The runner's own build version shown in the menu bar.
constexpr int kRunnerVersion[4] = {1, 0, 0, 0};

void SettingsMenu() {
  DebugOverlayState& s = DebugOverlay_State();
  if (ImGui::BeginMenu("Scale")) {
    const struct {
      const char* label;
      float value;
    } scales[] = {{"x0.5", 0.5f}, {"x1", 1.0f}, {"x2", 2.0f}, {"x3", 3.0f}, {"x4", 4.0f}};
    for (const auto& item : scales) {
      const bool marked = item.value == 0.5f ? s.scale <= 0.5f : s.scale == item.value;
      if (ImGui::MenuItem(item.label, nullptr, marked)) s.scale = item.value;
    }
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Alpha")) {
    const struct {
      const char* label;
      float value;
    } alphas[] = {{"0.5", 0.5f}, {"0.8", 0.8f}, {"1.0", 1.0f}};
    for (const auto& item : alphas) {
      const bool marked = item.value == 0.5f ? s.alpha <= 0.5f : s.alpha == item.value;
      if (ImGui::MenuItem(item.label, nullptr, marked)) s.alpha = item.value;
    }
    ImGui::EndMenu();
  }
}

}  // namespace bw::debug_overlay_menu_detail

void DebugOverlay_MainMenuBar(BwDebugWindowBase* windows) {
  namespace d = bw::debug_overlay_menu_detail;
  if (!ImGui::BeginMainMenuBar()) return;
  if (ImGui::BeginMenu("Debug")) {
    for (BwDebugWindowBase* w = windows; w != nullptr; w = w->next) ImGui::MenuItem(w->name.c_str(), nullptr, &w->visible);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Views")) {
    int id = 0;
    for (const auto& view : DebugOverlay_Views()) {
      // Views may share a name; each item keeps its own identity.
      ImGui::PushID(id++);
      ImGui::MenuItem(view->name.c_str(), nullptr, &view->visible);
      ImGui::PopID();
    }
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("System")) {
    d::SettingsMenu();
    ImGui::EndMenu();
  }
  ImGui::SameLine(ImGui::GetWindowWidth() - 400.0f);
  ImGui::Text("Brasswick v%d.%d.%d.%d", d::kRunnerVersion[0], d::kRunnerVersion[1], d::kRunnerVersion[2],
              d::kRunnerVersion[3]);
  if (g_GameData.headerRead) {
    const int32_t* v = bw::g_Options.version;  // major, minor, build, revision
    ImGui::SameLine();
    ImGui::Text(" - v%d.%d.%d.%d %s", v[0], v[1], v[3], v[2], g_GameData.gameName.c_str());
  }
  ImGui::EndMainMenuBar();
}
