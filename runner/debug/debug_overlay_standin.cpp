// Stand-in until runner/debug builds the debug overlay (see debug_overlay_standin.h).
#include "runner/debug/debug_overlay_standin.h"

#include <cstring>
#include <utility>

void DebugOverlay_BeginMarker(const char*, uint32_t) {}
void DebugOverlay_EndMarker() {}
float DebugOverlay_TextWidth(const char* text) {
  return text != nullptr ? 7.0f * static_cast<float>(std::strlen(text)) : 0.0f;
}
float DebugOverlay_LineHeight() { return 13.0f; }
void DebugOverlay_DrawTextOutlined(float, float, const char*) {}
bool DebugOverlay_WantsKeyboard() { return false; }
bool DebugOverlay_WantsMouse() { return false; }

namespace bw {
DebugOverlayState& DebugOverlay_State() {
  static DebugOverlayState state;
  return state;
}
}  // namespace bw

namespace bw::debug_overlay_standin_detail {

std::vector<FontGlyphRequest>& Fonts() {
  static std::vector<FontGlyphRequest> fonts;
  return fonts;
}

}  // namespace bw::debug_overlay_standin_detail

namespace dos = bw::debug_overlay_standin_detail;

void DebugOverlay_QueueFontGlyphs(std::vector<uint8_t> bytes, int32_t size, int32_t range) {
  dos::Fonts().push_back(FontGlyphRequest{std::move(bytes), size, range});
}

const std::vector<FontGlyphRequest>& DebugOverlay_FontGlyphQueue() { return dos::Fonts(); }

namespace bw {
void DebugOverlay_ClearFontQueue() { dos::Fonts().clear(); }
}  // namespace bw
