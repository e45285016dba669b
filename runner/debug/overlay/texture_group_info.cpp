/*
 * Lays the texture group list out with the debug font's own metrics, then draws each text
 * outlined, through a "%s" format so that a percent sign in a group name stays literal.
 */
#include "runner/debug/overlay/texture_group_info.h"

#include <cstdint>
#include <vector>

#include "runner/debug/overlay/debug_text.h"
#include "runner/graphics/texture_groups.h"

namespace bw {
void TextureGroup_DrawInfo() {
  std::vector<bw::TextureGroupInfoText> texts;
  const auto width = [](const char* text) { return float(DebugText_Width(text, INT32_MAX)); };
  bw::Graphics_TextureGroupInfoTexts(width, float(bw::Debug_TextLineHeight()), &texts);
  for (const bw::TextureGroupInfoText& t : texts) DebugText_DrawOutlined(t.x, t.y, 0xff000000u, 0xffffffffu, "%s", t.text);
}
}  // namespace bw
