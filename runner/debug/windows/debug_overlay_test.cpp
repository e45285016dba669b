// The overlay's host on a real device: the flags and collapse words, the frame markers and the
// frame rate, the scale, and what the GUI draws and hears.

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runner/debug/windows/debug_overlay.h"
#include "runner/debug/overlay/debug_window.h"
#include "runner/debug/overlay/frame_markers.h"
#include "runner/debug/overlay/overlay_backend.h"
#include "runner/input/overlay_capture.h"
#include "tests/fixtures/runner/debug/windows/overlay_test_support.h"

namespace bw::debug_overlay_test {

using overlay_test_support::InOverlay;

class DebugOverlayHost : public overlay_test_support::OverlayDevice {
 protected:
  // The GUI window of a built-in window: its title may carry more text before "###name".
  static ImGuiWindow* GuiWindow(const std::string& name) {
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
      const std::string title = w->Name;
      if (title == name || (title.size() > name.size() + 3 && title.compare(title.size() - name.size() - 3, std::string::npos, "###" + name) == 0))
        return w;
    }
    return nullptr;
  }
  static bool Collapsed(const char* window) {
    return InOverlay([&] {
      const ImGuiWindow* w = GuiWindow(window);
      return w != nullptr && w->Collapsed;
    });
  }
  // Frames enough for every window to have drawn itself (some wait a few frames first).
  static void Frames(int n, const std::function<void()>& gui = {}) {
    for (int i = 0; i < n; ++i) Frame(gui);
  }
  static BwDebugWindowBase* Window(const char* name) {
    for (BwDebugWindowBase* w = Debug_OverlayWindows(); w != nullptr; w = w->next)
      if (w->name == name) return w;
    return nullptr;
  }
};

TEST_F(DebugOverlayHost, SevenWindowsInMenuOrder) {
  std::string names;
  for (BwDebugWindowBase* w = Debug_OverlayWindows(); w != nullptr; w = w->next) names += w->name + " ";
  EXPECT_EQ(names, "FPS Log Audio Memory Texture FlexPanel DebugView ");
}

// The overlay opened with the FPS window collapsed (as "show_debug_overlay" with no more
// arguments leaves the words), then expanded (minimised false), keeps each state across frames.
TEST_F(DebugOverlayHost, CollapseWordDrivesAndFollowsTheWindows) {
  Base_DebugFlags() = kDebugOverlayOpen | kDebugWindowFps;
  Base_DebugCollapseFlags() = kDebugOverlayOpen | kDebugWindowFps;
  Frames(8);
  EXPECT_TRUE(Collapsed("FPS"));
  EXPECT_EQ(Base_DebugCollapseFlags(), kDebugOverlayOpen | kDebugWindowFps);
  Base_DebugCollapseFlags() &= ~kDebugWindowFps;
  Frames(2);
  EXPECT_FALSE(Collapsed("FPS"));
  EXPECT_EQ(Base_DebugCollapseFlags(), kDebugOverlayOpen);
  EXPECT_EQ(Base_DebugFlags(), kDebugOverlayOpen | kDebugWindowFps);
}

// Hiding the log clears the open bit too: nothing is drawn and the windows' bits stay as they
// were; a window hidden by the GUI clears its bit at the end of the frame.
TEST_F(DebugOverlayHost, ClosingTheOverlayKeepsWindowBits) {
  Base_DebugFlags() = kDebugOverlayOpen | kDebugWindowFps | kDebugWindowLog;
  Frame();
  EXPECT_TRUE(Window("Log")->visible);
  Base_DebugFlags() &= ~(kDebugOverlayOpen | kDebugWindowLog);
  Frame();
  EXPECT_EQ(Base_DebugFlags(), kDebugWindowFps);
  EXPECT_TRUE(Window("Log")->visible);  // not synchronised while closed
  EXPECT_FALSE(DebugOverlay_WantsMouse());
  Base_DebugFlags() |= kDebugOverlayOpen;
  const auto place = [] {
    if (ImGuiWindow* w = GuiWindow("FPS")) {
      ImGui::SetWindowPos(w, ImVec2(200, 200));
      ImGui::SetWindowSize(w, ImVec2(200, 100));
    }
  };
  Frames(8, place);
  Input_SetPointer(0, 200 + 200 - 12, 200 + 9);  // the title bar's close box
  Frame(place);
  Input_Step().buttonHeld[0] = 1;
  Frame(place);
  Input_Step().buttonHeld[0] = 0;
  Frame(place);
  EXPECT_EQ(Base_DebugFlags(), kDebugOverlayOpen);
  EXPECT_FALSE(Debug_OverlayWindows()->visible);
}

