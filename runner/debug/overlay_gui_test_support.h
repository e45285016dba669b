#pragma once
// A headless GUI context for the overlay windows' tests: the default font atlas is built and the
// display has a fixed size, so frames can be started and ended without the runner's back end or
// a GPU. Frames run on the calling thread.

#include <imgui.h>

namespace bw::overlay_test {

class GuiContext {
 public:
  GuiContext() {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~GuiContext() { ImGui::DestroyContext(context_); }
  GuiContext(const GuiContext&) = delete;
  GuiContext& operator=(const GuiContext&) = delete;

  // One GUI frame around `draw`; the draw data is built and dropped.
  template <typename F>
  void Frame(F&& draw) {
    ImGui::NewFrame();
    draw();
    ImGui::Render();
  }

 private:
  ImGuiContext* context_ = nullptr;
};

}  // namespace bw::overlay_test
