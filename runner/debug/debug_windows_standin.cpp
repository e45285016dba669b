// Stand-in until runner/debug's window classes land (debug_windows.cpp replaces this file): the
// seven built-in windows as empty GUI windows with their names and bits, and no log hook.
#include <imgui.h>

#include <iterator>

#include "runner/debug/debug_window.h"
#include "runner/debug/debug_windows.h"

namespace bw::debug_windows_standin_detail {

class EmptyWindow : public BwDebugWindowBase {
 public:
  using BwDebugWindowBase::BwDebugWindowBase;
  void Draw() override {
    ImGui::Begin(name.c_str(), &visible);
    RecordCollapsed();
    ImGui::End();
  }
};

}  // namespace bw::debug_windows_standin_detail

BwDebugWindowBase* DebugWindows_Create() {
  using bw::debug_windows_standin_detail::EmptyWindow;
  static EmptyWindow windows[] = {
      {"FPS", bw::kDebugWindowFps},         {"Log", bw::kDebugWindowLog},
      {"Audio", bw::kDebugWindowAudio},     {"Memory", bw::kDebugWindowMemory},
      {"Texture", bw::kDebugWindowTexture}, {"FlexPanel", bw::kDebugWindowFlexPanel},
      {"DebugView", bw::kDebugWindowViews}};
  for (size_t i = 0; i + 1 < std::size(windows); ++i) windows[i].next = &windows[i + 1];
  return &windows[0];
}

void LogWindow_InstallHook() {}