TEST_F(DebugOverlayHost, MarkersOverflowAndStackLimit) {
  DebugOverlay_BeginFrame();  // "Total" is marker 0
  for (int i = 0; i < 30; ++i) DebugOverlay_BeginMarker(0xff00ff00u, "nested");
  EXPECT_EQ(Debug_FrameMarkersCount(), kFrameMarkerStackDepth);
  EXPECT_EQ(Debug_FrameMarkersDepth(), kFrameMarkerStackDepth);
  for (int i = 0; i < 40; ++i) DebugOverlay_EndMarker();  // the extra ones do nothing
  EXPECT_EQ(Debug_FrameMarkersDepth(), 0);
  for (int i = 0; i < 2000; ++i) {
    DebugOverlay_BeginMarker(0xff00ff00u, "flat");
    DebugOverlay_EndMarker();
  }
  EXPECT_EQ(Debug_FrameMarkersCount(), kFrameMarkerCapacity);
  EXPECT_STREQ(Debug_FrameMarkersGet()[0].name, "Total");
  EXPECT_EQ(Debug_FrameMarkersGet()[0].colour, 0xff000080u);
  DebugOverlay_EndFrame();
}

// A marker opened before the graphics frame is dropped when it opens; one left open inside the
// frame is closed in place of "Total", whose rate then is not measured: the last rate stands.
TEST_F(DebugOverlayHost, MarkersAcrossTheFrame) {
  DebugOverlay_BeginMarker(0xff804040u, "TimingWait");
  DebugOverlay_EndMarker();
  ASSERT_TRUE(Debug_BeginFrame());
  DebugOverlay_BeginMarker(0xff0000ffu, "Step");
  DebugOverlay_EndMarker();
  ASSERT_EQ(Debug_FrameMarkersCount(), 2);
  EXPECT_STREQ(Debug_FrameMarkersGet()[1].name, "Step");
  Debug_EndFrame(false);
  const FrameMarker& total = Debug_FrameMarkersGet()[0];
  EXPECT_GE(total.end, total.start);
  const float rate = Debug_FrameFiguresGet().fpsReal;
  if (total.end > total.start) {
    EXPECT_FLOAT_EQ(rate, 1000000.0f / float(total.end - total.start));
  }

  ASSERT_TRUE(Debug_BeginFrame());
  DebugOverlay_BeginMarker(0xff0000ffu, "Unclosed");
  Debug_EndFrame(false);
  EXPECT_EQ(Debug_FrameMarkersGet()[0].end, 0);
  EXPECT_GT(Debug_FrameMarkersGet()[1].end, 0);
  EXPECT_EQ(Debug_FrameFiguresGet().fpsReal, rate);
}

// At scale 2 the GUI lays out on half the window and draws at twice the size.
TEST_F(DebugOverlayHost, ScaleTwoHalvesTheDisplayAndTheMouse) {
  Base_DebugFlags() = kDebugOverlayOpen;
  Debug_OverlayState().scale = 2;
  Input_SetPointer(0, 100, 100);
  Frame();  // a GUI frame left open while the overlay was closed ends first
  ImVec2 display, mouse, framebufferScale;
  Frame([&] {
    display = Io().DisplaySize;
    mouse = Io().MousePos;
  });
  framebufferScale = InOverlay([] { return ImGui::GetDrawData()->FramebufferScale; });
  EXPECT_EQ(display.x, 640);
  EXPECT_EQ(display.y, 360);
  EXPECT_EQ(mouse.x, 50);
  EXPECT_EQ(mouse.y, 50);
  EXPECT_EQ(framebufferScale.x, 2);
  EXPECT_EQ(framebufferScale.y, 2);
}

// The drawn overlay reaches the frame: the menu bar along the top and a window where it was put,
// over a white frame that stays white elsewhere.
TEST_F(DebugOverlayHost, OverlayIsDrawnIntoTheFrame) {
  Base_DebugFlags() = kDebugOverlayOpen;
  uint32_t menu = 0, window = 0, outside = 0;
  Frame(
      [] {
        ImGui::SetNextWindowPos(ImVec2(300, 200));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("Probe");
        ImGui::End();
      },
      [&] {
        menu = device_test_support::BackBufferPixel(640, 8);
        window = device_test_support::BackBufferPixel(400, 260);
        outside = device_test_support::BackBufferPixel(700, 500);
      },
      0xffffffffu);
  EXPECT_NE(menu, 0xffffffffu);
  EXPECT_LT(window & 0xff, 0x80u) << std::hex << window;
  EXPECT_EQ(outside, 0xffffffffu);
}

