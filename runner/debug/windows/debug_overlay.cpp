#include "runner/debug/windows/debug_overlay.h"

#include <imgui.h>

#include <cstring>
#include <utility>

#include "platform/monotonic_clock.h"
#include "runner/input/overlay_capture.h"
#include "runner/debug/windows/debug_overlay_menu.h"
#include "runner/debug/overlay/debug_window.h"
#include "runner/debug/windows/debug_windows.h"
#include "runner/debug/overlay/frame_markers.h"
#include "runner/debug/windows/log_window.h"
#include "runner/debug/overlay/overlay_backend.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/debug/overlay/texture_group_info.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

constexpr uint32_t kTotalColour = 0xff000080u;

DebugOverlayHost& H() { return Debug_OverlayHost(); }

const ImWchar* GlyphRanges(ImFontAtlas* atlas, int32_t kind) {
  // Basic Latin, Latin-1 Supplement, Greek and Coptic.
  static const ImWchar kGreek[] = {0x0020, 0x00FF, 0x0370, 0x03FF, 0};
  switch (kind) {
    case 0: return kGreek;
    case 1: return atlas->GetGlyphRangesKorean();
    case 2: return atlas->GetGlyphRangesJapanese();
    case 3: return atlas->GetGlyphRangesChineseFull();
    case 4: return atlas->GetGlyphRangesChineseSimplifiedCommon();
    case 5: return atlas->GetGlyphRangesCyrillic();
    case 6: return atlas->GetGlyphRangesThai();
    case 7: return atlas->GetGlyphRangesVietnamese();
    default: return atlas->GetGlyphRangesDefault();
  }
}

// Whether the bytes begin as a TrueType or OpenType font (or a collection of them) does.
bool LooksLikeFont(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 16) return false;
  static const char* const kTags[] = {"\x00\x01\x00\x00", "true", "typ1", "OTTO", "ttcf"};
  for (const char* tag : kTags)
    if (std::memcmp(bytes.data(), tag, 4) == 0) return true;
  return false;
}

void AddAtlasFont(ImFontAtlas* atlas, FontGlyphRequest& font) {
  ImFontConfig config;
  config.MergeMode = true;
  config.FontDataOwnedByAtlas = false;
  atlas->AddFontFromMemoryTTF(font.bytes.data(), int(font.bytes.size()), float(font.size), &config,
                              GlyphRanges(atlas, font.range));
}

// The atlas with the GUI's default font and the given number of accepted font files merged in.
bool RebuildAtlas(ImFontAtlas* atlas, size_t fonts) {
  DebugOverlayHost& h = H();
  atlas->Clear();
  atlas->AddFontDefault();
  for (size_t i = 0; i < fonts; ++i) AddAtlasFont(atlas, h.atlasFonts[i]);
  return atlas->Build();
}

void ProcessFontQueue() {
  DebugOverlayHost& h = H();
  if (h.fontQueue.empty()) return;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  for (auto it = h.fontQueue.rbegin(); it != h.fontQueue.rend(); ++it) {
    if (!LooksLikeFont(it->bytes) || it->size <= 0) {
      Value_MainConsolePrintf("dbg_add_font_glyphs: not a usable font (%d bytes, size %d)\n", int(it->bytes.size()),
                         it->size);
      continue;
    }
    h.atlasFonts.push_back(std::move(*it));
    Debug_OverlayDestroyFontTexture();
    if (!RebuildAtlas(atlas, h.atlasFonts.size())) {
      // A font the atlas cannot read is dropped and the atlas made again without it.
      Value_MainConsolePrintf("dbg_add_font_glyphs: the font could not be read\n");
      h.atlasFonts.pop_back();
      RebuildAtlas(atlas, h.atlasFonts.size());
    }
    DebugOverlay_CreateFontTexture();
  }
  h.fontQueue.clear();
}

void Initialise() {
  DebugOverlayHost& h = H();
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  h.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(h.context);
  ImGui::StyleColorsDark();
  ImGui::GetIO().Fonts->AddFontDefault();
  Debug_OverlayInitBackend();
  ImGui::SetCurrentContext(previous);
  h.initialised = true;
}

bool OverlayOpen() { return (Base_DebugFlags() & kDebugOverlayOpen) != 0; }

// The GUI's frame, opened once and kept open until the overlay draws it. The GUI itself (its
// context, font atlas and font texture) is made the first time the overlay is open at a frame's
// start or end: a game that never shows the overlay never makes it, and one that opens it in
// the middle of a frame still sees it drawn at that frame's end.
void OpenGuiFrame() {
  DebugOverlayHost& h = H();
  if (!h.initialised) {
    if (!OverlayOpen()) return;
    Initialise();
  }
  if (h.guiFrameOpen != 0) return;
  DebugOverlayContextScope scope;
  ProcessFontQueue();
  DebugOverlay_FeedInput();
  if (Debug_OverlayFontTexture() == nullptr) DebugOverlay_CreateFontTexture();
  ImGui::NewFrame();
  h.guiFrameOpen = 1;
  // The GUI has decided what it takes this frame: the game's input reads it from here.
  OverlayCapture& capture = Input_OverlayCapture();
  capture.keyboard = ImGui::GetIO().WantCaptureKeyboard;
  capture.mouse = ImGui::GetIO().WantCaptureMouse;
}

