#include "runner/debug/windows/debug_overlay_menu.h"

#include <cstddef>

#include <imgui.h>

#include "runner/debug/overlay/overlay_host.h"
#include "runner/debug/windows/debug_view_model.h"
#include "runner/debug/overlay/debug_window.h"
#include "runner/base/game_data_state.h"
#include "runner/base/game_options.h"

namespace bw {
namespace {

// The runner's own build version shown in the menu bar.
constexpr int kRunnerVersion[4] = {1, 0, 0, 0};

struct MenuChoice {
  const char* label;
  float value;
};

// A menu of choices with the current one marked; the first choice also marks any value below it.
template <size_t N>
void ChoiceMenu(const char* title, const MenuChoice (&choices)[N], float* value) {
  if (!ImGui::BeginMenu(title)) return;
  for (const MenuChoice& item : choices) {
    const bool marked = &item == &choices[0] ? *value <= item.value : *value == item.value;
    if (ImGui::MenuItem(item.label, nullptr, marked)) *value = item.value;
  }
  ImGui::EndMenu();
}

void SettingsMenu() {
  DebugOverlayState& s = Debug_OverlayState();
  static const MenuChoice kScales[] = {{"x0.5", 0.5f}, {"x1", 1.0f}, {"x2", 2.0f}, {"x3", 3.0f}, {"x4", 4.0f}};
  static const MenuChoice kAlphas[] = {{"0.5", 0.5f}, {"0.8", 0.8f}, {"1.0", 1.0f}};
  ChoiceMenu("Scale", kScales, &s.scale);
  ChoiceMenu("Alpha", kAlphas, &s.alpha);
}

}  // namespace
}  // namespace bw

void bw::Debug_OverlayMainMenuBar(BwDebugWindowBase* windows) {
  if (!ImGui::BeginMainMenuBar()) return;
  if (ImGui::BeginMenu("Debug")) {
    for (BwDebugWindowBase* w = windows; w != nullptr; w = w->next) ImGui::MenuItem(w->name.c_str(), nullptr, &w->visible);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Views")) {
    int id = 0;
    for (const auto& view : Debug_OverlayViews()) {
      // Views may share a name; each item keeps its own identity.
      ImGui::PushID(id++);
      ImGui::MenuItem(view->name.c_str(), nullptr, &view->visible);
      ImGui::PopID();
    }
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("System")) {
    bw::SettingsMenu();
    ImGui::EndMenu();
  }
  ImGui::SameLine(ImGui::GetWindowWidth() - 400.0f);
  ImGui::Text("Brasswick v%d.%d.%d.%d", bw::kRunnerVersion[0], bw::kRunnerVersion[1], bw::kRunnerVersion[2],
              bw::kRunnerVersion[3]);
  if (g_GameData.headerRead) {
    const int32_t* v = bw::g_Options.version;  // major, minor, build, revision
    ImGui::SameLine();
    ImGui::Text(" - v%d.%d.%d.%d %s", v[0], v[1], v[3], v[2], g_GameData.gameName.c_str());
  }
  ImGui::EndMainMenuBar();
}