// A list of more than 65,535 vertices is drawn whole: its last rectangle, far past the 16-bit
// indices' reach, is on the frame.
TEST_F(DebugOverlayHost, LargeDrawListUsesVertexOffsets) {
  Base_DebugFlags() = kDebugOverlayOpen;
  uint32_t first = 0, last = 0, vertices = 0;
  Frame(
      [&] {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        for (int i = 0; i < 20000; ++i) {
          const float x = float(i % 200) * 4, y = 40 + float(i / 200) * 4;
          list->AddRectFilled(ImVec2(x, y), ImVec2(x + 3, y + 3), i == 19999 ? IM_COL32(255, 0, 0, 255) : IM_COL32(0, 0, 255, 255));
        }
      },
      [&] {
        vertices = uint32_t(InOverlay([] { return ImGui::GetDrawData()->TotalVtxCount; }));
        first = device_test_support::BackBufferPixel(1, 41);
        last = device_test_support::BackBufferPixel(199 * 4 + 1, 40 + 99 * 4 + 1);
      });
  EXPECT_GT(vertices, 65535u);
  EXPECT_EQ(first, 0xffff0000u);
  EXPECT_EQ(last, 0xff0000ffu);
}

// Each command is drawn inside its clip rectangle only, at scale 1 and at scale 2.
TEST_F(DebugOverlayHost, CommandsKeepToTheirClipRectangles) {
  Base_DebugFlags() = kDebugOverlayOpen;
  for (const float scale : {1.0f, 2.0f}) {
    Debug_OverlayState().scale = scale;
    Frame();
    uint32_t inside = 0, outside = 0;
    Frame(
        [] {
          ImDrawList* list = ImGui::GetForegroundDrawList();
          list->PushClipRect(ImVec2(0, 100), ImVec2(50, 150));
          list->AddRectFilled(ImVec2(0, 100), ImVec2(200, 150), IM_COL32(255, 0, 0, 255));
          list->PopClipRect();
        },
        [&] {
          inside = device_test_support::BackBufferPixel(int32_t(25 * scale), int32_t(125 * scale));
          outside = device_test_support::BackBufferPixel(int32_t(100 * scale), int32_t(125 * scale));
        });
    EXPECT_EQ(inside, 0xff0000ffu) << scale;
    EXPECT_EQ(outside, 0xff000000u) << scale;
  }
}