void DrawWindows() {
  DebugOverlayHost& h = H();
  ImGui::GetIO().DisplayFramebufferScale = ImVec2(Debug_OverlayState().scale, Debug_OverlayState().scale);
  FrameFigures& figures = Debug_FrameFiguresGet();
  figures.textureSwaps = uint32_t(Graphics_TextureSwaps() - h.swapsAtFrameStart);
  figures.vertexBatches = uint32_t(bw::Graphics_FrameBatchCount());
  for (BwDebugWindowBase* w = h.windows; w != nullptr; w = w->next) w->SyncFromFlags();
  Debug_OverlayMainMenuBar(h.windows);
  for (BwDebugWindowBase* w = h.windows; w != nullptr; w = w->next) {
    if (!w->visible) continue;
    w->BeforeDraw();
    w->Draw();
    w->AfterDraw();
  }
  ImGui::Render();
  DebugOverlay_RenderDrawData(ImGui::GetDrawData());
  h.guiFrameOpen = 0;
  for (BwDebugWindowBase* w = h.windows; w != nullptr; w = w->next) w->SyncToFlags();
}

}  // namespace

bool Debug_BeginFrame() {
  if (!GR_BeginFrame()) return false;
  DebugOverlay_BeginFrame();
  return true;
}

bool Debug_EndFrame(bool present) {
  // The overlay draws with its own calls, which a clear kept back would not see coming.
  if (Graphics_DeviceExists()) {
    Graphics::SettleFrameColour();
    DebugOverlay_EndFrame();
  }
  return GR_EndFrame(present);
}

void DebugOverlay_Init() {
  bw::Input_OverlayCaptureHooks().addCharacter = &DebugOverlay_AddInputCharacter;
  bw::Debug_FrameMarkersReset();
  bw::H().frameBegun = false;
}

void DebugOverlay_Shutdown() {}

void DebugOverlay_BeginFrame() {
  bw::DebugOverlayHost& h = bw::H();
  h.frameBegun = true;
  bw::Debug_FrameMarkersReset();
  bw::FrameFigures& figures = bw::Debug_FrameFiguresGet();
  figures.frameStart = Platform_TimeMicroseconds();
  figures.textureSwaps = 0;
  figures.vertexBatches = 0;
  bw::Graphics_FrameBatchCount() = 0;
  h.swapsAtFrameStart = bw::Graphics_TextureSwaps();
  if (h.windows == nullptr) {
    // The log window keeps what the consoles write from the first frame on, shown or not.
    bw::Debug_LogWindowInstallHook();
    h.windows = bw::Debug_WindowsCreate();
  }
  bw::OpenGuiFrame();
  if (bw::Debug_FrameMarkersCount() < bw::kFrameMarkerCapacity) DebugOverlay_BeginMarker(bw::kTotalColour, "Total");
}

void DebugOverlay_EndFrame() {
  bw::DebugOverlayHost& h = bw::H();
  if (!h.frameBegun) DebugOverlay_BeginFrame();
  if (bw::Debug_FrameMarkersDepth() > 0) DebugOverlay_EndMarker();
  bw::FrameFigures& figures = bw::Debug_FrameFiguresGet();
  // A frame whose "Total" was never closed (or took no measurable time) has no rate to give:
  // the last one stands.
  const FrameMarker& total = bw::Debug_FrameMarkersGet()[0];
  const int64_t span = total.end - total.start;
  const bool measured = bw::Debug_FrameMarkersCount() > 0 && span > 0;
  if (bw::OverlayOpen()) {
    bw::OpenGuiFrame();
    bw::DebugOverlayContextScope scope;
    bw::DrawWindows();
  }
  if (measured) figures.fpsReal = 1000000.0f / float(span);
  if ((bw::Base_DebugFlags() & bw::kDebugTextureGroupText) != 0) {
    DebugOverlay_Begin2D();
    TextureGroup_DrawInfo();
    DebugOverlay_End2D();
  }
  h.frameBegun = false;
}

bool DebugOverlay_WantsKeyboard() {
  if (!bw::H().initialised || !bw::OverlayOpen()) return false;
  bw::DebugOverlayContextScope scope;
  return ImGui::GetIO().WantCaptureKeyboard;
}

bool DebugOverlay_WantsMouse() {
  if (!bw::H().initialised || !bw::OverlayOpen()) return false;
  bw::DebugOverlayContextScope scope;
  return ImGui::GetIO().WantCaptureMouse;
}

void DebugOverlay_BeginMarker(uint32_t colour, const char* name) {
  if (!bw::Debug_OverlayFrameBegun()) DebugOverlay_BeginFrame();
  bw::Debug_FrameMarkersPush(colour, name);
}

void DebugOverlay_EndMarker() { bw::Debug_FrameMarkersPop(); }
}  // namespace bw