// The mouse clicks a checkbox; a click into a text field and typed characters reach it, and
// Backspace held removes one. Meanwhile the GUI claims the mouse and the keyboard.
TEST_F(DebugOverlayHost, MouseAndKeyboardReachTheGui) {
  Base_DebugFlags() = kDebugOverlayOpen;
  static bool checked = false;
  static char text[32] = "";
  static ImVec2 box, field;
  const auto gui = [] {
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::SetNextWindowSize(ImVec2(300, 120));
    ImGui::Begin("Input");
    ImGui::Checkbox("check", &checked);
    box = ImVec2(ImGui::GetItemRectMin().x + 9,
                 (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
    ImGui::InputText("text", text, sizeof text);
    field = ImVec2(ImGui::GetItemRectMin().x + 20, (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
    ImGui::End();
  };
  const auto click = [&](ImVec2 at) {
    Input_SetPointer(0, int32_t(at.x), int32_t(at.y));
    Frame(gui);
    Input_Step().buttonHeld[0] = 1;
    Frame(gui);
    Input_Step().buttonHeld[0] = 0;
    Frame(gui);
  };
  Frame(gui);
  click(box);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(DebugOverlay_WantsMouse());
  EXPECT_TRUE(Input_OverlayWantsMouse()) << "what the game's input reads";
  click(field);
  DebugOverlay_AddInputCharacter('h');
  DebugOverlay_AddInputCharacter('i');
  Frame(gui);
  EXPECT_STREQ(text, "hi");
  EXPECT_TRUE(DebugOverlay_WantsKeyboard());
  EXPECT_TRUE(Input_OverlayWantsKeyboard()) << "what the game's input reads";
  Input_Step().keyHeld[0x08] = 1;
  Frame(gui);
  Input_Step().keyHeld[0x08] = 0;
  Frame(gui);
  EXPECT_STREQ(text, "h");
  Base_DebugFlags() = 0;
  EXPECT_FALSE(DebugOverlay_WantsKeyboard());
  EXPECT_FALSE(DebugOverlay_WantsMouse());
  EXPECT_FALSE(Input_OverlayWantsKeyboard()) << "a closed overlay takes nothing";
  EXPECT_FALSE(Input_OverlayWantsMouse());
}

// Releasing Shift clears the GUI's Shift in the same frame.
TEST_F(DebugOverlayHost, ModifierFollowsTheHeldKey) {
  Base_DebugFlags() = kDebugOverlayOpen;
  Input_Step().keyHeld[0x10] = Input_Step().keyHeld[0xA0] = 1;
  bool shift = false;
  Frame([&] { shift = Io().KeyShift; });
  EXPECT_TRUE(shift);
  Input_Step().keyHeld[0x10] = Input_Step().keyHeld[0xA0] = 0;
  Frame([&] { shift = Io().KeyShift; });
  EXPECT_FALSE(shift);
}

// Font files the atlas cannot use are dropped at the next GUI frame; the atlas keeps its font
// and the GUI keeps drawing.
TEST_F(DebugOverlayHost, UnusableFontsAreDropped) {
  std::vector<uint8_t> tables(64, 0);
  std::memcpy(tables.data(), "true", 4);  // a font header with no tables behind it
  DebugOverlay_QueueFontGlyphs(tables, 13, 5);
  DebugOverlay_QueueFontGlyphs(std::vector<uint8_t>(64, 'x'), 13, 0);
  DebugOverlay_QueueFontGlyphs(tables, 0, 0);
  Base_DebugFlags() = kDebugOverlayOpen;
  Frame();
  Frame();
  EXPECT_TRUE(Debug_OverlayFontGlyphQueue().empty());
  EXPECT_EQ(InOverlay([] { return Io().Fonts->ConfigData.Size; }), 1);
  EXPECT_TRUE(InOverlay([] { return Io().Fonts->IsBuilt(); }));
  EXPECT_NE(Debug_OverlayFontTexture(), nullptr);
}

// Frames with the overlay closed make its windows but none of its GUI (no context, no font
// texture); a script that opens it in the middle of a frame sees it drawn at that frame's end.
// In a process of its own: the GUI, once made, is kept for the process.
TEST(DebugOverlayFirstShow, GuiMadeWhenFirstOpen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    EmbeddedImages_Register(Graphics_BuiltinImagesTable());
    device_test_support::OpenDevice(640, 360);
    DebugOverlay_Init();
    Base_DebugFlags() = 0;
    for (int i = 0; i < 3; ++i) {
      if (!Debug_BeginFrame()) std::_Exit(2);
      Debug_EndFrame(false);
    }
    if (Debug_OverlayWindows() == nullptr) std::_Exit(3);
    if (Debug_OverlayContext() != nullptr || Debug_OverlayFontTexture() != nullptr) std::_Exit(4);
    if (!Debug_BeginFrame()) std::_Exit(2);
    Graphics::Clear(0xffffffffu, 1.0f, 0, 7);
    Base_DebugFlags() = kDebugOverlayOpen;
    Debug_EndFrame(false);
    if (Debug_OverlayContext() == nullptr || Debug_OverlayFontTexture() == nullptr) std::_Exit(5);
    // The menu bar along the top.
    if (device_test_support::BackBufferPixel(320, 8) == 0xffffffffu) std::_Exit(6);
    std::_Exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST(DebugOverlayKeys, VirtualKeyMap) {
  const struct {
    int32_t vk;
    bool mapped;
  } cases[] = {{0x08, true},  {0x0D, true},  {0x13, true},  {0x2C, true},  {0x30, true},  {0x5A, true},
               {0x5C, true},  {0x6B, true},  {0x6C, false}, {0x7B, true},  {0x7C, false}, {0x14, false},
               {0x91, false}, {0x90, false}, {0x5D, false}, {0xA5, true},  {0xBA, true},  {0xC0, true},
               {0xC1, false}, {0xDE, true},  {0xA6, false}, {0, false},    {255, false}};
  for (const auto& c : cases)
    EXPECT_EQ(DebugOverlay_KeyFromVirtualKey(c.vk), c.mapped ? c.vk : 0) << std::hex << c.vk;
  int mapped = 0;
  for (int32_t vk = 0; vk < 256; ++vk) mapped += DebugOverlay_KeyFromVirtualKey(vk) != 0;
  EXPECT_EQ(mapped, 99);
}

}  // namespace bw::debug_overlay_test
